// Lumika2Clean: run by the uninstaller before the program's files are removed. It deletes
// the viewer's scratch folder, thumbnail cache and settings file from its own folder and ends.
#include <QApplication>
#include <QFile>
#include <filesystem>

#include "cleanup/clean_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(lumika::kCleanCaption));
  // The folder's own bytes, whatever its name's encoding.
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
  if (ec || folder.empty())
    folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
  lumika::TCleanForm form{folder};
  form.show();
  app.exec();
  return 0;
}
