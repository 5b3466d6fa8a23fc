#pragma once
// Saving several line files of the favorites store as one change: after a crash or a kill at
// any moment the files hold either all of the old lines or all of the new ones.
//
// Each file's new lines go to a temporary beside it (file + ".commit-XXXXXX", flushed to the
// disk). Then a small journal of ours (Okini-commit.dat in the data folder) is written
// atomically, naming each temporary and the file it replaces: from that moment the change
// counts as made. The temporaries are renamed over their files and the journal is removed.
// The next read finishes a change whose journal is there, and removes the temporaries of one
// whose journal never appeared (that change is rolled back: the files were never touched).
// The files themselves keep their plain format, so any other reader of them still works.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumika {

struct StoreFileWrite {
  std::string file;                       // the file to replace (a link is followed)
  const std::vector<std::string>* lines;  // its new lines
};

class StoreCommit {
 public:
  // journal: the journal file; allowedFiles: the only files a journal may name (the store's
  // own files), so that a journal put there by anything else never moves another file.
  StoreCommit(std::string journal, std::vector<std::string> allowedFiles);

  const std::string& journal() const { return journal_; }

  // Writes every file or none. A change left unfinished by an earlier run is finished first;
  // when that cannot be done nothing new is written. false with the file that could not be
  // written in *failedFile. Once the journal is written the change is made and true is
  // returned, even if a rename fails then (the next read or save finishes it). One file alone
  // is written without a journal (its rename is the whole change).
  bool write(const std::vector<StoreFileWrite>& files, std::string* failedFile);

  // Finishes a change whose journal is there, then removes the temporaries of changes that
  // were never committed (those older than a minute, which no save under way can still
  // own). false when a committed change could not be finished: the journal stays, and
  // unfinished() tells which temporary holds which file's lines meanwhile.
  bool finishPending();
  const std::vector<std::pair<std::string, std::string>>& unfinished() const {
    return unfinished_;
  }

  // Test hook for a change of several files: runs with -1 before the journal is written, 0
  // after it, and k after the k-th rename; returning false stops the change there, as a kill
  // of the program would (and the write reports a failure).
  std::function<bool(int renamesDone)> stopAfter;

 private:
  bool resolvesToAllowed(const std::string& target) const;

  std::string journal_;
  std::vector<std::string> allowed_;  // the allowed files, links followed
  std::vector<std::pair<std::string, std::string>> unfinished_;  // target, temporary
};

}  // namespace lumika
