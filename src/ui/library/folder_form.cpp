/*
 * Implements the folder dialog: a label naming the folder, an edit with its name, and four buttons
 * at fixed positions. The disk-folder constructor fills a FolderFormSubject from the tree (a
 * caption fitted to the label, the display text of the path and its leaf, and a rename closure
 * over FolderTree::renameFolder), then delegates to the general constructor. The rename button
 * calls subject.rename and accepts on success. Delete and create end the dialog with their own
 * result codes, which the caller acts on after exec returns. placeAt clamps a requested position
 * to the bounding window and to the screen.
 */
#include "ui/library/folder_form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/library/folder_path.h"
#include "core/library/folder_tree.h"
#include "core/text/cp932.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/green_form.h"
#include "ui/frame/main_frame.h"

namespace lumika {

namespace {
QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }
constexpr int kClientWidth = 300;
constexpr int kLabelWidth = 284;

FolderFormSubject diskFolder(MainFrame& form, FolderTree& tree, const std::string& folder) {
  FolderFormSubject subject;
  const FolderCaption caption = form.fitFolderCaption(folder, kLabelWidth);
  subject.caption =
      caption.line2 == " " ? caption.line1 : caption.line1 + utf8Left(caption.line2, 18);
  subject.hint = displayText(folder);
  const std::string oldLeaf = folder_path::leaf(folder);
  subject.name = displayText(oldLeaf);
  // The folder and its old leaf are captured by value, but the tree by reference, so the tree must
  // outlive the dialog.
  subject.rename = [&tree, folder, oldLeaf, shown = subject.name](std::string name) {
    // A name the edit could only show converted stays the folder's own bytes when unchanged.
    if (name == shown) name = oldLeaf;
    // The tree's success value decides whether the dialog closes.
    return tree.renameFolder(folder, name);
  };
  return subject;
}

}  // namespace

TFolderForm::TFolderForm(MainFrame& form, FolderTree& tree, const std::string& folder, Mode mode)
    : TFolderForm(form, diskFolder(form, tree, folder), mode) {}

TFolderForm::TFolderForm(QWidget& parent, FolderFormSubject subject, Mode mode, QWidget* bounds)
    : QDialog(&parent), bounds_(bounds ? bounds : &parent), subject_(std::move(subject)) {
  setWindowTitle(QStringLiteral("フォルダ"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  paintFormGreen(*this, true);

  auto* title = new QLabel(QStringLiteral("選択中フォルダ"), this);
  title->setGeometry(8, 6, 284, 14);
  FolderLbl = new QLabel(this);
  FolderLbl->setObjectName("FolderLbl");
  FolderLbl->setGeometry(8, 21, kLabelWidth, 14);
  FolderLbl->setText(qs(subject_.caption));
  FolderLbl->setToolTip(qs(subject_.hint));

  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName("NameEdit");
  NameEdit->setGeometry(8, 39, 196, 20);
  NameEdit->setText(qs(subject_.name));

  auto button = [this](const char* name, const char* text, QRect r) {
    return dialogButton(this, QString::fromLatin1(name), QString::fromUtf8(text), r);
  };
  HenkouBtn = button("HenkouBtn", "名前を変更", {208, 38, 84, 22});
  HenkouBtn->setDefault(true);
  DelBtn = button("DelBtn", "上記フォルダを削除（空のみ削除可能）", {8, 66, 284, 22});
  MakeBtn = button("MakeBtn", "上記フォルダ内に、新しいフォルダを作成", {8, 94, 284, 22});
  TojiruBtn = button("TojiruBtn", "閉じる", {208, 124, 84, 22});

  connect(HenkouBtn, &QPushButton::clicked, this, [this] { HenkouBtnClick(); });
  // done() makes exec return 2 or 3, and the caller compares the result against these enum values.
  connect(DelBtn, &QPushButton::clicked, this, [this] { done(kDeleteResult); });
  connect(MakeBtn, &QPushButton::clicked, this, [this] { done(kCreateResult); });
  connect(TojiruBtn, &QPushButton::clicked, this, &QDialog::reject);

  int clientHeight = 154;
  // In rename-only mode the delete and create buttons are hidden, the close button moves up to y
  // 64, and the dialog shrinks to 93 pixels high.
  if (mode == kRenameOnlyMode) {
    DelBtn->hide();
    MakeBtn->hide();
    TojiruBtn->move(TojiruBtn->x(), 64);
    clientHeight = 93;
  }
  setFixedSize(kClientWidth, clientHeight);
  // Returning early skips selecting and focusing the edit, so the focus stays on the create
  // button.
  if (!subject_.renamable) {
    NameEdit->setReadOnly(true);
    HenkouBtn->setEnabled(false);
    DelBtn->setEnabled(false);
    MakeBtn->setDefault(true);
    MakeBtn->setFocus();
    return;
  }
  NameEdit->selectAll();
  NameEdit->setFocus();
}

void TFolderForm::HenkouBtnClick() {
  // Ignored for a subject that cannot be renamed or has no rename function, even if the button is
  // triggered.
  if (!subject_.renamable || !subject_.rename) return;
  // The edit's text is passed as UTF-8.
  if (subject_.rename(NameEdit->text().toStdString())) {
    accept();
    return;
  }
  // On failure the dialog stays open with the whole name selected for another try.
  NameEdit->selectAll();
  NameEdit->setFocus();
}

void TFolderForm::placeAt(QPoint point) {
  const QSize size = frameGeometry().size();
  int left = point.x(), top = point.y();
  const QRect main = bounds_->frameGeometry();
  // Example: the window's right edge is 999 and the dialog is 300 wide, so left is capped at 700.
  // A requested x of 850 becomes 700, and a requested x of 500 stays 500.
  left = std::min(left, main.right() + 1 - size.width());
  top = std::min(top, main.bottom() + 1 - size.height());
  // Uses the screen under the point, or else the primary screen. If there is neither, only the
  // window clamp applies.
  if (QScreen* screen = QGuiApplication::screenAt(point) ? QGuiApplication::screenAt(point)
                                                         : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    left = std::min(left, area.right() + 1 - size.width());
    top = std::min(top, area.bottom() + 1 - size.height());
    // The max is applied after the min, so a dialog larger than the area keeps its top-left corner
    // on the screen.
    left = std::max(left, area.left());
    top = std::max(top, area.top());
  }
  move(left, top);
}

void TFolderForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // The dialog is repainted each time it becomes the active window.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) repaint();
}

}  // namespace lumika
