#pragma once
// The page of the favorites window: which entries of a listing its slots show, the paging
// steps, the selection marks of the page, the window's key table and the question before
// favorites are removed. No widgets: the window draws what this decides.
#include <optional>
#include <string>
#include <vector>

#include "core/favorites/favorites_store.h"
#include "core/library/step_back.h"

namespace lumika {

// The entry index slot k (1-based) shows when slot 1 shows firstShown.
inline int entryOfSlot(int firstShown, int slot) { return firstShown + slot - 1; }

// Paging forward by n (a page: n = slotCount; a row: n = columns). The last page starts at
// count - slotCount + 2, so that it ends with one empty slot. nullopt: no step.
std::optional<int> pageForwardTarget(int firstShown, int count, int slotCount, int n);
// Paging back by n; nullopt on the first entry.
inline std::optional<int> pageBackTarget(int firstShown, int n) {
  return stepBackTarget(firstShown, n);
}
inline std::optional<int> firstPageTarget(int firstShown) { return firstEntryTarget(firstShown); }
std::optional<int> lastPageTarget(int firstShown, int count, int slotCount);
// Where the page starts when entry index must be seen: in the last slot when it lies beyond
// the first page.
int firstShownToReveal(int index, int slotCount);
// The first entry whose name is the name part of key (0 for none, or an empty key).
int entryOfKey(const std::vector<FavoriteEntry>& entries, const std::string& key);

// The indices (1-based) of the entries on the page: firstShown .. firstShown + slotCount - 1, at
// most the count.
std::vector<int> pageEntries(int firstShown, int count, int slotCount);
// The selected entries on the page, in index order.
std::vector<int> selectedOnPage(const std::vector<FavoriteEntry>& entries, int firstShown,
                                int slotCount);
bool allSelectedOnPage(const std::vector<FavoriteEntry>& entries, int firstShown, int slotCount);
void selectPage(std::vector<FavoriteEntry>& entries, int firstShown, int slotCount);
void clearPageSelection(std::vector<FavoriteEntry>& entries, int firstShown, int slotCount);
void clearSelection(std::vector<FavoriteEntry>& entries);

enum class FavoritesKeyAction {
  kNone,
  kToggleSelectPage,  // Ctrl+A
  kPageBack,
  kPageForward,
  kRowBack,
  kRowForward,
  kFirstPage,
  kLastPage,
  kPreviousFolder,
  kNextFolder,
  kClose,
  kRemove,
  kRename,
  kRefresh,
};

// The key table of the favorites window (key: a Qt::Key value).
FavoritesKeyAction favoritesKeyAction(int key, bool shift, bool ctrl);

// "選択した…枚の写真をお気に入りから外します。" for n favorites; below 10 the number is written
// with full-width digits.
std::string removeSeveralQuestion(int n);

// The name tag's texts of a favorite: its name without the extension, and the extension
// shown in the slot's corner (for a Lumika-format name the part of the base name after its
// last "_" with ".lmk", else the extension with its dot; at most 12 characters).
struct FavoriteTagTexts {
  std::string name;
  std::string extension;
};
FavoriteTagTexts favoriteTagTexts(const std::string& favoriteName);

}  // namespace lumika
