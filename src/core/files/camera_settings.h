#pragma once
// The three cameras (a name and a folder each) and the three transfer options, as the camera
// settings dialog edits them and the transfer menu shows them.
#include <array>
#include <optional>
#include <string>

#include "core/settings/app_settings.h"

namespace lumika {

inline constexpr const char* kNoCameraNameText = "（カメラ名未設定）";
inline constexpr const char* kNoCameraFolderText = "（フォルダ未設定）";
inline constexpr size_t kCameraNameLength = 30;  // characters, as the settings file keeps them

// The options of one transfer, as the options dialog shows and returns them.
struct TransferOptions {
  bool copyLocked = false;  // also transfer files without write permission
  bool movies = true;       // movie files too
  bool dateFolders = true;  // into a folder named after each file's date (from a camera)
  // Also RAW, HEIF, other images and today's video ("RAW・HEIF・MP4なども転送する"). Kept
  // beside the settings file, not among its lines: the options dialog neither shows nor
  // returns it.
  bool otherKinds = false;
  bool operator==(const TransferOptions&) const = default;
};

TransferOptions transferOptionsOf(const AppSettings& settings);
void storeTransferOptions(AppSettings& settings, const TransferOptions& options);

// The captions of the six transfer menu items: [0..2] camera N → the selected folder,
// [3..5] the selected folder → camera N. "◎" marks a camera with a name and an existing
// folder, "×" any other.
std::array<std::string, 6> transferMenuCaptions(const AppSettings& settings);

// The label of camera n (1..3) in the menu: its name, or "デジタルカメラ１".. when unnamed.
std::string cameraLabel(const AppSettings& settings, int n);

// The name a camera gets from its folder: the folder's last component, or the whole path
// when that is empty (the root), cut to the length of a name.
std::string cameraNameFromFolder(const std::string& folder);

// The working copy of the camera settings dialog.
class CameraSettingsModel {
 public:
  explicit CameraSettingsModel(const AppSettings& settings);

  // Row n (1..3).
  const std::string& name(int n) const { return names_[idx(n)]; }
  const std::string& folder(int n) const { return folders_[idx(n)]; }
  // What the edits of row n show.
  std::string nameText(int n) const;
  std::string folderText(int n) const;

  void clearName(int n) { names_[idx(n)].clear(); }
  // The text of a name edit as the name (the placeholder is none; cut to a name's length).
  void setNameText(int n, const std::string& text);
  void clearFolder(int n) { folders_[idx(n)].clear(); }
  // A folder chosen with the picker; an unnamed camera is named after it.
  void chooseFolder(int n, const std::string& folder);
  // The dialog closes: the texts of the edits become the working values (placeholders mean
  // empty, names are cut, a camera with a folder and no name is named after its folder).
  void takeEditTexts(int n, const std::string& nameText, const std::string& folderText);
  // The working values into the settings (on OK).
  void store(AppSettings& settings) const;

 private:
  static size_t idx(int n) { return static_cast<size_t>(n - 1); }
  std::array<std::string, 3> names_;
  std::array<std::string, 3> folders_;
};

}  // namespace lumika
