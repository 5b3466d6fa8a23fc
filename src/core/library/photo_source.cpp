/*
 * Finds the file behind a list entry: a file at the entry path is used as it is. Otherwise the
 * parent is taken as an archive location, the ZIP is checked, and the member is extracted into
 * tempDir; a Lumika-format member also has its source member extracted. extracted_ gathers every
 * extracted path for the destructor, and file_ becomes the first of them.
 */
#include "core/library/photo_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/library/archive_path.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "core/library/zip_archive.h"
#include "core/text/cp932.h"

namespace lumika {

PhotoSource::PhotoSource(const std::string& entryPath, const std::string& tempDir)
    : file_(entryPath) {
  struct stat st;
  if (::stat(entryPath.c_str(), &st) == 0) {
    found_ = true;
    return;
  }
  // entryPath is the archive location + "/" + name, so the parent holds the archive file and the
  // inner folder.
  const ArchivePath archive = splitArchivePath(folder_path::parent(entryPath));
  if (archive.archiveFile.empty() || lowerExtension(archive.archiveFile) != ".zip") return;
  if (!checkArchive(archive.archiveFile)) {
    badArchive_ = archive.archiveFile;
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(tempDir, ec);
  // A member that cannot be extracted (missing, unsafe name, damaged) leaves nothing found.
  const std::string name = folder_path::leaf(entryPath);
  extract(archive.archiveFile, archive.innerFolder + name, tempDir);
  if (extracted_.empty()) return;
  // The member itself is extracted first, so front() is the member and never its source.
  file_ = extracted_.front();
  found_ = true;
  if (isLmk()) {
    const std::string sourceName = lmkSourcePath(name);
    // lmkSourcePath leaves a name without "_" unchanged, so no second extraction happens;
    // IMG_0001_jpg.lmk fetches IMG_0001.jpg from the same inner folder.
    if (sourceName != name) extract(archive.archiveFile, archive.innerFolder + sourceName, tempDir);
  }
}

PhotoSource::~PhotoSource() {
  // Only the extracted files are removed; tempDir stays.
  for (const std::string& f : extracted_) ::unlink(f.c_str());
}

void PhotoSource::extract(const std::string& archiveFile, const std::string& member,
                          const std::string& tempDir) {
  ExtractResult r = extractMember(archiveFile, member, tempDir);
  if (r.ok()) extracted_.push_back(std::move(r.path));
}

bool PhotoSource::isLmk() const { return lowerExtension(file_) == ".lmk"; }

std::string PhotoSource::photoFile() const { return lmkSourcePath(file_); }

std::string notZipMessage(const std::string& archiveFile) {
  return "ファイル「" + displayText(archiveFile) +
         "」は、ZIP圧縮ファイルではないようです。もしくは、ファイルが壊れている可能性があります。";
}

}  // namespace lumika
