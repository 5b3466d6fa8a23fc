#pragma once
// A folder for the files one fuzz target writes, removed when the fuzzer exits.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
  // Writes the bytes as the file name in the folder, replacing it; its path.
  std::string write(const std::string& name, const uint8_t* data, size_t size) const {
    const std::string file = (path / name).string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }
  std::filesystem::path path;
};
