#pragma once
// A scratch folder under the temporary folder for one benchmark run, removed when it ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct ScratchFolder {
  // prefix-<process id>
  explicit ScratchFolder(const std::string& prefix)
      : root(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()))) {}
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::filesystem::path root;
};
