#pragma once
// The favorites: named references to photo files, kept in a tree of favorites folders that
// exists only in the store. Creating, renaming or deleting a favorites folder never touches a
// folder on disk, and a favorite never copies or moves its photo.
//
// The store is three line files of the data folder (CP932, CR LF; UTF-8 with the byte-order
// mark only when a value has no CP932 form):
//   OkiniF.dat  one favorites folder path per line, ordered by depth (the root is not listed)
//   Okini.dat   one key per line ("folder\name", or the name alone at the root)
//   Okini2.dat  the source path of the photo; line i belongs to line i of Okini.dat
// Favorites folder paths and keys join their names with "\"; source paths are file-system
// paths. Every operation changes the working lists and saves what it changed at once. A
// change of more than one file is made whole or not at all (see favorites_commit.h), so the
// two parallel lists on disk always pair each favorite with its own photo.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/favorites/favorites_commit.h"
#include "core/favorites/favorites_paths.h"
#include "core/services/prompter.h"
#include "core/viewing/bitmap.h"

namespace lumika {

inline constexpr const char* kFavoritesRootCaption = "お気に入り";
inline constexpr int kMaxListedFavorites = 300;

// Where the store lives.
struct FavoritesFiles {
  std::string folders;   // DataDir/OkiniF.dat
  std::string keys;      // DataDir/Okini.dat
  std::string sources;   // DataDir/Okini2.dat
  std::string thumbDir;  // DataDir/Thumbnail; private thumbnails are under Thumbnail/OK
};

// One favorite of a listing.
struct FavoriteEntry {
  std::string name;      // the favorite's name (one path component)
  std::string source;    // the photo's full path
  std::string date;      // fileDateKey of the source: 14 digits, all zeros when it is missing
  std::string exifDate;  // exifDateKey of the source, read only for the Exif-date sort
  Bitmap thumbnail;      // 80x60, made when its slot is first drawn
  uint8_t rotation = 0;  // from the thumbnail's side file
  bool loaded = false;   // the thumbnail is in memory
  bool missing = false;  // no thumbnail could be made: shown black, not tried again
  bool selected = false;
};

// The sort of a listing, from the settings: key 1 name (and any other value), 2 file date,
// 3 Exif shooting date; order 1 ascending, anything else descending.
struct FavoritesSort {
  int key = 1;
  int order = 1;
};

class FavoritesStore {
 public:
  // slotRoots: the roots of configured folders 1..3 ([0] unused); a favorite whose source lies
  // under one of them uses the main thumbnail cache instead of a private thumbnail.
  FavoritesStore(FavoritesFiles files, Prompter& prompter);

  const FavoritesFiles& files() const { return files_; }
  std::array<std::string, 4> slotRoots;

  // LoadFavoritesStore: reads the three files into the working lists. A missing file is an
  // empty list. Damaged files load without a crash and are mended where that loses nothing;
  // favorites that cannot be paired are kept aside in a file beside the store and the user is
  // told once.
  void LoadFavoritesStore();

  const std::vector<std::string>& folders() const { return folders_; }  // OkiniF.dat
  const std::vector<std::string>& keys() const { return keys_; }        // Okini.dat
  const std::vector<std::string>& sources() const { return sources_; }  // Okini2.dat
  bool hasFolder(const std::string& path) const;
  bool hasKey(const std::string& key) const;

  // ListFavorites: the sorted listing of one folder, at most 300 entries (with the message
  // when there are more). Thumbnail marks and selections are clear.
  std::vector<FavoriteEntry> ListFavorites(const std::string& folder, FavoritesSort sort);

  // AddFavorite: appends a favorite; an empty name is the source's file name. Returns the new
  // key, or nullopt after the duplicate-key message, or after a message naming the file when
  // the favorite could not be saved (it is not added then).
  std::optional<std::string> AddFavorite(const std::string& folder, const std::string& name,
                                         const std::string& source);

  // RemoveFavorites: deletes the favorites (of folder) and their private thumbnails.
  void RemoveFavorites(const std::string& folder, const std::vector<FavoriteEntry>& entries);

  // RenameFavorite: true when the key changed (nothing for an empty or unchanged name; the
  // message when the new key exists).
  bool RenameFavorite(const std::string& folder, const std::string& oldName,
                      const std::string& newName);

  // MoveFavorite: true when the favorite moved from folder to target (the messages when the
  // target holds the name already, or is the same folder).
  bool MoveFavorite(const std::string& folder, const std::string& name,
                    const std::string& target);

  // CreateFavoritesFolder: inserts parent\name in depth order. nullopt when it is listed
  // already (the caller shows its own message).
  std::optional<std::string> CreateFavoritesFolder(const std::string& parent,
                                                   const std::string& name);

  // The checks of DeleteFavoritesFolder (steps 1 and 2): false after the message when the
  // folder lists a favorite (the two lines, then the caller's instruction lines) or has a
  // subfolder; false without a message for the root.
  bool canDeleteFavoritesFolder(const std::string& path,
                                const std::vector<std::string>& instructionLines);
  // Step 4: deletes the folder's line and saves. (Step 3, the tree's selection, is the
  // window's.)
  void DeleteFavoritesFolder(const std::string& path);

  // RenameFavoritesFolder: the new path, or nullopt when nothing changed (same name, or the
  // message that the name exists). Folder paths and keys under the old path follow.
  std::optional<std::string> RenameFavoritesFolder(const std::string& path,
                                                   const std::string& newName);

  // RenameSourcePrefix: a real folder was renamed on disk; sources under it follow. Reads
  // Okini2.dat again first, so it works without the windows open.
  void RenameSourcePrefix(const std::string& oldFolder, const std::string& newFolder);

  // FavoriteThumbnailPath: where the entry's thumbnail file lives (private under
  // Thumbnail/OK/<folder>, or the main cache's file when the source lies under a configured
  // folder); creates the private folder. Reads the rotation of the side file into the entry.
  std::string FavoriteThumbnailPath(const std::string& folder, FavoriteEntry& entry) const;

  // A private thumbnail is tied to the photo it was made from: a file beside it ("<name>_<ext>
  // .src") holds the photo's path, size and modification time. FavoriteThumbnailPath deletes
  // a private thumbnail that is not tied to the entry's photo as it is now (made for another
  // photo under a name used again, or before the photo changed), so it is made again.
  // The tie of a photo as it is now (empty when the photo cannot be looked at).
  static std::vector<std::string> thumbnailTie(const std::string& source);
  // Ties a private thumbnail, once made, to the photo's tie taken before it was made.
  void tieThumbnail(const std::string& thumbnail, const std::vector<std::string>& tie) const;

  // UpdateFavoriteThumbnail: deletes the thumbnail files of the selected entries.
  void UpdateFavoriteThumbnail(const std::string& folder, std::vector<FavoriteEntry>& entries);

  // OpenFavorite's check: the path to show in the main window (the source; openPhotoPath
  // falls back to its Lumika-format file when only that is left), or nullopt after the
  // three-line not-found message.
  std::optional<std::string> OpenFavorite(const FavoriteEntry& entry);

  // The configured folder slot (1..3) whose root starts the source, ignoring case; 0 for none.
  int slotOfSource(const std::string& source) const;

  // The file beside the store that keeps the lines a damaged store could not hold
  // (Okini-aside.dat).
  std::string asideFile() const;
  // The journal of a change of several files (Okini-commit.dat).
  std::string journalFile() const;
  // The way the store's files are written (tests stop a change part way through it).
  StoreCommit& commit() { return commit_; }

 private:
  // What a save writes: any of the three files.
  enum SaveFiles { kFoldersFile = 1, kKeysFile = 2, kSourcesFile = 4, kAllFiles = 7 };
  // Writes the files (and any that an earlier failed save left behind) as one change; tells
  // the user when it fails unless quiet. The file that failed is in failedFile_.
  bool save(int files, bool quiet = false);
  void readStore();
  bool addMissingFolders(const std::string& folder);
  std::string privateThumbnailPath(const std::string& folder, const std::string& name) const;
  // Removes a private thumbnail with its side file and its tie.
  static void removePrivateThumbnail(const std::string& thumbnail);

  FavoritesFiles files_;
  Prompter& prompter_;
  StoreCommit commit_;
  std::vector<std::string> folders_, keys_, sources_;
  // Lines of a damaged store still to be written to the aside file; no save of the two lists
  // happens before they are safe.
  std::vector<std::string> pendingAside_;
  // A file that exists but could not be read is never written over.
  bool foldersUnread_ = false, pairUnread_ = false;
  std::string unreadPairFile_;  // the one of the two list files that could not be read
  // The files whose changes a failed save could not write: the working lists hold changes
  // that are not on disk.
  int unsavedFiles_ = 0;
  std::string failedFile_;
};

}  // namespace lumika
