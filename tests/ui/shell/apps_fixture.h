#pragma once
// The whole viewer on a folder of two photos (1500x1000 and 600x900), with the desktop's two
// applications folders in the test's home, each holding one entry.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <filesystem>
#include <memory>

#include "support/jpeg_fixture.h"
#include "support/viewer_fixture.h"

namespace lumika::test {

class AppsFixture : public ViewerFixture {
 protected:
  AppsFixture() {
    platform.folders.programs = (home.path() / "local-apps").string();
    platform.folders.commonPrograms = (home.path() / "usr-apps").string();
    home.write("Pictures/a.jpg", makeJpeg(testPicture(1500, 1000)));
    home.write("Pictures/b.jpg", makeJpeg(testPicture(600, 900)));
    commonEntry = home.write("usr-apps/viewer.desktop",
                             "[Desktop Entry]\nType=Application\nName=Viewer\n"
                             "Name[ja]=ビューア\nExec=viewer %f\n")
                      .string();
    userEntry = home.write("local-apps/mine.desktop",
                           "[Desktop Entry]\nType=Application\nName=Mine & Yours\nExec=mine %f\n")
                    .string();
  }
  void start() {
    ASSERT_NO_FATAL_FAILURE(ViewerFixture::start());
    windows->photoView().setPrefetching(false);
  }
  QString caption(const char* item) { return form().menuAction(QString::fromLatin1(item))->text(); }
  std::string commonEntry, userEntry;
};

}  // namespace lumika::test
