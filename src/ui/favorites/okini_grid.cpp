// The grid of the favorites window: drawing a page, the frames of the selection, the name tag
// of the thumbnail under the pointer, and paging.
#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "core/thumbs/thumbnail_fit.h"
#include "ui/favorites/okini_form.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/thumbs/name_label_painter.h"

namespace lumika {

namespace {

const QColor kGrey(128, 128, 128);

}  // namespace

int TOkiniForm::slotOf(const QObject* control) const {
  if (control == nullptr) return 0;
  if (control == ONameImg) return labelledSlot_;
  for (int k = 1; k <= slotCount(); ++k)
    if (OThumbImg[static_cast<size_t>(k - 1)] == control) return k;
  return 0;
}

int TOkiniForm::slotOfEntry(int index) const {
  const int k = index - firstShown_ + 1;
  return k >= 1 && k <= slotCount() ? k : 0;
}

void TOkiniForm::paintSlotGrey(int slot) {
  TImage* img = OThumbImg[static_cast<size_t>(slot - 1)];
  img->resetPicture(kThumbWidth, kThumbHeight, kGrey);
  img->pictureChanged();
}

void TOkiniForm::setFrame(int slot, bool shown) {
  OFrameImg[static_cast<size_t>(slot - 1)]->setVisible(shown);
}

void TOkiniForm::hideAllFrames() {
  for (TImage* frame : OFrameImg) frame->hide();
}

// Clears every slot to grey and hides all frames and the name tag, then loads and paints the
// page's entries one slot at a time. With moveMouse false the tag is taken down first, so its
// saved band goes back onto the thumbnail. With moveMouse true that step is skipped, since every
// slot is repainted grey anyway. labelledSlot_ is zeroed in both cases, so a later showNameLabel
// on the same slot is not skipped.
void TOkiniForm::DrawPage(int direction, bool moveMouse) {
  if (!moveMouse) hideNameLabel();
  labelledSlot_ = 0;
  ONameImg->hide();
  const int s = slotCount();
  for (int k = 1; k <= s; ++k) paintSlotGrey(k);
  hideAllFrames();
  // The grey page is shown before any thumbnail loads, so the slots fill in one by one.
  repaint();
  thumbs_.beginRequests();
  // An empty listing leaves the page grey.
  if (listing_.empty()) return;

  for (int n = 0; n < s; ++n) {
    // Sets the order the slots load in. With 20 slots, direction -1 goes 20, 19, …, 1, so paging
    // back fills from the end; any other direction goes 1, 2, …, 20.
    const int k = direction == -1 ? s - n : n + 1;
    const int i = entryOfSlot(firstShown_, k);
    // Skips slots past the listing, entries beyond kMaxListedFavorites, and entries with no name;
    // their slots stay grey.
    if (i < 1 || i > count() || i > kMaxListedFavorites) continue;
    if (listing_[static_cast<size_t>(i - 1)].name.empty()) continue;
    // A slot is painted only when thumbs_.load reports success for that entry.
    if (thumbs_.load(i)) paintEntry(i);
  }
  repaint();
  if (moveMouse) {
    // After a page change a different entry lies under the unmoved pointer, so the hover check
    // runs again to put the tag on the slot now under it.
    QCursor::setPos(QCursor::pos());
    hoverCheckAtCursor();
  }
}

// Paints the thumbnail of entry index into its slot, when the page shows it; the thumbnails
// appear one by one.
void TOkiniForm::paintEntry(int index) {
  // Does nothing for an entry that is not on the current page, lies past the listing, or is not
  // loaded yet.
  const int k = slotOfEntry(index);
  if (k == 0 || index > count()) return;
  const FavoriteEntry& e = listing_[static_cast<size_t>(index - 1)];
  if (!e.loaded) return;
  // A name tag over the slot keeps its box over the new picture.
  const int labelled = labelledSlot_ == k ? k : 0;
  if (labelled) hideNameLabel();
  TImage* img = OThumbImg[static_cast<size_t>(k - 1)];
  // An entry with an empty thumbnail keeps the grey picture, but it still gets its frame and a
  // repaint.
  if (!e.thumbnail.empty()) {
    QPainter p(&img->picture());
    p.drawImage(0, 0, e.thumbnail.view());
  }
  img->pictureChanged();
  setFrame(k, e.selected);
  img->repaint();
  if (labelled) showNameLabel(labelled);
}

// --- Name tag -----------------------------------------------------------------------------

void TOkiniForm::showNameLabel(int slot) {
  // Hovering over the already labelled slot does nothing. Otherwise the old tag is removed first,
  // so at most one slot carries a tag.
  if (slot == labelledSlot_) return;
  hideNameLabel();
  const int i = entryOfSlot(firstShown_, slot);
  // A slot outside the grid, or one without an entry, gets no tag; labelledSlot_ stays 0 because
  // hideNameLabel has just cleared it.
  if (slot < 1 || slot > slotCount() || i < 1 || i > count()) return;
  const FavoriteEntry& e = listing_[static_cast<size_t>(i - 1)];
  if (e.name.empty()) return;
  TImage* img = OThumbImg[static_cast<size_t>(slot - 1)];
  const FavoriteTagTexts texts = favoriteTagTexts(e.name);
  nameTag_ = placeNameTag(texts.name, texts.extension, img->x(), img->y(), 0, nameTagTextWidth);
  // Keeps the part of the thumbnail that the tag covers, so hideNameLabel can put it back.
  savedBand_ = paintNameTag(nameTag_, *ONameImg, *img);
  img->repaint();
  labelledSlot_ = slot;
}

void TOkiniForm::hideNameLabel() {
  if (labelledSlot_ == 0) return;
  // The band is restored only while the labelled slot is still inside the grid; the label is
  // hidden and the slot cleared in any case.
  if (labelledSlot_ <= slotCount()) {
    TImage* img = OThumbImg[static_cast<size_t>(labelledSlot_ - 1)];
    restoreNameBand(*img, savedBand_);
    img->repaint();
  }
  ONameImg->hide();
  labelledSlot_ = 0;
}

void TOkiniForm::hoverOver(QWidget* widget) {
  // Moving onto the tag itself changes nothing, so the tag stays while the pointer is over it.
  if (widget == ONameImg) return;
  const int slot = slotOf(widget);
  if (slot == 0) {
    hovered_ = widget;
    hideNameLabel();
    return;
  }
  hovered_ = widget;
  // Tags appear only once activation has finished; before that, hovered_ is still tracked.
  if (activated_ && slot != labelledSlot_) showNameLabel(slot);
}

void TOkiniForm::hoverCheckAtCursor() {
  QWidget* under = QApplication::widgetAt(QCursor::pos());
  // Ignores the pointer when it is outside this window, for example over the main window.
  if (under == nullptr || under->window() != this) return;
  hoverOver(under);
}

// --- Selection ----------------------------------------------------------------------------

void TOkiniForm::toggleSelection(int slot) {
  const int i = entryOfSlot(firstShown_, slot);
  if (i < 1 || i > count()) return;
  FavoriteEntry& e = listing_[static_cast<size_t>(i - 1)];
  // Flips the selection of the slot's entry and shows its frame to match; slots without an entry
  // do nothing.
  e.selected = !e.selected;
  setFrame(slot, e.selected);
  repaint();
}

void TOkiniForm::selectAllOnPage() {
  selectPage(listing_, firstShown_, slotCount());
  for (int i : pageEntries(firstShown_, count(), slotCount())) setFrame(slotOfEntry(i), true);
  repaint();
}

void TOkiniForm::clearAllSelections() {
  // Clears the selection of every listed entry, not just those on the current page.
  clearSelection(listing_);
  hideAllFrames();
  repaint();
}

// --- Paging -------------------------------------------------------------------------------

bool TOkiniForm::stepForward(int n) {
  // Selections are dropped on every step, even one that cannot move.
  clearAllSelections();
  const auto target = pageForwardTarget(firstShown_, count(), slotCount(), n);
  // Returns false when there is nowhere to go, which ends a held button's repeat.
  if (!target) return false;
  firstShown_ = *target;
  DrawPage(1, true);
  // Drops queued key presses, so a held key does not keep paging after it is released.
  flush_.flush(InputFlush::kKeys);
  return true;
}

bool TOkiniForm::stepBack(int n) {
  clearAllSelections();
  const auto target = pageBackTarget(firstShown_, n);
  if (!target) return false;
  firstShown_ = *target;
  DrawPage(-1, true);
  flush_.flush(InputFlush::kKeys);
  return true;
}

void TOkiniForm::pageForward(int n) { stepForward(n); }
void TOkiniForm::pageBack(int n) { stepBack(n); }

void TOkiniForm::toFirstPage() {
  clearAllSelections();
  if (const auto target = firstPageTarget(firstShown_)) {
    firstShown_ = *target;
    DrawPage(-1, true);
  }
}

void TOkiniForm::toLastPage() {
  clearAllSelections();
  if (const auto target = lastPageTarget(firstShown_, count(), slotCount())) {
    firstShown_ = *target;
    DrawPage(1, true);
  }
}

// The paging buttons repeat while the left button holds them: one step now, the next after
// 400 ms, then every 100 ms, until the step no longer moves.
void TOkiniForm::startRepeat(QPushButton* button, std::function<bool()> step) {
  // The first step runs at once. If it cannot move, the repeat ends there; otherwise the timer is
  // armed for 400 ms, but only while the button is still held.
  stopRepeat();
  repeatButton_ = button;
  repeatStep_ = std::move(step);
  repeatHeld_ = true;
  if (!repeatStep_()) return stopRepeat();
  if (repeatHeld_) repeatTimer_->start(400);
}

void TOkiniForm::stopRepeat() {
  // Can be called when nothing is repeating; it only clears the state and stops the timer.
  repeatHeld_ = false;
  repeatTimer_->stop();
  repeatButton_ = nullptr;
}

}  // namespace lumika
