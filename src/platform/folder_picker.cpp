#include "platform/folder_picker.h"

#include <QFileInfo>
#include <QLineEdit>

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
  } else {
    setOption(QFileDialog::ShowDirsOnly, true);
  }
}

void FolderPicker::accept() {
  // In folder mode the dialog reports the folder of a chosen file; the name field holds it.
  const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  const QString typed = nameField ? nameField->text() : QString();
  const QString picked = typed.isEmpty() ? QString() : directory().absoluteFilePath(typed);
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
