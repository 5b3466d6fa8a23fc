#include "core/files/transfer_engine.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <unordered_map>

#include "core/base/posix_file.h"
#include "core/files/transfer_kinds.h"
#include "core/library/file_date.h"
#include "core/library/folder_path.h"
#include "core/library/lmk_files.h"
#include "core/services/shf_operation.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool hasLmkExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return ext == ".lmk";
}

MessageLines dateFolderFailedLines(const std::string& folderName) {
  return {"「" + folderName + "」フォルダを作成できませんでした。",
          "（同じ名前のファイルがあるか、書き込みできない場所です）"};
}

}  // namespace

std::string transferProgressText(int remaining, const std::string& name) {
  static const char* const kFullWidth[] = {"０", "１", "２", "３", "４",
                                           "５", "６", "７", "８", "９"};
  const std::string count =
      remaining >= 0 && remaining <= 9 ? kFullWidth[remaining] : std::to_string(remaining);
  return "あと" + count + "枚です 「" + displayText(name) + "」を転送";
}

int transferProgressPercent(int remaining, int total) {
  if (remaining == 1 || total <= 0) return 100;
  return static_cast<int>(std::lround(100.0 - remaining * 100.0 / total));
}

bool TransferHost::moveFileWithCache(const CacheSlot& cache, const std::string& oldPath,
                                     const std::string& newPath) {
  if (nameExists(newPath)) return false;
  const int err = renameNoReplace(oldPath, newPath);
  if (err == EXDEV) {
    if (!copyFileSafely(oldPath, newPath)) return false;
    if (::unlink(oldPath.c_str()) != 0) return false;
  } else if (err != 0) {
    return false;
  }
  carryThumbnail(cache, folder_path::parent(oldPath), folder_path::leaf(oldPath),
                 folder_path::parent(newPath), folder_path::leaf(newPath), true);
  return true;
}

bool TransferResult::changed(const std::string& folder) const {
  const std::string wanted = folder_path::withoutTrailingSlash(folder);
  for (const std::string& f : changedFolders)
    if (f == wanted) return true;
  return false;
}

void TransferRun::noteChange(const std::string& folder) {
  const std::string f = folder_path::withoutTrailingSlash(folder);
  if (!result_.changed(f)) result_.changedFolders.push_back(f);
}

TransferRun::TransferRun(TransferJob job, TransferEnvironment env)
    : job_(std::move(job)), env_(env) {
  if (!env_.host) env_.host = &defaultHost_;
}

void TransferRun::start() {
  files_.clear();
  sourceHasLmk_ = false;
  if (DIR* dir = ::opendir(job_.sourceFolder.c_str())) {
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      if (hasLmkExtension(name)) sourceHasLmk_ = true;
      if (!isTransferKind(name, job_.options.movies, job_.options.otherKinds)) continue;
      bool regular = e->d_type == DT_REG;
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        struct stat st;
        regular = ::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
      }
      if (regular) files_.push_back(name);
    }
    ::closedir(dir);
  }
  notePairs();
  remaining_ = static_cast<int>(files_.size());
  result_ = {};
  cancel_ = false;
  decision_ = Decision::kAsk;
}

// A camera writes a RAW (or HEIF) file and its JPEG one after the other, seconds apart and
// sometimes on either side of midnight: the file of today's kinds goes into the date folder of
// the photo (else the movie) of the same name, so that a pair is never split. The times are
// taken now, as a sort moves the photo away before its RAW may come.
void TransferRun::notePairs() {
  pairTimes_.clear();
  if (!job_.options.otherKinds || !job_.options.dateFolders || job_.mode == 2) return;
  auto stemOf = [](const std::string& name) {
    std::string stem = name.substr(0, name.rfind('.'));
    for (char& c : stem) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return stem;
  };
  // The same name's photo wins over its movie.
  std::unordered_map<std::string, std::pair<bool, std::string>> anchors;
  for (const std::string& name : files_) {
    if (cameraKindOf(name) != CameraKind::kNone) continue;
    const bool photo = !isMovieKind(name);
    auto [it, added] = anchors.try_emplace(stemOf(name), photo, name);
    if (!added && photo && !it->second.first) it->second = {photo, name};
  }
  for (const std::string& name : files_) {
    if (cameraKindOf(name) == CameraKind::kNone) continue;
    const auto it = anchors.find(stemOf(name));
    if (it == anchors.end()) continue;
    struct stat st;
    if (::stat(join(job_.sourceFolder, it->second.second).c_str(), &st) == 0)
      pairTimes_[name] = st.st_mtime;
  }
}

void TransferRun::cancel() {
  if (copying_) {
    copy_.abandon();
    copying_ = false;
  }
  if (!cancel_ && !result_.failed) result_.cancelled = true;
  cancel_ = true;
}

void TransferRun::stop(const MessageLines& lines) {
  if (copying_) {
    copy_.abandon();
    copying_ = false;
  }
  env_.prompter.ShowMessageLines(lines);
  result_.failed = true;
  cancel_ = true;
}

bool TransferRun::tick() {
  if (cancel_ || remaining_ <= 0) return false;
  if (!copying_) {
    beginFile();
  } else {
    const FileCopy::State state = copy_.step(kPieceBytes);
    if (state == FileCopy::State::kFailed) {
      copying_ = false;
      stop(kCopyFailedLines);
    } else if (state == FileCopy::State::kDone) {
      copying_ = false;
      finishFile();
    }
  }
  return true;
}

// Steps 1 to 5 of a file: progress, the locked check, the target and its collision.
// False when the file is skipped or the run stopped.
bool TransferRun::prepareTarget(const std::string& name) {
  struct stat st;
  if (::stat(source_.c_str(), &st) != 0) {  // gone meanwhile: a card pulled out
    stop(kCopyFailedLines);
    return false;
  }
  if (!job_.options.copyLocked && (st.st_mode & S_IWUSR) == 0) {
    skipFile();
    return false;
  }
  std::string folder = job_.targetFolder;
  if (job_.options.dateFolders && job_.mode != 2) {
    const auto paired = pairTimes_.find(name);
    const std::string dateName =
        dateFolderName(paired != pairTimes_.end() ? paired->second : st.st_mtime);
    folder = join(job_.targetFolder, dateName);
    if (::mkdir(folder.c_str(), 0777) == 0) {
      noteChange(job_.targetFolder);
    } else {
      struct stat dst;
      if (errno != EEXIST || ::stat(folder.c_str(), &dst) != 0 || !S_ISDIR(dst.st_mode)) {
        stop(dateFolderFailedLines(dateName));
        return false;
      }
    }
  }
  target_ = join(folder, name);

  struct stat tst;
  if (::lstat(target_.c_str(), &tst) != 0) return true;
  // The camera folder may be the selected folder itself: a file is never its own target.
  if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) {
    skipFile();
    return false;
  }
  bool overwrite = decision_ == Decision::kOverwriteAll;
  if (decision_ == Decision::kAsk) {
    MessageLines lines = {"転送先に、すでに同じファイル名", "「" + displayText(name) + "」",
                          "があります。上書きしますか？"};
    if (job_.mode != 2) lines.push_back("（※元ファイルは、ごみ箱に移動されます）");
    const int answer = env_.prompter.AskChoice(lines, kOverwriteCaptions);
    env_.host->afterQuestion();
    if (answer == 3) decision_ = Decision::kNoToAll;
    if (answer == 4) decision_ = Decision::kOverwriteAll;
    overwrite = answer == 2 || answer == 4;
  }
  if (!overwrite) {
    skipFile();
    return false;
  }
  TShfOperation trash(&env_.platform);
  trash.OperationF = foDELETE;
  trash.Options.ALLOWUNDO = true;
  trash.FromFFList = {target_};
  const bool trashed = trash.Execute() == kShfOk;
  if (trashed) noteChange(folder);
  if (!trashed || nameExists(target_)) {
    stop(kTrashFailedLines);
    return false;
  }
  return true;
}

void TransferRun::beginFile() {
  name_ = files_[files_.size() - static_cast<size_t>(remaining_)];
  progressText_ = transferProgressText(remaining_, name_);
  percent_ = transferProgressPercent(remaining_, total());
  progressChanged();
  source_ = join(job_.sourceFolder, name_);
  if (!prepareTarget(name_)) return;

  lmkFiles_.clear();
  if (job_.move) {
    if (sourceHasLmk_) lmkFiles_ = FindLmkFiles(source_);
    // Within one file system the move is a rename: nothing is copied, nothing can be lost.
    const int err = renameNoReplace(source_, target_);
    if (err == 0) {
      finishFile();
      return;
    }
    if (err != EXDEV) {
      stop(kCopyFailedLines);
      return;
    }
  }
  if (!copy_.begin(source_, target_)) {
    stop(kCopyFailedLines);
    return;
  }
  copying_ = true;
  const FileCopy::State state = copy_.step(kPieceBytes);
  if (state == FileCopy::State::kCopying) return;
  copying_ = false;
  if (state == FileCopy::State::kFailed) {
    stop(kCopyFailedLines);
    return;
  }
  finishFile();
}

// Steps 7 to 9, once the target is complete.
void TransferRun::finishFile() {
  noteChange(folder_path::parent(target_));
  // A thumbnail kept under the target's name shows the file that was there before (one
  // replaced after "上書き", or one deleted meanwhile): the new photo gets its own.
  dropThumbnail(env_.cache, folder_path::parent(target_), folder_path::leaf(target_));
  if (job_.move) {
    // After a copy across file systems the source goes now; a rename has taken it already.
    bool sourceGone = !nameExists(source_) || ::unlink(source_.c_str()) == 0;
    if (sourceGone) noteChange(job_.sourceFolder);
    carryThumbnail(env_.cache, job_.sourceFolder, name_, folder_path::parent(target_), name_,
                   sourceGone);
    if (sourceGone) moveCompanions(lmkFiles_);
  }
  recordEarliest();
  ++result_.transferred;
  --remaining_;
}

void TransferRun::moveCompanions(const std::vector<std::string>& lmkFiles) {
  const std::string targetName = folder_path::leaf(target_);
  const size_t dot = targetName.rfind('.');
  const std::string stem = join(folder_path::parent(target_),
                                dot == std::string::npos ? targetName : targetName.substr(0, dot));
  const std::string ext = dot == std::string::npos ? std::string() : targetName.substr(dot + 1);
  for (const std::string& old : lmkFiles) {
    const std::string renamed = stem + "_" + ext + old.substr(std::min(old.size(), source_.size()));
    if (env_.host->moveFileWithCache(env_.cache, old, renamed)) continue;
    const bool taken = nameExists(renamed);
    env_.prompter.ShowMessageLines(
        {"Lumika形式ファイル「" + displayText(folder_path::leaf(old)) + "」は、",
         taken ? "移動先に同じ名前のファイルがあるため、" : "移動できなかったため、",
         "元の名前のまま残しました。"});
  }
}

// The file the main window shows afterwards: the earliest photo (by date, or by name when the
// list is sorted by name and there are no date folders). A movie is never shown, so one is
// recorded only while no photo has been: the first photo takes its place whatever its date,
// and the folder shown is never one that holds only movies.
void TransferRun::recordEarliest() {
  if (job_.mode == 2) return;
  const bool first = result_.transferred == 0;
  const bool movie = isMovieKind(target_);
  const bool byName = !job_.options.dateFolders && env_.sortMode == 1;
  const std::string key = byName ? name_ : fileDateKey(target_);
  const std::string& recorded = byName ? result_.earliest : result_.earliestKey;
  bool replaces = first || (movie == result_.earliestIsMovie && key < recorded);
  if (!first && !movie && result_.earliestIsMovie) replaces = true;
  if (!replaces) return;
  result_.earliest = job_.options.dateFolders ? target_ : name_;
  result_.earliestKey = byName ? std::string() : key;
  result_.earliestIsMovie = movie;
}

TransferResult TransferRun::runToEnd() {
  start();
  while (tick()) {
  }
  return result_;
}

}  // namespace lumika
