/*
 * Loads one plug-in file either into the program or through a helper process and returns the
 * subclass its API version text names. load and adoptHello fill the same fields (file name,
 * entry-point presence, thread safety, texts passed through pluginText), check them against the
 * subclass's requiredEntries, and then install the caller that decode forwards to: an
 * InProcessCaller owning the module, or an IsolatedCaller. CreatePlugin picks the route from
 * loading.inProcess and turns a missing entry point into a refusal reason, so a refused file
 * yields null and never an exception.
 */
#include "core/plugins/spi_plugin.h"

#include "core/plugins/spi_errors.h"
#include "core/plugins/spi_in_process.h"
#include "core/plugins/spi_information.h"
#include "core/plugins/spi_trouble.h"
#include "core/text/cp932.h"

namespace lumika {

// UTF-8 is tried first, so plain ASCII such as "00IN" comes back unchanged; displayText is the
// last resort when the bytes are not valid CP932 either.
std::string pluginText(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  if (auto utf8 = cp932ToUtf8(bytes)) return *utf8;
  return displayText(bytes);
}

// requiredEntries is virtual and is called here after construction, so the subclass's list
// applies; the first missing name throws.
void TSPI::checkEntries() const {
  for (const std::string& name : requiredEntries()) {
    if (!hasEntry(name)) throw ESPIInvalidAPI(name, fileName_);
  }
}

// fileName_ is set before checkEntries so the error can name the file; the module is handed to the
// caller only after every check has passed, and until then it is owned by the local unique_ptr.
void TSPI::load(const std::string& path, std::string* linkerError) {
  auto module = std::make_unique<SharedObject>();
  if (!module->open(path)) {
    if (linkerError) *linkerError = module->error();
    throw ESPIFOpenErrorSPI(path);
  }
  fileName_ = path;
  const SpiEntryPoints entries = SpiEntryPoints::lookUp(*module);
  presence_ = entries.presence();
  checkEntries();
  // The thread-safety symbol is optional: when it is absent, or when it returns 0, the plug-in is
  // treated as not thread-safe.
  auto safe = reinterpret_cast<SpiThreadSafe>(module->symbol(SPI_THREAD_SAFE_SYMBOL));
  threadSafe_ = safe && safe() != 0;
  // readPluginInformation pushes filters and descriptions in pairs, so both vectors have the same
  // length and index i is valid in each.
  const SpiRawInformation info = readPluginInformation(entries.GetPluginInfo);
  apiVersion_ = pluginText(info.apiVersion);
  description_ = pluginText(info.description);
  for (size_t i = 0; i < info.filters.size(); ++i) {
    filters_.push_back(pluginText(info.filters[i]));
    filterDescriptions_.push_back(pluginText(info.filterDescriptions[i]));
  }
  caller_ = std::make_unique<InProcessCaller>(std::move(module), entries, threadSafe_);
}

void TSPI::adoptHello(const std::string& path, const SpiHello& hello,
                      const SpiIsolation& isolation) {
  fileName_ = path;
  presence_ = hello.entryPresence;
  checkEntries();
  threadSafe_ = hello.threadSafe;
  isolated_ = true;
  apiVersion_ = pluginText(hello.apiVersion);
  description_ = pluginText(hello.description);
  for (size_t i = 0; i < hello.filters.size(); ++i) {
    filters_.push_back(pluginText(hello.filters[i]));
    filterDescriptions_.push_back(pluginText(hello.filterDescriptions[i]));
  }
  caller_ = std::make_unique<IsolatedCaller>(path, isolation);
}

// exchange returns the old value, so only the first caller sees false and goes on; the static_cast
// holds because isolated_ is set only in adoptHello, which installs an IsolatedCaller.
bool TSPI::markSetAside() const {
  if (setAside_.exchange(true)) return false;
  if (isolated_) static_cast<IsolatedCaller*>(caller_.get())->stopIdle();
  return true;
}

namespace {

// Converts the unique_ptr<T> from adopt into the unique_ptr<TSPI> that createIsolated returns.
template <class T>
std::unique_ptr<TSPI> adoptAs(const std::string& path, const SpiHello& hello,
                              const SpiIsolation& isolation) {
  return TSPI::adopt<T>(path, hello, isolation);
}

// The plug-in's kind from what a helper process said about it (now, or at an earlier start);
// a helper asked now is stopped again: helpers for decoding start at the first picture.
std::unique_ptr<TSPI> createIsolated(const std::string& path, const SpiLoading& loading,
                                     SpiRefusal* refusal) {
  const SpiIsolation& isolation = loading.isolation;
  SpiHello hello;
  // A hello kept from an earlier start is reused, so no helper is started for this file now.
  if (loading.known) {
    hello = *loading.known;
  } else {
    SpiCallEnd end = SpiCallEnd::kAnswered;
    std::string how;
    std::unique_ptr<SpiHelperProcess> helper = SpiHelperProcess::start(
        isolation.hostProgram, path, isolation.startLimit, &hello, &end, &how);
    helper.reset();
    if (end == SpiCallEnd::kNotStarted) {
      refusal->reason = noHelperReason();
      return nullptr;
    }
    if (end != SpiCallEnd::kAnswered) {
      refusal->end = end;
      refusal->reason = failedAtLoadReason(end);
      return nullptr;
    }
    // learned is written only when a helper has just answered, never for a reused hello.
    if (loading.learned) *loading.learned = hello;
  }
  if (!hello.loaded) {
    refusal->reason = notLoadableReason(path, hello.loadError);
    return nullptr;
  }
  // The exception is caught in CreatePlugin and becomes the refusal reason.
  if (!hello.hasInfo) throw ESPIInvalidAPI("GetPluginInfo", path);
  const std::string version = pluginText(hello.apiVersion);
  if (version == "00IN") return adoptAs<TInSPI>(path, hello, isolation);
  if (version == "00AM") return adoptAs<TAmSPI>(path, hello, isolation);
  if (version == "00XN") return adoptAs<TXnSPI>(path, hello, isolation);
  return adoptAs<TSPI>(path, hello, isolation);
}

std::unique_ptr<TSPI> createInProcess(const std::string& path, SpiRefusal* refusal) {
  std::string linkerError;
  try {
    // The first object only tells the kind; it goes once the second one stands, so the
    // module is loaded only once.
    const std::unique_ptr<TSPI> first = TSPI::open<TSPI>(path, &linkerError);
    // This text has already been through pluginText in load, so it compares like the isolated
    // route's version.
    const std::string& version = first->APIVersion();
    if (version == "00IN") return TSPI::open<TInSPI>(path);
    if (version == "00AM") return TSPI::open<TAmSPI>(path);
    if (version == "00XN") return TSPI::open<TXnSPI>(path);
    return TSPI::open<TSPI>(path);
  } catch (const ESPIFOpenErrorSPI&) {
    refusal->reason = notLoadableReason(path, linkerError);
    return nullptr;
  }
}

}  // namespace

// A null refusal is replaced by a local one, so the helpers below can always write a reason. An
// ESPIInvalidAPI from checkEntries on either route ends as null with its message.
std::unique_ptr<TSPI> CreatePlugin(const std::string& path, const SpiLoading& loading,
                                   SpiRefusal* refusal) {
  SpiRefusal ignored;
  if (!refusal) refusal = &ignored;
  try {
    return loading.inProcess ? createInProcess(path, refusal)
                             : createIsolated(path, loading, refusal);
  } catch (const ESPIInvalidAPI& e) {
    refusal->reason = e.what();
    return nullptr;
  }
}

}  // namespace lumika
