#include "core/plugins/spi_set_aside.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/plugins/spi_file_stamp.h"
#include "core/text/text_file.h"

namespace lumika {

namespace {


// "1\t123\t456\t/path" into an entry; false for a line that is not one.
template <class Entry>
bool parse(const std::string& line, Entry* e) {
  const size_t a = line.find('\t');
  const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
  const size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
  if (c == std::string::npos || c + 1 >= line.size() || line[c + 1] != '/') return false;
  try {
    e->told = line.substr(0, a) == "1";
    e->size = std::stoull(line.substr(a + 1, b - a - 1));
    e->mtimeNs = std::stoll(line.substr(b + 1, c - b - 1));
  } catch (...) {
    return false;
  }
  e->path = line.substr(c + 1);
  return true;
}

}  // namespace

bool SpiSetAsideRecord::sameFile(const Entry& e) {
  return spiFileStamp(e.path) == SpiFileStamp{e.size, e.mtimeNs};
}

void SpiSetAsideRecord::load() {
  if (file_.empty()) return;
  std::lock_guard<std::mutex> guard(lock_);
  const auto lines = readTextLines(file_, nullptr, 1u << 20);
  if (!lines) return;
  entries_.clear();
  bool dropped = false;
  for (const std::string& line : *lines) {
    Entry e;
    if (!parse(line, &e) || !sameFile(e)) {
      dropped = dropped || !line.empty();
      continue;
    }
    entries_.push_back(std::move(e));
  }
  if (dropped) save();
}

bool SpiSetAsideRecord::contains(const std::string& path) const {
  std::lock_guard<std::mutex> guard(lock_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.path == path && sameFile(e); });
}

void SpiSetAsideRecord::add(const std::string& path) {
  Entry e;
  e.path = path;
  // A path with a line break cannot be kept in a line file; it is set aside for this run only.
  const std::optional<SpiFileStamp> stamp = spiFileStamp(path);
  if (path.find_first_of("\r\n") != std::string::npos || !stamp) return;
  e.size = stamp->size;
  e.mtimeNs = stamp->mtimeNs;
  std::lock_guard<std::mutex> guard(lock_);
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& old) { return old.path == path; }),
                 entries_.end());
  entries_.push_back(std::move(e));
  save();
}

std::vector<std::string> SpiSetAsideRecord::takeUntold() {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<std::string> untold;
  for (Entry& e : entries_) {
    if (e.told) continue;
    e.told = true;
    untold.push_back(e.path);
  }
  if (!untold.empty()) save();
  return untold;
}

void SpiSetAsideRecord::save() {
  if (file_.empty()) return;
  if (entries_.empty()) {
    // Nothing set aside: no file. Only ours is removed: the name is the program's own.
    if (unlink(file_.c_str()) != 0 && errno != ENOENT) {
      // An unremovable record is rewritten empty instead.
      writeTextLinesAtomic(file_, {});
    }
    return;
  }
  std::vector<std::string> lines;
  for (const Entry& e : entries_)
    lines.push_back(std::string(e.told ? "1" : "0") + "\t" + std::to_string(e.size) + "\t" +
                    std::to_string(e.mtimeNs) + "\t" + e.path);
  // A record that cannot be written only means the next start asks the plug-in again.
  writeTextLinesAtomic(file_, lines);
}

}  // namespace lumika
