#include "core/plugins/spi_information.h"

#include <cstring>

namespace lumika {

namespace {

// A plug-in that answers every filter number would keep the search going for ever.
constexpr int32_t kMaxFilterPairs = 500;

// GetPluginInfo(infono) as text; false when the plug-in answers 0 or less.
bool info(SpiGetPluginInfo getPluginInfo, int32_t infono, std::string& text) {
  // The plug-in is told 255 bytes; the buffer is larger so that one that writes a little past
  // what it was told, or forgets the terminating zero, cannot reach beyond it.
  char buf[1024];
  std::memset(buf, 0, sizeof buf);
  if (getPluginInfo(infono, buf, 255) <= 0) return false;
  text.assign(buf, strnlen(buf, 255));
  return true;
}

}  // namespace

SpiRawInformation readPluginInformation(SpiGetPluginInfo getPluginInfo) {
  SpiRawInformation out;
  info(getPluginInfo, 0, out.apiVersion);
  info(getPluginInfo, 1, out.description);
  for (int32_t n = 2; n < 2 + 2 * kMaxFilterPairs; n += 2) {
    std::string filter, description;
    if (!info(getPluginInfo, n, filter) || !info(getPluginInfo, n + 1, description)) break;
    out.filters.push_back(std::move(filter));
    out.filterDescriptions.push_back(std::move(description));
  }
  return out;
}

}  // namespace lumika
