#include "core/library/sort_list.h"

#include <fcntl.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <numeric>
#include <thread>

#include "core/library/exif_date.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

// The collator of the user's default locale, one per thread. Names are compared with their
// case folded beforehand (see nameText), so the collator itself must tell every other
// difference apart: accents, width (Ａ and A) and kana type (あ, ア and ｱ), as the desktop's
// own case-insensitive name comparison does. Secondary strength would make all of these equal,
// and so would tertiary strength in the Japanese collation, which keeps width and kana type
// for its lowest levels; the identical level orders what is left by the characters' codes.
UCollator* nameCollator() {
  thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    // The C and POSIX locales become en_US_POSIX, whose order is that of the character codes
    // ("B" before "a" whatever the strength); names are then ordered by the root collation.
    const char* locale = uloc_getDefault();
    if (std::strncmp(locale, "en_US_POSIX", 11) == 0) locale = "";
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open(locale, &status);
    if (U_FAILURE(status)) {
      status = U_ZERO_ERROR;
      c = ucol_open("", &status);
    }
    if (c) ucol_setStrength(c, UCOL_IDENTICAL);
    return std::unique_ptr<UCollator, CollatorCloser>(c);
  }();
  return collator.get();
}

// A file name as UTF-16 with its case folded: file system bytes read as UTF-8 when valid,
// else as CP932. Names that differ only in case give the same text.
std::u16string nameText(const std::string& fsBytes) {
  const std::string utf8 = displayText(fsBytes);
  std::u16string text(utf8.size() + 1, u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()),
                       &length, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status)) return std::u16string();
  text.resize(static_cast<size_t>(length));
  // Folding may lengthen the text (ß becomes ss); three times its length is always enough.
  std::u16string folded(text.size() * 3 + 1, u'\0');
  status = U_ZERO_ERROR;
  length =
      u_strFoldCase(reinterpret_cast<UChar*>(folded.data()), static_cast<int32_t>(folded.size()),
                    reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                    U_FOLD_CASE_DEFAULT, &status);
  if (U_FAILURE(status)) return text;
  folded.resize(static_cast<size_t>(length));
  return folded;
}

std::string collationKey(const std::string& name) {
  UCollator* collator = nameCollator();
  if (!collator) return name;
  const std::u16string text = nameText(name);
  std::string key(text.size() * 4 + 16, '\0');
  auto fill = [&] {
    return ucol_getSortKey(
        collator, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
        reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  };
  int32_t length = fill();
  if (length > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(length));
    length = fill();
  }
  // The key ends with a zero byte, which is left out.
  key.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return key;
}

// Runs work(i) for i in 0..count-1 on this thread and, for long lists, one more.
template <typename Work>
void forEachIndex(size_t count, Work work) {
  std::atomic<size_t> next{0};
  auto loop = [&] {
    for (size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) work(i);
  };
  if (count < 64 || std::thread::hardware_concurrency() < 2) {
    loop();
    return;
  }
  std::thread helper(loop);
  loop();
  helper.join();
}

}  // namespace

std::string nameSortKey(const std::string& name) { return collationKey(name); }

int compareNames(const std::string& a, const std::string& b) {
  UCollator* collator = nameCollator();
  if (!collator) return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
  const std::u16string ta = nameText(a);
  const std::u16string tb = nameText(b);
  UCollationResult r = ucol_strcoll(
      collator, reinterpret_cast<const UChar*>(ta.data()), static_cast<int32_t>(ta.size()),
      reinterpret_cast<const UChar*>(tb.data()), static_cast<int32_t>(tb.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

void sortList(std::vector<PhotoEntry>& entries, int mode, int direction,
              const std::string& folder) {
  sortList(entries, mode, direction, folder, {});
}

void sortList(std::vector<PhotoEntry>& entries, int mode, int direction,
              const std::string& folder, std::vector<std::string> nameKeys) {
  const size_t count = entries.size();
  if (count < 2) return;
  const bool keysGiven = nameKeys.size() == count;
  if (!keysGiven) nameKeys.assign(count, std::string());

  // Keys are made once per entry: the name's collation key and, for the date orders, the
  // 14-character date key, which compares byte by byte.
  // The files of the Exif order are opened relative to the folder, looked up once.
  int folderFd = -1;
  if (mode == kSortByExifDate) folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::vector<std::string> dateKeys(mode == kSortByName ? 0 : count);
  if (mode != kSortByName || !keysGiven) {
    forEachIndex(count, [&](size_t i) {
      if (mode == kSortByExifDate)
        dateKeys[i] = folderFd >= 0 && entries[i].name.find('/') == std::string::npos
                          ? exifDateKeyAt(folderFd, entries[i].name)
                          : exifDateKey(joinPath(folder, entries[i].name));
      else if (mode == kSortByFileDate)
        dateKeys[i] = entries[i].dateKey;
      if (!keysGiven) nameKeys[i] = collationKey(entries[i].name);
    });
  }
  if (folderFd >= 0) ::close(folderFd);

  // One key per entry: the date key (always 14 bytes) followed by the name key, so that a
  // byte comparison orders by date and then by name.
  if (!dateKeys.empty())
    for (size_t i = 0; i < count; ++i) nameKeys[i].insert(0, dateKeys[i]);
  applyOrder(entries, keyOrder(nameKeys, direction));
}

std::vector<uint32_t> keyOrder(const std::vector<std::string>& keys, int direction) {
  const size_t count = keys.size();
  // The first eight bytes of a key, read as a big-endian number, settle most comparisons
  // without touching the strings.
  struct Item {
    uint64_t prefix;
    uint32_t index;
  };
  std::vector<Item> items(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string& key = keys[i];
    uint64_t prefix = 0;
    for (size_t k = 0; k < 8; ++k)
      prefix = (prefix << 8) | (k < key.size() ? static_cast<unsigned char>(key[k]) : 0u);
    items[i] = {prefix, static_cast<uint32_t>(i)};
  }
  auto less = [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return keys[a.index].compare(keys[b.index]) < 0;
  };
  // Descending order swaps the operands rather than reversing the result, so entries that
  // compare equal keep their first order in both directions.
  if (direction == -1)
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return less(b, a); });
  else
    std::stable_sort(items.begin(), items.end(), less);
  std::vector<uint32_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = items[i].index;
  return order;
}

void applyOrder(std::vector<PhotoEntry>& entries, std::vector<uint32_t> from) {
  // The entries are put in their new places by following the cycles of the permutation,
  // inside the list's own preallocated storage.
  const size_t count = from.size();
  for (size_t start = 0; start < count; ++start) {
    if (from[start] == start) continue;
    PhotoEntry held = std::move(entries[start]);
    size_t at = start;
    while (from[at] != start) {
      const size_t next = from[at];
      entries[at] = std::move(entries[next]);
      from[at] = static_cast<uint32_t>(at);
      at = next;
    }
    entries[at] = std::move(held);
    from[at] = static_cast<uint32_t>(at);
  }
}

}  // namespace lumika
