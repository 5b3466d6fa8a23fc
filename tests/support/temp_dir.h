#pragma once
// A fresh folder below the system temp folder, removed with its contents at the end.
#include <ctime>
#include <filesystem>
#include <string>

namespace lumika::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Writes a file (creating its folders) and returns its path.
  std::filesystem::path write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);

}  // namespace lumika::test

namespace lumika::test {

// The time_t of a local date and time, and setting a file's last-write time to it.
time_t localTime(int year, int month, int day, int hour, int minute, int second);
void setFileTime(const std::filesystem::path& file, time_t t);

}  // namespace lumika::test
