#include "core/plugins/spi_plugin.h"

#include <cstring>

#include "core/plugins/spi_errors.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

// A plug-in that answers every filter number would keep the search going for ever.
constexpr int32_t kMaxFilterPairs = 500;

template <class F>
void lookUp(const SharedObject& module, const char* name, F& entry) {
  entry = reinterpret_cast<F>(module.symbol(name));
}

bool hasEntry(const SpiEntryPoints& e, const std::string& name) {
  if (name == "GetPluginInfo") return e.GetPluginInfo;
  if (name == "IsSupported") return e.IsSupported;
  if (name == "GetPictureInfo") return e.GetPictureInfo;
  if (name == "GetPicture") return e.GetPicture;
  if (name == "GetArchiveInfo") return e.GetArchiveInfo;
  if (name == "GetFileInfo") return e.GetFileInfo;
  if (name == "GetFile") return e.GetFile;
  return false;
}

}  // namespace

std::string pluginText(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  if (auto utf8 = cp932ToUtf8(bytes)) return *utf8;
  return displayText(bytes);
}

std::unique_lock<std::mutex> TSPI::callGuard() const {
  if (threadSafe_) return std::unique_lock<std::mutex>(calls_, std::defer_lock);
  return std::unique_lock<std::mutex>(calls_);
}

void TSPI::load(const std::string& path) {
  if (!module_.open(path)) throw ESPIFOpenErrorSPI(path);
  fileName_ = path;
  lookUp(module_, "GetPluginInfo", entries_.GetPluginInfo);
  lookUp(module_, "ConfigurationDlg", entries_.ConfigurationDlg);
  lookUp(module_, "IsSupported", entries_.IsSupported);
  lookUp(module_, "GetPictureInfo", entries_.GetPictureInfo);
  lookUp(module_, "GetPicture", entries_.GetPicture);
  lookUp(module_, "GetPreview", entries_.GetPreview);
  lookUp(module_, "GetArchiveInfo", entries_.GetArchiveInfo);
  lookUp(module_, "GetFileInfo", entries_.GetFileInfo);
  lookUp(module_, "GetFile", entries_.GetFile);
  for (const std::string& name : requiredEntries()) {
    if (!hasEntry(entries_, name)) throw ESPIInvalidAPI(name, fileName_);
  }
  SpiThreadSafe safe = nullptr;
  lookUp(module_, SPI_THREAD_SAFE_SYMBOL, safe);
  threadSafe_ = safe && safe() != 0;
  readInformation();
}

bool TSPI::info(int32_t infono, std::string& text) const {
  // The plug-in is told 255 bytes; the buffer is larger so that one that writes a little past
  // what it was told, or forgets the terminating zero, cannot reach beyond it.
  char buf[1024];
  std::memset(buf, 0, sizeof buf);
  const int32_t result = entries_.GetPluginInfo(infono, buf, 255);
  if (result <= 0) return false;
  text = pluginText(std::string_view(buf, strnlen(buf, 255)));
  return true;
}

void TSPI::readInformation() {
  auto guard = callGuard();
  info(0, apiVersion_);
  info(1, description_);
  for (int32_t n = 2; n < 2 + 2 * kMaxFilterPairs; n += 2) {
    std::string filter, description;
    if (!info(n, filter) || !info(n + 1, description)) break;
    filters_.push_back(std::move(filter));
    filterDescriptions_.push_back(std::move(description));
  }
}

std::unique_ptr<TSPI> CreatePlugin(const std::string& path) {
  try {
    // The first object only tells the kind; it goes once the second one stands, so the
    // module is loaded only once.
    const std::unique_ptr<TSPI> first = TSPI::open<TSPI>(path);
    const std::string& version = first->APIVersion();
    if (version == "00IN") return TSPI::open<TInSPI>(path);
    if (version == "00AM") return TSPI::open<TAmSPI>(path);
    if (version == "00XN") return TSPI::open<TXnSPI>(path);
    return TSPI::open<TSPI>(path);
  } catch (const ESPIFOpenErrorSPI&) {
    return nullptr;
  } catch (const ESPIInvalidAPI&) {
    return nullptr;
  }
}

}  // namespace lumika
