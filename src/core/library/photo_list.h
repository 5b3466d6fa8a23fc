#pragma once
// The photos of the folder being shown: at most 10000 entries, numbered from 1 (0 = none).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumika {

struct PhotoEntry {
  std::string name;     // file name (file system bytes); for an archive member, the leaf
  std::string dateKey;  // YYYYMMDDhhmmss of the last-write time, "00000000000000" when unknown
  bool thumbReady = false;
  bool unreadable = false;
  uint8_t rotation = 0;  // 0 none, 1 right 90, 2 180, 255 left 90
  bool rotationChosen = false;  // turned by the user since the folder was listed
};

class PhotoList {
 public:
  static constexpr int kCapacity = 10000;

  PhotoList() { entries_.reserve(kCapacity); }

  int count() const { return static_cast<int>(entries_.size()); }
  bool full() const { return count() >= kCapacity; }
  // 1-based access; i must be in 1..count().
  PhotoEntry& entry(int i) { return entries_[static_cast<size_t>(i - 1)]; }
  const PhotoEntry& entry(int i) const { return entries_[static_cast<size_t>(i - 1)]; }
  std::vector<PhotoEntry>& entries() { return entries_; }
  const std::vector<PhotoEntry>& entries() const { return entries_; }

  // Empties the list. append returns false (and adds nothing) once the list is full.
  void clear() { entries_.clear(); }
  bool append(PhotoEntry e) {
    if (full()) return false;
    entries_.push_back(std::move(e));
    return true;
  }

  // currentFolder + "/" + name of entry i.
  std::string entryPath(int i) const;

  // Stores a new position, remembered for the current configured folder too.
  void setPosition(int p) {
    position = p;
    if (folderSlot > 0) slotPosition[static_cast<size_t>(folderSlot)] = p;
  }

  int position = 0;
  std::string currentFolder;  // a folder, or an archive location (a .zip file, then inner folders)
  int folderSlot = 0;         // 1..3 configured folder, 0 = another folder
  std::array<std::string, 4> slotFolder;  // [1..3]
  std::array<int, 4> slotPosition{0, 1, 1, 1};
  bool watchEnabled = false;
  bool ignoreNextChange = false;

 private:
  std::vector<PhotoEntry> entries_;
};

// Joins a folder and a name with one "/" (the folder "/" stays "/name").
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace lumika
