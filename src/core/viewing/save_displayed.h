#pragma once
// Saving the photo as the view shows it (size, rotation, effect, sharpness, comment) to a new
// JPEG or BMP file; the photo file itself is never touched. The options dialog, the save
// dialog and the view's pixels come from the window through SaveDisplayedHost.
#include <QImage>
#include <optional>
#include <string>
#include <vector>

#include "core/library/displayed_photo.h"
#include "core/services/prompter.h"
#include "core/settings/app_settings.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/save_options.h"

namespace lumika {

// A comment image shown over the view, its top-left corner relative to the view's.
struct ShownComment {
  int x = 0, y = 0;
  QImage image;
};

struct SaveDialogRequest {
  std::string folder;            // where the dialog starts
  std::string proposedName;      // "name_s.jpg"
  std::string defaultExtension;  // "jpg", "JPG", "bmp" or "BMP"
  std::string title;
};

class SaveDisplayedHost {
 public:
  virtual ~SaveDisplayedHost() = default;
  // The options dialog over a working copy; true when it ended with "決定".
  virtual bool runSaveForm(SaveOptions& working) = 0;
  virtual void saveSettings() = 0;
  virtual bool fastMode() = 0;
  // highQuality: the view is drawn again in high-quality mode for this save, without a
  // histogram; false: back to fast mode, drawn again.
  virtual void renderForSave(bool highQuality) = 0;
  virtual SaveViewState viewState() = 0;
  virtual const Bitmap& viewPicture() = 0;
  virtual std::vector<ShownComment> shownComments() = 0;
  // The whole magnified photo as the view shows parts of it (sharpened in high-quality mode).
  virtual bool wholeZoomedPicture(Bitmap& out) = 0;
  // The save dialog: the chosen file, or nullopt on cancel.
  virtual std::optional<std::string> askSaveFileName(const SaveDialogRequest& request) = 0;
  virtual void setBusy(bool busy) = 0;
  virtual void repaint() = 0;
  virtual void showErrorBox(const std::string& text) = 0;
};

struct SaveCommand {
  SaveDisplayedHost& host;
  Prompter& prompter;
  AppSettings& settings;
  const DisplayedPhoto& displayed;
  std::string tempDir;          // DataDir/Temp: archive members read for their Exif block
  std::string& lastSaveFolder;  // where the save dialog starts; the desktop at first
};

enum class SaveOutcome { kNotSaved, kSaved, kFailed };

// The command. A failed write is shown in the error box; the destination is written under a
// temporary name in its folder (the encoder writes there directly) and renamed into place, so
// it is either the whole new file or untouched; no other file is written. Temporaries of saves
// into that folder that were killed before their rename (a minute old or more) are removed
// first. A destination that is the displayed photo itself is refused with a message.
SaveOutcome SaveDisplayedPhoto(SaveCommand& command);

// The picture of a region of the view: its pixels, black where the region leaves the view,
// and the comments shown over it, kept inside the picture.
Bitmap savedPicture(const Bitmap& view, const SaveRegion& region,
                    const std::vector<ShownComment>& comments);

// The lines shown when the chosen file is the displayed photo.
MessageLines sameAsShownPhotoLines();

}  // namespace lumika
