#pragma once
// A Lumika-format file whose source photo has gone: the user may say where the photo is now
// (the source's Lumika-format files then move next to it, named after it) or send the
// Lumika-format file to the trash.
#include <array>
#include <optional>
#include <string>

#include "core/library/photo_list.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"
#include "core/viewing/photo_loader.h"

namespace lumika {

// What the dialogs need from the windows. The follow-ups run after the show that found the
// source missing has ended.
class MissingSourceHost {
 public:
  virtual ~MissingSourceHost() = default;
  // The file-open dialog: title, its folder and file name; nullopt when cancelled.
  virtual std::optional<std::string> chooseFile(const std::string& title,
                                                const std::string& folder,
                                                const std::string& fileName) = 0;
  // After the trash: the view cleared, the folder scanned again keeping the position, and
  // the entry at the position shown.
  virtual void reloadKeepingPosition() = 0;
  // Opens the folder of a photo and shows it.
  virtual void openPhotoPath(const std::string& path) = 0;
};

class MissingLmkSource : public LmkSourceMissing {
 public:
  MissingLmkSource(PhotoList& list, Prompter& prompter, Platform& platform,
                   MissingSourceHost& host)
      : list_(list), prompter_(prompter), platform_(platform), host_(host) {}

  std::string thumbDir;
  // The configured folders 1..3, whose photos have thumbnails in the cache.
  const std::array<std::string, 3>* configuredFolders = nullptr;

  bool sourceMissing(const std::string& lmkFile, const std::string& sourceFile,
                     const std::string& name) override;

 private:
  bool locate(const std::string& lmkFile, const std::string& sourceFile, const std::string& name);
  bool trash(const std::string& lmkFile, const std::string& name);

  PhotoList& list_;
  Prompter& prompter_;
  Platform& platform_;
  MissingSourceHost& host_;
};

}  // namespace lumika
