#pragma once
// What the user is told when a plug-in they added misbehaves, and the reasons the plug-in list
// gives for a plug-in file that is not used.
#include <string>
#include <vector>

#include "core/plugins/spi_caller.h"

namespace lumika {

// Told of a plug-in set aside, on whichever thread met it; the text is the whole message.
class SpiTroubleListener {
 public:
  virtual ~SpiTroubleListener() = default;
  virtual void pluginTrouble(const std::string& message) = 0;
};

// A plug-in crashed or hung on a picture and is set aside.
std::string pluginSetAsideMessage(const std::string& pluginPath, const std::string& photoPath,
                                  SpiCallEnd end, const std::string& howItEnded);
// Plug-ins set aside (at an earlier run, or as they loaded) were skipped at this start.
std::string pluginsSkippedMessage(const std::vector<std::string>& pluginPaths);

// Reasons shown in the plug-in list.
std::string notLoadableReason(const std::string& path, const std::string& linkerError);
std::string setAsideReason();
std::string setAsideThisRunReason();
std::string failedAtLoadReason(SpiCallEnd end);
std::string noHelperReason();

}  // namespace lumika
