#pragma once
// The favorites window "お気に入り": the favorites folder tree on the left, a grid of 80x60
// thumbnails of the favorites of the chosen folder on the right. The user pages through the
// favorites, selects them with the right button, opens one in the main window with a click,
// drags one onto a folder of the tree to move it, and removes, renames or refreshes the
// selected ones. It is made hidden at start-up and shown modally whenever it is opened.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/hook.h"
#include "core/favorites/favorite_thumbnails.h"
#include "core/favorites/favorites_grid.h"
#include "core/favorites/favorites_page.h"
#include "core/favorites/favorites_session.h"
#include "core/favorites/favorites_store.h"
#include "core/thumbs/name_tag.h"

class QMenu;
class QAction;
class QPushButton;
class QTimer;
class QTreeWidget;
class QWidget;

namespace lumika {

class FavoritesFolderTree;
class InputFlush;
class MainSession;
class TImage;
class ThumbnailCache;

class TOkiniForm : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxSlots = 79;

  // How the window was closed.
  enum class Closing {
    kClosed,      // Esc, Ctrl+B, 閉じる, a double-click on the grid
    kAddRequest,  // 表示中写真を追加 with a photo displayed
    kOpenPhoto,   // a favorite was clicked: photoToOpen() is to be shown
  };

  TOkiniForm(MainSession& session, FavoritesStore& store, FavoritesSession& favorites,
             ThumbnailCache& cache, InputFlush& flush, QWidget* mainWindow);
  ~TOkiniForm() override;

  // Shows the window modally with key selected (empty: none) and returns how it closed.
  Closing runModal(const std::string& key);
  // The same without waiting (tests drive the window in between): showing and activation.
  void showOpen(const std::string& key);
  Closing closing() const { return closing_; }
  const std::string& photoToOpen() const { return photoToOpen_; }

  // The rename dialog; the real TRenameForm unless a test answers in its place. Gets the
  // favorite's name, gives the new one (nullopt on cancel).
  std::function<std::optional<std::string>(const std::string& oldName)> renameAsker;

  // --- State, for the window's own parts and the tests -----------------------------------
  const FavoritesGrid& grid() const { return grid_; }
  int slotCount() const { return grid_.slotCount(); }
  int firstShown() const { return firstShown_; }
  int count() const { return static_cast<int>(listing_.size()); }
  std::vector<FavoriteEntry>& listing() { return listing_; }
  int labelledSlot() const { return labelledSlot_; }
  const NameTag& nameTag() const { return nameTag_; }
  bool dragging() const { return dragging_; }
  // Activation has finished since the window was shown: commands are taken.
  bool activated() const { return activated_; }
  FavoriteThumbnails& thumbnails() { return thumbs_; }
  FavoritesFolderTree& folderTree() { return *tree_; }

  // --- Commands -------------------------------------------------------------------------
  void DrawPage(int direction, bool moveMouse);
  void pageForward(int n);
  void pageBack(int n);
  void toFirstPage();
  void toLastPage();
  void selectAllOnPage();
  void clearAllSelections();
  // The commands on the selected entries; explaining: the menu's form, which explains itself
  // when nothing is selected (the keys' form then does nothing).
  void removeSelected(bool explaining);
  void renameSelected(bool explaining);
  void refreshSelected(bool explaining);
  void showNameLabel(int slot);
  void hideNameLabel();
  // Lists the current favorites folder again (AppReady false meanwhile).
  void listCurrentFolder();

  // --- Controls -------------------------------------------------------------------------
  QWidget* FolderPnl = nullptr;
  QWidget* FolderUePnl = nullptr;
  QTreeWidget* OFolderTree = nullptr;
  QWidget* OkiniThumbPnl = nullptr;
  std::array<TImage*, kMaxSlots> OThumbImg{};  // slot k is OThumbImg[k - 1]
  std::array<TImage*, kMaxSlots> OFrameImg{};
  TImage* ONameImg = nullptr;
  QPushButton* ThumbTopBtn = nullptr;
  QPushButton* ThumbEndBtn = nullptr;
  QPushButton* ThumbLeftBtn = nullptr;
  QPushButton* ThumbRightBtn = nullptr;
  QPushButton* MenuBtn = nullptr;
  QPushButton* TojiruBtn = nullptr;
  QPushButton* OkiniAddBtn = nullptr;
  QPushButton* MakeBtn = nullptr;
  QPushButton* DummyBtn = nullptr;
  QMenu* OkiniPop = nullptr;
  QAction* DeleteMenu = nullptr;
  QAction* RenameMenu = nullptr;
  QAction* ThumbnailMenu = nullptr;
  QAction* AllSelectMenu = nullptr;
  QAction* AllKaijoMenu = nullptr;
  QAction* CancelMenu = nullptr;

  // The slot of a control (a slot image, or the name label standing for the labelled slot);
  // 0 for none.
  int slotOf(const QObject* control) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void reject() override;

 private:
  // okini_form.cpp: controls, showing, activation, closing.
  void FormCreate();
  void placeControls();
  void FormShow();
  void FormActivate();
  void closeWith(Closing how);
  bool ready() const;
  void setAppReady(bool on);
  void focusSink();
  void bindButtons();
  void buildMenu();
  void popupMenu();
  // okini_grid.cpp: the page, the slots, the label, the hover, the selection.
  void paintSlotGrey(int slot);
  void paintEntry(int index);
  int slotOfEntry(int index) const;
  void setFrame(int slot, bool shown);
  void hideAllFrames();
  void hoverOver(QWidget* widget);
  void hoverCheckAtCursor();
  void toggleSelection(int slot);
  bool stepForward(int n);
  bool stepBack(int n);
  void startRepeat(QPushButton* button, std::function<bool()> step);
  void stopRepeat();
  // okini_mouse.cpp: the slots' mouse, the drag onto the tree, the wheel and the keys.
  bool slotMouseEvent(int slot, QEvent* event);
  void endDrag(QPoint globalPos);
  bool wheel(QWidget* widget, QEvent* event);
  void FormKeyDown(QKeyEvent* event);
  void runKeyAction(FavoritesKeyAction action);
  bool isUnder(const QWidget* widget, const QWidget* ancestor) const;

  MainSession& session_;
  FavoritesStore& store_;
  FavoritesSession& favorites_;
  InputFlush& flush_;
  QWidget* mainWindow_;
  std::unique_ptr<FavoritesFolderTree> tree_;
  FavoriteThumbnails thumbs_;
  HookSubscription thumbsReady_;

  FavoritesGrid grid_;
  std::vector<FavoriteEntry> listing_;
  int firstShown_ = 1;
  int labelledSlot_ = 0;
  QPointer<QWidget> hovered_;
  int dragSource_ = 0;
  bool dragging_ = false;
  QImage savedBand_;
  NameTag nameTag_;
  bool activationDue_ = false;
  bool activated_ = false;  // activation has finished since the window was shown
  Closing closing_ = Closing::kClosed;
  std::string photoToOpen_;

  QTimer* repeatTimer_ = nullptr;
  bool repeatHeld_ = false;
  QPointer<QPushButton> repeatButton_;
  std::function<bool()> repeatStep_;
};

}  // namespace lumika
