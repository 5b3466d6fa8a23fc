/*
 * Carries out TShfOperation's delete, copy or rename over a list of sources, and moves for every
 * other operation. Execute checks the arguments, strips trailing slashes, expands wildcard sources
 * and decides whether each destination is a folder or a target path, then hands every item to
 * runItem; the first non-ok code becomes the result while later items still run, and each failure
 * is kept as a "path: reason" line through fail. runItem picks the target, settles name
 * collisions, then renames without replacing, falling back to copyTree and removing the source
 * when the rename crosses file systems.
 */
#include "core/services/shf_operation.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/services/file_copy.h"
#include "core/services/platform.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// "a/b/" → "a/b"; the root stays "/".
std::string stripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string parentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The items a source stands for: itself, or the matches of a wildcard in its last component.
// A path that exists as written is taken literally, since "*" and "?" are valid in names
// here and a pattern must never widen a delete to files the caller did not name.
std::vector<std::string> expandSource(const std::string& source, bool filesOnly, bool* pattern) {
  *pattern = false;
  // A wildcard-free name passes through even when missing, so runItem reports it as not found.
  if (nameExists(source) || !hasWildcard(nameOf(source))) return {source};
  *pattern = true;
  const std::string folder = parentOf(source);
  const std::string mask = nameOf(source);
  std::vector<std::string> matches;
  std::error_code ec;
  // A folder that cannot be read ends the loop with no matches, so that source yields no item.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Flags 0 let "*" and "?" match a leading dot too, so "*" takes hidden entries.
    if (::fnmatch(mask.c_str(), name.c_str(), 0) != 0) continue;
    const std::string path = source.find('/') == std::string::npos ? name : join(folder, name);
    if (filesOnly && isRealDirectory(path)) continue;
    matches.push_back(path);
  }
  std::sort(matches.begin(), matches.end());
  return matches;
}

// "photo.jpg" → "photo (2).jpg", "photo (3).jpg", …; folders and dot files keep the whole
// name as the stem.
std::string freeName(const std::string& target) {
  const std::string folder = parentOf(target);
  const std::string name = nameOf(target);
  std::string stem = name;
  std::string ext;
  const size_t dot = name.rfind('.');
  // A dot at position 0 or a folder keeps the whole name as stem: ".profile" becomes ".profile
  // (2)".
  if (!isRealDirectory(target) && dot != std::string::npos && dot > 0) {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
  for (int n = 2;; ++n) {
    // Counting starts at 2 and stops at the first unused name: "a.jpg" with "a (2).jpg" taken
    // gives "a (3).jpg".
    std::string candidate = join(target.find('/') == std::string::npos ? "" : folder,
                                 stem + " (" + std::to_string(n) + ")" + ext);
    if (!nameExists(candidate)) return candidate;
  }
}

// True when `inner` is `outer` or lies below it (both resolved through links).
bool isInside(const std::string& inner, const std::string& outer) {
  std::error_code ec;
  // weakly_canonical resolves what exists and appends the rest, so a target not yet created can
  // still be compared.
  const fs::path o = fs::weakly_canonical(outer, ec);
  if (ec) return false;
  const fs::path i = fs::weakly_canonical(inner, ec);
  if (ec) return false;
  auto oi = o.begin();
  auto ii = i.begin();
  // A component-wise prefix test: "/a/b/c" lies in "/a/b", "/a/bc" does not, since "b" and "bc"
  // differ.
  for (; oi != o.end(); ++oi, ++ii) {
    if (ii == i.end() || *oi != *ii) return false;
  }
  return true;
}

struct CopyError {
  std::string reason;
  bool targetExisted = false;
};

// Copies a file, link or folder tree to a path that must not exist yet. On failure the
// caller removes what was created at `to` (unless error->targetExisted).
bool copyTree(const std::string& from, const std::string& to, CopyError* error) {
  struct stat st;
  // lstat leaves a link unfollowed, so a link is copied as a link.
  if (::lstat(from.c_str(), &st) != 0) {
    error->reason = std::strerror(errno);
    return false;
  }
  // Regular files go through the temporary-name copy, which never replaces an existing target.
  if (S_ISREG(st.st_mode)) return copyFileSafely(from, to, &error->reason, &error->targetExisted);
  if (S_ISLNK(st.st_mode)) {
    // A link's st_size is the length of its text; 4096 covers file systems that report 0, and the
    // extra byte lets a full buffer reveal a cut-off read.
    std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
    const ssize_t n = ::readlink(from.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<size_t>(n) >= link.size()) {
      error->reason = "cannot read link";
      return false;
    }
    link.resize(static_cast<size_t>(n));
    if (::symlink(link.c_str(), to.c_str()) != 0) {
      error->reason = std::strerror(errno);
      error->targetExisted = errno == EEXIST;
      return false;
    }
    return true;
  }
  if (!S_ISDIR(st.st_mode)) {
    error->reason = "not a regular file, link or folder: " + from;
    return false;
  }
  // Made as 0700 so entries can be added even below a read-only source folder; its real mode is
  // set after the contents.
  if (::mkdir(to.c_str(), 0700) != 0) {
    error->reason = std::strerror(errno);
    error->targetExisted = errno == EEXIST;
    return false;
  }
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
    names.push_back(it->path().filename().string());
  }
  if (ec) {
    error->reason = ec.message();
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    CopyError inner;
    // Only the reason comes up from a child: this folder was made here, so the caller may remove
    // the whole new tree.
    if (!copyTree(join(from, name), join(to, name), &inner)) {
      error->reason = inner.reason;
      return false;
    }
  }
  ::chmod(to.c_str(), st.st_mode & 07777);
  // Times come last, as creating entries changes the folder's modification time.
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, to.c_str(), times, 0);
  return true;
}

}  // namespace

int TShfOperation::fail(int code, const std::string& path, const std::string& reason) {
  failures_.push_back(path + ": " + reason);
  return code;
}

int TShfOperation::Execute() {
  failures_.clear();
  fAbort = false;
  // An empty source list, or MUILIDESTFILES without ToFiles, throws instead of returning a code.
  if (FromFFList.empty()) throw ShfOperationError(kShfNoFilesText);
  if (Options.MUILIDESTFILES && ToFiles.empty()) throw ShfOperationError(kShfNoTargetText);

  if (OperationF != foDELETE) {
    if (Options.MUILIDESTFILES) {
      if (ToFiles.size() != FromFFList.size()) {
        return fail(kShfBadArguments, "", "one destination per source is needed");
      }
    } else {
      if (ToFolder.empty()) return fail(kShfBadArguments, "", "no destination");
      if (OperationF == foRENAME && FromFFList.size() != 1) {
        return fail(kShfBadArguments, "", "a rename takes one source");
      }
    }
  }

  // The first non-ok code becomes the result; later sources still run.
  int result = kShfOk;
  for (size_t i = 0; i < FromFFList.size(); ++i) {
    const std::string source = stripTrailingSlashes(FromFFList[i]);
    progress(source);
    bool pattern = false;
    const auto items = expandSource(source, Options.FILESONLY, &pattern);
    std::string destination;
    bool destIsFolder = true;
    if (OperationF != foDELETE) {
      destination = stripTrailingSlashes(Options.MUILIDESTFILES ? ToFiles[i] : ToFolder);
      // A rename names its target; so does each entry of ToFiles, unless its source is a
      // pattern, whose matches go into that folder.
      destIsFolder = OperationF != foRENAME && (!Options.MUILIDESTFILES || pattern);
      // A pattern cannot be renamed, so that source is skipped.
      if (OperationF == foRENAME && pattern) {
        result = result ? result : fail(kShfBadArguments, source, "cannot rename a pattern");
        continue;
      }
    }
    for (const auto& item : items) {
      const int code = runItem(item, destination, destIsFolder);
      if (code != kShfOk && result == kShfOk) result = code;
    }
  }
  return result;
}

int TShfOperation::runItem(const std::string& source, const std::string& destination,
                           bool destIsFolder) {
  if (source.empty() || !nameExists(source)) return fail(kShfNotFound, source, "not found");

  if (OperationF == foDELETE) {
    const std::string name = nameOf(source);
    // The root and names ending in "." or ".." are never deleted, so "/p/.." is refused.
    if (source == "/" || name == "." || name == "..") {
      return fail(kShfBadArguments, source, "refusing to delete this path");
    }
    // ALLOWUNDO moves to the platform's trash instead of deleting, and fails when no platform was
    // given.
    if (Options.ALLOWUNDO) {
      if (!platform_) return fail(kShfTrashFailed, source, "no trash available");
      std::string error;
      if (!platform_->moveToTrash(source, &error)) return fail(kShfTrashFailed, source, error);
      return kShfOk;
    }
    std::error_code ec;
    fs::remove_all(source, ec);
    if (ec) return fail(kShfIoError, source, ec.message());
    return kShfOk;
  }

  // The target path of a copy, move or rename.
  std::string target;
  if (OperationF == foRENAME) {
    // A bare new name is placed beside the source: "/p/a.jpg" renamed to "b.jpg" targets
    // "/p/b.jpg".
    target = destination.find('/') == std::string::npos && source.find('/') != std::string::npos
                 ? join(parentOf(source), destination)
                 : destination;
    if (target == source) return kShfOk;
  } else if (destIsFolder) {
    std::error_code ec;
    // Without a confirmation window here, a missing destination folder is always created.
    fs::create_directories(destination, ec);
    if (ec || !fs::is_directory(destination, ec)) {
      return fail(kShfIoError, destination, "destination folder cannot be created");
    }
    target = join(destination, nameOf(source));
  } else {
    target = destination;
    const std::string parent = parentOf(target);
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) return fail(kShfIoError, parent, "destination folder cannot be created");
  }

  if (nameExists(target)) {
    std::error_code ec;
    // equivalent compares the files themselves, so a path reaching the source by another name
    // counts as the same file.
    const bool same = fs::equivalent(source, target, ec);
    // Moving a file onto itself is refused, while a copy onto itself may take a free name and
    // become a duplicate.
    if (same && OperationF != foCOPY)
      return fail(kShfSameFile, source, "source and target are one");
    if (!Options.RENAMEONCOLLISION) {
      return fail(same ? kShfSameFile : kShfTargetExists, target, "target exists");
    }
    target = freeName(target);
  }
  // Checked against the final target: moving "/a" to "/a/b/a" would put the folder inside itself.
  if (isRealDirectory(source) && isInside(target, source)) {
    return fail(kShfTargetInsideSource, source, "a folder cannot go into itself");
  }

  if (OperationF != foCOPY) {
    // The rename never replaces, so a name taken since the check above is reported, not
    // overwritten.
    const int err = renameNoReplace(source, target);
    if (err == 0) return kShfOk;
    if (err == EEXIST || err == ENOTEMPTY) return fail(kShfTargetExists, target, "target exists");
    // Only EXDEV falls through to the copy below.
    if (err != EXDEV) return fail(kShfIoError, source, std::strerror(err));
    // Another file system: copy, check, and only then remove the source.
  }

  CopyError error;
  if (!copyTree(source, target, &error)) {
    // A partial copy is removed, but not when the name already belonged to something else.
    if (!error.targetExisted) {
      std::error_code ec;
      fs::remove_all(target, ec);
    }
    return fail(error.targetExisted ? kShfTargetExists : kShfIoError, source, error.reason);
  }
  if (OperationF == foCOPY) return kShfOk;
  std::error_code ec;
  // The source goes only after its whole copy succeeded, so a failed move leaves it in place.
  fs::remove_all(source, ec);
  if (ec)
    return fail(kShfIoError, source, "copied, but the source cannot be removed: " + ec.message());
  return kShfOk;
}

}  // namespace lumika
