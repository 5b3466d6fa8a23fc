/*
 * Keeps SpiHello records keyed by plug-in path together with the file's size and modification
 * time, stored as a magic line followed by wire-encoded fields. load keeps the entries only when
 * the whole file parses; find answers only while the file's stamp still matches; put replaces any
 * earlier record for the path; save drops stale records and writes only when changed_ is set. A
 * file that does not parse sets changed_, so the next save rewrites it.
 */
#include "core/plugins/spi_info_cache.h"


#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/plugins/spi_wire.h"
#include "core/plugins/spi_file_stamp.h"
#include "core/text/text_file.h"

namespace lumika {

namespace wire = spi_wire;

namespace {

// Because of the trailing newline, a file with another format line never matches and is treated as
// unreadable.
constexpr std::string_view kMagic = "Lumika2 plug-in information 1\n";
// 16 MiB: anything larger is discarded like a file with a bad magic line.
constexpr size_t kMaxFile = 16u << 20;


// The field order here must match readHello below field for field; filterDescriptions is assumed
// to be as long as filters.
void writeHello(wire::Writer& w, const SpiHello& h) {
  w.u32(h.loaded ? 1 : 0).u32(h.hasInfo ? 1 : 0).bytes(h.loadError).u32(h.entryPresence);
  w.u32(h.threadSafe ? 1 : 0).bytes(h.apiVersion).bytes(h.description);
  w.u32(static_cast<uint32_t>(h.filters.size()));
  for (size_t i = 0; i < h.filters.size(); ++i) w.bytes(h.filters[i]).bytes(h.filterDescriptions[i]);
}

// Reads the cached fields directly, with no status word; a short or bad read is caught by the
// caller through r.ok() and r.atEnd().
SpiHello readHello(wire::Reader& r) {
  SpiHello h;
  h.loaded = r.u32() != 0;
  h.hasInfo = r.u32() != 0;
  h.loadError = r.bytes();
  h.entryPresence = r.u32();
  h.threadSafe = r.u32() != 0;
  h.apiVersion = r.bytes();
  h.description = r.bytes();
  const uint32_t pairs = r.u32();
  for (uint32_t i = 0; i < pairs && r.ok(); ++i) {
    h.filters.push_back(r.bytes());
    h.filterDescriptions.push_back(r.bytes());
  }
  return h;
}

}  // namespace

// A file that has gone gives nullopt, which never equals a stamp, so its entry is not current.
bool SpiInfoCache::current(const Entry& e) {
  return spiFileStamp(e.path) == SpiFileStamp{e.size, e.mtimeNs};
}

void SpiInfoCache::load() {
  if (file_.empty()) return;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::string bytes;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (bytes.size() > kMaxFile || bytes.compare(0, kMagic.size(), kMagic) != 0) {
    changed_ = true;  // rewritten at the next save
    return;
  }
  wire::Reader r(std::string_view(bytes).substr(kMagic.size()));
  // The count comes from the file, so the loop also stops once the reader fails instead of running
  // on a bogus count.
  const uint32_t count = r.u32();
  std::vector<Entry> entries;
  for (uint32_t i = 0; i < count && r.ok(); ++i) {
    Entry e;
    e.path = r.bytes();
    e.size = r.u64();
    e.mtimeNs = static_cast<int64_t>(r.u64());
    e.hello = readHello(r);
    entries.push_back(std::move(e));
  }
  // Nothing is taken unless parsing ended exactly at the last byte.
  if (!r.atEnd()) {
    changed_ = true;
    return;
  }
  entries_ = std::move(entries);
}

// The stamp is checked on every lookup, so a plug-in replaced after load is asked again.
std::optional<SpiHello> SpiInfoCache::find(const std::string& path) const {
  for (const Entry& e : entries_)
    if (e.path == path && current(e)) return e.hello;
  return std::nullopt;
}

void SpiInfoCache::put(const std::string& path, const SpiHello& hello) {
  Entry e;
  e.path = path;
  const std::optional<SpiFileStamp> stamp = spiFileStamp(path);
  // With no stamp nothing is stored, and an older record stays in place, which find will reject
  // anyway.
  if (!stamp) return;
  e.size = stamp->size;
  e.mtimeNs = stamp->mtimeNs;
  e.hello = hello;
  // Removing first keeps at most one entry per path.
  forget(path);
  entries_.push_back(std::move(e));
  changed_ = true;
}

void SpiInfoCache::forget(const std::string& path) {
  const auto gone = std::remove_if(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return e.path == path; });
  // changed_ is set only when an entry was actually removed.
  changed_ = changed_ || gone != entries_.end();
  entries_.erase(gone, entries_.end());
}

void SpiInfoCache::save() {
  // Stale entries are pruned even when file_ is empty and nothing will be written.
  const auto stale = std::remove_if(entries_.begin(), entries_.end(),
                                    [](const Entry& e) { return !current(e); });
  changed_ = changed_ || stale != entries_.end();
  entries_.erase(stale, entries_.end());
  if (file_.empty() || !changed_) return;
  wire::Writer w;
  w.u32(static_cast<uint32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    w.bytes(e.path).u64(e.size).u64(static_cast<uint64_t>(e.mtimeNs));
    writeHello(w, e.hello);
  }
  // A cache that cannot be written only means the next start asks the helpers again.
  if (writeFileAtomic(file_, std::string(kMagic) + w.payload())) changed_ = false;
}

}  // namespace lumika
