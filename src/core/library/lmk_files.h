#pragma once
// The Lumika-format files that stand for one source photo, as they lie beside it.
#include <string>
#include <vector>

namespace lumika {

// The existing Lumika-format files of a source photo (a Lumika-format path stands for its
// source): first base_ext.lmk, then base_ext-001.lmk to base_ext-999.lmk in order, where ext
// is the source's extension without its dot, in lower case. Names match without regard to
// ASCII case; the paths returned carry the names as they are on disk. Numbers 001 to 018 are
// always tried; when base_ext-019.lmk is missing the search ends there.
std::vector<std::string> FindLmkFiles(const std::string& sourcePath);

}  // namespace lumika
