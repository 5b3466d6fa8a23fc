#pragma once
// Sort orders of the photo list: by name, by file date, by Exif shooting date.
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

// Locale-aware, case-insensitive comparison of two file names (file system bytes):
// negative, zero or positive.
int compareNames(const std::string& a, const std::string& b);

}  // namespace lumika
