#pragma once
// The commands of the transfer menu and of "写真の整理": they check the situation, ask for
// the options, run the engine in its window and show the result in the main window.
#include <optional>
#include <string>

#include "core/files/camera_settings.h"
#include "core/files/transfer_engine.h"
#include "core/files/transfer_kinds.h"
#include "core/library/photo_list.h"
#include "core/services/prompter.h"
#include "core/settings/app_settings.h"

namespace lumika {

// The windows and the main window's other commands, as the transfer commands use them.
class TransferCommandHost {
 public:
  virtual ~TransferCommandHost() = default;
  virtual void repaintMain() {}
  // The start-up has finished and nothing else is running.
  virtual bool mainIdle() { return true; }
  // The camera settings dialog (it saves and refreshes the captions on OK).
  virtual void openCameraSettings() = 0;
  // The options dialog with its two route labels; the options on 実行, nullopt on cancel.
  virtual std::optional<TransferOptions> askTransferOptions(const std::string& label1,
                                                            const std::string& label2,
                                                            const TransferOptions& options,
                                                            bool toCamera) = 0;
  // A folder as one caption line fitted into the options dialog's label, less `margin` pixels.
  virtual std::string fittedFolderCaption(const std::string& folder, int margin) = 0;
  // The engine in its progress window, until done or cancelled.
  virtual TransferResult runTransfer(const TransferJob& job) = 0;
  virtual void rebuildTree(const std::string& folder) = 0;
  virtual void scanFolder() = 0;
  virtual void redrawStrips(int first, bool moveMouse) = 0;
  virtual void showPhoto(int index) = 0;
  // Empties the view when the displayed photo belongs to the current folder.
  virtual void clearViewOfCurrentFolder() = 0;
};

struct TransferCommandContext {
  AppSettings& settings;
  PhotoList& list;
  Prompter& prompter;
  TransferCommandHost& host;
  // "RAW・HEIF・MP4なども転送する" of the camera settings (kept beside the settings file).
  bool otherKinds = false;
};

// The message after a run that left files of today's camera kinds in its source folder: where
// they are, how many of each kind, that they were not copied (moved, for a sort) and how to
// take them. Empty when nothing of those kinds was left. place is the camera's name or the
// folder's last component; mode as in TransferJob.
MessageLines leftBehindLines(const LeftBehind& left, int mode, const std::string& place,
                             const TransferOptions& options);

void TransferFromCamera(TransferCommandContext& c, int n);
void TransferToCamera(TransferCommandContext& c, int n);
void sortIntoDateFolders(TransferCommandContext& c);

}  // namespace lumika
