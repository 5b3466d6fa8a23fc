/*
 * Converts the settings file's camera fields to what the transfer menu and the camera settings
 * dialog use, and back. transferOptionsOf and storeTransferOptions map three integer fields to
 * TransferOptions and back, leaving otherKinds untouched. cameraLabel and transferMenuCaptions
 * build the menu texts from names and folders. CameraSettingsModel edits copies of the three names
 * and folders and writes them into the settings only through store.
 */
#include "core/files/camera_settings.h"

#include <sys/stat.h>

#include "core/base/posix_file.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

const char* const kFullWidthDigits[] = {"１", "２", "３"};

}  // namespace

// transferLocked counts as on for any nonzero value, but the other two only for exactly 1: a
// stored 2 turns copyLocked on and movies off.
TransferOptions transferOptionsOf(const AppSettings& settings) {
  return {settings.transferLocked != 0, settings.transferMovies == 1,
          settings.transferDateFolders == 1};
}

void storeTransferOptions(AppSettings& settings, const TransferOptions& options) {
  settings.transferLocked = options.copyLocked ? 1 : 0;
  settings.transferMovies = options.movies ? 1 : 0;
  settings.transferDateFolders = options.dateFolders ? 1 : 0;
}

// n must be 1..3, since it indexes unchecked; unnamed camera 2 is labelled "デジタルカメラ２".
std::string cameraLabel(const AppSettings& settings, int n) {
  const std::string& name = settings.cameraName[static_cast<size_t>(n - 1)];
  return name.empty() ? std::string("デジタルカメラ") + kFullWidthDigits[n - 1] : name;
}

std::array<std::string, 6> transferMenuCaptions(const AppSettings& settings) {
  std::array<std::string, 6> captions;
  for (int n = 1; n <= 3; ++n) {
    const size_t k = static_cast<size_t>(n - 1);
    // A camera counts as ready only with both a name and an existing directory; an unnamed camera
    // still gets its label, but marked "×".
    const bool ready = !settings.cameraName[k].empty() && isDirectory(settings.cameraFolder[k]);
    const std::string mark = ready ? "◎" : "×";
    const std::string label = cameraLabel(settings, n);
    captions[k] = mark + "「" + label + "」→選択中フォルダ";
    // Item k and item k+3 share the mark and label, so camera 1 fills items 0 and 3.
    captions[k + 3] = mark + "選択中フォルダ→「" + label + "」";
  }
  return captions;
}

std::string cameraNameFromFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf.empty()) leaf = folder;
  return utf8Left(displayText(leaf), kCameraNameLength);
}

CameraSettingsModel::CameraSettingsModel(const AppSettings& settings)
    : names_(settings.cameraName), folders_(settings.cameraFolder) {}

std::string CameraSettingsModel::nameText(int n) const {
  return name(n).empty() ? kNoCameraNameText : name(n);
}

std::string CameraSettingsModel::folderText(int n) const {
  return folder(n).empty() ? kNoCameraFolderText : folder(n);
}

void CameraSettingsModel::chooseFolder(int n, const std::string& folder) {
  folders_[idx(n)] = folder;
  // The folder's name fills only an empty name and never replaces one the user set.
  if (names_[idx(n)].empty()) names_[idx(n)] = cameraNameFromFolder(folder);
}

void CameraSettingsModel::setNameText(int n, const std::string& text) {
  // The placeholder text stands for no name; any other text is cut to kCameraNameLength
  // characters.
  names_[idx(n)] = text == kNoCameraNameText ? std::string() : utf8Left(text, kCameraNameLength);
}

// Example: the name edit shows the placeholder and the folder edit holds "/media/cam", so the name
// becomes "cam".
void CameraSettingsModel::takeEditTexts(int n, const std::string& nameText,
                                        const std::string& folderText) {
  setNameText(n, nameText);
  std::string name = names_[idx(n)];
  // The folder placeholder, like the name placeholder, means empty.
  std::string folder = folderText == kNoCameraFolderText ? std::string() : folderText;
  if (name.empty() && !folder.empty()) name = cameraNameFromFolder(folder);
  names_[idx(n)] = name;
  folders_[idx(n)] = folder;
}

void CameraSettingsModel::store(AppSettings& settings) const {
  settings.cameraName = names_;
  settings.cameraFolder = folders_;
}

}  // namespace lumika
