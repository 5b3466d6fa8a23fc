#pragma once
// Binds the transfer menu ("デジカメ転送"), its captions and "写真の整理" to the transfer
// commands, and gives the commands the windows they open.
#include <functional>

#include "core/files/transfer_commands.h"
#include "core/library/reload_after_change.h"

class QWidget;

namespace lumika {

class MainFrame;
class MainSession;
class PhotoView;

class TransferBinder : private TransferCommandHost, private ReloadView {
 public:
  // help is the help window (hidden while the camera settings are open); redrawStrips shows
  // the list's thumbnails again from an index.
  TransferBinder(MainFrame& form, MainSession& session, PhotoView& view, QWidget* help,
                 std::function<void(int, bool)> redrawStrips);

  // The captions of the six transfer items, from the settings and the folders as they are now.
  void UpdateTransferMenuCaptions();
  // The camera settings dialog; saves and refreshes the captions on OK.
  void OpenCameraSettings();
  TransferCommandContext context();

 private:
  AppSettings& settings();
  PhotoList& list();
  Prompter& prompter();

  // TransferCommandHost
  void repaintMain() override;
  bool mainIdle() override;
  void openCameraSettings() override { OpenCameraSettings(); }
  std::optional<TransferOptions> askTransferOptions(const std::string& label1,
                                                    const std::string& label2,
                                                    const TransferOptions& options,
                                                    bool toCamera) override;
  std::string fittedFolderCaption(const std::string& folder, int margin) override;
  TransferResult runTransfer(const TransferJob& job) override;
  void rebuildTree(const std::string& folder) override;
  void scanFolder() override;
  void redrawStrips(int first, bool moveMouse) override { redrawStrips_(first, moveMouse); }
  void showPhoto(int index) override;
  void clearViewOfCurrentFolder() override;

  // ReloadView (the view is emptied before a folder is sorted)
  void hideCommentImages() override;
  void clearHistogram() override;
  void clearView() override;
  void redrawStrips() override { redrawStrips_(1, false); }
  void setBusyCursor(bool busy) override;

  MainFrame& form_;
  MainSession& session_;
  PhotoView& view_;
  QWidget* help_;
  std::function<void(int, bool)> redrawStrips_;
};

}  // namespace lumika
