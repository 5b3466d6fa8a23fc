#pragma once
// The real main window of a plug-in benchmark: configured folder 1 shown in high quality at
// 800x600 with sharpness 12, the plug-ins of the program folder loaded, and the first folder
// listed before the constructor returns.
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <string>

#include "core/plugins/spis.h"
#include "core/session/main_session.h"
#include "core/settings/app_settings.h"
#include "platform/qt_platform.h"
#include "ui/photo/photo_view.h"
#include "ui/shell/main_form.h"
#include "ui/widgets/qt_prompter.h"

// Writes the settings such a window starts with into the data folder.
inline bool writePluginWindowSettings(const std::filesystem::path& data,
                                      const std::filesystem::path& photos) {
  lumika::AppSettings settings;
  settings.folder[0] = photos.string();
  settings.displaySize = 3;  // 800 x 600
  settings.qualityMode = 0;  // high quality
  settings.sharpness = 12;
  return lumika::SaveSettingsInitial((data / lumika::kSettingsFileName).string(), settings,
                                     nullptr);
}

struct PluginWindow {
  PluginWindow(const std::filesystem::path& data, const std::string& programDir)
      : session(platform, prompter, data.string()),
        spis(lumika::SpiFolders{"", data.string(), programDir}) {
    spis.SearchPlugins("*.spi");
    session.plugins = &spis;
    form = std::make_unique<lumika::TMainForm>(session, std::string());
    prompter.setMainWindow(form.get());
    view = std::make_unique<lumika::PhotoView>(*form, session);
    platform.setParentWidget(form.get());
    QObject::connect(form.get(), &lumika::MainFrame::firstFolderOpened, qApp,
                     [] { QTimer::singleShot(0, qApp, [] { QApplication::exit(0); }); });
    form->show();
    QApplication::exec();
  }

  lumika::QtPlatform platform;
  lumika::QtPrompter prompter;
  lumika::MainSession session;
  lumika::TSPIs spis;
  std::unique_ptr<lumika::TMainForm> form;
  std::unique_ptr<lumika::PhotoView> view;
};
