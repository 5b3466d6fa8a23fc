/*
 * Finds plug-in files, loads them and keeps them in load order, and sets aside those whose helper
 * crashes or hangs. Each manager registers itself in a process-wide atomic pointer. The
 * constructor loads the set-aside record and the info cache. SearchPlugins resolves folders,
 * filters and sorts names, and loads each file through CreatePlugin, handing it cached helper
 * answers and storing new ones. The cache is saved once all folders are done. Every access to
 * cache_ is made under cacheLock_, because setAside may run on other threads.
 */
#include "core/plugins/spis.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "core/plugins/spi_errors.h"
#include "core/plugins/spi_spawner.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// Holds the one live manager; the constructor claims it from null and the destructor clears it.
std::atomic<TSPIs*> theManager{nullptr};

// An absolute folder without "." or ".." steps and with symbolic links resolved, so that one
// folder named two ways is searched once; "" when the name is relative or empty.
std::string searchableFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return {};
  std::error_code ec;
  // Resolves "." and ".." and any links in the existing part: "/opt/spi/../spi" gives "/opt/spi".
  // Any error gives "", which callers skip.
  fs::path canonical = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) return {};
  return canonical.string();
}

// The plug-ins the program ships in its own folder.
bool isBundledName(const std::string& name) {
  static const char* const kNames[] = {"ifavif.spi", "ifgif.spi", "ifheif.spi", "ifjxl.spi",
                                       "ifpng.spi",  "ifraw.spi", "iftiff.spi", "ifwebp.spi"};
  // Exact, case-sensitive comparison: "IFPNG.SPI" is not bundled.
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace

SpiFolders SpiFolders::fromEnvironment(const std::string& dataDir, const std::string& programDir) {
  SpiFolders f;
  // Kept as set; searchFolders later drops it unless it is absolute.
  if (const char* susie = std::getenv("SUSIE_PLUGIN_DIR")) f.susieDir = susie;
  f.appDir = dataDir;
  f.programDir = programDir;
  // Without a data folder the record and cache paths stay "".
  if (!dataDir.empty()) {
    f.setAsideRecord = dataDir + "/Lumika2-spi-skip.dat";
    f.infoCache = dataDir + "/Lumika2-spi-info.dat";
  }
  return f;
}

TSPIs::TSPIs(SpiFolders folders)
    : folders_(std::move(folders)), record_(folders_.setAsideRecord), cache_(folders_.infoCache) {
  TSPIs* none = nullptr;
  // On a throw the destructor does not run, so the registration of the existing manager stays.
  if (!theManager.compare_exchange_strong(none, this)) throw ESPIDupCreateSPIs();
  // The default helper is derived only when none was given and the program folder is known.
  if (folders_.hostProgram.empty() && !folders_.programDir.empty())
    folders_.hostProgram = folders_.programDir + "/lumika2-spi-host";
  record_.load();
  cache_.load();
  // Made here, on the window's thread: helpers that threads of lower priority need are
  // started from it.
  prepareSpiSpawner();
}

TSPIs::~TSPIs() {
  // The plug-ins go before the registration is released.
  plugins_.clear();
  theManager.store(nullptr);
}

std::vector<std::string> TSPIs::searchFolders() const {
  std::vector<std::string> names;
  if (SearchOptions.count(TSPISearchOption::spsSusieDir)) names.push_back(folders_.susieDir);
  if (SearchOptions.count(TSPISearchOption::spsAppDir)) {
    names.push_back(folders_.appDir);
    names.push_back(folders_.programDir);
  }
  std::vector<std::string> out;
  // Deduplicated after canonical resolution, so an appDir equal to programDir is searched once, in
  // its first position.
  for (const std::string& name : names) {
    std::string folder = searchableFolder(name);
    if (!folder.empty() && std::find(out.begin(), out.end(), folder) == out.end())
      out.push_back(std::move(folder));
  }
  return out;
}

bool TSPIs::loaded(const std::string& path) const {
  return std::any_of(plugins_.begin(), plugins_.end(),
                     [&](const auto& p) { return p->FileName() == path; });
}

void TSPIs::SearchPlugins(const std::string& mask) {
  const size_t slash = mask.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = searchableFolder(slash == 0 ? "/" : mask.substr(0, slash));
    if (!folder.empty()) searchFolder(folder, mask.substr(slash + 1));
  } else {
    for (const std::string& folder : searchFolders()) searchFolder(folder, mask);
  }
  {
    std::lock_guard<std::mutex> guard(cacheLock_);
    cache_.save();
  }
  tellSkipped();
}

SpiLoading TSPIs::loadingFor(const std::string& folder, const std::string& name) const {
  SpiLoading loading;
  // Only a bundled name inside the program folder runs in-process; the same name elsewhere runs in
  // a helper.
  loading.inProcess = folder == searchableFolder(folders_.programDir) && isBundledName(name);
  loading.isolation.hostProgram = folders_.hostProgram;
  // Limits are copied when a file is loaded, so changing them affects only later loads.
  loading.isolation.startLimit = StartTimeLimit;
  loading.isolation.callLimit = CallTimeLimit;
  loading.isolation.readHelperMemory = ReadHelperMemory;
  return loading;
}

void TSPIs::tellSkipped() {
  const std::vector<std::string> untold = record_.takeUntold();
  if (!untold.empty() && Trouble) Trouble->pluginTrouble(pluginsSkippedMessage(untold));
}

void TSPIs::setAside(const TSPI& plugin, const std::string& photo,
                     const SpiDecodeReply& reply) const {
  // A plug-in that failed before starting is not recorded or reported: only its cache entry is
  // dropped and saved.
  if (reply.end == SpiCallEnd::kNotStarted) {
    // It no longer loads as it did (a library it needs went): asked afresh at the next start.
    std::lock_guard<std::mutex> guard(cacheLock_);
    cache_.forget(plugin.FileName());
    cache_.save();
    return;
  }
  // When markSetAside returns false, nothing is recorded or told.
  if (!plugin.markSetAside()) return;
  // The next start skips it and says so once.
  record_.add(plugin.FileName());
  if (Trouble)
    Trouble->pluginTrouble(
        pluginSetAsideMessage(plugin.FileName(), photo, reply.end, reply.howItEnded));
}

void TSPIs::searchFolder(const std::string& folder, const std::string& mask) {
  std::vector<std::string> names;
  std::error_code ec;
  // A listing error ends the listing quietly, with whatever names were gathered.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Hidden files are left alone, as are folders, fifos and devices.
    if (name.empty() || name.front() == '.') continue;
    // FNM_CASEFOLD lets "*.spi" match "IFPNG.SPI".
    if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    names.push_back(name);
  }
  // Byte-order sorting fixes the load order, and with it which plug-in is asked first.
  std::sort(names.begin(), names.end());

  // Avoids "//name" in the root folder.
  const std::string prefix = folder == "/" ? folder : folder + "/";
  for (const std::string& name : names) {
    const std::string path = prefix + name;
    struct stat st;
    // stat follows links, so a link to a regular file is accepted.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (loaded(path)) continue;
    if (OnSearching && !OnSearching(path)) continue;
    const SpiLoading loading = loadingFor(folder, name);
    // Only helper-run plug-ins are skipped for an earlier crash; bundled ones always load.
    if (!loading.inProcess && record_.contains(path)) {
      refused_.push_back({path, setAsideReason()});
      continue;
    }
    SpiLoading how = loading;
    std::optional<SpiHello> learned;
    if (!how.inProcess) {
      std::lock_guard<std::mutex> guard(cacheLock_);
      // The cached answer lets loading skip asking the helper again; learned receives whatever the
      // helper newly reports.
      how.known = cache_.find(path);
      how.learned = &learned;
    }
    SpiRefusal refusal;
    std::unique_ptr<TSPI> plugin = CreatePlugin(path, how, &refusal);
    if (learned) {
      std::lock_guard<std::mutex> guard(cacheLock_);
      cache_.put(path, *learned);
    }
    if (!plugin) {
      // One that crashed or hung while it loaded is set aside like one that did on a picture.
      if (refusal.end == SpiCallEnd::kCrashed || refusal.end == SpiCallEnd::kHung)
        record_.add(path);
      refused_.push_back({path, refusal.reason});
      continue;
    }
    plugin->bundled_ = loading.inProcess;
    // A plug-in refused here is dropped and does not appear in refused().
    if (OnSearch && !OnSearch(*plugin)) continue;
    plugins_.push_back(std::move(plugin));
  }
}

}  // namespace lumika
