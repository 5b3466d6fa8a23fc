#pragma once
// A list entry made readable for one show or one thumbnail. In a plain folder the entry's own
// file is read. In an archive location the member is extracted under Temp (a Lumika-format
// member brings its source member along) and the extracted files are deleted when the
// PhotoSource goes, whichever way the reading ends.
#include <string>
#include <vector>

namespace lumika {

class PhotoSource {
 public:
  // entryPath: the entry's folder (or archive location) + "/" + its name. tempDir: where
  // members are extracted; it is created when a member needs it.
  PhotoSource(const std::string& entryPath, const std::string& tempDir);
  ~PhotoSource();
  PhotoSource(const PhotoSource&) = delete;
  PhotoSource& operator=(const PhotoSource&) = delete;

  // The file that stands for the entry: the entry path itself, or the extracted member. When
  // nothing was found it is the entry path, where no file is.
  const std::string& file() const { return file_; }
  // Something is there: a file at the entry path, or an extracted member.
  bool found() const { return found_; }
  // The file was extracted from an archive.
  bool fromArchive() const { return !extracted_.empty(); }
  // An archive location's ".zip" file that is no readable ZIP archive ("" when there is none).
  const std::string& badArchive() const { return badArchive_; }

  // The entry is a Lumika-format file (".lmk"), which stands for its source photo.
  bool isLmk() const;
  // The photo to decode: the source of a Lumika-format file, else file().
  std::string photoFile() const;

 private:
  void extract(const std::string& archiveFile, const std::string& member,
               const std::string& tempDir);

  std::string file_;
  std::string badArchive_;
  bool found_ = false;
  std::vector<std::string> extracted_;  // deleted by the destructor
};

// The one-line message for an archive that is no readable ZIP file.
std::string notZipMessage(const std::string& archiveFile);

}  // namespace lumika
