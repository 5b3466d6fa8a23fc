#pragma once
// A folder for the files one fuzz target writes, removed when the fuzzer exits.
#include <stdlib.h>

#include <filesystem>
#include <string>

struct ScratchFolder {
  explicit ScratchFolder(const char* prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / prefix).string() + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    path = tmpl;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};
