#pragma once
// The transfer engine: copies every photo (and, when wanted, movie) file of one folder to
// another, optionally into date folders, one file per tick so that its window stays
// responsive and can be cancelled. A file bigger than one piece is copied a piece per tick.
//
// Mode 1 copies from a camera to the selected folder, mode 2 from the selected folder to a
// camera, mode 3 sorts a folder into date folders of its own (a move).
#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/hook.h"
#include "core/files/camera_settings.h"
#include "core/files/thumbnail_carry.h"
#include "core/services/file_copy.h"
#include "core/services/platform.h"
#include "core/services/prompter.h"

namespace lumika {

struct TransferJob {
  int mode = 1;
  std::string sourceFolder;
  std::string targetFolder;
  bool move = false;  // mode 3: each source goes once its copy is complete
  TransferOptions options;
};

// What a run leaves for its caller.
struct TransferResult {
  // The earliest transferred file (modes 1 and 3): its full path with date folders, else its
  // name; empty when nothing was transferred.
  std::string earliest;
  std::string earliestKey;
  bool earliestIsMovie = false;  // only movies were transferred
  int transferred = 0;
  bool failed = false;     // stopped by an error (the user was told)
  bool cancelled = false;  // stopped by the user
  // The folders in which a name came or went (a copy arrived, a date folder was made, a
  // source was moved away, a replaced file went to the trash), each once.
  std::vector<std::string> changedFolders;
  bool changed(const std::string& folder) const;
};

// What the engine needs of the windows and of the other file commands.
class TransferHost {
 public:
  virtual ~TransferHost() = default;
  // After the overwrite question: the busy cursor back, both windows repainted.
  virtual void afterQuestion() {}
  // Moves a Lumika-format file with its thumbnail; false when it stayed where it was.
  virtual bool moveFileWithCache(const CacheSlot& cache, const std::string& oldPath,
                                 const std::string& newPath);
};

struct TransferEnvironment {
  Prompter& prompter;
  Platform& platform;  // the trash, for an overwritten target
  // The thumbnail cache of the shown configured folder (slot 0: none): thumbnails are carried
  // along in mode 3, and a stale one under a target's name is dropped in every mode.
  CacheSlot cache;
  int sortMode = 1;    // 1 by name: the earliest file is the first by name
  TransferHost* host = nullptr;
};

inline const MessageLines kCopyFailedLines = {"ハード的なエラーが出たため",
                                              "ファイルをコピーできませんでした。",
                                              "（容量オーバーなどが考えられます）"};
inline const MessageLines kTrashFailedLines = {"ハード的なエラーが出たため",
                                               "ファイルをコピーできませんでした。"};
inline const std::vector<std::string> kOverwriteCaptions = {"いいえ", "上書き", "全ていいえ",
                                                            "全て上書き"};

class TransferRun {
 public:
  // Bytes copied per tick; a smaller file is done in one.
  static constexpr size_t kPieceBytes = 4u << 20;

  TransferRun(TransferJob job, TransferEnvironment env);

  // The first activation: lists the source folder (regular files of the taken kinds, in the
  // order the folder gives them).
  void start();
  // One tick of the work timer. False when the window is to close (done, cancelled or
  // stopped by an error); the caller then stops ticking.
  bool tick();
  // キャンセル or Esc: a copy under way is given up (its partial target removed), and the
  // next tick closes.
  void cancel();

  bool cancelled() const { return cancel_; }
  int total() const { return static_cast<int>(files_.size()); }
  int remaining() const { return remaining_; }
  // "あと５枚です 「IMG_0001.JPG」を転送" and the bar's percent, for the file being processed.
  const std::string& progressText() const { return progressText_; }
  int progressPercent() const { return percent_; }
  // Told whenever the progress text or bar changed (the window repaints at once).
  Hook<> progressChanged;

  const TransferResult& result() const { return result_; }
  const std::vector<std::string>& files() const { return files_; }

  // Drives a whole run without a window (tests, benchmarks).
  TransferResult runToEnd();

 private:
  enum class Decision { kAsk, kNoToAll, kOverwriteAll };
  void beginFile();
  void finishFile();
  void stop(const MessageLines& lines);
  void skipFile() { --remaining_; }
  bool prepareTarget(const std::string& name);
  void moveCompanions(const std::vector<std::string>& lmkFiles);
  void recordEarliest();
  void notePairs();
  void noteChange(const std::string& folder);

  TransferJob job_;
  TransferEnvironment env_;
  TransferHost defaultHost_;
  std::vector<std::string> files_;
  bool sourceHasLmk_ = false;
  // Files of today's camera kinds that follow the date of the photo of the same name.
  std::unordered_map<std::string, time_t> pairTimes_;
  int remaining_ = 0;
  bool cancel_ = false;
  Decision decision_ = Decision::kAsk;
  std::string progressText_;
  int percent_ = 0;
  TransferResult result_;

  // The file under way.
  FileCopy copy_;
  bool copying_ = false;
  std::string name_;
  std::string source_;
  std::string target_;
  std::vector<std::string> lmkFiles_;
};

// "あと" + remaining + "枚です 「" + name + "」を転送", a one-digit count in full-width digits.
std::string transferProgressText(int remaining, const std::string& name);
// 100 - remaining * 100 / total, rounded; 100 for the last file.
int transferProgressPercent(int remaining, int total);

}  // namespace lumika
