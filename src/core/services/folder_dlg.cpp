/*
 * Runs the platform's folder browser with Title, Root and AllowArchives and keeps its answer in
 * FolderName.
 */
#include "core/services/folder_dlg.h"

#include "core/services/platform.h"

namespace lumika {

bool TFolderDlg::Execute() {
  std::optional<std::string> chosen;
  if (platform_) chosen = platform_->browseFolder(Title, Root, AllowArchives);
  if (!chosen || chosen->empty()) {
    FolderName.clear();
    return false;
  }
  FolderName = std::move(*chosen);
  return true;
}

}  // namespace lumika
