/*
 * Keeps the Exif rotation check item, its saved setting and the thumbnail cache's copy of that
 * setting in step. The constructor loads the setting from the path derived from the main settings
 * file, copies it into the cache and the menu check, and registers toggle as the command. toggle
 * flips the setting, saves it, and then refreshList throws away the thumbnails and rotations made
 * under the old choice before redrawing the strips and the shown photo.
 */
#include "ui/photo/exif_rotation_item.h"

#include <QAction>
#include <filesystem>

#include "core/session/main_session.h"
#include "core/thumbs/cache_path.h"
#include "core/thumbs/rotation_side_file.h"
#include "core/thumbs/thumbnail_cache.h"
#include "ui/frame/command_registry.h"
#include "ui/frame/main_frame.h"
#include "ui/photo/photo_view.h"

namespace lumika {

namespace {
const QString kItem = QStringLiteral("ExifKaitenMenu");
}

ExifRotationItem::ExifRotationItem(MainFrame& form, MainSession& session, PhotoView& view,
                                   ThumbnailCache& cache, std::function<void()> redrawStrips)
    : form_(form),
      session_(session),
      view_(view),
      cache_(cache),
      redrawStrips_(std::move(redrawStrips)),
      path_(extraSettingsPath(session.paths.settingsFile)) {
  settings_ = LoadExtraSettings(path_);
  // The cache keeps its own copy of the flag; it is set here and again in toggle so the two never
  // differ.
  cache_.settings.exifRotation = settings_.exifRotation;
  if (QAction* a = form_.menuAction(kItem)) a->setChecked(settings_.exifRotation);
  form_.commands().add(CommandId::kExifRotation, [this] { toggle(); });
}

void ExifRotationItem::toggle() {
  settings_.exifRotation = !settings_.exifRotation;
  // The check follows the setting, not the click.
  if (QAction* a = form_.menuAction(kItem)) a->setChecked(settings_.exifRotation);
  std::string error;
  const bool on = settings_.exifRotation;
  // A failed save is only reported: the new choice still takes effect for this session, and the
  // cache and list are refreshed anyway.
  if (!UpdateExtraSettings(
          path_, [on](ExtraSettings& s) { s.exifRotation = on; }, &error))
    session_.prompter.ShowMessageLines({"設定ファイルを保存できませんでした。", path_, error});
  cache_.settings.exifRotation = settings_.exifRotation;
  refreshList();
}

void ExifRotationItem::refreshList() {
  PhotoList& list = session_.list;
  view_.setBusy(true);
  for (int i = 1; i <= list.count(); ++i) {
    PhotoEntry& entry = list.entry(i);
    const std::string cacheFile = cache_.cachePathOf(i);
    // A photo with a side file keeps its rotation and its thumbnail; the others were made by
    // the old choice.
    std::error_code ec;
    // The error_code form of exists does not throw; an error counts as no side file, so that entry
    // is rebuilt.
    if (!cacheFile.empty() && std::filesystem::exists(sideFilePath(cacheFile), ec)) continue;
    if (!cacheFile.empty()) removeCacheFile(cacheFile, nullptr);
    // A rotation the user chose stays; the others go back to 0 until the thumbnail is made again.
    if (!entry.rotationChosen) entry.rotation = 0;
    entry.thumbReady = false;
  }
  redrawStrips_();
  const DisplayedPhoto& shown = session_.displayed;
  // Shown again only when the displayed photo is in the current folder, its index is inside the
  // list and no panorama is shown.
  if (shown.shown() && shown.folder == list.currentFolder && shown.listIndex >= 1 &&
      shown.listIndex <= list.count() && view_.panoramaMode() == 0) {
    cache_.thumbnailFor(shown.listIndex);  // its rotation is read with its thumbnail
    view_.ShowPhoto(shown.listIndex);
  }
  view_.setBusy(false);
}

}  // namespace lumika
