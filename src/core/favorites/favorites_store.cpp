#include "core/favorites/favorites_store.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

#include "core/favorites/favorites_commit.h"
#include "core/favorites/favorites_mend.h"
#include "core/library/folder_path.h"
#include "core/text/text_file.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

// Favorites files far above any real store are refused rather than read into memory.
constexpr size_t kMaxStoreBytes = 256u << 20;

enum class Read { kOk, kMissing, kUnreadable };

Read readLines(const std::string& file, std::vector<std::string>& lines) {
  lines.clear();
  if (file.empty()) return Read::kMissing;
  if (auto read = readTextLines(file, nullptr, kMaxStoreBytes)) {
    lines = std::move(*read);
    return Read::kOk;
  }
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  return status.type() == fs::file_type::not_found ? Read::kMissing : Read::kUnreadable;
}

std::string now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
  return text;
}

}  // namespace

FavoritesStore::FavoritesStore(FavoritesFiles files, Prompter& prompter)
    : files_(std::move(files)),
      prompter_(prompter),
      commit_(journalFile(), {files_.folders, files_.keys, files_.sources, asideFile()}) {}

std::string FavoritesStore::asideFile() const {
  return (fs::path(files_.keys).parent_path() / "Okini-aside.dat").string();
}

std::string FavoritesStore::journalFile() const {
  return (fs::path(files_.keys).parent_path() / "Okini-commit.dat").string();
}

bool FavoritesStore::hasFolder(const std::string& path) const {
  return std::find(folders_.begin(), folders_.end(), path) != folders_.end();
}

bool FavoritesStore::hasKey(const std::string& key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void FavoritesStore::LoadFavoritesStore() {
  // Changes that could not be saved are not thrown away by reading the files again: they are
  // written first, and kept as the store while that still fails.
  if (unsavedFiles_ != 0 && !save(0)) return;
  readStore();
}

void FavoritesStore::readStore() {
  for (const std::string& file :
       {files_.folders, files_.keys, files_.sources, asideFile(), journalFile()})
    if (!file.empty()) removeStaleSaveFiles(file);
  // A change of several files that a kill interrupted is finished first. When it cannot be
  // (a read-only disk), its files are read from where its new lines wait, so that the store
  // read is still the whole change.
  commit_.finishPending();
  auto readFile = [&](const std::string& file, std::vector<std::string>& lines) {
    for (const auto& [target, temp] : commit_.unfinished()) {
      std::error_code ec;
      if (!file.empty() && (target == file || fs::equivalent(file, target, ec)))
        return readLines(temp, lines);
    }
    return readLines(file, lines);
  };

  FavoritesLists lists;
  const Read folders = readFile(files_.folders, lists.folders);
  const Read keys = readFile(files_.keys, lists.keys);
  const Read sources = readFile(files_.sources, lists.sources);
  foldersUnread_ = folders == Read::kUnreadable;
  pairUnread_ = keys == Read::kUnreadable || sources == Read::kUnreadable;
  if (pairUnread_) lists.keys.clear(), lists.sources.clear();
  unreadPairFile_ = keys == Read::kUnreadable ? files_.keys : files_.sources;
  pendingAside_.clear();

  FavoritesMend mend;
  if (!pairUnread_) mend = mendFavoritesPairs(lists);
  mendFavoritesFolders(lists, mend);
  folders_ = std::move(lists.folders);
  keys_ = std::move(lists.keys);
  sources_ = std::move(lists.sources);

  if (foldersUnread_ || pairUnread_) {
    MessageLines lines;
    const std::pair<bool, std::string> unreadFiles[] = {
        {foldersUnread_, files_.folders},
        {keys == Read::kUnreadable, files_.keys},
        {sources == Read::kUnreadable, files_.sources}};
    for (const auto& [unread, file] : unreadFiles)
      if (unread)
        lines.push_back("お気に入りのファイル「" + folder_path::leaf(file) +
                        "」を読み込めませんでした。");
    lines.push_back("このファイルは、読み込めるようになるまで書き換えません。");
    prompter_.ShowMessageLines(lines);
  }
  if (!mend.changed) return;

  if (!mend.aside.empty()) {
    pendingAside_.push_back(now() + " お気に入りのファイルから移した行");
    pendingAside_.insert(pendingAside_.end(), mend.aside.begin(), mend.aside.end());
  }
  // The mended lists are saved at once, with the lines kept aside, as one change, so the user
  // hears of a damaged store once, not every time it is read.
  const int mended = (pairUnread_ ? 0 : kKeysFile | kSourcesFile) |
                     (mend.foldersChanged ? kFoldersFile : 0);
  if (!save(mended)) return;
  MessageLines lines;
  if (!mend.aside.empty()) {
    lines.push_back("お気に入りのファイルに壊れている所がありました。");
    if (mend.tooLong > 0)
      lines.push_back("（" + std::to_string(kMaxStoreLineBytes) + "バイトを超える長すぎる行が" +
                      std::to_string(mend.tooLong) + "行ありました）");
    lines.push_back("お気に入りにできない" + std::to_string(mend.aside.size()) +
                    "行を、データフォルダの");
    lines.push_back("「" + folder_path::leaf(asideFile()) + "」に残しました。");
  }
  if (!mend.renamed.empty())
    lines.push_back("同じ名前のお気に入り" + std::to_string(mend.renamed.size()) +
                    "件の名前に番号を付けました。");
  if (!lines.empty()) prompter_.ShowMessageLines(lines);
}

bool FavoritesStore::save(int files, bool quiet) {
  // After a failed save its files are written again, so that the files on disk catch up with
  // all the changes made since.
  files |= unsavedFiles_;
  std::string failed;
  std::vector<StoreFileWrite> writes;
  std::vector<std::string> aside;
  if (files & kFoldersFile) {
    if (foldersUnread_) failed = files_.folders;
    else writes.push_back({files_.folders, &folders_});
  }
  if (failed.empty() && (files & (kKeysFile | kSourcesFile))) {
    if (pairUnread_ || keys_.size() != sources_.size()) {
      failed = pairUnread_ ? unreadPairFile_ : files_.keys;
    } else {
      if (!pendingAside_.empty()) {
        if (readLines(asideFile(), aside) == Read::kUnreadable) failed = asideFile();
        aside.insert(aside.end(), pendingAside_.begin(), pendingAside_.end());
        writes.push_back({asideFile(), &aside});
      }
      if (files & kKeysFile) writes.push_back({files_.keys, &keys_});
      if (files & kSourcesFile) writes.push_back({files_.sources, &sources_});
    }
  }
  // Every file of the change is written, or none.
  if (failed.empty() && commit_.write(writes, &failed) && !aside.empty()) pendingAside_.clear();
  unsavedFiles_ = failed.empty() ? 0 : files;
  failedFile_ = failed;
  if (!failed.empty() && !quiet)
    prompter_.ShowMessageLines({"お気に入りを保存できませんでした。",
                                "（ファイル「" + folder_path::leaf(failed) + "」に書き込めません）",
                                "ディスクの空き容量と書き込みの権限を確かめてください。",
                                "変更は、次に保存するときに改めて書き込みます。"});
  return failed.empty();
}

}  // namespace lumika
