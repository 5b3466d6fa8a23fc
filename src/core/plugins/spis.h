#pragma once
// The plug-in manager: finds and loads the "*.spi" plug-ins, keeps them in load order until it
// goes, and decodes pictures through the import plug-ins. One exists per program.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/plugins/spi_picture.h"
#include "core/plugins/spi_info_cache.h"
#include "core/plugins/spi_plugin.h"
#include "core/plugins/spi_set_aside.h"
#include "core/plugins/spi_trouble.h"

namespace lumika {

// Where plug-ins are looked for. The current folder and system folders are never searched:
// a plug-in is code, loaded only from folders the user chose to put it in.
enum class TSPISearchOption {
  spsSusieDir,  // the folder named by SUSIE_PLUGIN_DIR
  spsAppDir,    // the program's data folder, then the program folder with the bundled plug-ins
};

struct SpiFolders {
  std::string susieDir;    // "" when none is named
  std::string appDir;      // DataDir
  std::string programDir;  // the folder of the executable (the same as appDir unless overridden)
  // The helper program that runs the plug-ins the user added; "" for programDir's
  // lumika2-spi-host.
  std::string hostProgram;
  // The record of plug-ins set aside after a crash ("" keeps none); fromEnvironment gives
  // DataDir's Lumika2-spi-skip.dat.
  std::string setAsideRecord;
  // What the helpers said about the plug-ins at earlier starts ("" keeps nothing);
  // fromEnvironment gives DataDir's Lumika2-spi-info.dat.
  std::string infoCache;

  // susieDir from the environment variable SUSIE_PLUGIN_DIR when it names an absolute folder.
  static SpiFolders fromEnvironment(const std::string& dataDir, const std::string& programDir);
};

class TSPIs {
 public:
  // Throws ESPIDupCreateSPIs while another manager exists.
  explicit TSPIs(SpiFolders folders);
  ~TSPIs();
  TSPIs(const TSPIs&) = delete;
  TSPIs& operator=(const TSPIs&) = delete;

  // Every plug-in is also tried with the data starting at offset 128 (a MacBinary header).
  bool MacBinary = true;
  std::set<TSPISearchOption> SearchOptions{TSPISearchOption::spsSusieDir,
                                           TSPISearchOption::spsAppDir};
  // May refuse a file before it is loaded, or a plug-in once it is.
  std::function<bool(const std::string& fileName)> OnSearching;
  std::function<bool(const TSPI& plugin)> OnSearch;
  // Told when a plug-in the user added is set aside, and, after a search, of the plug-ins
  // skipped because an earlier run set them aside (once). May be told on any thread.
  SpiTroubleListener* Trouble = nullptr;
  // How long a plug-in the user added may take to load, and to decode one picture; set before
  // the search that loads it.
  std::chrono::milliseconds StartTimeLimit{5000};
  std::chrono::milliseconds CallTimeLimit{10000};
  // Their pictures are read from the helper's memory; false takes them as shared memory.
  bool ReadHelperMemory = true;

  // Loads every file matching mask (such as "*.spi", compared ignoring case) that is not
  // loaded yet. A mask with a folder ("/opt/spi/*.spi") searches only that folder; otherwise
  // the folders of SearchOptions in order. Files are taken in name order. Only absolute
  // folders are searched; files that cannot be loaded as plug-ins are skipped (and listed by
  // refused()). The program's own plug-ins are loaded into the program; any other runs in
  // helper processes, and one that an earlier run set aside is skipped.
  void SearchPlugins(const std::string& mask);

  // The loaded plug-ins in load order.
  int count() const { return static_cast<int>(plugins_.size()); }
  const TSPI& plugin(int index) const { return *plugins_.at(static_cast<size_t>(index)); }
  // The plug-in files the searches did not load, with the reason, in search order.
  struct Refused {
    std::string path;
    std::string reason;
  };
  const std::vector<Refused>& refused() const { return refused_; }

  // The import plug-ins to ask for a file, in the order they are asked: those with a filter
  // pattern for the file's extension first (the one loaded last first), then the others in
  // load order. Plug-ins set aside are not asked.
  std::vector<const TInSPI*> candidatesFor(const std::string& path) const;

  // Decodes a file through the import plug-ins: each candidate at offset 0, then at 128 when
  // MacBinary is on, until one delivers a picture that passes checkDib. A plug-in whose helper
  // crashes or hangs is set aside (recorded for later starts, the user told once) and the
  // next one asked. Throws EInvalidGraphic when none delivers.
  SpiPicture LoadPicture(const std::string& path) const;

 private:
  std::vector<std::string> searchFolders() const;
  void searchFolder(const std::string& folder, const std::string& mask);
  bool loaded(const std::string& path) const;
  SpiLoading loadingFor(const std::string& folder, const std::string& name) const;
  void setAside(const TSPI& plugin, const std::string& photo, const SpiDecodeReply& reply) const;
  void tellSkipped();

  SpiFolders folders_;
  std::vector<std::unique_ptr<TSPI>> plugins_;
  std::vector<Refused> refused_;
  mutable SpiSetAsideRecord record_;
  mutable std::mutex cacheLock_;
  mutable SpiInfoCache cache_;
};

}  // namespace lumika
