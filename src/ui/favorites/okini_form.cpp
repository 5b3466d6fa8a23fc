/*
 * Builds and runs the favorites dialog: a folder tree on the left driven by FavoritesFolderTree, a
 * grid of thumbnail slots on the right whose size follows the display settings, paging buttons, a
 * pop-up menu and two action buttons. runModal and showOpen reset the closing result and call
 * FormShow to size the grid, place the window and load the store. The activation that follows the
 * show builds the tree, lists the current folder and draws the page. Every handler checks ready(),
 * which needs both the window's own activation and the session's shared appReady flag. closeWith
 * records why the window closed, and runModal returns that reason.
 */
#include "ui/favorites/okini_form.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include "core/session/main_session.h"
#include "core/session/message_geometry.h"
#include "ui/favorites/favorites_folder_tree.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

const QColor kGrey(128, 128, 128);
const QColor kSilver(192, 192, 192);
// The frame's colour 45311 is a TColor (blue, green, red from the high byte down).
const QColor kFrameOrange(0xFF, 0xB0, 0x00);

// Converts to the session's Rect as left, top, width and height.
Rect toRect(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

void fillPanel(QWidget* panel, const QColor& colour) {
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, colour);
  panel->setPalette(p);
}

// The glyphs of the first and last page buttons: a bar and a triangle.
QIcon pageEndIcon(bool last) {
  // An 11 by 9 pixel glyph: the first-page glyph has the bar at the left and a left-pointing
  // triangle, and the last-page glyph mirrors it.
  QPixmap pixmap(11, 9);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  if (last) {
    p.drawPolygon(QPolygon({QPoint(1, 0), QPoint(6, 4), QPoint(1, 8)}));
    p.drawRect(8, 0, 2, 9);
  } else {
    p.drawRect(1, 0, 2, 9);
    p.drawPolygon(QPolygon({QPoint(9, 0), QPoint(4, 4), QPoint(9, 8)}));
  }
  return QIcon(pixmap);
}

}  // namespace

TOkiniForm::TOkiniForm(MainSession& session, FavoritesStore& store, FavoritesSession& favorites,
                       ThumbnailCache& cache, InputFlush& flush, QWidget* mainWindow)
    : QDialog(mainWindow),
      session_(session),
      store_(store),
      favorites_(favorites),
      flush_(flush),
      mainWindow_(mainWindow),
      thumbs_(cache, store) {
  setObjectName("OkiniForm");
  setWindowTitle(QStringLiteral("お気に入り"));
  setModal(true);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  FormCreate();
}

TOkiniForm::~TOkiniForm() {
  // The constructor installs this window as an application-wide event filter; it is removed here
  // only while the application object still exists.
  if (QApplication::instance()) QApplication::instance()->removeEventFilter(this);
}

void TOkiniForm::FormCreate() {
  setFont(proportionalGothic(12));
  FolderPnl = new QWidget(this);
  FolderPnl->setObjectName("FolderPnl");
  fillPanel(FolderPnl, kSilver);
  // The focus sink lies behind the folder panel.
  DummyBtn = new QPushButton(this);
  DummyBtn->setObjectName("DummyBtn");
  DummyBtn->setGeometry(8, 8, 20, 20);
  DummyBtn->setAutoDefault(false);
  // Created after the panel, the sink would stack above it; lower() puts it beneath.
  DummyBtn->lower();
  FolderUePnl = new QWidget(FolderPnl);
  FolderUePnl->setObjectName("FolderUePnl");
  fillPanel(FolderUePnl, Qt::white);
  OFolderTree = new QTreeWidget(FolderPnl);
  OFolderTree->setObjectName("OFolderTree");
  OFolderTree->setHeaderHidden(true);
  OFolderTree->setFrameShape(QFrame::NoFrame);
  OFolderTree->setFocusPolicy(Qt::NoFocus);
  OFolderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_ = std::make_unique<FavoritesFolderTree>(*OFolderTree, store_, session_.prompter,
                                                favorites_.currentFolder, *this);
  tree_->appReady = [this] { return session_.appReady; };
  tree_->setAppReady = [this](bool on) { setAppReady(on); };
  tree_->focusSink = [this] { focusSink(); };
  tree_->deleteInstructionLines = {"「Ctrl+A」キーを押して全てを選択し",
                                   "「メニュー」ボタンを押すことで外すことができます。"};
  // Opening a folder in the tree lists that folder and draws it from the first page.
  connect(tree_.get(), &FavoritesFolderTree::folderOpened, this, [this](const std::string&) {
    listCurrentFolder();
    DrawPage(1, true);
  });

  OkiniThumbPnl = new QWidget(this);
  OkiniThumbPnl->setObjectName("OkiniThumbPnl");
  fillPanel(OkiniThumbPnl, kGrey);
  // Each frame before its slot, so that the slot lies above it.
  for (int k = 0; k < kMaxSlots; ++k) {
    TImage* frame = new TImage(OkiniThumbPnl);
    frame->setObjectName(QStringLiteral("OFrameImg%1").arg(k + 1));
    // Two nested one-pixel frames; the slot above covers everything inside them.
    frame->resetPicture(84, 64, kFrameOrange);
    frame->resize(84, 64);
    frame->setCursor(Qt::PointingHandCursor);
    frame->hide();
    OFrameImg[static_cast<size_t>(k)] = frame;
    TImage* slot = new TImage(OkiniThumbPnl);
    slot->setObjectName(QStringLiteral("OThumbImg%1").arg(k + 1));
    slot->resetPicture(80, 60, kGrey);
    slot->resize(80, 60);
    slot->setCursor(Qt::PointingHandCursor);
    slot->setMouseTracking(true);
    OThumbImg[static_cast<size_t>(k)] = slot;
  }
  ONameImg = new TImage(OkiniThumbPnl);
  ONameImg->setObjectName("ONameImg");
  ONameImg->resize(800, NameTag::kLabelHeight);
  ONameImg->setCursor(Qt::PointingHandCursor);
  ONameImg->setMouseTracking(true);
  ONameImg->hide();

  auto button = [this](QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    // These buttons never take focus, so keyboard focus stays on the sink.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMouseTracking(true);
    return b;
  };
  ThumbTopBtn = button(OkiniThumbPnl, "ThumbTopBtn", QString());
  ThumbTopBtn->setIcon(pageEndIcon(false));
  ThumbEndBtn = button(OkiniThumbPnl, "ThumbEndBtn", QString());
  ThumbEndBtn->setIcon(pageEndIcon(true));
  ThumbLeftBtn = button(OkiniThumbPnl, "ThumbLeftBtn", QStringLiteral("←"));
  ThumbRightBtn = button(OkiniThumbPnl, "ThumbRightBtn", QStringLiteral("→"));
  for (QPushButton* b : {ThumbLeftBtn, ThumbRightBtn}) b->setFont(proportionalGothic(12, true));
  MenuBtn = button(OkiniThumbPnl, "MenuBtn", QStringLiteral("ﾒﾆｭｰ"));
  TojiruBtn = button(OkiniThumbPnl, "TojiruBtn", QStringLiteral("閉じる"));
  OkiniAddBtn = button(this, "OkiniAddBtn", QStringLiteral("表示中写真を追加"));
  MakeBtn = button(this, "MakeBtn", QStringLiteral("フォルダを作成"));
  DummyBtn->setFocusPolicy(Qt::StrongFocus);

  for (QWidget* w : {static_cast<QWidget*>(this), FolderPnl, FolderUePnl, OkiniThumbPnl,
                     OFolderTree->viewport()})
    w->setMouseTracking(true);
  // Auto-repeat for the arrow buttons: each timeout runs the step again and restarts for another
  // 100 ms while the button is held, and stops as soon as the step returns false.
  repeatTimer_ = new QTimer(this);
  repeatTimer_->setSingleShot(true);
  connect(repeatTimer_, &QTimer::timeout, this, [this] {
    if (!repeatHeld_ || !repeatStep_) return;
    if (!repeatStep_()) return stopRepeat();
    repeatTimer_->start(100);
  });
  buildMenu();
  bindButtons();
  // Each thumbnail the loader reports ready repaints that listing entry; the subscription is kept
  // in thumbsReady_.
  thumbsReady_ = thumbs_.ready.subscribe([this](int index) { paintEntry(index); });
  thumbs_.setListing(&listing_, favorites_.currentFolder);
  // Keyboard preview, and the mouse of every control of the window.
  QApplication::instance()->installEventFilter(this);
  // Input that came while a command ran is thrown away before this window sees it.
  flush_.raise();
}

void TOkiniForm::buildMenu() {
  OkiniPop = new QMenu(this);
  OkiniPop->setObjectName("OkiniPop");
  // Every menu action first moves focus to the sink and then runs only when the window is ready.
  auto item = [this](const char* name, const QString& text, std::function<void()> action) {
    QAction* a = OkiniPop->addAction(text);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, [this, action] {
      focusSink();
      if (ready()) action();
    });
    return a;
  };
  DeleteMenu = item("DeleteMenu", QStringLiteral("選択写真をお気に入りから外す ［Del］"),
                    [this] { removeSelected(true); });
  RenameMenu = item("RenameMenu", QStringLiteral("選択写真のお気に入り写真名を変更 ［Ｆ2］"),
                    [this] { renameSelected(true); });
  ThumbnailMenu = item("ThumbnailMenu", QStringLiteral("選択写真のサムネイルを更新 ［Ｆ5］"),
                       [this] { refreshSelected(true); });
  OkiniPop->addSeparator();
  AllSelectMenu = item("AllSelectMenu", QStringLiteral("全てのサムネイルを選択する [Ctrl+A]"),
                       [this] { selectAllOnPage(); });
  AllKaijoMenu = item("AllKaijoMenu", QStringLiteral("全ての選択を解除する"),
                      [this] { clearAllSelections(); });
  OkiniPop->addSeparator();
  CancelMenu = item("CancelMenu", QStringLiteral("キャンセル"), [] {});
}

void TOkiniForm::popupMenu() {
  // The menu opens only on an activated window, and the hover name label is hidden before it
  // appears.
  if (!activated_) return;
  hideNameLabel();
  OkiniPop->popup(QCursor::pos());
}

void TOkiniForm::bindButtons() {
  connect(ThumbTopBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (ready()) toFirstPage();
  });
  connect(ThumbEndBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (ready()) toLastPage();
  });
  // The arrows act on press rather than click: startRepeat gets a step of slotCount() back or
  // forward, and release stops the repeat.
  connect(ThumbLeftBtn, &QPushButton::pressed, this, [this] {
    if (ready()) startRepeat(ThumbLeftBtn, [this] { return stepBack(slotCount()); });
  });
  connect(ThumbRightBtn, &QPushButton::pressed, this, [this] {
    if (ready()) startRepeat(ThumbRightBtn, [this] { return stepForward(slotCount()); });
  });
  for (QPushButton* b : {ThumbLeftBtn, ThumbRightBtn}) {
    connect(b, &QPushButton::released, this, [this] { stopRepeat(); });
    connect(b, &QPushButton::clicked, this, [this] { focusSink(); });
  }
  connect(MenuBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (ready()) popupMenu();
  });
  connect(TojiruBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (ready()) closeWith(Closing::kClosed);
  });
  connect(OkiniAddBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (!ready()) return;
    // With a photo displayed the window closes with kAddRequest, which the binder turns into the
    // add; otherwise the window stays open and explains the button.
    if (session_.displayed.shown()) return closeWith(Closing::kAddRequest);
    session_.prompter.ShowMessageLines({"現在、写真が表示されていません。",
                                        "このボタンは、現在表示されている写真",
                                        "を「お気に入り」に追加したいときに使います。"});
  });
  connect(MakeBtn, &QPushButton::clicked, this, [this] {
    focusSink();
    if (!ready()) return;
    // The new folder becomes the current one and is listed through folderOpened.
    tree_->makeFolderWithDialog();
  });
}

void TOkiniForm::focusSink() { DummyBtn->setFocus(); }

bool TOkiniForm::ready() const { return activated_ && session_.appReady; }

void TOkiniForm::setAppReady(bool on) { session_.appReady = on; }

// --- Showing ------------------------------------------------------------------------------

void TOkiniForm::placeControls() {
  // The grid computed in FormShow fixes the client size, and every placement below derives from
  // it.
  const int cw = grid_.clientWidth();
  const int ch = grid_.clientHeight();
  setFixedSize(cw, ch);
  FolderPnl->setGeometry(3, 3, 202, ch - 31);
  FolderUePnl->setGeometry(3, 3, 196, 6);
  OFolderTree->setGeometry(3, 9, 196, FolderPnl->height() - 12);
  OkiniAddBtn->setGeometry(3, ch - 26, 112, 22);
  MakeBtn->setGeometry(117, ch - 26, 88, 22);
  // Each column takes 85 pixels plus a 3-pixel margin; 6 columns give a 513-pixel-wide panel.
  OkiniThumbPnl->setGeometry(208, 3, grid_.columns * 85 + 3, ch - 6);
  const int w = OkiniThumbPnl->width();
  const int h = OkiniThumbPnl->height();
  MenuBtn->setGeometry(w - 83, h - 45, 35, 20);
  TojiruBtn->setGeometry(w - 83, h - 25, 35, 20);
  ThumbTopBtn->setGeometry(w - 47, h - 57, 21, 18);
  ThumbEndBtn->setGeometry(w - 26, h - 57, 21, 18);
  ThumbLeftBtn->setGeometry(w - 47, h - 39, 21, 34);
  ThumbRightBtn->setGeometry(w - 26, h - 39, 21, 34);

  const int s = slotCount();
  for (int k = 1; k <= kMaxSlots; ++k) {
    TImage* slot = OThumbImg[static_cast<size_t>(k - 1)];
    TImage* frame = OFrameImg[static_cast<size_t>(k - 1)];
    frame->hide();
    // Slots past the grid's count stay hidden; every frame starts hidden as well.
    if (k > s) {
      slot->hide();
      continue;
    }
    // Slots are numbered from 1, row by row: with 5 columns, slot 7 lands in column 1, row 1, at x
    // 89, y 69, and its frame 2 pixels up and to the left.
    const int x = ((k - 1) % grid_.columns) * 85 + 4;
    const int y = ((k - 1) / grid_.columns) * 65 + 4;
    slot->move(x, y);
    frame->move(x - 2, y - 2);
    paintSlotGrey(k);
    slot->show();
  }
  ONameImg->hide();
}

void TOkiniForm::FormShow() {
  const AppSettings& settings = session_.settings;
  // The grid size follows the display size setting, together with the custom width and height.
  grid_ = favoritesGrid(settings.displaySize, settings.customWidth, settings.customHeight);
  placeControls();
  labelledSlot_ = 0;
  // Centred over the main window, kept on the screen.
  if (mainWindow_) {
    // Falls back to the primary screen, and to a very large rectangle when there is no screen at
    // all, so that clamping then has no effect.
    QScreen* screen =
        mainWindow_->screen() ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    const QRect frame = mainWindow_->frameGeometry();
    const Rect target =
        centreAndClamp(toRect(frame), Size{width(), height()},
                       screen ? toRect(screen->availableGeometry()) : Rect{0, 0, 1 << 20, 1 << 20});
    move(target.left, target.top);
  }
  // A favorite whose photo lies under a configured folder shares the strip's thumbnail.
  store_.slotRoots = configuredRoots(settings);
  // The store is loaded again on every show, and paging restarts from the first entry.
  store_.LoadFavoritesStore();
  firstShown_ = 1;
}

void TOkiniForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Activation follows the showing once; dialogs opened from the window do not repeat it.
  activationDue_ = true;
  // The zero-delay timer runs activation after the show event has returned; showOpen may run it
  // first, which clears activationDue_ so the timer then does nothing.
  QTimer::singleShot(0, this, [this] {
    if (activationDue_) FormActivate();
  });
}

void TOkiniForm::FormActivate() {
  activationDue_ = false;
  focusSink();
  // Ready is cleared and a wait cursor shown while the tree is built and the folder listed; the
  // slots are painted grey and the tree cleared beforehand.
  setAppReady(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  for (int k = 1; k <= slotCount(); ++k) paintSlotGrey(k);
  hovered_ = nullptr;
  OFolderTree->clear();
  repaint();

  tree_->BuildFavoritesTree(favorites_.currentFolder);
  listCurrentFolder();
  // A key found in the listing (a position above 0) is selected, and the first shown entry is
  // moved so that it is on the page.
  const int shown = entryOfKey(listing_, favorites_.keyToShow);
  if (shown > 0) {
    listing_[static_cast<size_t>(shown - 1)].selected = true;
    firstShown_ = firstShownToReveal(shown, slotCount());
  }
  DrawPage(1, true);
  QApplication::restoreOverrideCursor();
  setAppReady(true);
  activated_ = true;
  // The cursor is set to its own position, then hoverCheckAtCursor deals with whatever now lies
  // under it.
  QCursor::setPos(QCursor::pos());
  hoverCheckAtCursor();
}

void TOkiniForm::listCurrentFolder() {
  // The caller's ready state is saved and restored, so a listing done during FormActivate leaves
  // the flag false until activation ends.
  const bool wasReady = session_.appReady;
  setAppReady(false);
  hideNameLabel();
  const FavoritesSort sort{session_.settings.favoritesSortKey,
                           session_.settings.favoritesSortOrder};
  std::vector<FavoriteEntry> listed = store_.ListFavorites(favorites_.currentFolder, sort);
  // The loader is given no listing while listing_ is replaced, then the new vector is handed back
  // to it.
  thumbs_.setListing(nullptr, favorites_.currentFolder);
  listing_ = std::move(listed);
  thumbs_.setListing(&listing_, favorites_.currentFolder);
  firstShown_ = 1;
  setAppReady(wasReady);
}

TOkiniForm::Closing TOkiniForm::runModal(const std::string& key) {
  // Each run starts as a plain close with no photo to open; only closeWith changes closing_
  // afterwards.
  closing_ = Closing::kClosed;
  photoToOpen_.clear();
  favorites_.keyToShow = key;
  activated_ = false;
  FormShow();
  // exec blocks until the dialog is ended through done.
  exec();
  return closing_;
}

void TOkiniForm::showOpen(const std::string& key) {
  closing_ = Closing::kClosed;
  photoToOpen_.clear();
  favorites_.keyToShow = key;
  activated_ = false;
  FormShow();
  show();
  // Unlike runModal this returns at once, and runs a due activation right here instead of leaving
  // it to the timer.
  if (activationDue_) FormActivate();
}

void TOkiniForm::closeWith(Closing how) {
  closing_ = how;
  stopRepeat();
  hideNameLabel();
  OkiniPop->hide();
  thumbs_.beginRequests();
  activated_ = false;
  // Only an add request ends as Accepted, every other closing as Rejected; runModal reads closing_
  // either way.
  done(how == Closing::kAddRequest ? QDialog::Accepted : QDialog::Rejected);
}

void TOkiniForm::reject() {
  // When hidden the base reject runs; when shown, Esc and the close box go through closeWith as
  // kClosed.
  if (!isVisible()) return QDialog::reject();
  closeWith(Closing::kClosed);
}

}  // namespace lumika
