#pragma once
// What identifies a file's content without reading it: its place (device and inode), size and
// modification time. Two equal stamps mean the file was not changed in between (as far as the
// file system tells).
#include <sys/types.h>

#include <optional>
#include <string>

namespace lumika {

struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of an open file; nullopt when it cannot be read.
std::optional<FileStamp> fileStampOf(int fd);
// The stamp of the regular file at path; nullopt when there is none.
std::optional<FileStamp> fileStampOf(const std::string& path);

}  // namespace lumika
