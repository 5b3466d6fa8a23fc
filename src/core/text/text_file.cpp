#include "core/text/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "core/text/cp932.h"

namespace lumika {

namespace {
constexpr std::string_view kBom = "\xEF\xBB\xBF";

void setError(std::string* error, const std::string& text) {
  if (error) *error = text;
}
}  // namespace

std::optional<std::vector<std::string>> readTextLines(const std::filesystem::path& file,
                                                      std::string* error, size_t maxBytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    setError(error, std::strerror(errno));
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) {
    setError(error, "cannot read");
    return std::nullopt;
  }
  if (static_cast<size_t>(size) > maxBytes) {
    setError(error, "file too large");
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), size)) {
    setError(error, "cannot read");
    return std::nullopt;
  }
  bool utf8 = false;
  std::string_view view(bytes);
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
      if (view[i] == '\r' && i + 1 < view.size() && view[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < view.size()) add(view.size());
  return lines;
}

std::string encodeTextLines(const std::vector<std::string>& lines) {
  std::string out;
  bool allFit = true;
  for (const auto& line : lines) {
    auto encoded = utf8ToCp932(line);
    if (!encoded) {
      allFit = false;
      break;
    }
    out += *encoded;
    out += "\r\n";
  }
  if (allFit) return out;
  out.assign(kBom);
  for (const auto& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

bool writeFileAtomic(const std::filesystem::path& file, const std::string& bytes,
                     std::string* error) {
  // A file the user made read-only stays as it is, although the rename would replace it.
  struct stat old;
  if (stat(file.c_str(), &old) == 0 &&
      ((old.st_mode & 0222) == 0 || access(file.c_str(), W_OK) != 0)) {
    setError(error, std::strerror(EACCES));
    return false;
  }
  std::string tmpl = file.string() + ".tmp-XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) {
    setError(error, std::strerror(errno));
    return false;
  }
  auto fail = [&](int err) {
    close(fd);
    unlink(tmpl.c_str());
    setError(error, std::strerror(err));
    return false;
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<size_t>(w);
  }
  // Keep the permissions of the file we replace; a new file gets the usual 0644 less umask.
  struct stat st;
  if (stat(file.c_str(), &st) == 0) {
    fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  if (fsync(fd) != 0) return fail(errno);
  if (close(fd) != 0) {
    int err = errno;
    unlink(tmpl.c_str());
    setError(error, std::strerror(err));
    return false;
  }
  if (rename(tmpl.c_str(), file.c_str()) != 0) {
    int err = errno;
    unlink(tmpl.c_str());
    setError(error, std::strerror(err));
    return false;
  }
  return true;
}

}  // namespace lumika
