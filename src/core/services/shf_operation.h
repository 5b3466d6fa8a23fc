#pragma once
// The shell file operation component: copies, moves, deletes or renames the files and
// folders of a source list in one run. Owned by the main window (SHFOp) and by the cleanup
// program; each user sets the operation, the lists and the flags before a run.
//
// Nothing here overwrites an existing file: a target that exists either gets a new name
// ("photo (2).jpg", with RENAMEONCOLLISION) or that item fails and the others go on. A move
// removes its source only after the copy is complete and its size checked.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/hook.h"

namespace lumika {

class Platform;

enum TwFunc { foMOVE, foCOPY, foDELETE, foRENAME };

// The operation flags; the defaults are the design settings of the program's instances.
struct TfFlags {
  bool ALLOWUNDO = false;          // deleted items go to the trash
  bool FILESONLY = false;          // wildcard sources match files only
  bool MUILIDESTFILES = false;     // ToFiles holds one destination per source
  bool NOCONFIRMATION = true;      // answer yes to every question
  bool NOCONFIRMMKDIR = true;      // create destination folders without asking
  bool RENAMEONCOLLISION = false;  // give a new name when the target exists
  bool SILENT = true;              // no progress window
  bool SIMPLEPROGRESS = false;     // progress window without file names
};

inline constexpr const char* kShfNoFilesText = "ShfOperation:ﾌｧｲﾙが指定されていません.";
inline constexpr const char* kShfNoTargetText = "ShfOperation:ﾀｰｹﾞｯﾄが指定されていません.";
inline constexpr const char* kShfNoMemoryText = "ShfOperation:メモリ割当てに失敗しました.";

// Raised by Execute for a run that cannot start (no sources, no targets).
class ShfOperationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Result codes of Execute; a run with several failures returns the first one's code.
enum ShfResult : int {
  kShfOk = 0,
  kShfBadArguments = 1,        // missing ToFolder, ToFiles not matching the sources, …
  kShfNotFound = 2,            // a source does not exist
  kShfTargetExists = 3,        // the target exists and RENAMEONCOLLISION is off
  kShfSameFile = 4,            // source and target are the same item
  kShfTargetInsideSource = 5,  // a folder copied or moved into itself
  kShfIoError = 6,             // reading, writing, creating or removing failed
  kShfTrashFailed = 7,         // the trash refused an item (or no trash is available)
};

class TShfOperation {
 public:
  // The platform is needed only for deletes with ALLOWUNDO (the trash).
  explicit TShfOperation(Platform* platform = nullptr) : platform_(platform) {}

  void setPlatform(Platform* platform) { platform_ = platform; }

  std::vector<std::string> FromFFList;
  TwFunc OperationF = foMOVE;
  // Destination folder of a copy or move, or the new path of a rename (a bare name renames
  // within the source's folder).
  std::string ToFolder;
  std::vector<std::string> ToFiles;
  TfFlags Options;
  // Set by a run when the user aborted part of it. There is no interactive abort in this
  // implementation (no progress window), so a run always leaves it false.
  bool fAbort = false;
  // Title of a progress window; the core has none and keeps it for the forms.
  std::string ProgressTitle;
  // Told each source path before it is handled.
  Hook<const std::string&> progress;

  // Runs the operation: 0 when every item succeeded, else the ShfResult of the first
  // failure. Throws ShfOperationError before touching anything when FromFFList is empty,
  // or when MUILIDESTFILES is on and ToFiles is empty.
  //
  // Sources may end in a wildcard component ("*" and "?"), matched against the folder's
  // entries; FILESONLY keeps only the non-folders. A path that exists as written is never
  // taken as a pattern, and a pattern that matches nothing is no error.
  int Execute();

  // "path: reason" for every item that failed in the last run.
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  int runItem(const std::string& source, const std::string& destination, bool destIsFolder);
  int fail(int code, const std::string& path, const std::string& reason);

  Platform* platform_;
  std::vector<std::string> failures_;
};

}  // namespace lumika
