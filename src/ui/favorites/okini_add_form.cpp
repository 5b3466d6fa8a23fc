/*
 * Builds the add-to-favorites dialog by hand at a fixed width and a caller-given height, hosts a
 * FavoritesFolderTree over the tree widget, and stores the displayed photo under a checked name
 * through FavoritesStore. The dialog shares the main window's ready flag by reference: the first
 * show clears it while the tree is built, and the buttons, keys and wheel do nothing while it is
 * false. Keys and wheel turns from every child are routed through eventFilter to FormKeyDown and
 * FormMouseWheel. A successful 決定 records the new key and accepts the dialog.
 */
#include "ui/favorites/okini_add_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QValidator>
#include <QWheelEvent>

#include "core/favorites/favorites_store.h"
#include "core/library/folder_path.h"
#include "core/services/prompter.h"
#include "core/text/cp932.h"
#include "ui/favorites/favorites_folder_tree.h"
#include "ui/widgets/dialog_placement.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/green_form.h"
#include "ui/widgets/input_flush.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

// The panels and buttons are placed from this width and from clientHeight.
constexpr int kClientWidth = 209;
constexpr int kNameMaxLength = 64;
// KetteiBtnClick refuses any name containing one of these and quotes the whole set in its message.
constexpr const char* kForbiddenNameChars = "\\/:*?\"<>|";

// Typing stops at 64 characters. A longer name the dialog proposes (the photo's own file
// name) stays whole: it may get shorter, never longer.
class NameLengthValidator : public QValidator {
 public:
  // first: the text the field is about to be given.
  NameLengthValidator(QLineEdit& edit, const QString& first)
      : QValidator(&edit), current_(first.size()) {
    // The length is tracked after every change, so validate compares against the text as it now
    // stands rather than the first text.
    QObject::connect(&edit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { current_ = text.size(); });
  }
  State validate(QString& input, int&) const override {
    // Example: a proposed 70-character name sets current_ to 70, so 70 characters pass and 71 are
    // refused; once edited down to 60, the limit falls back to 64.
    return input.size() <= std::max<qsizetype>(kNameMaxLength, current_) ? Acceptable : Invalid;
  }

 private:
  qsizetype current_;  // the length of the text as it stands
};

}  // namespace

TOkiniAddForm::TOkiniAddForm(QWidget& mainWindow, FavoritesStore& store, Prompter& prompter,
                             bool& appReady, const std::string& folder, const std::string& source,
                             const std::string& fileName, int clientHeight)
    : QDialog(&mainWindow),
      mainWindow_(mainWindow),
      store_(store),
      prompter_(prompter),
      appReady_(appReady),
      folder_(folder),
      source_(source),
      fileName_(fileName) {
  setWindowTitle(QStringLiteral("お気に入りへの追加"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  paintFormGreen(*this, true);
  setFont(proportionalGothic(12));
  setFixedSize(kClientWidth, clientHeight);

  // The focus sink sits behind the folder panel.
  DummyBtn = new QPushButton(this);
  DummyBtn->setObjectName("DummyBtn");
  DummyBtn->setGeometry(8, 8, 20, 20);
  DummyBtn->setAutoDefault(false);

  // The panel leaves 55 pixels below it for the make-folder button, name label, name field and 決定;
  // clientHeight 300 gives a 245-pixel panel.
  const int panelHeight = clientHeight - 55;
  FolderPnl = new QWidget(this);
  FolderPnl->setObjectName("FolderPnl");
  FolderPnl->setGeometry(3, 3, kClientWidth - 6, panelHeight);
  QPalette silver = FolderPnl->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  FolderPnl->setPalette(silver);
  FolderPnl->setAutoFillBackground(true);
  SubFolderUePnl = new QWidget(FolderPnl);
  SubFolderUePnl->setObjectName("SubFolderUePnl");
  // A 6-pixel white strip across the top of the panel; the tree starts at y 9, just below it.
  SubFolderUePnl->setGeometry(3, 3, FolderPnl->width() - 6, 6);
  QPalette white = SubFolderUePnl->palette();
  white.setColor(QPalette::Window, Qt::white);
  SubFolderUePnl->setPalette(white);
  SubFolderUePnl->setAutoFillBackground(true);
  OAFolderTree = new QTreeWidget(FolderPnl);
  OAFolderTree->setObjectName("OAFolderTree");
  OAFolderTree->setGeometry(3, 9, FolderPnl->width() - 6, panelHeight - 12);
  OAFolderTree->setFrameShape(QFrame::NoFrame);
  OAFolderTree->setFocusPolicy(Qt::ClickFocus);
  QPalette treePal = OAFolderTree->palette();
  treePal.setColor(QPalette::Base, Qt::white);
  OAFolderTree->setPalette(treePal);

  auto button = [this](const char* name, const char* text, QRect r) {
    return dialogButton(this, QString::fromLatin1(name), QString::fromUtf8(text), r);
  };
  MakeBtn = button("MakeBtn", "フォルダ作成", {kClientWidth - 85, clientHeight - 51, 82, 21});
  NameLbl = new QLabel(QStringLiteral("お気に入り写真名"), this);
  NameLbl->setObjectName("NameLbl");
  NameLbl->setFont(proportionalGothic(12, true));
  NameLbl->setGeometry(5, clientHeight - 37, 118, 12);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName("NameEdit");
  NameEdit->setGeometry(3, clientHeight - 25, 122, 21);
  NameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
  // The validator is installed before setText with the same text, so its starting length already
  // allows a proposed name longer than 64 characters.
  NameEdit->setValidator(new NameLengthValidator(*NameEdit, qs(displayText(fileName_))));
  NameEdit->setText(qs(displayText(fileName_)));
  ClearBtn = button("ClearBtn", "クリア", {127, clientHeight - 25, 38, 21});
  KetteiBtn = button("KetteiBtn", "決定", {kClientWidth - 42, clientHeight - 26, 39, 23});
  KetteiBtn->setDefault(true);

  // The tree reads and writes the shared ready flag through these callbacks and sends focus to 決定
  // through focusSink.
  tree_ = std::make_unique<FavoritesFolderTree>(*OAFolderTree, store_, prompter_, folder_, *this);
  tree_->appReady = [this] { return appReady_; };
  tree_->setAppReady = [this](bool on) { appReady_ = on; };
  tree_->focusSink = [this] { KetteiBtn->setFocus(); };
  tree_->deleteInstructionLines = {"「お気に入りへの追加」ウィンドウを閉じ",
                                   "メイン画面左の方にある「お気に入り」ボタンを押して",
                                   "「お気に入り」ウィンドウを表示してください。"};

  connect(KetteiBtn, &QPushButton::clicked, this, [this] { KetteiBtnClick(); });
  connect(MakeBtn, &QPushButton::clicked, this, [this] { MakeBtnClick(); });
  connect(ClearBtn, &QPushButton::clicked, this, [this] { ClearBtnClick(); });

  // Key preview: every child passes its keys here first; the wheel over the folder panel
  // walks the folders.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  // Wheel events over the tree arrive at its viewport, so it is filtered as well.
  OAFolderTree->viewport()->installEventFilter(this);
  NameEdit->setFocus();
}

TOkiniAddForm::~TOkiniAddForm() = default;

void TOkiniAddForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show centres the dialog and builds the tree; later shows keep the folder and
  // selection as they were left.
  if (activated_) return;
  activated_ = true;
  centreDialogOn(this, &mainWindow_);
  repaint();
  // The ready flag is cleared during the build so that every handler ignores input meanwhile.
  appReady_ = false;
  tree_->BuildFavoritesTree(folder_);
  // A folder that is no longer listed shows the root selected: the favorite goes where the
  // tree shows, not into a folder the user cannot see.
  const QList<QTreeWidgetItem*> selected = OAFolderTree->selectedItems();
  if (!selected.isEmpty()) folder_ = tree_->pathOf(selected.front());
  appReady_ = true;
}

void TOkiniAddForm::hideEvent(QHideEvent* event) {
  // The input method goes off with the dialog.
  NameEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  QDialog::hideEvent(event);
}

void TOkiniAddForm::flush() {
  if (inputFlush) inputFlush->flush(InputFlush::kAll);
}

void TOkiniAddForm::KetteiBtnClick() {
  // Focus moves to the hidden sink before anything else, taking it off the name field even when
  // the dialog is not ready.
  DummyBtn->setFocus();
  if (!appReady_) return;
  std::string name = NameEdit->text().toStdString();
  // The listed name keeps its own bytes when the field still shows it.
  if (name == displayText(fileName_)) name = fileName_;
  // An empty field falls back to folder_path::leaf of the source path.
  if (name.empty()) name = folder_path::leaf(source_);
  // The name is checked for forbidden characters only after the fallback, so the fallback name is
  // checked too.
  if (name.find_first_of(kForbiddenNameChars) != std::string::npos) {
    prompter_.ShowMessageLines(
        {std::string("お気に入り名に「") + kForbiddenNameChars + "」の文字は使用できません。"});
    NameEdit->setFocus();
    return;
  }
  // When AddFavorite gives no key the dialog stays open with the name field focused, ready for
  // another try.
  const std::optional<std::string> key = store_.AddFavorite(folder_, name, source_);
  if (!key) {
    NameEdit->setFocus();
    return;
  }
  addedKey_ = *key;
  accept();
}

void TOkiniAddForm::MakeBtnClick() {
  DummyBtn->setFocus();
  if (!appReady_) return;
  tree_->makeFolderWithDialog();
}

void TOkiniAddForm::ClearBtnClick() {
  NameEdit->clear();
  NameEdit->setFocus();
}

bool TOkiniAddForm::FormKeyDown(QKeyEvent* event) {
  // While not ready, every key is swallowed and pending input is flushed.
  if (!appReady_) {
    flush();
    return true;
  }
  const int key = event->key();
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  // Esc or Ctrl+D closes the dialog as rejected, whichever control has focus.
  if (key == Qt::Key_Escape || (key == Qt::Key_D && ctrl)) {
    DummyBtn->setFocus();
    reject();
    flush();
    return true;
  }
  // Returning false lets the event reach the field, so only Esc and Ctrl+D act while the field has
  // focus.
  if (focusWidget() == NameEdit) return false;  // normal editing
  // E or Up walks to the previous folder, D without Ctrl or Down to the next, and Return or Enter
  // moves to the name field; any other key is still consumed and flushed.
  if (key == Qt::Key_E || key == Qt::Key_Up) {
    tree_->previousFolder();
  } else if ((key == Qt::Key_D && !ctrl) || key == Qt::Key_Down) {
    tree_->nextFolder();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    NameEdit->setFocus();
  }
  flush();
  return true;
}

void TOkiniAddForm::keyPressEvent(QKeyEvent* event) {
  // Keys the name field did not take come here; the dialog's own keys are handled before.
  if (!FormKeyDown(event)) QDialog::keyPressEvent(event);
}

bool TOkiniAddForm::FormMouseWheel(QWheelEvent* event) {
  if (!appReady_) {
    flush();
    return true;
  }
  const QPoint at = FolderPnl->mapFromGlobal(event->globalPosition().toPoint());
  // Turns outside the folder panel are passed on unhandled.
  if (!FolderPnl->rect().contains(at)) return false;
  // A downward or zero turn (angleDelta y at or below 0) moves to the next folder, an upward one
  // to the previous.
  if (event->angleDelta().y() <= 0) {
    tree_->nextFolder();
  } else {
    tree_->previousFolder();
  }
  event->accept();
  flush();
  return true;
}

bool TOkiniAddForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      return FormKeyDown(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel:
      return FormMouseWheel(static_cast<QWheelEvent*>(event));
    default:
      // Every other event gets the base class's handling.
      return QDialog::eventFilter(watched, event);
  }
}

}  // namespace lumika
