#pragma once
// Showing a photo: finding its file (plain, archive member or Lumika-format), decoding it into
// the long-lived source image, filling the displayed photo and the information bar, and
// handing over to the renderer, for one photo or the two or four panels of a panorama.
#include <array>
#include <string>

#include "core/library/displayed_photo.h"
#include "core/library/photo_extensions.h"
#include "core/library/photo_list.h"
#include "core/services/prompter.h"
#include "core/viewing/bitmap.h"
#include "core/viewing/photo_info.h"
#include "core/viewing/photo_prefetch.h"
#include "core/viewing/photo_view_host.h"
#include "core/viewing/source_image.h"

namespace lumika {

// Reads a Lumika-format file's edits into the displayed photo after its source has been
// decoded; false ends the show with the load error.
class LmkEditsReader {
 public:
  virtual ~LmkEditsReader() = default;
  virtual bool readLmkEdits(const std::string& lmkFile, const Bitmap& source,
                            DisplayedPhoto& photo) = 0;
};

// Asks the user what to do about a Lumika-format file whose source photo has gone (the load
// error is already shown): say where the photo is now, or send the file to the trash.
class LmkSourceMissing {
 public:
  virtual ~LmkSourceMissing() = default;
  // True when the user chose one of the two.
  virtual bool sourceMissing(const std::string& lmkFile, const std::string& sourceFile,
                             const std::string& name) = 0;
};

class PhotoLoader {
 public:
  // tempDir: DataDir/Temp, where archive members are extracted for the time of one show.
  // displayed: the main window's record of the photo in the view, which the loader fills.
  PhotoLoader(PhotoList& list, const PhotoExtensions& extensions, std::string tempDir,
              DisplayedPhoto& displayed, PhotoViewHost& host, Prompter& prompter);

  // Shows entry index (1..count) of the list, with its neighbours in panorama mode (direction
  // 1 or -1, the strip's arrangement); index <= 0 redraws the panorama panels from the panel
  // store. Returns false when a photo could not be shown (the load error was shown).
  bool ShowPhoto(int index, int direction);

  // While no photo has been shown: makes room for entry index's photo (a JPEG this program
  // decodes, size from its headers), so that its first show, which most likely comes next,
  // does not wait for fresh memory.
  void makeRoomFor(int index);

  // Marks the entry unreadable, makes it the displayed photo without edits, and blanks the
  // view with "読み込みエラー" (on the main window withMessage also shows the load error
  // message). index <= 0 blanks the view for the displayed photo.
  void ShowLoadError(int index, bool withMessage);

  // The decoded photo: replaced by every load, kept for the whole run so that its memory is
  // reused and renderers can read it again. sourceImage() is the whole photo (rows a fast
  // show left out are decoded first); source() lets a reader of some rows only, or of the
  // size, do without them.
  const Bitmap& sourceImage() { return source_.whole(); }
  SourceImage& source() { return source_; }
  DisplayedPhoto& displayedPhoto() { return displayed_; }
  const DisplayedPhoto& displayedPhoto() const { return displayed_; }
  // [1..4]: the photos of the panorama panels.
  std::array<DisplayedPhoto, 5>& panelStore() { return panels_; }
  const ExifRecord& exifRecord() const { return exif_; }
  // Why the last decode failed (for the developer; the user sees the load error).
  const std::string& lastError() const { return lastError_; }

  // Until a reader is set, Lumika-format files are shown with neutral edits. The reader
  // outlives the loader (or is set back to null first).
  void setLmkEditsReader(LmkEditsReader* reader) { lmkEdits_ = reader; }
  // Until one is set, a missing source is only the load error. It outlives the loader (or is
  // set back to null first).
  void setLmkSourceMissing(LmkSourceMissing* handler) { sourceMissing_ = handler; }
  // Photos decoded ahead are taken from prefetch when it has the one asked for (it outlives
  // the loader, or is set back to null first).
  void setPrefetch(PhotoPrefetch* prefetch) { prefetch_ = prefetch; }

 private:
  // Starts decoding the photo of panorama panel `panel` ahead: the entry after index (by
  // step), or the panel store's photo when the panels are redrawn (index <= 0).
  void decodeAhead(int index, int panel, int step);
  // One panel of ShowPhoto; false ends the show.
  bool showPanel(int index, int panel, bool first, const PanelPlacement& placement);
  // lines: the message to show in place of the load error's own (a file that may not be read).
  void loadError(int index, bool withMessage, const std::string& path, const std::string& name,
                 const MessageLines& lines = {});
  void missingLmkSource(int index, const std::string& lmkFile, const std::string& sourceFile,
                        const std::string& name);

  PhotoList& list_;
  const PhotoExtensions& extensions_;
  std::string tempDir_;
  PhotoViewHost& host_;
  Prompter& prompter_;

  SourceImage source_;
  DisplayedPhoto& displayed_;
  std::array<DisplayedPhoto, 5> panels_;
  ExifRecord exif_;
  std::string lastError_;
  LmkEditsReader* lmkEdits_ = nullptr;
  LmkSourceMissing* sourceMissing_ = nullptr;
  PhotoPrefetch* prefetch_ = nullptr;
};

}  // namespace lumika
