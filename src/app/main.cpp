#include <QApplication>

#include "core/plugins/spis.h"
#include "core/services/data_folder_choice.h"
#include "core/session/data_dir.h"
#include "platform/plugin_trouble_boxes.h"
#include "platform/qt_platform.h"
#include "ui/app/desktop_setup.h"
#include "ui/app/viewer_windows.h"
#include "ui/shell/main_form.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/slideshow/slideshow_runner.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lumika::setUpDesktop(app);

  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  const lumika::DataFolderChoice data =
      lumika::chooseDataFolder(lumika::DataFolderPlaces::ofThisProcess());
  if (data.dir.empty()) {
    prompter.ShowMessageLines(data.problem);
    return 1;
  }
  lumika::MainSession session(platform, prompter, data.dir);
  // The plug-ins are loaded once, before the main window is made, and stay until the end.
  lumika::TSPIs spis(
      lumika::SpiFolders::fromEnvironment(session.paths.dataDir, lumika::programDir()));
  lumika::PluginTroubleBoxes pluginTrouble(platform);
  spis.Trouble = &pluginTrouble;
  spis.SearchPlugins("*.spi");
  session.plugins = &spis;
  const std::string startPath = argc > 1 ? std::string(argv[1]) : std::string();

  lumika::ViewerWindows windows(session, startPath);
  prompter.setMainWindow(&windows.mainForm());
  platform.setParentWidget(&windows.mainForm());
  // No error box covers a running slideshow or comes before the welcome of a first start; they
  // wait until the show ends or the welcome has been read.
  platform.setErrorBoxGate([&windows, &session] {
    return !session.firstRun && !windows.slideshow().slideFlags().running;
  });
  windows.mainForm().show();
  return app.exec();
}
