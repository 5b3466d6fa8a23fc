#pragma once
// The folder tree of the active configured folder and the commands that choose which folder
// the photo list shows: the three configured folders, the tree below the active one, another
// folder without a tree, and a given photo file. The window shows the nodes kept here and
// reports its events; everything that is only drawing goes through FolderTreeView.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/library/displayed_photo.h"
#include "core/library/photo_list.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"
#include "core/settings/app_settings.h"

namespace lumika {

// Image indices of the nodes: a closed and an open folder, a closed and an open archive.
enum FolderImage {
  kFolderImage = 0,
  kFolderOpenImage = 1,
  kArchiveImage = 2,
  kArchiveOpenImage = 3
};

struct FolderNode {
  std::string text;  // the folder's name; the root node's is the root's last component
  int imageIndex = kFolderImage;
  int selectedIndex = kFolderOpenImage;
  bool expanded = false;
  FolderNode* parent = nullptr;
  std::vector<std::unique_ptr<FolderNode>> children;

  FolderNode* addChild(const std::string& name, int image = kFolderImage,
                       int selectedImage = kFolderOpenImage);
  // Index among the parent's children (0 for the root).
  size_t indexInParent() const;
  FolderNode* previousSibling() const;
  FolderNode* nextSibling() const;
  bool isAncestorOf(const FolderNode* other) const;
};

// A folder as the file system knows it (device and inode), whatever path leads to it.
struct FolderId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FolderId&) const = default;
};

// What the folder commands need from the window. Every call has a do-nothing default so that
// the commands also run without a window (start-up in tests, the favorites code).
class FolderTreeView {
 public:
  virtual ~FolderTreeView() = default;
  // The nodes, their expansion or the selection changed.
  virtual void treeChanged() {}
  // Turns radio `slot` on and the others off (0 = all off), without a click of its own.
  virtual void checkRadio(int /*slot*/) {}
  virtual void focusDummy() {}
  virtual void updateFolderCaptions() {}
  virtual void paintStripGrey() {}
  virtual void redrawStrips(int /*first*/, bool /*resetSelection*/) {}
  virtual void showPhoto(int /*index*/) {}
  virtual void setBusy(bool /*busy*/) {}
  // The desktop's own message box (not the program's message window).
  virtual void showStandardMessage(const std::string& /*text*/) {}
  virtual bool slideRunning() { return false; }
  virtual void stopSlideshow() {}
};

// The characters that a folder name cannot hold, and the message that says so.
inline constexpr const char* kForbiddenFolderChars = "\\/:*?\"<>|";
std::string forbiddenFolderCharsLine();
bool hasForbiddenFolderChar(const std::string& name);

inline constexpr const char* kNewFolderName = "新しいフォルダ";

class FolderTree {
 public:
  FolderTree(PhotoList& list, AppSettings& settings, DisplayedPhoto& displayed, Prompter& prompter,
             Platform& platform);

  void setView(FolderTreeView* view) { view_ = view ? view : &nullView_; }

  // Hooks filled by the owner.
  std::function<void()> scanFolder;       // rescans list.currentFolder
  std::function<void()> saveSettings;     // writes the whole settings file
  std::function<bool()> startupFinished;  // the first activation has been handled
  // The thumbnail cache folder of a renamed folder follows it (when it exists).
  std::function<void(int slot, const std::string& oldFolder, const std::string& newFolder)>
      renameCacheFolder;
  // Favorites that point into a renamed folder follow it.
  std::function<void(const std::string& oldFolder, const std::string& newFolder)>
      renameSourcePrefix;

  // --- The tree -----------------------------------------------------------------------------
  const FolderNode* root() const { return root_.get(); }
  FolderNode* root() { return root_.get(); }
  FolderNode* selected() { return selected_; }
  const FolderNode* selected() const { return selected_; }
  // Grows whenever nodes are added or removed; the window rebuilds its items then.
  unsigned structureVersion() const { return structureVersion_; }
  bool treeEvent() const { return treeEvent_; }
  // The root of the active configured folder ("" for none).
  std::string activeRoot() const;
  // The folder of a node: the root, then the texts of the node's ancestors and its own.
  std::string nodeFolder(const FolderNode* node) const;
  // The node of a folder, when the tree holds it.
  FolderNode* findNode(const std::string& folder);

  void clearTree();
  void rebuildTree(const std::string& path);
  void fillNode(FolderNode* node, const std::string& path);
  void openNode(FolderNode* node);
  void selectNode(FolderNode* node);

  // --- Commands -----------------------------------------------------------------------------
  void activateSlot(int k);
  // A click on radio k or its caption: stops a slideshow instead, does nothing before the
  // start-up has finished.
  void radioClicked(int k);
  // FolderBtn k: choose the folder of slot k, or on cancel offer to clear it.
  void setRoot(int k);
  void clearRoot(int k);
  void openOtherFolder();
  void openPhotoPath(const std::string& path);
  void previousFolder();
  void nextFolder();
  // The folder ExplorerBtn opens: the current folder (or the desktop), the folder holding the
  // archive for an archive location.
  std::string explorerFolder() const;

  // --- Tree events --------------------------------------------------------------------------
  // A node was expanded or collapsed by the user (its `expanded` already reflects it).
  void nodeExpandedOrCollapsed(FolderNode* node);
  // A mouse press on the tree (node may be null). True when the folder dialog is due.
  bool mouseDown(FolderNode* node, bool rightButton);

  // --- The folder dialog --------------------------------------------------------------------
  // Renames folder to newName. True when the dialog closes; false keeps it open (the name
  // was refused or the rename failed and the user may try again).
  bool renameFolder(const std::string& folder, const std::string& newName);
  // Removes the current folder when it is empty and not the root.
  bool deleteCurrentFolder();
  // Creates "新しいフォルダ" in the current folder; its path, or nullopt when refused.
  std::optional<std::string> createNewFolder();

  // The last folder chosen with "上記以外から" (or given outside every configured folder).
  std::string otherFolder;

 private:
  // A node whose subfolders are still to be listed: its folder, and the folders from the
  // root down to it.
  struct Level {
    FolderNode* node;
    std::string path;
    std::vector<FolderId> onPath;
  };
  // The folders from the root of the tree down to path, path included.
  std::vector<FolderId> foldersDownTo(const std::string& path) const;
  void addChildren(FolderNode* node, const std::string& path, const std::vector<FolderId>& onPath,
                   std::vector<Level>* remembered, FolderNode** selectNode);
  void fillArchiveNode(FolderNode* node, const std::string& path);
  void sortChildren(FolderNode* node, bool recursive);
  void changed() { view_->treeChanged(); }
  std::string& rootSetting(int k) { return settings_.folder[static_cast<size_t>(k - 1)]; }
  void afterRootChange(int k);
  std::string pickerStart(const std::string& folder) const;

  PhotoList& list_;
  AppSettings& settings_;
  DisplayedPhoto& displayed_;
  Prompter& prompter_;
  Platform& platform_;
  FolderTreeView nullView_;
  FolderTreeView* view_ = &nullView_;

  std::unique_ptr<FolderNode> root_;
  FolderNode* selected_ = nullptr;
  unsigned structureVersion_ = 0;
  bool treeEvent_ = false;
  bool building_ = false;  // tree events are ignored while the tree is built
};

}  // namespace lumika
