#pragma once
// Sort orders of the photo list: by name, by file date, by Exif shooting date.
#include <cstdint>
#include <string>
#include <vector>

#include "core/library/photo_list.h"

namespace lumika {

enum SortMode { kSortByName = 1, kSortByFileDate = 2, kSortByExifDate = 3 };

// Stable sort of the entries. mode 1/2/3; direction 1 ascending, -1 descending (key and
// name tie-break both reversed). folder is the list's folder, used to reach the files for
// the Exif key.
void sortList(std::vector<PhotoEntry>& entries, int mode, int direction,
              const std::string& folder);

// The same with the names' collation keys already made (nameKeys[i] belongs to entries[i]),
// so that a folder scan can make them while it waits for the file system.
void sortList(std::vector<PhotoEntry>& entries, int mode, int direction,
              const std::string& folder, std::vector<std::string> nameKeys);

// The stable order of byte-compared keys: order[i] is the index of the key that comes i-th.
// Direction -1 orders descending; keys that compare equal keep their first order either way.
std::vector<uint32_t> keyOrder(const std::vector<std::string>& keys, int direction);

// Puts entries into an order given as from[i] = the index of the entry that goes to place i.
void applyOrder(std::vector<PhotoEntry>& entries, std::vector<uint32_t> from);

// The collation key of a name: two keys compared byte by byte order their names as
// compareNames does.
std::string nameSortKey(const std::string& name);

// Locale-aware, case-insensitive comparison of two file names (file system bytes):
// negative, zero or positive. Only case is ignored: names that differ in width (Ａ, A) or
// kana type (あ, ア, ｱ) are not equal.
int compareNames(const std::string& a, const std::string& b);

}  // namespace lumika
