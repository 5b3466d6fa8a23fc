#pragma once
// Writes small ZIP archives for the tests with libzip itself.
#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lumika::test {

struct ZipMember {
  std::string name;  // raw bytes as stored; a name ending in "/" is a folder
  std::string data;
  bool store = false;  // stored uncompressed, so the data can be found and damaged in the file
};

inline void writeZip(const std::string& path, const std::vector<ZipMember>& members) {
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) throw std::runtime_error("zip_open failed");
  for (const ZipMember& m : members) {
    zip_int64_t index;
    if (!m.name.empty() && m.name.back() == '/') {
      index = zip_dir_add(za, m.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* src = zip_source_buffer(za, m.data.data(), m.data.size(), 0);
      index = zip_file_add(za, m.name.c_str(), src, ZIP_FL_ENC_RAW);
      if (index >= 0 && m.store) zip_set_file_compression(za, index, ZIP_CM_STORE, 0);
    }
    if (index < 0) throw std::runtime_error("zip add failed: " + m.name);
  }
  if (zip_close(za) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace lumika::test
