#pragma once
// Binds "表示されている状態でJPEG,BMP保存" (the menu items, key F6 and the button 保存) to the
// core's save command, with the options form, the save dialog and the view's pixels.
#include <functional>
#include <optional>
#include <string>

#include "core/viewing/save_displayed.h"

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;

class SaveBinder : private SaveDisplayedHost {
 public:
  SaveBinder(MainFrame& form, MainSession& session, PhotoView& view);

  // Runs the command (the key, menu items and button come here through the gate).
  SaveOutcome SaveDisplayedPhoto();
  const std::string& lastSaveFolder() const { return lastSaveFolder_; }

  // The two dialogs; the real ones unless a test puts its own answers in.
  std::function<bool(SaveOptions&)> saveFormRunner;
  std::function<std::optional<std::string>(const SaveDialogRequest&)> fileNameAsker;

 private:
  bool runSaveForm(SaveOptions& working) override;
  void saveSettings() override;
  bool fastMode() override;
  void renderForSave(bool highQuality) override;
  SaveViewState viewState() override;
  const Bitmap& viewPicture() override;
  std::vector<ShownComment> shownComments() override;
  bool wholeZoomedPicture(Bitmap& out) override;
  std::optional<std::string> askSaveFileName(const SaveDialogRequest& request) override;
  void setBusy(bool busy) override;
  void repaint() override;
  void showErrorBox(const std::string& text) override;

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  std::string lastSaveFolder_;
};

}  // namespace lumika
