#include "platform/folder_picker.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace lumika {

namespace {

bool isZipFile(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0;
}

}  // namespace

FolderPicker::FolderPicker(QWidget* parent, const QString& title, const QString& start,
                           bool archivesToo)
    : QFileDialog(parent, title, start), archivesToo_(archivesToo) {
  // Qt's own dialog: it speaks the program's language and can show ZIP files among folders.
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::Directory);
  if (archivesToo_) {
    setOption(QFileDialog::ShowDirsOnly, false);
    setNameFilter(QStringLiteral("フォルダ・ZIPファイル (*.zip *.ZIP)"));
    // In folder mode the dialog greys its select button for a file; a ZIP file may be chosen,
    // so the button is given back once the dialog has judged the new name.
    if (auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      connect(nameField, &QLineEdit::textChanged, this,
              [this] { QTimer::singleShot(0, this, [this] { enableSelectForZip(); }); });
  } else {
    setOption(QFileDialog::ShowDirsOnly, true);
  }
}

QString FolderPicker::typedPath() const {
  // In folder mode the dialog reports the folder of a chosen file; the name field holds it.
  const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = nameField ? nameField->text() : QString();
  return typed.isEmpty() ? QString() : directory().absoluteFilePath(typed);
}

void FolderPicker::enableSelectForZip() {
  auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  QPushButton* select = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
  if (select && isZipFile(typedPath())) select->setEnabled(true);
}

void FolderPicker::accept() {
  const QString picked = typedPath();
  if (archivesToo_ && isZipFile(picked)) {
    chosen_ = picked;
    QDialog::accept();
    return;
  }
  QFileDialog::accept();
  if (result() == QDialog::Accepted) {
    const QStringList done = selectedFiles();
    chosen_ = done.isEmpty() ? QString() : done.first();
  }
}

}  // namespace lumika
