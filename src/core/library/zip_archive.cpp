#include "core/library/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/text/cp932.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace {

struct ZipCloser {
  void operator()(zip_t* za) const { zip_discard(za); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// libzip opens any path it is given; a fifo or a device named x.zip must not be opened.
ZipHandle openArchive(const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
  int err = 0;
  return ZipHandle(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err));
}

// Names without the UTF-8 flag are whatever the packing program wrote; Japanese archives
// hold CP932. libzip's own guess would read them as CP437, so the raw bytes are decoded here.
std::string memberNameToUtf8(const char* raw) {
  std::string_view bytes(raw);
  if (isValidUtf8(bytes)) return std::string(bytes);
  if (auto decoded = cp932ToUtf8(bytes)) return *decoded;
  return displayText(bytes);
}

std::vector<std::string> splitComponents(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool isBelow(const std::filesystem::path& folder, const std::filesystem::path& file) {
  auto base = folder.lexically_normal();
  auto target = file.lexically_normal();
  auto rel = target.lexically_relative(base);
  if (rel.empty() || rel == ".") return false;
  return *rel.begin() != "..";
}

ExtractResult failure(std::string text) { return {std::string(), std::move(text)}; }

std::string errnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Copies the open member into fd; returns an error text or "". Never more than one byte
// beyond the expected size is asked for, so a member that inflates further is stopped there.
std::string copyMember(zip_file_t* zf, int fd, uint64_t expected) {
  char buffer[1 << 16];
  uint64_t total = 0;
  while (true) {
    const uint64_t want = std::min<uint64_t>(sizeof buffer, expected - total + 1);
    zip_int64_t n = zip_fread(zf, buffer, want);
    if (n < 0) return std::string("read error: ") + zip_error_strerror(zip_file_get_error(zf));
    if (n == 0) break;
    total += static_cast<uint64_t>(n);
    if (total > expected) return "member larger than its recorded size";
    if (!writeFully(fd, buffer, static_cast<size_t>(n))) return errnoText("write");
  }
  if (total != expected) return "member shorter than its recorded size";
  return {};
}

}  // namespace

bool checkArchive(const std::string& file) { return openArchive(file) != nullptr; }

std::vector<std::string> listMembers(const std::string& file) {
  std::vector<std::string> members;
  ZipHandle za = openArchive(file);
  if (!za) return members;
  zip_int64_t n = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw) members.push_back(memberNameToUtf8(raw));
  }
  return members;
}

bool isSafeMemberPath(const std::string& memberPath) {
  if (memberPath.empty() || memberPath.front() == '/' || memberPath.back() == '/') return false;
  if (memberPath.find('\\') != std::string::npos) return false;
  if (memberPath.find('\0') != std::string::npos) return false;
  for (const std::string& part : splitComponents(memberPath)) {
    if (part == "..") return false;
  }
  return true;
}

ExtractResult extractMember(const std::string& file, const std::string& memberPath,
                            const std::string& destFolder, uint64_t maxSize) {
  if (!isSafeMemberPath(memberPath)) return failure("unsafe member path");

  // The folders below destFolder and the leaf, without empty or "." components.
  std::vector<std::string> parts;
  for (std::string& part : splitComponents(memberPath)) {
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
  }
  if (parts.empty()) return failure("unsafe member path");
  std::filesystem::path target(destFolder);
  for (const std::string& part : parts) target /= part;
  if (!isBelow(destFolder, target)) return failure("unsafe member path");

  ZipHandle za = openArchive(file);
  if (!za) return failure("cannot open archive");
  zip_int64_t index = -1;
  zip_int64_t n = zip_get_num_entries(za.get(), 0);
  for (zip_int64_t i = 0; i < n && index < 0; ++i) {
    const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (raw && memberNameToUtf8(raw) == memberPath) index = i;
  }
  if (index < 0) return failure("no such member");

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE)) {
    return failure("cannot read member size");
  }
  if (st.size > maxSize) return failure("member too large");
  if (!(st.valid & ZIP_STAT_COMP_SIZE)) return failure("cannot read member size");
  // Both sizes are below 1 GiB when the product is formed: it cannot overflow.
  if (st.comp_size < st.size && st.size > kMaxExpansion * st.comp_size)
    return failure("member expands too much");

  // Folders are opened one by one without following symbolic links, so a link planted in
  // destFolder cannot lead the file elsewhere.
  UniqueFd dir(::open(destFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return failure(errnoText("open destination"));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (mkdirat(dir.get(), parts[i].c_str(), 0700) != 0 && errno != EEXIST) {
      return failure(errnoText("create folder"));
    }
    int sub = openat(dir.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) return failure(errnoText("open folder"));
    dir.reset(sub);
  }

  // Written under a fresh name and renamed into place: a failure never leaves a partial file,
  // and an existing link at the leaf is replaced rather than written through.
  static std::atomic<unsigned> counter{0};
  std::string tempName;
  UniqueFd out;
  for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
    tempName = ".lumika-extract-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    out.reset(openat(dir.get(), tempName.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid() && errno != EEXIST) return failure(errnoText("create file"));
  }
  if (!out.valid()) return failure("cannot create a temporary file");

  std::string error;
  zip_file_t* zf = zip_fopen_index(za.get(), static_cast<zip_uint64_t>(index), 0);
  if (!zf) {
    error = std::string("cannot open member: ") + zip_strerror(za.get());
  } else {
    error = copyMember(zf, out.get(), st.size);
    if (zip_fclose(zf) != 0 && error.empty()) error = "member check failed";
  }
  if (::close(out.release()) != 0 && error.empty()) error = errnoText("close");
  if (error.empty() &&
      renameat(dir.get(), tempName.c_str(), dir.get(), parts.back().c_str()) != 0) {
    error = errnoText("rename");
  }
  if (!error.empty()) {
    unlinkat(dir.get(), tempName.c_str(), 0);
    return failure(error);
  }
  return {target.string(), {}};
}

}  // namespace lumika
