#include "core/library/scan_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <thread>
#include <unordered_set>
#include <vector>

#include "core/library/archive_path.h"
#include "core/library/file_date.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_path.h"
#include "core/library/read_access.h"
#include "core/library/sort_list.h"
#include "core/library/zip_archive.h"
#include "core/base/posix_file.h"

namespace lumika {

namespace {

// The name of the Lumika-format file that stands for a photo: base + "_" + ext + ".lmk",
// ext being the lower-cased extension without its dot.
std::string lmkNameFor(const std::string& name) {
  size_t dot = name.rfind('.');
  return name.substr(0, dot) + "_" + asciiLower(name.substr(dot + 1)) + ".lmk";
}

// The same with the extension as the photo spells it: the name a rename, move, sort or
// transfer gives the Lumika-format file of IMG_0001.JPG is IMG_0001_JPG.lmk, which leads back
// to exactly that photo on a file system that tells case.
std::string spelledLmkNameFor(const std::string& name) {
  size_t dot = name.rfind('.');
  return name.substr(0, dot) + "_" + name.substr(dot + 1) + ".lmk";
}

// A Lumika-format file's name with its ".lmk" in lower case (".LMK" names the same kind).
std::string withLowerLmk(const std::string& name) {
  return name.substr(0, name.size() - 4) + ".lmk";
}

// Appends one photo unless the list is full; at the first photo too many the message is shown
// and false tells the caller to stop.
bool appendPhoto(PhotoList& list, const ScanContext& context, std::string name,
                 std::string dateKey) {
  if (list.full()) {
    context.prompter.ShowMessageLines(kTooManyPhotosLines);
    return false;
  }
  PhotoEntry entry;
  entry.name = std::move(name);
  entry.dateKey = std::move(dateKey);
  list.append(std::move(entry));
  return true;
}

// Lists a plain folder. The names' collation keys are made on a second thread while this one
// waits for the file times; in the name order that thread sorts them too, and the list comes
// back sorted (true). Otherwise nameKeys gets one key per listed entry for sortList.
bool scanPlainFolder(PhotoList& list, const ScanContext& context,
                     std::vector<std::string>& nameKeys) {
  const UniqueDir dir = openDirectory(list.currentFolder);
  if (!dir) {
    // The list stays empty; a folder the user may not read is not simply empty: say so.
    if (errno == EACCES || errno == EPERM)
      context.prompter.ShowMessageLines(folderReadDeniedLines(list.currentFolder));
    return false;
  }
  const int dirFd = dirfd(dir.get());

  // The whole folder is read first: a photo is left out when its Lumika-format file exists,
  // and that file may come later in the folder's order.
  struct Item {
    std::string name;
    unsigned char type;
  };
  std::vector<Item> items;
  std::unordered_set<std::string> lmkNames;
  while (dirent* e = readdir(dir.get())) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!context.extensions.isPhoto(name)) continue;
    if (e->d_type != DT_DIR && lowerExtension(name) == ".lmk") lmkNames.insert(withLowerLmk(name));
    items.push_back({std::move(name), e->d_type});
  }

  const bool byName = context.sortMode == kSortByName;
  std::vector<std::string> keys(items.size());
  std::vector<uint32_t> nameOrder;
  auto makeKeys = [&] {
    for (size_t i = 0; i < items.size(); ++i) keys[i] = nameSortKey(items[i].name);
    if (byName) nameOrder = keyOrder(keys, context.stripDirection);
  };
  std::thread keyMaker;
  if (items.size() >= 256 && std::thread::hardware_concurrency() > 1)
    keyMaker = std::thread(makeKeys);
  else
    makeKeys();
  struct JoinOnExit {
    std::thread& t;
    ~JoinOnExit() {
      if (t.joinable()) t.join();
    }
  } join{keyMaker};

  std::vector<size_t> listed;
  listed.reserve(items.size());
  for (size_t index = 0; index < items.size(); ++index) {
    Item& item = items[index];
    // Folders, fifos, sockets and devices are not photos; a link counts when it leads to a
    // regular file.
    if (item.type != DT_REG && item.type != DT_LNK && item.type != DT_UNKNOWN) continue;
    // Hidden by its Lumika-format file: the lower-case name, or the one that spells the
    // photo's extension as the photo does (never one that leads to another photo).
    if (!lmkNames.empty() && (lmkNames.count(lmkNameFor(item.name)) ||
                              lmkNames.count(spelledLmkNameFor(item.name))))
      continue;

    struct stat st;
    std::string dateKey = kNoFileDate;
    if (fstatat(dirFd, item.name.c_str(), &st, 0) == 0) {
      if (!S_ISREG(st.st_mode)) continue;
      dateKey = fileDateKey(st.st_mtime);
    } else if (item.type != DT_REG) {
      continue;  // a dangling link, or a name that is gone and whose kind is unknown
    }
    // The name stays in items for the key maker; the entry gets a copy.
    if (!appendPhoto(list, context, item.name, std::move(dateKey))) break;
    listed.push_back(index);
  }
  if (keyMaker.joinable()) keyMaker.join();
  if (byName) {
    // The order of all names, less those not listed, is the order of the listed ones.
    std::vector<int32_t> place(items.size(), -1);
    for (size_t i = 0; i < listed.size(); ++i) place[listed[i]] = static_cast<int32_t>(i);
    std::vector<uint32_t> from;
    from.reserve(listed.size());
    for (uint32_t index : nameOrder)
      if (place[index] >= 0) from.push_back(static_cast<uint32_t>(place[index]));
    applyOrder(list.entries(), std::move(from));
    return true;
  }
  nameKeys.clear();
  nameKeys.reserve(listed.size());
  for (size_t index : listed) nameKeys.push_back(std::move(keys[index]));
  return false;
}

void scanArchiveFolder(PhotoList& list, const ScanContext& context) {
  const ArchivePath where = splitArchivePath(list.currentFolder);
  if (where.archiveFile.empty() || lowerExtension(where.archiveFile) != ".zip") return;
  // A broken archive is reported when its thumbnails are made, not here.
  if (!checkArchive(where.archiveFile)) return;

  std::vector<std::string> leaves;
  for (const std::string& member : listMembers(where.archiveFile)) {
    if (member.empty() || member.back() == '/') continue;  // folders
    size_t slash = member.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : member.substr(0, slash + 1);
    if (folder == where.innerFolder) leaves.push_back(member.substr(folder.size()));
  }
  std::unordered_set<std::string> lowerLeaves;
  for (const std::string& leaf : leaves) lowerLeaves.insert(asciiLower(leaf));

  for (std::string& leaf : leaves) {
    if (!context.extensions.isPhoto(leaf)) continue;
    if (lowerLeaves.count(asciiLower(lmkNameFor(leaf)))) continue;
    // Members have no file time of their own on disk.
    if (!appendPhoto(list, context, std::move(leaf), kNoFileDate)) return;
  }
}

void relocateDisplayedPhoto(const PhotoList& list, DisplayedPhoto* displayed) {
  if (!displayed || !displayed->shown() || displayed->folder != list.currentFolder) return;
  displayed->listIndex = 0;
  for (int i = 1; i <= list.count(); ++i) {
    if (folder_path::equalIgnoringCase(list.entry(i).name, displayed->fileName)) {
      displayed->listIndex = i;
      return;
    }
  }
}

// Shows the busy cursor for the life of the scan, also when the scan ends by an exception.
class BusyCursor {
 public:
  explicit BusyCursor(const ScanContext& context)
      : set_(context.slideshowRunning ? nullptr : &context.setBusyCursor) {
    if (set_ && *set_) (*set_)(true);
  }
  ~BusyCursor() {
    if (set_ && *set_) (*set_)(false);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  const std::function<void(bool)>* set_;
};

}  // namespace

std::string chooseWatchFolder(const std::string& currentFolder, int folderSlot,
                              const std::string& slotRoot) {
  std::string folder = folderSlot > 0 ? slotRoot : currentFolder;
  if (!folder.empty() && folder.back() == ':') folder = currentFolder;
  if (isDirectory(folder)) return folder;
  return folder_path::parent(splitArchivePath(folder).archiveFile);
}

void scanFolder(PhotoList& list, const ScanContext& context) {
  // Thumbnails belong to the indices and are kept; the entries themselves start afresh.
  list.clear();

  const int slot = list.folderSlot;
  const std::string slotRoot = slot > 0 && slot < static_cast<int>(context.slotRoots.size())
                                   ? context.slotRoots[slot]
                                   : std::string();
  if (context.watchFolder)
    context.watchFolder(chooseWatchFolder(list.currentFolder, slot, slotRoot));
  list.watchEnabled = true;

  if (!list.currentFolder.empty()) {
    BusyCursor busy(context);
    std::vector<std::string> nameKeys;
    bool sorted = false;
    if (isDirectory(list.currentFolder))
      sorted = scanPlainFolder(list, context, nameKeys);
    else
      scanArchiveFolder(list, context);
    if (!sorted)
      sortList(list.entries(), context.sortMode, context.stripDirection, list.currentFolder,
               std::move(nameKeys));
    relocateDisplayedPhoto(list, context.displayed);
  }

  list.position = context.stripDirection == 1 ? 1 : list.count();
}

}  // namespace lumika
