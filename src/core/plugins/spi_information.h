#pragma once
// Asking a plug-in for its information texts: number 0 (the API version), 1 (the description),
// then the filter pairs 2 and 3, 4 and 5 ... until a pair is not answered. The texts come as
// the plug-in wrote them; the caller reads them as UTF-8 or CP932.
#include <string>
#include <vector>

#include "core/plugins/spi_abi.h"

namespace lumika {

struct SpiRawInformation {
  std::string apiVersion;
  std::string description;
  std::vector<std::string> filters;
  std::vector<std::string> filterDescriptions;
};

SpiRawInformation readPluginInformation(SpiGetPluginInfo getPluginInfo);

}  // namespace lumika
