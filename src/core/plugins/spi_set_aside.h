#pragma once
// The plug-ins set aside because they crashed or hung: kept in a small file of the data folder
// ("Lumika2-spi-skip.dat"), so that the next start skips them too, until the plug-in file
// changes (another size or modification time) or goes. Each line: whether the user has been
// told at a start ("1" or "0"), the size, the modification time in nanoseconds and the path,
// separated by tabs. The file exists only while some plug-in is set aside.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace lumika {

class SpiSetAsideRecord {
 public:
  // file "" keeps nothing on disk.
  explicit SpiSetAsideRecord(std::string file) : file_(std::move(file)) {}

  // Reads the file; lines whose plug-in file changed or went are dropped (and the file
  // rewritten without them).
  void load();
  // The plug-in file, as it is now, is set aside.
  bool contains(const std::string& path) const;
  // Sets the plug-in file aside as it is now (the user not yet told at a start) and saves.
  void add(const std::string& path);
  // The set-aside plug-ins the user has not been told of at a start, now marked as told.
  std::vector<std::string> takeUntold();

 private:
  struct Entry {
    bool told = false;
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    std::string path;
  };
  static bool sameFile(const Entry& e);
  void save();  // under lock_

  std::string file_;
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

}  // namespace lumika
