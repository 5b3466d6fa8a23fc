/*
 * Keeps the folder tree of the active configured slot (1 to 3) in step with the PhotoList's
 * current folder. rebuildTree and fillNode read the disk through subfolders, filling a node and
 * one level below it and going deeper only along the way to the current folder. A way that
 * continues into a ZIP file becomes a chain of archive nodes, and folders inside an archive are
 * filled from its member list. Commands and tree events set the current folder and the slot's
 * remembered folder and position, rebuild or fill the tree, then call scanFolder and ask the view
 * to redraw. Nodes own their children through unique_ptr, so selected_ is cleared or moved up
 * whenever nodes are dropped.
 */
#include "core/library/folder_tree.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>

#include "core/library/archive_path.h"
#include "core/library/folder_path.h"
#include "core/library/folder_walk.h"
#include "core/library/photo_extensions.h"
#include "core/library/sort_list.h"
#include "core/library/zip_archive.h"
#include "core/services/folder_dlg.h"
#include "core/text/cp932.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace {

using namespace folder_path;

// A configured folder is a folder, or a ZIP file whose inner folders the tree shows.
bool isRootLocation(const std::string& root) { return isDirectory(root) || isRegularFile(root); }

// Device and inode identify a folder whatever path reaches it; stat follows links, so a link gets
// its target's identity.
std::optional<FolderId> folderId(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}

// The subfolders of a folder in the order the file system returns them, with their
// identities. Hidden folders (a name starting with ".") are left out, like "." and "..", and
// so is every folder of onPath (the folder itself and those above it up to the tree's root):
// a link or a mount leading back to one of them would make the tree, and the walk of the
// next-folder command, go round for ever (self/self/self/...).
std::vector<std::pair<std::string, FolderId>> subfolders(const std::string& path,
                                                         const std::vector<FolderId>& onPath) {
  std::vector<std::pair<std::string, FolderId>> found;
  DIR* dir = opendir(path.c_str());
  if (!dir) return found;
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    // d_type can be DT_UNKNOWN, and a link may lead to a folder, so these entries are kept for the
    // stat below. That stat follows links and settles whether the entry is a folder.
    if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
    struct stat st;
    if (fstatat(dirfd(dir), name.c_str(), &st, 0) != 0 || !S_ISDIR(st.st_mode)) continue;
    const FolderId id{st.st_dev, st.st_ino};
    if (std::find(onPath.begin(), onPath.end(), id) != onPath.end()) continue;
    found.emplace_back(name, id);
  }
  closedir(dir);
  return found;
}

// The component of `folder` that follows `path`, when folder lies below path; else "".
std::string nextComponent(const std::string& folder, const std::string& path) {
  // Folder "/p/a/b" with path "/p" gives "a"; a path equal to the folder gives "".
  if (!isUnder(folder, path)) return {};
  const std::vector<std::string> parts = componentsBelow(folder, path);
  return parts.empty() ? std::string() : parts.front();
}

}  // namespace

// --- Nodes ------------------------------------------------------------------------------------

FolderNode* FolderNode::addChild(const std::string& name, int image, int selectedImage) {
  // The new node's parent is this node, which owns it. Its pointer stays valid while it remains in
  // children, because vector growth moves only the unique_ptrs.
  auto node = std::make_unique<FolderNode>();
  node->text = name;
  node->imageIndex = image;
  node->selectedIndex = selectedImage;
  node->parent = this;
  children.push_back(std::move(node));
  return children.back().get();
}

// A linear search of the parent's children; the root gives 0.
size_t FolderNode::indexInParent() const {
  if (!parent) return 0;
  for (size_t i = 0; i < parent->children.size(); ++i)
    if (parent->children[i].get() == this) return i;
  return 0;
}

FolderNode* FolderNode::previousSibling() const {
  if (!parent) return nullptr;
  const size_t i = indexInParent();
  return i > 0 ? parent->children[i - 1].get() : nullptr;
}

FolderNode* FolderNode::nextSibling() const {
  if (!parent) return nullptr;
  const size_t i = indexInParent();
  return i + 1 < parent->children.size() ? parent->children[i + 1].get() : nullptr;
}

bool FolderNode::isAncestorOf(const FolderNode* other) const {
  // Starts from other's parent, so a node is never its own ancestor; a null other gives false.
  for (const FolderNode* n = other ? other->parent : nullptr; n; n = n->parent)
    if (n == this) return true;
  return false;
}

// --- The tree ---------------------------------------------------------------------------------

FolderTree::FolderTree(PhotoList& list, AppSettings& settings, DisplayedPhoto& displayed,
                       Prompter& prompter, Platform& platform)
    : list_(list),
      settings_(settings),
      displayed_(displayed),
      prompter_(prompter),
      platform_(platform) {}

std::string FolderTree::activeRoot() const {
  // Slots 1..3 read settings_.folder[0..2]. Slot 0 (an other folder), or any other value, has no
  // root.
  if (list_.folderSlot < 1 || list_.folderSlot > 3) return {};
  return settings_.folder[static_cast<size_t>(list_.folderSlot - 1)];
}

std::string FolderTree::nodeFolder(const FolderNode* node) const {
  std::vector<const FolderNode*> chain;
  // The root node has no parent, so it is left out of the chain; activeRoot already names its
  // folder. With root "/p" and nodes a then b, the result is "/p/a/b".
  for (const FolderNode* n = node; n && n->parent; n = n->parent) chain.push_back(n);
  std::string folder = withoutTrailingSlash(activeRoot());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) folder = joinPath(folder, (*it)->text);
  return folder;
}

FolderNode* FolderTree::findNode(const std::string& folder) {
  FolderNode* node = root_.get();
  if (!node || !isUnder(folder, activeRoot())) return nullptr;
  for (const std::string& part : componentsBelow(folder, activeRoot())) {
    FolderNode* next = nullptr;
    for (auto& child : node->children)
      if (equalIgnoringCase(child->text, part)) next = child.get();
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

void FolderTree::clearTree() {
  // selected_ is cleared together with the nodes it may point into, before listeners hear of the
  // change.
  root_.reset();
  selected_ = nullptr;
  ++structureVersion_;
  changed();
}

void FolderTree::selectNode(FolderNode* node) { selected_ = node; }

void FolderTree::sortChildren(FolderNode* node, bool recursive) {
  // stable_sort keeps the file system order among names that compareNames ranks equal.
  std::stable_sort(node->children.begin(), node->children.end(),
                   [](const auto& a, const auto& b) { return compareNames(a->text, b->text) < 0; });
  if (recursive)
    for (auto& child : node->children) sortChildren(child.get(), true);
}

void FolderTree::rebuildTree(const std::string& path) {
  // The old tree and selection go first, so a slot without a usable root still ends with an empty
  // tree and a change notice.
  root_.reset();
  selected_ = nullptr;
  ++structureVersion_;
  const std::string rootFolder = withoutTrailingSlash(activeRoot());
  if (list_.folderSlot == 0 || rootFolder.empty() || !isRootLocation(rootFolder)) {
    changed();
    return;
  }
  // While building_ is set, fillNode leaves the selection alone, and nodeExpandedOrCollapsed and
  // mouseDown return at once. The flag and the busy state are reset at the end.
  building_ = true;
  view_->setBusy(true);

  root_ = std::make_unique<FolderNode>();
  // A root of "/" is shown as "/", since its leaf is empty.
  root_->text = rootFolder == "/" ? rootFolder : leaf(rootFolder);
  fillNode(root_.get(), rootFolder);

  FolderNode* reached = root_.get();
  std::string folder = rootFolder;
  // Each step down the way to path fills the node reached. A part with no matching node stops the
  // walk, and the deepest node reached is selected and expanded.
  for (const std::string& part : componentsBelow(path, rootFolder)) {
    FolderNode* next = nullptr;
    for (auto& child : reached->children)
      if (equalIgnoringCase(child->text, part)) next = child.get();
    if (!next) break;
    folder = joinPath(folder, next->text);
    fillNode(next, folder);
    reached = next;
  }

  sortChildren(root_.get(), true);
  selected_ = reached;
  reached->expanded = true;
  treeEvent_ = false;
  view_->setBusy(false);
  building_ = false;
  changed();
}

// Identities of the root and of each folder down to path; a path outside the root gives only its
// own. Folders that cannot be stat'ed as folders are skipped, so the list can be shorter than the
// path.
std::vector<FolderId> FolderTree::foldersDownTo(const std::string& path) const {
  std::vector<FolderId> ids;
  const std::string rootFolder = withoutTrailingSlash(activeRoot());
  std::string folder = rootFolder;
  std::vector<std::string> below;
  if (isUnder(path, rootFolder)) {
    below = componentsBelow(path, rootFolder);
  } else {
    folder = path;
  }
  if (auto id = folderId(folder)) ids.push_back(*id);
  for (const std::string& part : below) {
    folder = joinPath(folder, part);
    if (auto id = folderId(folder)) ids.push_back(*id);
  }
  return ids;
}

// Adds the subfolders of path to node; onPath holds path and the folders above it up to the
// root. The child on the way to the current folder goes to *selectNode and, when `remembered`
// is given, every child is remembered for the next level with its own onPath. When the way
// continues into a ZIP archive, the archive and its folders down to the current one are added
// as one chain of nodes.
void FolderTree::addChildren(FolderNode* node, const std::string& path,
                             const std::vector<FolderId>& onPath, std::vector<Level>* remembered,
                             FolderNode** selectNode) {
  // target names the child on the way to the current folder; it is empty when the current folder
  // does not lie below path.
  const std::string target = nextComponent(list_.currentFolder, path);
  bool targetFound = false;
  for (const auto& [name, id] : subfolders(path, onPath)) {
    FolderNode* child = node->addChild(name);
    if (remembered) {
      std::vector<FolderId> childPath = onPath;
      childPath.push_back(id);
      remembered->push_back({child, joinPath(path, name), std::move(childPath)});
    }
    if (!target.empty() && equalIgnoringCase(name, target)) {
      targetFound = true;
      if (selectNode) *selectNode = child;
    }
  }
  // When no real subfolder matched, target may be a ZIP file named in the current folder's path.
  if (target.empty() || targetFound) return;
  const std::string archive = joinPath(path, target);
  if (!isRegularFile(archive)) return;
  const ArchivePath where = splitArchivePath(list_.currentFolder);
  // The chain is built only when the current folder splits into exactly this archive, with one
  // node per non-empty inner component. Inner "x/y" adds archive > x > y and selects y.
  if (where.archiveFile != archive) return;
  FolderNode* chain = node->addChild(target, kArchiveImage, kArchiveOpenImage);
  const std::string& inner = where.innerFolder;
  for (size_t start = 0; start < inner.size();) {
    size_t slash = inner.find('/', start);
    if (slash == std::string::npos) slash = inner.size();
    if (slash > start) chain = chain->addChild(inner.substr(start, slash - start));
    start = slash + 1;
  }
  if (selectNode) *selectNode = chain;
}

void FolderTree::fillNode(FolderNode* node, const std::string& path) {
  if (!node) return;
  // When the selection lies below node, it moves up to node first, because clear() destroys the
  // nodes it points into.
  if (selected_ && node->isAncestorOf(selected_)) selected_ = node;
  node->children.clear();
  ++structureVersion_;

  if (isDirectory(path)) {
    FolderNode* selectNode = nullptr;
    std::vector<Level> remembered;
    // foldersDownTo reads the onPath of node's own children from the disk; deeper levels extend it
    // with each child's identity.
    addChildren(node, path, foldersDownTo(path), &remembered, &selectNode);
    // One level more, and deeper only along the way to the current folder; the last child
    // is listed first.
    while (!remembered.empty()) {
      // Every child of node gets its own subfolders listed, one level of look-ahead with no
      // selection. Of those grandchildren, only the one named by the current folder's next
      // component is queued again, so the walk goes deeper only along that way.
      Level level = std::move(remembered.back());
      remembered.pop_back();
      std::vector<Level> deeper;
      addChildren(level.node, level.path, level.onPath, &deeper, nullptr);
      const std::string next = nextComponent(list_.currentFolder, level.path);
      for (Level& grandchild : deeper)
        if (!next.empty() && equalIgnoringCase(grandchild.node->text, next))
          remembered.push_back(std::move(grandchild));
    }
    // During rebuildTree the selection is set there instead.
    if (selectNode && !building_) selected_ = selectNode;
  } else {
    // A path that is not a folder is taken as a place inside a ZIP file.
    fillArchiveNode(node, path);
  }

  sortChildren(node, false);
  node->expanded = true;
  treeEvent_ = false;
}

void FolderTree::fillArchiveNode(FolderNode* node, const std::string& path) {
  const ArchivePath where = splitArchivePath(path);
  // A folder that has gone away names no archive: it simply has no subfolders now.
  if (where.archiveFile.empty()) return;
  view_->setBusy(true);
  if (!checkArchive(where.archiveFile)) {
    view_->showStandardMessage("ファイル「" + displayText(leaf(where.archiveFile)) +
                               "」は、ZIP圧縮ファイルではないようです。"
                               "もしくは、ファイルが壊れている可能性があります。");
  } else {
    const std::string& inner = where.innerFolder;
    std::set<std::string> seen;
    for (const std::string& member : listMembers(where.archiveFile)) {
      // Each member under inner gives the first component below it; a member with no further '/'
      // is a file, not a folder. With inner "x/", member "x/y/z.jpg" gives "y".
      if (member.size() <= inner.size() || member.compare(0, inner.size(), inner) != 0) continue;
      const size_t slash = member.find('/', inner.size());
      if (slash == std::string::npos) continue;
      const std::string name = member.substr(inner.size(), slash - inner.size());
      if (name.empty() || name == "." || name == "..") continue;
      // seen adds each name once, however many members lie below it.
      if (seen.insert(name).second) node->addChild(name);
    }
  }
  // The archive itself (empty inner folder) gets the archive images; a folder inside it gets
  // folder images.
  node->imageIndex = where.innerFolder.empty() ? kArchiveImage : kFolderImage;
  node->selectedIndex = where.innerFolder.empty() ? kArchiveOpenImage : kFolderOpenImage;
  view_->setBusy(false);
}

void FolderTree::openNode(FolderNode* node) {
  const std::string rootFolder = activeRoot();
  // Without a usable root, the strip is painted grey and nothing opens.
  if (list_.folderSlot == 0 || rootFolder.empty() || !isRootLocation(rootFolder)) {
    view_->paintStripGrey();
    return;
  }
  if (!node) return;
  const std::string folder = nodeFolder(node);
  // Opening the folder that is already current does nothing.
  if (folder == list_.currentFolder) return;
  view_->paintStripGrey();
  list_.currentFolder = folder;
  // When treeEvent_ is set, the refill is skipped and the flag stays set until the next fill or
  // mouseDown clears it.
  if (!treeEvent_) fillNode(node, folder);
  const auto slot = static_cast<size_t>(list_.folderSlot);
  // The slot remembers the folder and restarts at entry 1.
  list_.slotFolder[slot] = list_.currentFolder;
  list_.slotPosition[slot] = 1;
  if (scanFolder) scanFolder();
  view_->redrawStrips(1, true);
  changed();
}

// --- Commands ---------------------------------------------------------------------------------

void FolderTree::activateSlot(int k) {
  view_->checkRadio(k);
  view_->focusDummy();
  const auto slot = static_cast<size_t>(k);
  list_.folderSlot = k;
  list_.currentFolder = list_.slotFolder[slot];

  std::string& root = rootSetting(k);
  // A root that no longer exists as a folder or file is cleared, along with the slot's folder and
  // the current folder, leaving an empty tree.
  if (!root.empty() && !isRootLocation(root)) {
    clearTree();
    prompter_.ShowMessageLines(
        {"設定されているフォルダが見つかりませんでした。", "このフォルダの設定を解除しました。"});
    // Kept until the settings are next saved. The slot's folder went with its root.
    root.clear();
    list_.slotFolder[slot].clear();
    list_.currentFolder.clear();
    view_->updateFolderCaptions();
  } else {
    rebuildTree(list_.currentFolder);
  }

  if (scanFolder) scanFolder();
  int position = list_.slotPosition[slot];
  // Clamps the remembered position to the new list: with 5 entries, a remembered 8 becomes 5. An
  // empty list gives at most 0.
  if (position > list_.count()) position = list_.count();
  if (position < 1 && list_.count() > 0) position = 1;
  list_.position = position;
  list_.slotPosition[slot] = position;
  view_->redrawStrips(1, true);
}

void FolderTree::radioClicked(int k) {
  // Without a startupFinished hook, startup counts as done. Before startup ends, or during a
  // slideshow, the radio goes back to the active slot and nothing switches.
  const bool started = !startupFinished || startupFinished();
  if (!started) {
    view_->checkRadio(list_.folderSlot);
    return;
  }
  if (view_->slideRunning()) {
    view_->stopSlideshow();
    view_->checkRadio(list_.folderSlot);
    return;
  }
  activateSlot(k);
}

std::string FolderTree::pickerStart(const std::string& folder) const {
  if (folder.empty()) return {};
  // Starting at the desktop is treated like having no starting folder.
  if (folder == platform_.shellFolders().desktop) return {};
  return folder;
}

void FolderTree::afterRootChange(int k) {
  if (saveSettings) saveSettings();
  // A displayed photo from the changed slot is marked as coming from an other folder.
  if (displayed_.folderSlot == k) displayed_.folderSlot = 0;
  const auto slot = static_cast<size_t>(k);
  // The slot's folder goes back to the new or cleared root, at entry 1.
  list_.slotFolder[slot] = rootSetting(k);
  list_.slotPosition[slot] = 1;
  view_->updateFolderCaptions();
}

void FolderTree::setRoot(int k) {
  TFolderDlg picker(&platform_);
  picker.Title = "「写真のあるフォルダ(" + std::to_string(k) + ")」を設定";
  picker.Root = pickerStart(rootSetting(k));
  picker.AllowArchives = true;  // a ZIP file shows its inner folders in the tree
  if (picker.Execute()) {
    // The settings file holds one value per line: a folder whose path holds a line break
    // cannot be stored, so it cannot be a configured folder.
    if (picker.FolderName.find_first_of("\r\n") != std::string::npos) {
      prompter_.ShowMessageLines(
          {"選んだフォルダは名前に改行を含むため、",
           "「写真のあるフォルダ(" + std::to_string(k) + ")」には設定できません。"});
      view_->focusDummy();
      return;
    }
    rootSetting(k) = withoutTrailingSlash(picker.FolderName);
    afterRootChange(k);
    activateSlot(k);
  } else if (!rootSetting(k).empty()) {
    clearRoot(k);
  }
  view_->focusDummy();
}

void FolderTree::clearRoot(int k) {
  const int answer =
      prompter_.AskYesNo({"「写真のあるフォルダ(" + std::to_string(k) + ")」の設定を解除しますか？",
                          "（サムネイル画像のキャッシュもクリアされます）"});
  // Any answer other than 1 leaves the setting as it is.
  if (answer != 1) return;
  rootSetting(k).clear();
  afterRootChange(k);
  // The cleared slot is reopened, now without a root, only when it is the active one.
  if (list_.folderSlot == k) activateSlot(k);
}

void FolderTree::openOtherFolder() {
  TFolderDlg picker(&platform_);
  picker.Title = "「写真を開くフォルダ」を設定";
  picker.Root = pickerStart(otherFolder);
  picker.AllowArchives = true;
  if (!picker.Execute()) return;
  list_.currentFolder = withoutTrailingSlash(picker.FolderName);
  otherFolder = list_.currentFolder;
  view_->checkRadio(0);
  list_.folderSlot = 0;
  clearTree();
  if (scanFolder) scanFolder();
  view_->redrawStrips(1, true);
}

void FolderTree::openPhotoPath(const std::string& path) {
  list_.currentFolder = parent(path);
  int slot = 0;
  // The first configured slot, 1 to 3, whose root holds the photo's folder wins; none means an
  // other folder with no tree.
  for (int k = 1; k <= 3 && slot == 0; ++k)
    if (!rootSetting(k).empty() && isUnder(list_.currentFolder, rootSetting(k))) slot = k;

  if (slot == 0) {
    otherFolder = list_.currentFolder;
    view_->checkRadio(0);
    list_.folderSlot = 0;
    clearTree();
  } else {
    view_->checkRadio(slot);
    list_.folderSlot = slot;
    rebuildTree(list_.currentFolder);
  }

  if (scanFolder) scanFolder();
  const std::string name = leaf(path);
  int found = 0;
  for (int i = 1; i <= list_.count() && !found; ++i)
    if (equalIgnoringCase(list_.entry(i).name, name)) found = i;
  const size_t dot = name.find_last_of('.');
  if (!found && dot != std::string::npos) {
    // Failing an exact match, the Lumika-format name is tried: "IMG_1.JPG" looks for
    // "IMG_1_jpg.lmk".
    const std::string lmk = name.substr(0, dot) + "_" + asciiLower(name.substr(dot + 1)) + ".lmk";
    for (int i = 1; i <= list_.count() && !found; ++i)
      if (equalIgnoringCase(list_.entry(i).name, lmk)) found = i;
  }
  // A name not found puts the position one past the last entry.
  list_.position = found ? found : list_.count() + 1;

  if (list_.folderSlot > 0) {
    const auto s = static_cast<size_t>(list_.folderSlot);
    list_.slotFolder[s] = list_.currentFolder;
    list_.slotPosition[s] = list_.position;
  }
  view_->redrawStrips(1, false);
  view_->showPhoto(list_.position);
}

void FolderTree::previousFolder() {
  if (list_.folderSlot == 0 || activeRoot().empty()) return;
  view_->focusDummy();
  FolderNode* target = previousFolderNode(selected_);
  // When there is no node to step to, nothing changes.
  if (!target) return;
  selectNode(target);
  openNode(target);
  changed();
}

void FolderTree::nextFolder() {
  if (list_.folderSlot == 0 || activeRoot().empty()) return;
  view_->focusDummy();
  FolderNode* target = nextFolderNode(selected_);
  if (!target) return;
  selectNode(target);
  openNode(target);
  changed();
}

std::string FolderTree::explorerFolder() const {
  // No current folder gives the desktop, and a place inside a ZIP file gives the folder holding
  // the archive. Any other current folder is returned as it is.
  if (list_.currentFolder.empty()) return platform_.shellFolders().desktop;
  if (isDirectory(list_.currentFolder)) return list_.currentFolder;
  const ArchivePath where = splitArchivePath(list_.currentFolder);
  if (!where.archiveFile.empty()) return parent(where.archiveFile);
  return list_.currentFolder;
}

// --- Tree events ------------------------------------------------------------------------------

void FolderTree::nodeExpandedOrCollapsed(FolderNode* node) {
  view_->focusDummy();
  if (view_->slideRunning()) {
    view_->stopSlideshow();
    return;
  }
  // While building, or before startup ends, the event does nothing beyond the focus move.
  if (building_ || (startupFinished && !startupFinished())) return;
  // treeEvent_ tells openNode not to refill this node and makes the next mouseDown return without
  // acting.
  treeEvent_ = true;
  selectNode(node);
  openNode(node);
  changed();
}

bool FolderTree::mouseDown(FolderNode* node, bool rightButton) {
  view_->focusDummy();
  // The first click after an expand or collapse event is consumed, and the flag is cleared.
  if (treeEvent_) {
    treeEvent_ = false;
    return false;
  }
  if (view_->slideRunning()) {
    view_->stopSlideshow();
    return false;
  }
  if (building_ || (startupFinished && !startupFinished())) return false;
  if (list_.folderSlot == 0 || activeRoot().empty()) return false;
  if (node) {
    selectNode(node);
    openNode(node);
    changed();
  }
  // True only for a right click on a node whose opened folder exists on disk as a folder and has a
  // '/' in its path, so a place inside an archive gives false.
  return rightButton && node && isDirectory(list_.currentFolder) &&
         list_.currentFolder.find('/') != std::string::npos;
}

}  // namespace lumika
