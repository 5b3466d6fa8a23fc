// Lumika2Clean: run by the uninstaller before the program's files are removed. It deletes
// the viewer's scratch folder, thumbnail cache and settings file from the data folder the
// viewer uses for the user who runs it (its own folder for a copy that keeps its data there)
// and ends.
#include <QApplication>
#include <filesystem>

#include "cleanup/clean_form.h"
#include "core/services/data_folder_choice.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QString::fromUtf8(lumika::kCleanCaption));
  // The folder's own bytes, whatever its name's encoding. A per-user folder that was never made
  // is not made now; one that cannot be a folder holds nothing of the viewer's to clean.
  const lumika::DataFolderChoice data =
      lumika::chooseDataFolder(lumika::DataFolderPlaces::ofThisProcess(), false);
  if (data.dir.empty()) return 0;
  lumika::TCleanForm form{std::filesystem::path(data.dir)};
  form.show();
  app.exec();
  return 0;
}
