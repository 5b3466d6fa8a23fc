// The commands of the favorites window on the selected favorites of the page: remove them,
// rename them, make their thumbnails again. From the pop-up menu they explain themselves when
// nothing is selected; from the keys they then do nothing.
#include <QLabel>

#include "core/session/main_session.h"
#include "ui/favorites/okini_form.h"
#include "ui/library/rename_form.h"

namespace lumika {

namespace {

// The first two lines of each nothing-selected explanation; each command appends its own ending.
const char* const kRightClickHint1 = "お気に入りのサムネイルの上で「右クリック」すると";
const char* const kRightClickHint2 = "その写真を選択することができます。";

}  // namespace

void TOkiniForm::removeSelected(bool explaining) {
  // Positions count from 1 within listing_, hence the i - 1 indexing below.
  const std::vector<int> selected = selectedOnPage(listing_, firstShown_, slotCount());
  if (selected.empty()) {
    if (explaining)
      session_.prompter.ShowMessageLines(
          {kRightClickHint1, kRightClickHint2,
           "その後、このメニューでお気に入りから外すことができます。"});
    return;
  }
  MessageLines question;
  if (selected.size() == 1)
    question = {"選択した写真「" + listing_[static_cast<size_t>(selected[0] - 1)].name + "」",
                "をお気に入りから外します。"};
  else
    question = {removeSeveralQuestion(static_cast<int>(selected.size()))};
  // Only an answer of 1 from AskYesNo goes ahead; any other answer cancels.
  if (session_.prompter.AskYesNo(question) != 1) return;
  std::vector<FavoriteEntry> removed;
  for (int i : selected) removed.push_back(listing_[static_cast<size_t>(i - 1)]);
  store_.RemoveFavorites(favorites_.currentFolder, removed);
  // The folder is listed again from the store and drawn from the first page.
  listCurrentFolder();
  DrawPage(1, false);
}

void TOkiniForm::renameSelected(bool explaining) {
  const std::vector<int> selected = selectedOnPage(listing_, firstShown_, slotCount());
  if (selected.empty()) {
    if (explaining)
      session_.prompter.ShowMessageLines({kRightClickHint1, kRightClickHint2,
                                          "その後、このメニューでお気に入り名を変更することが",
                                          "できます。"});
    return;
  }
  std::vector<std::string> names;
  // The names are copied first, so every prompt is asked for the name the entry had when the
  // command started, even as earlier renames succeed.
  for (int i : selected) names.push_back(listing_[static_cast<size_t>(i - 1)].name);
  bool changed = false;
  for (const std::string& oldName : names) {
    std::optional<std::string> newName;
    // When renameAsker is set it replaces the rename dialog.
    if (renameAsker) {
      newName = renameAsker(oldName);
    } else {
      TRenameForm dialog(oldName, session_.prompter, this);
      dialog.setWindowTitle(QStringLiteral("お気に入り写真の「お気に入り名」を変更"));
      dialog.RenameLbl1->setText(QStringLiteral("元のお気に入り名"));
      dialog.RenameLbl2->setText(QStringLiteral("新しいお気に入り名"));
      dialog.RenameLbl3->hide();
      dialog.nameWord = "お気に入り名";
      newName = dialog.run();
    }
    // A cancelled or empty answer skips that entry; the remaining names are still asked.
    if (!newName || newName->empty()) continue;
    if (store_.RenameFavorite(favorites_.currentFolder, oldName, *newName)) changed = true;
  }
  // Nothing is listed again unless at least one rename succeeded.
  if (!changed) return;
  listCurrentFolder();
  DrawPage(1, true);
}

void TOkiniForm::refreshSelected(bool explaining) {
  const std::vector<int> selected = selectedOnPage(listing_, firstShown_, slotCount());
  if (selected.empty()) {
    if (explaining)
      session_.prompter.ShowMessageLines(
          {kRightClickHint1, kRightClickHint2, "その後、このメニューでサムネイル画像を更新すること",
           "ができます。", "同じファイル名で画像を入れ替えた際等にお使いください。"});
    return;
  }
  std::vector<FavoriteEntry> refreshed;
  for (int i : selected) refreshed.push_back(listing_[static_cast<size_t>(i - 1)]);
  store_.UpdateFavoriteThumbnail(favorites_.currentFolder, refreshed);
  // The entries stay in place and have loaded and missing cleared before the page is redrawn.
  for (int i : selected) {
    FavoriteEntry& e = listing_[static_cast<size_t>(i - 1)];
    e.loaded = false;
    e.missing = false;
  }
  DrawPage(1, true);
}

}  // namespace lumika
