#pragma once
// The plug-in manager: finds and loads the "*.spi" plug-ins, keeps them in load order until it
// goes, and decodes pictures through the import plug-ins. One exists per program.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/plugins/spi_picture.h"
#include "core/plugins/spi_plugin.h"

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

  // Loads every file matching mask (such as "*.spi", compared ignoring case) that is not
  // loaded yet. A mask with a folder ("/opt/spi/*.spi") searches only that folder; otherwise
  // the folders of SearchOptions in order. Files are taken in name order. Only absolute
  // folders are searched; files that cannot be loaded as plug-ins are skipped.
  void SearchPlugins(const std::string& mask);

  // The loaded plug-ins in load order.
  int count() const { return static_cast<int>(plugins_.size()); }
  const TSPI& plugin(int index) const { return *plugins_.at(static_cast<size_t>(index)); }

  // The import plug-ins to ask for a file, in the order they are asked: those with a filter
  // pattern for the file's extension first (the one loaded last first), then the others in
  // load order.
  std::vector<const TInSPI*> candidatesFor(const std::string& path) const;

  // Decodes a file through the import plug-ins: each candidate at offset 0, then at 128 when
  // MacBinary is on, until one delivers a picture that passes checkDib. Throws EInvalidGraphic
  // when none does.
  SpiPicture LoadPicture(const std::string& path) const;

 private:
  std::vector<std::string> searchFolders() const;
  void searchFolder(const std::string& folder, const std::string& mask);
  bool loaded(const std::string& path) const;

  SpiFolders folders_;
  std::vector<std::unique_ptr<TSPI>> plugins_;
};

}  // namespace lumika
