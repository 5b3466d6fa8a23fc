#pragma once
// What the helpers said about the plug-ins the user added, kept in the data folder
// ("Lumika2-spi-info.dat") so that a start asks a helper only about a plug-in file that is new
// or changed (another size or modification time): helpers then start at a plug-in's first
// picture, and many plug-ins cost the start next to nothing. Whatever cannot be read of the
// file is asked again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/plugins/spi_helper_process.h"

namespace lumika {

class SpiInfoCache {
 public:
  // file "" keeps nothing on disk.
  explicit SpiInfoCache(std::string file) : file_(std::move(file)) {}

  void load();
  // What a helper said about the plug-in file as it is now; nullopt when it must be asked.
  std::optional<SpiHello> find(const std::string& path) const;
  // Keeps what a helper said about the plug-in file as it is now.
  void put(const std::string& path, const SpiHello& hello);
  // The plug-in is asked again at the next start.
  void forget(const std::string& path);
  // Writes the file when something changed; entries whose plug-in file went or changed go.
  void save();

 private:
  struct Entry {
    std::string path;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    SpiHello hello;
  };
  static bool current(const Entry& e);

  std::string file_;
  std::vector<Entry> entries_;
  bool changed_ = false;
};

}  // namespace lumika
