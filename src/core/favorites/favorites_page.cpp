/*
 * Works out the favorites window's page from plain 1-based indices: which entries a page of slots
 * shows, where each paging step lands, the selection marks of a page, the key-to-action table, the
 * removal question and a favorite's tag texts. The paging functions take firstShown, the entry
 * count and the slot count, and return a new firstShown or nullopt when there is no step. The
 * selection functions walk pageEntries, so they touch only the entries on the current page, with
 * entry i at entries[i - 1].
 */
#include "core/favorites/favorites_page.h"

#include <Qt>
#include <algorithm>

#include "core/text/cp932.h"

namespace lumika {

namespace {

constexpr size_t kMaxExtensionChars = 12;

// True when i is a 1-based index of entries.
bool onList(const std::vector<FavoriteEntry>& entries, int i) {
  return i >= 1 && i <= static_cast<int>(entries.size());
}

// Only ASCII letters change, so the bytes of UTF-8 multi-byte characters pass through; this makes
// the ".lmk" test ignore case.
std::string lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::optional<int> pageForwardTarget(int firstShown, int count, int slotCount, int n) {
  // E.g. count 20, slotCount 8: last = 14, so the last page shows 14..20 and slot 8 stays empty.
  const int last = count - slotCount + 2;
  // No step when the page already starts at or past the last start, or with fewer than two
  // entries.
  if (last <= firstShown || count < 2) return std::nullopt;
  // Clamped: from 10 with n = 8 the target is 14, not 18.
  return std::min(firstShown + n, last);
}

std::optional<int> lastPageTarget(int firstShown, int count, int slotCount) {
  const int last = count - slotCount + 2;
  if (count <= 1 || firstShown >= last) return std::nullopt;
  return last;
}

int firstShownToReveal(int index, int slotCount) {
  // E.g. index 12, slotCount 8 gives 5, so the page shows 5..12 with 12 in the last slot; any
  // index up to 8 gives 1.
  return index > slotCount ? index - slotCount + 1 : 1;
}

int entryOfKey(const std::vector<FavoriteEntry>& entries, const std::string& key) {
  // Only the name part is compared, so the key's folder is ignored and the first entry with that
  // name wins.
  if (key.empty()) return 0;
  const std::string name = favoriteNameOf(key);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<int> pageEntries(int firstShown, int count, int slotCount) {
  std::vector<int> page;
  // Starts at 1 even when firstShown is smaller, and stops at count: firstShown 14, count 20,
  // slotCount 8 gives 14..20.
  for (int i = std::max(firstShown, 1); i <= std::min(firstShown + slotCount - 1, count); ++i)
    page.push_back(i);
  return page;
}

std::vector<int> selectedOnPage(const std::vector<FavoriteEntry>& entries, int firstShown,
                                int slotCount) {
  std::vector<int> selected;
  for (int i : pageEntries(firstShown, static_cast<int>(entries.size()), slotCount))
    if (entries[static_cast<size_t>(i - 1)].selected) selected.push_back(i);
  return selected;
}

bool allSelectedOnPage(const std::vector<FavoriteEntry>& entries, int firstShown, int slotCount) {
  for (int i : pageEntries(firstShown, static_cast<int>(entries.size()), slotCount))
    if (!entries[static_cast<size_t>(i - 1)].selected) return false;
  return true;
}

void selectPage(std::vector<FavoriteEntry>& entries, int firstShown, int slotCount) {
  for (int i : pageEntries(firstShown, static_cast<int>(entries.size()), slotCount))
    if (onList(entries, i)) entries[static_cast<size_t>(i - 1)].selected = true;
}

void clearPageSelection(std::vector<FavoriteEntry>& entries, int firstShown, int slotCount) {
  for (int i : pageEntries(firstShown, static_cast<int>(entries.size()), slotCount))
    entries[static_cast<size_t>(i - 1)].selected = false;
}

void clearSelection(std::vector<FavoriteEntry>& entries) {
  for (FavoriteEntry& e : entries) e.selected = false;
}

FavoritesKeyAction favoritesKeyAction(int key, bool shift, bool ctrl) {
  using A = FavoritesKeyAction;
  const bool none = !shift && !ctrl;
  switch (key) {
    case Qt::Key_A:
      // Ctrl+A toggles the page's selection; A without Ctrl, Shift or not, pages back.
      return ctrl ? A::kToggleSelectPage : A::kPageBack;
    case Qt::Key_S:
      return A::kPageForward;
    case Qt::Key_F:
      return A::kRowBack;
    case Qt::Key_G:
      return A::kRowForward;
    case Qt::Key_Q:
      return A::kFirstPage;
    case Qt::Key_W:
      return A::kLastPage;
    case Qt::Key_E:
      return A::kPreviousFolder;
    case Qt::Key_D:
      return A::kNextFolder;
    case Qt::Key_Left:
      if (ctrl) return A::kFirstPage;
      return shift ? A::kPageBack : A::kRowBack;
    case Qt::Key_Right:
      if (ctrl) return A::kLastPage;
      return shift ? A::kPageForward : A::kRowForward;
    case Qt::Key_Up:
      // Plain Up and Down do nothing; with Shift or Ctrl they change folder.
      return none ? A::kNone : A::kPreviousFolder;
    case Qt::Key_Down:
      return none ? A::kNone : A::kNextFolder;
    case Qt::Key_Escape:
      return A::kClose;
    case Qt::Key_B:
      return ctrl ? A::kClose : A::kNone;
    case Qt::Key_Delete:
      return A::kRemove;
    case Qt::Key_F2:
      return A::kRename;
    case Qt::Key_F5:
      return A::kRefresh;
    default:
      return A::kNone;
  }
}

std::string removeSeveralQuestion(int n) {
  std::string number;
  if (n >= 0 && n < 10) {
    // U+FF10 + n: EF BC 90..99 in UTF-8.
    number = "\xEF\xBC";
    number += static_cast<char>(0x90 + n);
  } else {
    // 10 and above, and any negative n, use ASCII digits.
    number = std::to_string(n);
  }
  return "選択した" + number + "枚の写真をお気に入りから外します。";
}

FavoriteTagTexts favoriteTagTexts(const std::string& favoriteName) {
  const std::string name = displayText(favoriteName);
  // The last dot splits, so "a.b.jpg" gives the name "a.b" and the extension ".jpg" with its dot.
  const size_t dot = name.rfind('.');
  FavoriteTagTexts texts;
  texts.name = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  // E.g. "photo_jpg.lmk": name "photo_jpg", extension "jpg.lmk"; with no "_" the whole base name
  // goes before ".lmk".
  if (lowered(extension) == ".lmk") {
    const size_t underscore = texts.name.rfind('_');
    texts.extension =
        (underscore == std::string::npos ? texts.name : texts.name.substr(underscore + 1)) +
        extension;
  } else {
    texts.extension = extension;
  }
  texts.extension = utf8Left(texts.extension, kMaxExtensionChars);
  return texts;
}

}  // namespace lumika
