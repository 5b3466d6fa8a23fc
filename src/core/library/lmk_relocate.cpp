#include "core/library/lmk_relocate.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/library/folder_path.h"
#include "core/library/lmk_files.h"
#include "core/library/lmk_path.h"
#include "core/services/file_copy.h"

namespace lumika {

namespace {

// Across file systems: a whole copy under the new name (see copyFileSafely), then the
// original goes.
bool copyThenRemove(const std::string& from, const std::string& to, int* err) {
  bool existed = false;
  if (!copyFileSafely(from, to, nullptr, &existed)) {
    *err = existed ? EEXIST : EIO;
    return false;
  }
  ::unlink(from.c_str());
  return true;
}

}  // namespace

std::string relocatedLmkPath(const std::string& lmkFile, const std::string& oldSource,
                             const std::string& newSource) {
  const std::string ext = lowerExtension(newSource);
  // The extension as the chosen file spells it, without its dot.
  const std::string spelled = ext.empty() ? ext : newSource.substr(newSource.size() - ext.size() + 1);
  const std::string stem = newSource.substr(0, newSource.size() - ext.size());
  const std::string suffix = lmkFile.size() > oldSource.size() ? lmkFile.substr(oldSource.size())
                                                               : std::string(".lmk");
  return stem + "_" + spelled + suffix;
}

LmkRelocateResult relocateLmkFiles(const std::string& oldSource, const std::string& newSource) {
  LmkRelocateResult result;
  for (const std::string& from : FindLmkFiles(oldSource)) {
    const LmkRelocation r{from, relocatedLmkPath(from, oldSource, newSource)};
    if (r.from == r.to) continue;
    // renameat2 with RENAME_NOREPLACE never replaces a file that is there.
    if (::renameat2(AT_FDCWD, r.from.c_str(), AT_FDCWD, r.to.c_str(), RENAME_NOREPLACE) == 0) {
      result.moved.push_back(r);
      continue;
    }
    int err = errno;
    if (err == EXDEV && copyThenRemove(r.from, r.to, &err)) {
      result.moved.push_back(r);
      continue;
    }
    if (err != EEXIST && result.error.empty()) result.error = r.from + ": " + std::strerror(err);
    result.kept.push_back(r);
  }
  return result;
}

}  // namespace lumika
