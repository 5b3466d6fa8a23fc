#pragma once
// Copying one file safely, whole or a piece at a time, and renaming without replacing.
//
// A copy is written under a temporary name of its own in the target folder
// (".lumika2-copy-XXXXXX"), takes the source's permissions and times, is flushed to disk, and
// only then gets its real name (never over an existing file), after which the folder is
// flushed too. So a name in the target folder holds either nothing or the whole photo, also
// after a kill, a pulled card or a power cut. A copy that fails or is abandoned removes its
// temporary file; the source is only read. Temporary files that a killed copy left behind
// are removed the next time this process copies into their folder, once they are a minute
// old.
#include <sys/stat.h>

#include <ctime>

#include <cstddef>
#include <string>
#include <vector>

namespace lumika {

class FileCopy {
 public:
  enum class State { kIdle, kCopying, kDone, kFailed };

  FileCopy() = default;
  ~FileCopy();
  FileCopy(const FileCopy&) = delete;
  FileCopy& operator=(const FileCopy&) = delete;

  // Opens the source and creates the temporary file beside the target. False (state
  // kFailed, reason set) when either cannot be opened or the target's name is taken
  // (targetExisted tells that).
  bool begin(const std::string& from, const std::string& to);
  // Copies up to maxBytes more (0 = all that is left). Returns the state afterwards: kCopying
  // while bytes remain, kDone once the target is complete, on disk and under its name,
  // kFailed on an error (the temporary file is gone then).
  State step(size_t maxBytes = 0);
  // Gives the copy up: the temporary file is removed. Nothing happens when no copy is open.
  void abandon();

  State state() const { return state_; }
  const std::string& reason() const { return reason_; }
  // The temporary file while the copy is open.
  const std::string& temporary() const { return temp_; }
  bool targetExisted() const { return targetExisted_; }
  off_t copied() const { return copied_; }
  off_t size() const { return source_.st_size; }

 private:
  bool finish();
  void fail(const std::string& reason);
  void closeFiles();

  State state_ = State::kIdle;
  int in_ = -1;
  int out_ = -1;
  std::string target_;
  std::string temp_;
  struct stat source_ {};
  off_t copied_ = 0;
  std::string reason_;
  bool targetExisted_ = false;
  bool kernelCopy_ = true;  // copy_file_range until the file system refuses it
  std::vector<char> buffer_;
};

// Copies a whole file (see FileCopy). On failure reason (when given) says why and
// targetExisted (when given) tells a name already taken.
bool copyFileSafely(const std::string& from, const std::string& to, std::string* reason = nullptr,
                    bool* targetExisted = nullptr);

// The temporary files of copies: the prefix, followed by the six characters mkstemp chose.
inline constexpr const char* kCopyTempPrefix = ".lumika2-copy-";
bool isCopyTemporaryName(const std::string& name);

// Removes the temporary files of copies in folder that a killed copy left: regular files of
// this user, named as above, whose last change is more than a minute before now. Nothing
// else is touched. Returns how many went.
int removeStaleCopyTemporaries(const std::string& folder, time_t now);

// rename(2) that never replaces an existing target. Returns 0 or an errno value (EXDEV when
// the two paths lie on different file systems).
int renameNoReplace(const std::string& from, const std::string& to);

}  // namespace lumika
