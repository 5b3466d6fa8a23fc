#pragma once
// One helper process running a plug-in the user added (the program lumika2-spi-host): started
// with the plug-in's path, it says hello, then decodes one picture at a time. It is killed and
// reaped when this object goes.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/plugins/spi_caller.h"
#include "core/plugins/spi_wire.h"

namespace lumika {

// What a helper said about its plug-in when it started.
struct SpiHello {
  bool loaded = false;           // false: the plug-in could not be loaded (loadError says why)
  bool hasInfo = false;          // it exports GetPluginInfo
  std::string loadError;         // the dynamic linker's words
  unsigned entryPresence = 0;    // see SpiEntryPoints::presence
  bool threadSafe = false;
  std::string apiVersion, description;  // as the plug-in wrote them
  std::vector<std::string> filters, filterDescriptions;
};

class SpiHelperProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts hostProgram for the plug-in and waits up to limit for its hello. Null when it could
  // not be started, died or hung: *end and *howItEnded say which.
  static std::unique_ptr<SpiHelperProcess> start(const std::string& hostProgram,
                                                 const std::string& pluginPath,
                                                 Clock::duration limit, SpiHello* hello,
                                                 SpiCallEnd* end, std::string* howItEnded);
  ~SpiHelperProcess();
  SpiHelperProcess(const SpiHelperProcess&) = delete;
  SpiHelperProcess& operator=(const SpiHelperProcess&) = delete;

  // Asks for the picture (offset 0, then 128 when macBinary); header is the header buffer the
  // host read (2176 bytes). The picture is read from the helper's memory, or, when readMemory
  // is false or the system forbids that, taken as shared memory. After anything but kAnswered
  // this process is gone.
  SpiDecodeReply decode(const std::string& path, const char* header, bool macBinary,
                        Clock::duration limit, bool readMemory = true);

 private:
  SpiHelperProcess(pid_t pid, int socket) : pid_(pid), socket_(socket) {}
  // Reaps the process, killed at once when killFirst, else after a moment to end by itself;
  // how it ended.
  std::string stop(bool killFirst = false);
  // The reply for a helper that went (got kClosed) or did not answer in time (kTimedOut).
  SpiDecodeReply ended(spi_wire::Received got);
  // The picture the helper holds, read from its memory into the program's own and checked
  // there. *denied when the system does not allow the reading.
  std::optional<SpiPicture> readPicture(uint64_t infoAddress, uint64_t infoSize,
                                        uint64_t bitsAddress, uint64_t bitsSize, bool* denied);
  bool readHelperMemory(uint64_t address, void* into, size_t bytes, bool* denied);
  // The held picture as a sealed memory file.
  SpiDecodeReply takeShared(Clock::time_point deadline);

  pid_t pid_;
  int socket_;
};

}  // namespace lumika
