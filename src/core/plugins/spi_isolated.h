#pragma once
// A plug-in the user added, run in helper processes: each decode goes to a helper of its own
// for the time of the call. One helper is started at the first decode and kept for the run;
// while it is busy (a slow picture), a further caller gets another one, up to a few, so that a
// slow plug-in does not hold every thumbnail worker.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/plugins/spi_caller.h"
#include "core/plugins/spi_helper_process.h"

namespace lumika {

struct SpiIsolation {
  std::string hostProgram;  // the helper program, lumika2-spi-host
  std::chrono::milliseconds startLimit{5000};  // for a helper to load its plug-in and say hello
  std::chrono::milliseconds callLimit{10000};  // for one picture
  int maxHelpers = 3;  // per plug-in
  // Pictures are read from the helper's memory (one copy); false takes them as shared memory.
  bool readHelperMemory = true;
};

class IsolatedCaller : public SpiCaller {
 public:
  IsolatedCaller(std::string pluginPath, SpiIsolation isolation)
      : pluginPath_(std::move(pluginPath)), isolation_(std::move(isolation)) {}
  SpiDecodeReply decode(const std::string& path, const char* header, bool macBinary) override;
  // Stops the idle helpers (the plug-in is set aside); a call under way ends as it ends.
  void stopIdle();

 private:
  std::unique_ptr<SpiHelperProcess> take(SpiDecodeReply* failure);
  void giveBack(std::unique_ptr<SpiHelperProcess> helper);

  std::string pluginPath_;
  SpiIsolation isolation_;
  std::mutex lock_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<SpiHelperProcess>> idle_;
  int running_ = 0;  // helpers that exist, idle or busy
};

}  // namespace lumika
