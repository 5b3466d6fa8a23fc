#pragma once
// The check item "Exifの回転情報で表示" at the end of the 設定 menu: photos without a rotation
// of their own start turned the way their camera recorded. Kept in the second settings file.
#include <functional>

#include "core/settings/extra_settings.h"

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;
class ThumbnailCache;

class ExifRotationItem {
 public:
  // Reads the setting and checks the item; redrawStrips shows the list's thumbnails again.
  ExifRotationItem(MainFrame& form, MainSession& session, PhotoView& view, ThumbnailCache& cache,
                   std::function<void()> redrawStrips);

  bool on() const { return settings_.exifRotation; }
  // Switches the item: saves it, makes the list's thumbnails again (the cached ones that
  // followed the old choice too) and shows the displayed photo again.
  void toggle();

 private:
  void refreshList();

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  ThumbnailCache& cache_;
  std::function<void()> redrawStrips_;
  std::string path_;
  ExtraSettings settings_;
};

}  // namespace lumika
