#pragma once
// Moving the Lumika-format files of a source photo that has gone, next to the file the user
// says is that photo now.
#include <string>
#include <vector>

namespace lumika {

struct LmkRelocation {
  std::string from, to;
};

struct LmkRelocateResult {
  std::vector<LmkRelocation> moved;
  // Files left where they were: a file of the new name was already there (it is never
  // overwritten), or the move failed (with the reason in error).
  std::vector<LmkRelocation> kept;
  std::string error;
};

// The name a Lumika-format file of oldSource takes beside newSource: newSource without its
// extension + "_" + its extension without the dot + the old name's part after the old
// source's length ("-002.lmk", ".lmk").
std::string relocatedLmkPath(const std::string& lmkFile, const std::string& oldSource,
                             const std::string& newSource);

// Moves every Lumika-format file of oldSource (FindLmkFiles) next to newSource.
LmkRelocateResult relocateLmkFiles(const std::string& oldSource, const std::string& newSource);

}  // namespace lumika
