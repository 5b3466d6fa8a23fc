#pragma once
// Files put in place whole: written under a temporary name beside the final one, flushed and
// renamed (the temporaries are the ones writeFileAtomic of text_file.h makes), and the clearing
// of temporaries that a killed write left behind.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumika {

// A file written piece by piece under the same temporary name as writeFileAtomic's (file +
// ".tmp-XXXXXX" in its folder, a link followed to the file it leads to) and put in place whole
// by commit(): flushed to the disk, then renamed over the old file. Until then the old file is
// untouched; a writer dropped without a commit removes its temporary.
class AtomicFileWriter {
 public:
  // mark: what stands between the file's name and the six random characters of the temporary;
  // a change of several files uses its own, so that no other clearing takes its temporaries.
  explicit AtomicFileWriter(const std::filesystem::path& file, std::string_view mark = ".tmp-");
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // The temporary is open; otherwise error() says why.
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& temporaryPath() const { return temporary_; }
  bool write(std::string_view bytes);
  // Permissions of the file replaced (or the usual ones), fsync, rename. False with error()
  // set, the temporary removed and the old file as it was.
  bool commit();
  // For a change of several files: permissions and fsync as commit(), but the temporary stays
  // under its own name for the caller to rename later. Its path, or nullopt with error() set
  // and nothing left behind.
  std::optional<std::string> keep();
  // Gives up: the temporary is removed. err, when not 0, becomes the error.
  void abandon(int err = 0);
  const std::string& error() const { return error_; }

 private:
  bool flush();

  std::filesystem::path file_;
  std::string temporary_;
  int fd_ = -1;
  std::string error_;
};

// Removes from folder the temporaries that atomic writes of this program left behind when it
// was killed in the middle (any name + ".tmp-" + six letters or digits), when `ours` accepts
// the name of the file the temporary was to become, and only plain files of this user that are
// older than a minute (a younger one may belong to a write under way). Returns how many were
// removed.
int removeStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view finalName)>& ours);

}  // namespace lumika
