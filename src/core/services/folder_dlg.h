#pragma once
// The folder picker component: shows the desktop's folder browser with an instruction text
// and a folder selected at the start. Owned by the main window (FolderDlg).
#include <string>

namespace lumika {

class Platform;

class TFolderDlg {
 public:
  explicit TFolderDlg(Platform* platform = nullptr) : platform_(platform) {}

  void setPlatform(Platform* platform) { platform_ = platform; }

  std::string Title;       // the instruction text shown in the browser
  std::string Root;        // the folder selected when the browser opens; empty = none
  std::string FolderName;  // the chosen folder after a successful run; empty after a cancel
  bool AllowArchives = false;  // a ZIP file may be chosen as well (it opens like a folder)

  // Shows the browser. True with FolderName set when a folder was chosen; false with
  // FolderName emptied on cancel (and when there is no platform to ask).
  bool Execute();

 private:
  Platform* platform_;
};

}  // namespace lumika
