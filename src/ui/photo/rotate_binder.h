#pragma once
// Binds the rotate commands and "全ての編集を解除" of the main window to the core's rotate
// commands: the buttons 右回/左回, the menu items and keys 1 and 2.
#include <functional>

#include "core/thumbs/rotate_commands.h"

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;

class RotateBinder : private RotateHost {
 public:
  // refreshStrip redraws the thumbnail strips; exifRotation tells whether photos start turned
  // by their Exif Orientation.
  RotateBinder(MainFrame& form, MainSession& session, PhotoView& view,
               std::function<void()> refreshStrip, std::function<bool()> exifRotation);

 private:
  RotateContext context();
  bool panoramaMode() const override;
  void refreshStrip() override { refreshStrip_(); }
  void rerender(bool afterRotation) override;
  void setBusy(bool busy) override;
  void showError(const std::string& text) override;

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  std::function<void()> refreshStrip_;
  std::function<bool()> exifRotation_;
};

}  // namespace lumika
