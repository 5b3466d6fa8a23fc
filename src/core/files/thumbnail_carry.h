#pragma once
// A photo of a configured folder that moves or is copied to another folder takes its
// thumbnail and the thumbnail's side file along.
#include <string>

namespace lumika {

struct CacheSlot {
  std::string thumbDir;  // empty: no cache
  int slot = 0;          // 1..3; 0 = not a configured folder, nothing is carried
  std::string slotRoot;
};

// The thumbnail (and side file) of fromFolder/fromName goes to toFolder/toName: copied, and
// when photoMoved the old one is removed (moved when possible) with its folder once empty.
// A stale thumbnail already at the new place is replaced, or removed when there is nothing
// to carry.
void carryThumbnail(const CacheSlot& cache, const std::string& fromFolder,
                    const std::string& fromName, const std::string& toFolder,
                    const std::string& toName, bool photoMoved);

// A new file has arrived at folder/name (a copy, or one that replaced the file there): the
// thumbnail and side file kept under that name belong to another photo and go, so that the
// new one is made from the new photo. Only folders of the configured folder are looked at.
void dropThumbnail(const CacheSlot& cache, const std::string& folder, const std::string& name);

}  // namespace lumika
