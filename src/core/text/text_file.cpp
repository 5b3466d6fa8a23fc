/*
 * Reads and writes the program's line files and puts files in place through a temporary that is
 * flushed and renamed. Reading accepts only a plain file under the size limit, strips a UTF-8
 * byte-order mark, splits on CR, LF or CR LF and decodes CP932 line by line; encoding writes every
 * line as CP932 or, when one does not fit, all as UTF-8 after the mark. AtomicFileWriter follows
 * links to the real file and opens a unique temporary beside it; after write, commit() renames it
 * over the file or keep() leaves it for the caller. removeStaleTemporaries clears old temporaries
 * by name pattern, owner and age.
 */
#include "core/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "core/text/atomic_file.h"
#include "core/text/cp932.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

}  // namespace

std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& file,
                                                      std::string* error, size_t maxBytes) {
  // Opened without waiting, and read only when it is a plain file: a fifo or a device in its
  // place would otherwise hold the program before any window is up.
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    setError(error, std::strerror(errno));
    return std::nullopt;
  }
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    setError(error, "not a regular file");
    return std::nullopt;
  }
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
    setError(error, "file too large");
    return std::nullopt;
  }
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char chunk[65536];
  while (true) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      setError(error, std::strerror(errno));
      return std::nullopt;
    }
    bytes.append(chunk, static_cast<size_t>(got));
    // Checked after each chunk too, since the file can grow past its fstat size while being read.
    if (bytes.size() > maxBytes) {  // it grew while being read
      setError(error, "file too large");
      return std::nullopt;
    }
  }
  bool utf8 = false;
  std::string_view view(bytes);
  // The mark decides for the whole file: with it every line stays as UTF-8 bytes, without it each
  // line is decoded from CP932 on its own.
  if (view.substr(0, 3) == kBom) {
    utf8 = true;
    view.remove_prefix(3);
  }
  std::vector<std::string> lines;
  size_t start = 0;
  auto add = [&](size_t end) {
    std::string_view raw = view.substr(start, end - start);
    if (utf8) {
      lines.emplace_back(raw);
    } else if (auto s = cp932ToUtf8(raw)) {
      lines.push_back(std::move(*s));
    } else {
      lines.emplace_back(raw);
    }
  };
  for (size_t i = 0; i < view.size(); ++i) {
    if (view[i] == '\r' || view[i] == '\n') {
      add(i);
      // CR LF counts as one break; a lone CR or LF also ends a line, and two breaks in a row give
      // an empty line.
      if (view[i] == '\r' && i + 1 < view.size() && view[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // Text after the last break is the final line; a file ending in a break adds no empty line after
  // it.
  if (start < view.size()) add(view.size());
  return lines;
}

std::string encodeTextLines(const std::vector<std::string>& lines) {
  // A value never carries a line break into the file: the lines after it would move.
  std::vector<std::string_view> values;
  values.reserve(lines.size());
  for (const auto& line : lines) {
    std::string_view value(line);
    values.push_back(value.substr(0, value.find_first_of("\r\n")));
  }
  std::string out;
  bool allFit = true;
  // The first line without a CP932 form stops the loop and the whole file is written as UTF-8
  // after the mark, so a file never mixes both.
  for (std::string_view value : values) {
    auto encoded = utf8ToCp932(value);
    if (!encoded) {
      allFit = false;
      break;
    }
    out += *encoded;
    out += "\r\n";
  }
  if (allFit) return out;
  out.assign(kBom);
  for (std::string_view value : values) {
    out += value;
    out += "\r\n";
  }
  return out;
}

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of mkstemp

}  // namespace

std::optional<std::filesystem::path> linkTarget(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  fs::path at = file;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    // A path that is not a link, or whose status cannot be read (a file not made yet, say), is the
    // target itself.
    if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
    const fs::path link = fs::read_symlink(at, ec);
    if (ec) return at;
    // A relative link is resolved against the folder of the link that holds it.
    at = link.is_absolute() ? link : at.parent_path() / link;
  }
  return std::nullopt;
}

bool writeFileAtomic(const std::filesystem::path& link, const std::string& bytes,
                     std::string* error) {
  AtomicFileWriter writer(link);
  // Each step runs only after the one before succeeded; a step that fails has already removed the
  // temporary and set error().
  if (writer.ok() && writer.write(bytes) && writer.commit()) return true;
  setError(error, writer.error());
  return false;
}

int removeStaleSaveFiles(const std::filesystem::path& file) {
  std::vector<std::filesystem::path> places{file};
  if (auto target = linkTarget(file); target && *target != file) places.push_back(*target);
  int removed = 0;
  for (const std::filesystem::path& place : places) {
    const std::string name = place.filename().string();
    removed += removeStaleTemporaries(place.parent_path(),
                                      [&](std::string_view finalName) { return finalName == name; });
  }
  return removed;
}

AtomicFileWriter::AtomicFileWriter(const std::filesystem::path& link, std::string_view mark) {
  // Following the links first puts the temporary in the target's folder, so the rename replaces
  // the target and leaves the link in place.
  const std::optional<std::filesystem::path> target = linkTarget(link);
  if (!target) {
    error_ = std::strerror(ELOOP);
    return;
  }
  file_ = *target;
  // A file the user made read-only stays as it is, although the rename would replace it.
  struct stat old;
  if (stat(file_.c_str(), &old) == 0 &&
      ((old.st_mode & 0222) == 0 || access(file_.c_str(), W_OK) != 0)) {
    error_ = std::strerror(EACCES);
    return;
  }
  std::string name = file_.string() + std::string(mark) + "XXXXXX";
  // mkostemp replaces the XXXXXX in name with unique characters and creates the file exclusively;
  // temporary_ is set only on success, so a failed writer has nothing to remove.
  fd_ = mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return;
  }
  temporary_ = std::move(name);
}

AtomicFileWriter::~AtomicFileWriter() {
  // After commit() or keep() fd_ is -1, so the destructor leaves their result alone; only an
  // unfinished write is removed.
  if (fd_ >= 0) abandon();
}

void AtomicFileWriter::abandon(int err) {
  if (err != 0) error_ = std::strerror(err);
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (writeFully(fd_, bytes.data(), bytes.size())) return true;
  abandon(errno);
  return false;
}

bool AtomicFileWriter::flush() {
  // Keep the permissions of the file we replace; a new file gets the usual 0644 less umask.
  struct stat st;
  if (stat(file_.c_str(), &st) == 0) {
    fchmod(fd_, st.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so it is set to 0 and put back at once; a mask of 022
    // gives 0666 & ~022 = 0644.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
  }
  if (fsync(fd_) != 0) {
    abandon(errno);
    return false;
  }
  // fd_ is cleared before close so a failing close is not closed again by abandon() or the
  // destructor; the temporary is removed by hand instead.
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temporary_.c_str());
    error_ = std::strerror(err);
    return false;
  }
  return true;
}

bool AtomicFileWriter::commit() {
  if (fd_ < 0 || !flush()) return false;
  // The temporary sits in the same folder as the file, so rename swaps it in as one step; on
  // failure the old file remains as it was.
  if (rename(temporary_.c_str(), file_.c_str()) != 0) {
    const int err = errno;
    unlink(temporary_.c_str());
    error_ = std::strerror(err);
    return false;
  }
  return true;
}

std::optional<std::string> AtomicFileWriter::keep() {
  if (fd_ < 0 || !flush()) return std::nullopt;
  return temporary_;
}

int removeStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view)>& ours) {
  namespace fs = std::filesystem;
  const auto oldEnough = std::chrono::system_clock::now() - std::chrono::minutes(1);
  const time_t limit = std::chrono::system_clock::to_time_t(oldEnough);
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For data.txt.tmp-a1B2c3 (19 characters) mark is 19 - 6 - 5 = 8, giving the final name
    // data.txt; a name of 11 characters or fewer leaves no final name and is skipped.
    if (name.size() <= kTempMark.size() + kTempSuffixLength) continue;
    const size_t mark = name.size() - kTempSuffixLength - kTempMark.size();
    if (name.compare(mark, kTempMark.size(), kTempMark) != 0) continue;
    const std::string_view suffix = std::string_view(name).substr(name.size() - kTempSuffixLength);
    if (!std::all_of(suffix.begin(), suffix.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }))
      continue;
    if (!ours(std::string_view(name).substr(0, mark))) continue;
    struct stat st;
    // lstat does not follow links, so only a plain file owned by this effective user is removed,
    // never what a link leads to.
    if (lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        st.st_mtime > limit)
      continue;
    if (unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace lumika
