// lumika2-spi-host: runs one plug-in the user added, away from the viewer, so that a plug-in
// that crashes, hangs or eats memory costs one picture and never the viewer.
//
// The viewer starts it with the plug-in's path and a socket as file 3. It loads the plug-in
// with every symbol bound, says hello (the entry points found and the information texts),
// then answers decode requests one at a time: IsSupported, GetPictureInfo, GetPicture as the
// viewer's own host would call them. A picture stays here until the viewer has read it
// straight from this process's memory (or, where the system forbids that, has taken it as a
// sealed memory file holding the BITMAPINFO block followed by the bits block); the viewer
// checks both blocks in its own copy before reading a pixel.
// It ends when the viewer closes the socket or goes away.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/plugins/shared_object.h"
#include "core/plugins/spi_entry_points.h"
#include "core/plugins/spi_information.h"
#include "core/plugins/spi_wire.h"

namespace {

using namespace lumika;
namespace wire = lumika::spi_wire;

constexpr int kSocket = 3;
constexpr int32_t kMacBinaryOffset = 128;

// Nothing of the viewer's is kept open here but the socket; no core files of a crashing
// plug-in fill the disk; the memory a plug-in may take is bounded, and this process is the
// first the system ends when memory runs out, never the viewer.
void confine() {
  syscall(SYS_close_range, kSocket + 1, ~0U, 0);
  rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const unsigned long long half =
      pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * pageSize / 2 : 0;
  const unsigned long long gib = 1ull << 30;
  const unsigned long long limit = std::min(std::max(half, 2 * gib), 16 * gib);
  rlimit space{limit, limit};
#if !defined(__SANITIZE_ADDRESS__)  // the address sanitizer reserves terabytes of address space
  setrlimit(RLIMIT_AS, &space);
#else
  (void)space;
#endif
  const int adj = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
  if (adj >= 0) {
    (void)!write(adj, "1000", 4);
    close(adj);
  }
}

// Ends this process when the viewer is gone, even while a plug-in call never returns.
void watchTheViewer() {
  std::thread([] {
    for (;;) {
      pollfd p{kSocket, 0, 0};
      if (poll(&p, 1, -1) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) _exit(0);
    }
  }).detach();
}

// The two blocks, one after the other, in a sealed memory file; -1 when memory is short.
int pictureFile(const SpiBlocks& blocks, size_t infoSize, size_t bitsSize) {
  const int fd = memfd_create("lumika2-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  auto writeAll = [fd](const void* data, size_t size, off_t at) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = pwrite(fd, p, std::min<size_t>(size, 1 << 30), at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      at += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  };
  if (ftruncate(fd, static_cast<off_t>(infoSize + bitsSize)) != 0 ||
      !writeAll(blocks.info, infoSize, 0) ||
      !writeAll(blocks.bits, bitsSize, static_cast<off_t>(infoSize)) ||
      fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// The picture of the last decode, held until the viewer has read it.
SpiBlocks held;

void release() {
  std::free(held.info);
  std::free(held.bits);
  held = SpiBlocks();
}

void answer(const wire::Writer& w, int fd = -1) {
  if (!wire::sendFrame(kSocket, w.payload(), fd)) _exit(0);
}

void answerDecode(const SpiEntryPoints& api, wire::Reader& request) {
  release();
  const bool macBinary = request.u32() != 0;
  const std::string header = request.bytes();
  const std::string path = request.bytes();
  if (!request.atEnd() || header.size() < static_cast<size_t>(kSpiHeaderBytes + kMacBinaryOffset))
    _exit(2);  // not the viewer speaking
  uint32_t outcome = wire::kNotSupported;
  for (int32_t offset : {0, kMacBinaryOffset}) {
    if (offset != 0 && !macBinary) break;
    const SpiTry tried = tryPluginDecode(api, path.c_str(), header.data(), offset, &held);
    if (tried == SpiTry::kNotSupported) continue;
    if (tried == SpiTry::kNoPicture) {
      outcome = wire::kNoPicture;
      continue;
    }
    wire::Writer w;
    w.u32(wire::kPicture);
    w.u64(reinterpret_cast<uintptr_t>(held.info)).u64(malloc_usable_size(held.info));
    w.u64(reinterpret_cast<uintptr_t>(held.bits)).u64(malloc_usable_size(held.bits));
    answer(w);
    return;
  }
  answer(wire::Writer().u32(outcome));
}

void answerSendShared() {
  wire::Writer w;
  const size_t infoSize = held.info ? malloc_usable_size(held.info) : 0;
  const size_t bitsSize = held.bits ? malloc_usable_size(held.bits) : 0;
  const int fd = held.info ? pictureFile(held, infoSize, bitsSize) : -1;
  release();
  if (fd < 0) {
    answer(w.u32(wire::kNoPicture));
    return;
  }
  answer(w.u32(wire::kSharedPicture).u64(infoSize).u64(bitsSize), fd);
  close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || fcntl(kSocket, F_GETFD) < 0) return 2;
  confine();
  watchTheViewer();

  SharedObject module;
  wire::Writer hello;
  if (!module.open(argv[1])) {
    hello.u32(wire::kHelloNotLoadable).bytes(module.error());
    wire::sendFrame(kSocket, hello.payload());
    return 0;
  }
  const SpiEntryPoints api = SpiEntryPoints::lookUp(module);
  if (!api.GetPluginInfo) {
    hello.u32(wire::kHelloNoInfo).bytes({});
    wire::sendFrame(kSocket, hello.payload());
    return 0;
  }
  SpiThreadSafe threadSafe = reinterpret_cast<SpiThreadSafe>(module.symbol(SPI_THREAD_SAFE_SYMBOL));
  const uint32_t safe = threadSafe && threadSafe() != 0 ? 1 : 0;
  const SpiRawInformation info = readPluginInformation(api.GetPluginInfo);
  hello.u32(wire::kHelloLoaded).bytes({}).u32(api.presence()).u32(safe);
  hello.bytes(info.apiVersion).bytes(info.description).u32(static_cast<uint32_t>(info.filters.size()));
  for (size_t i = 0; i < info.filters.size(); ++i)
    hello.bytes(info.filters[i]).bytes(info.filterDescriptions[i]);
  if (!wire::sendFrame(kSocket, hello.payload())) return 0;

  const auto never = std::chrono::steady_clock::time_point::max();
  // Calls that can only work once everything the plug-in needs is there.
  const bool canDecode = api.IsSupported && api.GetPictureInfo && api.GetPicture;
  for (;;) {
    std::string payload;
    if (wire::receiveFrame(kSocket, payload, nullptr, never) != wire::Received::kFrame) return 0;
    wire::Reader request(payload);
    const uint32_t what = request.u32();
    if (!canDecode) return 2;
    if (what == wire::kDecode)
      answerDecode(api, request);
    else if (what == wire::kSendShared)
      answerSendShared();
    else if (what == wire::kRelease)
      release();
    else
      return 2;
  }
}
