#include "core/favorites/favorites_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/text/atomic_file.h"
#include "core/text/text_file.h"

namespace lumika {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalHeader = "Lumika2 favorites change 1";
constexpr const char* kJournalEnd = "end";
constexpr std::string_view kTempMark = ".commit-";
constexpr size_t kTempSuffixLength = 6;  // the XXXXXX of mkstemp
// A journal is a few lines; anything larger is not one of ours.
constexpr size_t kMaxJournalBytes = 64u << 10;

// The file a save replaces (a link stays a link); nullopt for a loop of links.
std::optional<std::string> resolve(const std::string& file) {
  const auto target = linkTarget(file);
  return target ? std::optional<std::string>(target->string()) : std::nullopt;
}

std::string folderOf(const std::string& file) {
  const std::string folder = fs::path(file).parent_path().string();
  return folder.empty() ? "." : folder;
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool isTempOf(const std::string& temp, const std::string& target) {
  return temp.size() == target.size() + kTempMark.size() + kTempSuffixLength &&
         temp.compare(0, target.size(), target) == 0 &&
         temp.compare(target.size(), kTempMark.size(), kTempMark) == 0 &&
         temp.find('/', target.size()) == std::string::npos;
}

// Writes bytes to a new temporary beside target, flushed to the disk, with the permissions of
// the file it will replace. The temporary's path, or nullopt (nothing is left behind).
std::optional<std::string> stage(const std::string& target, const std::string& bytes) {
  AtomicFileWriter writer(target, kTempMark);
  if (!writer.ok() || !writer.write(bytes)) return std::nullopt;
  return writer.keep();
}

}  // namespace

StoreCommit::StoreCommit(std::string journal, std::vector<std::string> allowedFiles)
    : journal_(std::move(journal)), allowed_(std::move(allowedFiles)) {
  std::erase(allowed_, std::string());
}

bool StoreCommit::resolvesToAllowed(const std::string& target) const {
  return std::any_of(allowed_.begin(), allowed_.end(), [&](const std::string& file) {
    const auto resolved = resolve(file);
    return resolved && *resolved == target;
  });
}

bool StoreCommit::finishPending() {
  unfinished_.clear();
  std::error_code ec;
  if (!journal_.empty() && fs::symlink_status(journal_, ec).type() != fs::file_type::not_found) {
    const auto lines = readTextLines(journal_, nullptr, kMaxJournalBytes);
    if (!lines) return false;  // something else in its place: nothing can be written safely
    // Only a whole journal of ours counts; any other file there is no change of ours and
    // is removed (the files it names are left alone).
    bool sound = lines->size() >= 2 && lines->size() % 2 == 0 &&
                 lines->front() == kJournalHeader && lines->back() == kJournalEnd;
    std::vector<std::pair<std::string, std::string>> moves;  // target, temporary
    for (size_t i = 1; sound && i + 1 < lines->size(); i += 2) {
      const std::string& temp = (*lines)[i];
      const std::string& target = (*lines)[i + 1];
      sound = isTempOf(temp, target) && resolvesToAllowed(target);
      moves.emplace_back(target, temp);
    }
    if (sound) {
      for (const auto& [target, temp] : moves) {
        if (fs::symlink_status(temp, ec).type() == fs::file_type::not_found) continue;  // done
        if (::rename(temp.c_str(), target.c_str()) != 0) unfinished_.emplace_back(target, temp);
      }
      if (!unfinished_.empty()) return false;
      for (const auto& move : moves) syncFolder(folderOf(move.first));
    }
    if (::unlink(journal_.c_str()) != 0 && errno != ENOENT) return false;
    syncFolder(folderOf(journal_));
  }

  // Temporaries that no journal names belong to changes that were never made.
  const auto oldEnough = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const std::string& file : allowed_) {
    const auto target = resolve(file);
    if (!target) continue;
    for (fs::directory_iterator it(folderOf(*target), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::string path = it->path().string();
      if (!isTempOf(path, *target)) continue;
      std::error_code fileEc;
      if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
      const auto written = fs::last_write_time(it->path(), fileEc);
      if (!fileEc && written <= oldEnough) ::unlink(path.c_str());
    }
  }
  return true;
}

bool StoreCommit::write(const std::vector<StoreFileWrite>& files, std::string* failedFile) {
  auto fail = [&](const std::string& file) {
    if (failedFile) *failedFile = file;
    return false;
  };
  if (!finishPending()) return fail(journal_);
  if (files.empty()) return true;

  std::vector<std::pair<std::string, std::string>> staged;  // target, temporary
  auto dropStaged = [&] {
    for (const auto& s : staged) ::unlink(s.second.c_str());
  };
  for (const StoreFileWrite& f : files) {
    const auto target = f.file.empty() ? std::nullopt : resolve(f.file);
    const auto temp = target ? stage(*target, encodeTextLines(*f.lines)) : std::nullopt;
    if (!temp) {
      dropStaged();
      return fail(f.file);
    }
    staged.emplace_back(*target, *temp);
  }

  if (staged.size() == 1) {
    if (::rename(staged[0].second.c_str(), staged[0].first.c_str()) != 0) {
      dropStaged();
      return fail(staged[0].first);
    }
    syncFolder(folderOf(staged[0].first));
    return true;
  }

  if (stopAfter && !stopAfter(-1)) return fail(journal_);
  std::vector<std::string> journal{kJournalHeader};
  for (const auto& [target, temp] : staged) {
    journal.push_back(temp);
    journal.push_back(target);
  }
  journal.push_back(kJournalEnd);
  if (!writeTextLinesAtomic(journal_, journal)) {
    dropStaged();
    return fail(journal_);
  }
  syncFolder(folderOf(journal_));
  // From here on the change is made. A rename that fails leaves the journal, and the next
  // read or save finishes the change (until then a read takes the waiting lines).
  if (stopAfter && !stopAfter(0)) return fail(journal_);
  for (size_t i = 0; i < staged.size(); ++i) {
    if (::rename(staged[i].second.c_str(), staged[i].first.c_str()) != 0) return true;
    if (stopAfter && !stopAfter(static_cast<int>(i) + 1)) return fail(staged[i].first);
  }
  for (const auto& s : staged) syncFolder(folderOf(s.first));
  ::unlink(journal_.c_str());
  syncFolder(folderOf(journal_));
  return true;
}

}  // namespace lumika
