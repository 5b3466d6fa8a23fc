#pragma once
// A plug-in loaded into the program itself: the program's own plug-ins, which are fuzzed and
// trusted, so that their pictures cost no copy and no process.
#include <memory>
#include <mutex>

#include "core/plugins/shared_object.h"
#include "core/plugins/spi_caller.h"
#include "core/plugins/spi_entry_points.h"

namespace lumika {

class InProcessCaller : public SpiCaller {
 public:
  InProcessCaller(std::unique_ptr<SharedObject> module, const SpiEntryPoints& entries,
                  bool threadSafe)
      : module_(std::move(module)), entries_(entries), threadSafe_(threadSafe) {}
  SpiDecodeReply decode(const std::string& path, const char* header, bool macBinary) override;

 private:
  std::unique_ptr<SharedObject> module_;
  SpiEntryPoints entries_;
  // A plug-in that does not say it is thread-safe is called by one thread at a time.
  bool threadSafe_;
  std::mutex calls_;
};

}  // namespace lumika
