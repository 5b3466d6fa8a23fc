#include "ui/photo/view_modes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "support/main_window_controls.h"
#include "support/jpeg_fixture.h"
#include "support/viewer_fixture.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/key_press.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The photos a.jpg .. e.jpg, each one plain colour.
const Rgb kColours[] = {{220, 0, 0}, {0, 220, 0}, {0, 0, 220}, {220, 220, 220}, {220, 220, 0}};

// Which photo's colour a point of a picture shows: 0 for a.jpg .. 4, -1 black, -2 none.
int photoAt(const QImage& p, int x, int y) {
  const QColor c = p.pixelColor(x, y);
  if (c.red() < 40 && c.green() < 40 && c.blue() < 40) return -1;
  for (int k = 0; k < 5; ++k)
    if (std::abs(c.red() - kColours[k].r) < 40 && std::abs(c.green() - kColours[k].g) < 40 &&
        std::abs(c.blue() - kColours[k].b) < 40)
      return k;
  return -2;
}

class ViewModesTest : public test::ViewerFixture {
 protected:
  ViewModesTest() {
    for (int k = 0; k < 5; ++k) {
      Bitmap picture(800, 600);
      picture.fill(kColours[k]);
      home.write("Pictures/" + std::string(1, char('a' + k)) + ".jpg",
                 test::makeJpeg(picture, {.quality = 95}));
    }
  }

  QImage view() { return form().viewPicture().view().copy(); }
  // A point of each quarter of the view (top-left, top-right, bottom-left, bottom-right), near
  // the middle row so that a photo fitted into a half panel covers it too.
  QPoint quarterPoint(int quarter) {
    const int w = form().DisplayWidth(), h = form().DisplayHeight();
    return {(quarter % 2 ? 3 : 1) * w / 4, h / 2 + (quarter / 2 ? 10 : -10)};
  }
  // The photo shown at each quarter's point.
  std::array<int, 4> quarters() {
    const QImage v = view();
    std::array<int, 4> photos{};
    for (int q = 0; q < 4; ++q) photos[q] = photoAt(v, quarterPoint(q).x(), quarterPoint(q).y());
    return photos;
  }
};

TEST_F(ViewModesTest, PanoramaModesShowTheGroupAndTheListEndStaysBlack) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(1));
  EXPECT_EQ(quarters(), (std::array<int, 4>{0, 0, 0, 0}));

  trigger("PanoramicMenu");
  EXPECT_TRUE(form().menuAction(QStringLiteral("PanoramicMenu"))->isChecked());
  EXPECT_EQ(quarters(), (std::array<int, 4>{0, 1, 0, 1}));
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【パノラマ】"));
  EXPECT_EQ(test::controlsOf(form()).RitsuLbl->text(), QStringLiteral("   %"));
  EXPECT_TRUE(test::controlsOf(form()).ZoomKaijoBtn->isEnabled());

  // Reversed: the current photo on the right, the next one on the left.
  trigger("PanoramicRLMenu");
  EXPECT_EQ(quarters(), (std::array<int, 4>{1, 0, 1, 0}));

  // Four photos from the third from the end: the fourth panel stays black.
  trigger("Panoramic4Menu");
  ASSERT_TRUE(show(3));
  EXPECT_EQ(quarters(), (std::array<int, 4>{2, 3, 4, -1}));

  // The state caption goes back to one photo, and again to two.
  QTest::mouseClick(test::controlsOf(form()).JoutaiLbl, Qt::LeftButton);
  EXPECT_EQ(session->panoramaMode, 0);
  EXPECT_TRUE(form().menuAction(QStringLiteral("NoPanoramicMenu"))->isChecked());
  EXPECT_EQ(quarters(), (std::array<int, 4>{2, 2, 2, 2}));
  QTest::mouseClick(test::controlsOf(form()).JoutaiLbl, Qt::LeftButton);
  EXPECT_EQ(session->panoramaMode, 1);
  EXPECT_EQ(quarters(), (std::array<int, 4>{2, 3, 2, 3}));

  // N leaves the panorama.
  test::pressKeyIn(&form(), Qt::Key_N);
  EXPECT_EQ(session->panoramaMode, 0);
  EXPECT_EQ(quarters(), (std::array<int, 4>{2, 2, 2, 2}));
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【通常モード】"));
  EXPECT_FALSE(test::controlsOf(form()).ZoomKaijoBtn->isEnabled());
  EXPECT_TRUE(prompter.shown.empty());
  form().close();
}

TEST_F(ViewModesTest, DoubleClickOnAPanelOpensItsPhotoAlone) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(show(2));
  trigger("PanoramicRLMenu");
  ASSERT_EQ(quarters(), (std::array<int, 4>{2, 1, 2, 1}));
  // The left half holds the next photo in the reversed mode.
  QTest::mouseDClick(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, quarterPoint(0));
  QTest::qWait(20);
  EXPECT_EQ(session->panoramaMode, 0);
  EXPECT_TRUE(form().menuAction(QStringLiteral("NoPanoramicMenu"))->isChecked());
  EXPECT_EQ(session->displayed.fileName, "c.jpg");
  EXPECT_EQ(quarters(), (std::array<int, 4>{2, 2, 2, 2}));

  // Four photos at the end of the list: the black panel opens nothing.
  trigger("Panoramic4Menu");
  ASSERT_TRUE(show(3));
  QTest::mouseDClick(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, quarterPoint(3));
  EXPECT_EQ(session->panoramaMode, 3);
  QTest::mouseDClick(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, quarterPoint(2));
  QTest::qWait(20);
  EXPECT_EQ(session->panoramaMode, 0);
  EXPECT_EQ(session->displayed.fileName, "e.jpg");
  EXPECT_TRUE(prompter.shown.empty());
  form().close();
}

TEST_F(ViewModesTest, WithoutAPhotoTheViewAndReleaseExplainThemselves) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_FALSE(session->displayed.shown());
  QTest::mouseDClick(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseClick(test::controlsOf(form()).ViewImg, Qt::MiddleButton, {}, QPoint(50, 50));
  trigger("ZoomKaijoMenu");
  ASSERT_EQ(prompter.shown.size(), 3u);
  EXPECT_EQ(prompter.shown[0].lines[0], "写真を表示後に、写真の上でダブルクリックすると");
  EXPECT_EQ(prompter.shown[1].lines[0], "このボタンは、現在表示されている写真を");
  EXPECT_EQ(prompter.shown[2].lines[0], "このメニューは、パノラマモードを解除して");
  // The caption switches the mode without a photo and says there is none on the way back.
  QTest::mouseClick(test::controlsOf(form()).JoutaiLbl, Qt::LeftButton);
  EXPECT_EQ(session->panoramaMode, 1);
  QTest::mouseClick(test::controlsOf(form()).JoutaiLbl, Qt::LeftButton);
  EXPECT_EQ(session->panoramaMode, 0);
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【写真未表示】"));
  form().close();
}

// A move of the view with the left button held.
void dragTo(QWidget* w, QPoint p) {
  QMouseEvent move(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(w, &move);
}

TEST_F(ViewModesTest, AMagnifiedPhotoPansByDraggingAndNShowsItWhole) {
  // Red counts columns and green rows, an eighth and a sixth of a step a pixel.
  Bitmap picture(1600, 1200);
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x) picture.setPixel(x, y, {uint8_t(x / 8), uint8_t(y / 6), 0});
  home.write("Pictures/z.jpg", test::makeJpeg(picture, {.quality = 100, .subsample = false}));
  // Zoomed, four view widths wide (200 %), centred on (800, 600), no sharpening of its own.
  std::string lmk;
  for (const char* line :
       {"100", "", "0", "1", "4", "800", "600", "0", "256", "0", "0", "1", "0", "0"})
    lmk += std::string(line) + "\r\n";
  home.write("Pictures/z_jpg.lmk", lmk);
  ASSERT_NO_FATAL_FAILURE(start());
  session->settings.sharpness = 0;
  session->settings.colourEffect = 0;
  int index = 0;
  for (int i = 1; i <= session->list.count(); ++i)
    if (session->list.entry(i).name == "z_jpg.lmk") index = i;
  ASSERT_TRUE(show(index));

  const QPoint centre(form().DisplayWidth() / 2, form().DisplayHeight() / 2);
  auto colourAt = [&](QPoint p) { return view().pixelColor(p); };
  EXPECT_TRUE(session->displayed.zoomed);
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【ズームモード】"));
  EXPECT_EQ(test::controlsOf(form()).RitsuLbl->text(), QStringLiteral("200%"));
  EXPECT_TRUE(test::controlsOf(form()).ZoomKaijoBtn->isEnabled());
  EXPECT_EQ(test::controlsOf(form()).ViewImg->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_NEAR(colourAt(centre).red(), 100, 3);
  EXPECT_NEAR(colourAt(centre).green(), 100, 3);

  // The photo follows the pointer: 100 view pixels left show 50 photo pixels further right.
  QTest::mousePress(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, centre);
  dragTo(test::controlsOf(form()).ViewImg, centre - QPoint(100, 0));
  EXPECT_NEAR(colourAt(centre).red(), 106, 3);
  EXPECT_NEAR(colourAt(centre).green(), 100, 3);
  QTest::mouseRelease(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, centre - QPoint(100, 0));
  EXPECT_NEAR(session->displayed.zoomCentreX, 850, 2);

  // Dragged far beyond the edge, the view stops at the photo's last column and first row.
  QTest::mousePress(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, centre);
  dragTo(test::controlsOf(form()).ViewImg, centre + QPoint(-5000, 5000));
  QTest::mouseRelease(test::controlsOf(form()).ViewImg, Qt::LeftButton, {}, centre + QPoint(-5000, 5000));
  const QPoint corner(form().DisplayWidth() - 1, 0);
  EXPECT_NEAR(colourAt(corner).red(), 199, 3);
  EXPECT_NEAR(colourAt(corner).green(), 0, 3);

  // Turned while magnified, it stays magnified.
  test::pressKeyIn(&form(), Qt::Key_2);
  EXPECT_TRUE(session->displayed.zoomed);
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【ズームモード】"));

  // N shows the whole photo.
  test::pressKeyIn(&form(), Qt::Key_N);
  EXPECT_FALSE(session->displayed.zoomed);
  EXPECT_EQ(test::controlsOf(form()).JoutaiLbl->text(), QStringLiteral("【通常モード】"));
  EXPECT_FALSE(test::controlsOf(form()).ZoomKaijoBtn->isEnabled());
  EXPECT_EQ(test::controlsOf(form()).ViewImg->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(prompter.shown.empty());
  form().close();
}

}  // namespace
}  // namespace lumika
