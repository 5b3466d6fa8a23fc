#include "core/library/lmk_relocate.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/library/folder_path.h"
#include "core/library/lmk_files.h"
#include "core/library/lmk_path.h"

namespace lumika {

namespace {

// Copies a file to a new name that must not exist yet, checks the size, then removes the
// original; a failed copy leaves no partial target.
bool copyThenRemove(const std::string& from, const std::string& to, int* err) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return *err = errno, false;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    *err = errno;
    ::close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (ssize_t n; ok && (n = ::read(in, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) ok = false;
      else done += w;
    }
  }
  if (!ok) *err = errno;
  struct stat a, b;
  if (ok && (::fstat(in, &a) != 0 || ::fstat(out, &b) != 0 || a.st_size != b.st_size))
    ok = false, *err = EIO;
  ::close(in);
  if (::close(out) != 0 && ok) ok = false, *err = errno;
  if (!ok) {
    ::unlink(to.c_str());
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
