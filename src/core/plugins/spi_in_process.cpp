#include "core/plugins/spi_in_process.h"

#include <malloc.h>

#include <cstdlib>

namespace lumika {

SpiDecodeReply InProcessCaller::decode(const std::string& path, const char* header,
                                       bool macBinary) {
  SpiDecodeReply reply;
  for (int32_t offset : {0, 128}) {
    if (offset != 0 && !macBinary) break;
    SpiBlocks blocks;
    {
      std::unique_lock<std::mutex> guard(calls_, std::defer_lock);
      if (!threadSafe_) guard.lock();
      if (tryPluginDecode(entries_, path.c_str(), header, offset, &blocks) != SpiTry::kPicture)
        continue;
    }
    SpiPicture picture;
    picture.info = std::shared_ptr<const void>(blocks.info, [](const void* p) {
      std::free(const_cast<void*>(p));
    });
    picture.bits = std::shared_ptr<const void>(blocks.bits, [](const void* p) {
      std::free(const_cast<void*>(p));
    });
    // malloc_usable_size tells how much the plug-in really allocated, so that a header
    // claiming more pixels than the block holds is caught before a byte is read.
    std::optional<DibLayout> layout =
        checkDib(blocks.info, malloc_usable_size(blocks.info), blocks.bits,
                 malloc_usable_size(blocks.bits));
    if (!layout) continue;
    picture.layout = *layout;
    reply.picture = std::move(picture);
    return reply;
  }
  return reply;
}

}  // namespace lumika
