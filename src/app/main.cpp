#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "core/shell/data_dir.h"
#include "platform/qt_platform.h"
#include "ui/shell/help_form.h"
#include "ui/shell/main_form.h"
#include "ui/shell/photo_view.h"
#include "ui/library/folder_panel.h"
#include "ui/shell/qt_prompter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumika２"));
  QFont font(QStringLiteral("IPAPGothic"));
  font.setPixelSize(12);
  QApplication::setFont(font);

  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session(platform, prompter, lumika::resolveDataDir());
  const std::string startPath = argc > 1 ? std::string(argv[1]) : std::string();

  lumika::TMainForm mainForm(session, startPath);
  prompter.setMainWindow(&mainForm);
  lumika::PhotoView photoView(mainForm, session);
  auto* folderPanel = new lumika::FolderPanel(mainForm, session, platform);  // owned by the form
  folderPanel->onShowPhoto = [&photoView](int index) { photoView.ShowPhoto(index); };
  platform.setParentWidget(&mainForm);
  lumika::THelpForm helpForm(session.paths.dataDir, &mainForm);
  mainForm.setHelpForm(&helpForm);

  mainForm.show();
  return app.exec();
}
