#pragma once
// Copying one file safely, whole or a piece at a time, and renaming without replacing.
//
// A copy never writes over an existing file (the target is created exclusively), keeps the
// source's permissions and times, and counts only when the bytes written equal the source's
// size and the target is flushed to disk. A copy that fails or is abandoned removes its
// partial target; the source is only read.
#include <sys/stat.h>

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

  // Opens the source and creates the target. False (state kFailed, reason set) when either
  // cannot be opened; targetExisted tells a name that was already taken. With flush the
  // finished target is on disk (fsync) before the copy counts as done: a move needs that
  // before it deletes its source; a plain copy leaves the source anyway.
  bool begin(const std::string& from, const std::string& to, bool flush = true);
  // Copies up to maxBytes more (0 = all that is left). Returns the state afterwards: kCopying
  // while bytes remain, kDone once the target is complete and on disk, kFailed on an error
  // (the partial target is gone then).
  State step(size_t maxBytes = 0);
  // Gives the copy up: the partial target is removed. Nothing happens when no copy is open.
  void abandon();

  State state() const { return state_; }
  const std::string& reason() const { return reason_; }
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
  struct stat source_ {};
  off_t copied_ = 0;
  std::string reason_;
  bool targetExisted_ = false;
  bool flush_ = true;
  bool kernelCopy_ = true;  // copy_file_range until the file system refuses it
  std::vector<char> buffer_;
};

// Copies a whole file (see FileCopy). On failure reason (when given) says why and
// targetExisted (when given) tells a name already taken.
bool copyFileSafely(const std::string& from, const std::string& to, std::string* reason = nullptr,
                    bool* targetExisted = nullptr);

// rename(2) that never replaces an existing target. Returns 0 or an errno value (EXDEV when
// the two paths lie on different file systems).
int renameNoReplace(const std::string& from, const std::string& to);

}  // namespace lumika
