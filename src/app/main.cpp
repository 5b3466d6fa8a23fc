#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "core/shell/data_dir.h"
#include "platform/qt_platform.h"
#include "ui/shell/help_form.h"
#include "ui/shell/main_form.h"
#include "ui/shell/main_keys.h"
#include "ui/shell/photo_view.h"
#include "ui/shell/qt_prompter.h"
#include "ui/thumbs/thumb_strip.h"

namespace {

// Until the thumbnail cache is joined: every thumbnail is a plain dark grey picture.
class PlainThumbnails : public lumika::ThumbnailSource {
 public:
  const lumika::Bitmap& thumbnail(int) override {
    if (picture_.empty()) {
      picture_.resize(80, 60);
      picture_.fill({96, 96, 96});
    }
    return picture_;
  }

 private:
  lumika::Bitmap picture_;
};

}  // namespace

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
  PlainThumbnails thumbnails;
  lumika::ThumbStrip thumbStrip(mainForm, session, thumbnails, photoView);
  lumika::MainKeys mainKeys(mainForm, session, photoView, thumbStrip);
  platform.setParentWidget(&mainForm);
  lumika::THelpForm helpForm(session.paths.dataDir, &mainForm);
  mainForm.setHelpForm(&helpForm);

  mainForm.show();
  return app.exec();
}
