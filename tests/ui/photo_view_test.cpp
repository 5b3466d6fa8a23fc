#include "ui/photo/photo_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QCheckBox>
#include <QTest>
#include <filesystem>

#include "core/viewing/colour_pipeline.h"
#include "core/viewing/render_photo.h"
#include "core/viewing/sharpness.h"
#include "support/main_window_controls.h"
#include "support/jpeg_fixture.h"
#include "support/main_form_fixture.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/main_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// The real main window with its view, over a photo folder of the test.
class PhotoViewTest : public test::MainFormFixture {
 protected:
  void start() {
    makeMainForm();
    view = std::make_unique<PhotoView>(*form, *session);
    session->settings.histogramMode = 0;
    showMainForm();
    // The welcome message of the first run is answered by the scripted prompter.
    forgetFirstRunLines();
    // Folder 1 opens with the first photo in the strip's frame; a click shows it.
    if (session->list.count() > 0) view->ShowPhoto(session->list.position);
  }

  void trigger(const char* action) {
    QAction* a = form->menuAction(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  Rgb centre() const {
    const Bitmap& p = form->viewPicture();
    return p.pixel(p.width() / 2, p.height() / 2);
  }

  std::unique_ptr<PhotoView> view;
};

// A flat grey photo: every view pixel is the grey through the colour steps in force.
Bitmap greyPicture(int w, int h, uint8_t level) {
  Bitmap b(w, h);
  b.fill({level, level, level});
  return b;
}

TEST_F(PhotoViewTest, FirstPhotoOfFolderOneIsShownWithItsLabels) {
  home.write("Pictures/a.jpg", test::makeJpeg(test::testPicture(1600, 1200)));
  start();
  EXPECT_EQ(session->displayed.fileName, "a.jpg");
  EXPECT_EQ(test::controlsOf(*form).SizeLbl->text(), QStringLiteral("1600x1200"));
  EXPECT_EQ(test::controlsOf(*form).RitsuLbl->text(), QStringLiteral(" 50%"));
  EXPECT_EQ(test::controlsOf(*form).JoutaiLbl->text(), QStringLiteral("【通常モード】"));
  EXPECT_EQ(test::controlsOf(*form).FileNameLbl->text(), QStringLiteral("a"));
  EXPECT_EQ(test::controlsOf(*form).ExtNameLbl->text(), QStringLiteral(".jpg"));
  EXPECT_TRUE(test::controlsOf(*form).HenshuLbl->toolTip().contains(QStringLiteral("50%")));
}

TEST_F(PhotoViewTest, TheViewHoldsExactlyWhatTheRendererAndSharpeningMake) {
  const Bitmap picture = test::testPicture(900, 700);
  home.write("Pictures/a.jpg", test::makeJpeg(picture));
  start();
  // The same steps done by hand from the decoded photo.
  Bitmap expected(form->DisplayWidth(), form->DisplayHeight()), buffer;
  RenderInput in{view->loader().sourceImage(), session->displayed, form->DisplayWidth(),
                 form->DisplayHeight(), 0, 0, false, 0, session->settings.colourEffect};
  ASSERT_TRUE(RenderPhoto(in, expected, buffer).drawn);
  ApplySharpness(expected, 0, 0, form->DisplayWidth(), form->DisplayHeight(), 12);
  EXPECT_TRUE(form->viewPicture().samePixels(expected));
}

TEST_F(PhotoViewTest, EffectAndQualityCommandsRenderAgain) {
  home.write("Pictures/grey.jpg", test::makeJpeg(greyPicture(1600, 1200, 128)));
  start();
  const Rgb chrome = centre();  // the default effect
  EXPECT_LT(chrome.r, 125);

  trigger("GSepiaMenu");
  EXPECT_EQ(session->settings.colourEffect, kEffectSepia);
  const Rgb sepia = centre();
  EXPECT_GT(sepia.r, sepia.b);
  EXPECT_EQ(test::controlsOf(*form).KoukaLbl->text(), QStringLiteral("セピア"));

  trigger("KousokuMenu");  // fast mode: no effect
  EXPECT_EQ(session->settings.qualityMode, 1);
  EXPECT_EQ(test::controlsOf(*form).GashitsuModeLbl->text(), QStringLiteral("【高速】"));
  const Rgb fast = centre();
  EXPECT_EQ(fast.r, fast.b);
  EXPECT_NEAR(fast.r, 128, 3);
  EXPECT_TRUE(prompter.shown.empty());

  // Choosing an effect in fast mode asks to switch back; "no" keeps the fast picture.
  prompter.answers = {2};
  trigger("GNormalMenu");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[0], "現在「高速モード」になっています。");
  EXPECT_EQ(session->settings.colourEffect, kEffectNormal);
  EXPECT_EQ(session->settings.qualityMode, 1);
}

TEST_F(PhotoViewTest, HistogramAppearsOnClickAndWideModeFillsTheView) {
  home.write("Pictures/wide.jpg", test::makeJpeg(test::testPicture(1500, 1000)));
  start();
  const Bitmap& hist = form->histogramPicture();
  auto histogramLit = [&] {
    for (int y = 0; y < hist.height(); ++y)
      for (int x = 0; x < hist.width(); ++x)
        if (hist.pixel(x, y) == Rgb{255, 255, 255}) return true;
    return false;
  };
  EXPECT_FALSE(histogramLit());
  QTest::mouseClick(test::controlsOf(*form).HistgramImg, Qt::LeftButton);
  EXPECT_TRUE(histogramLit());

  // A 3:2 photo in a 4:3 view has bars at the top and bottom, none in wide mode.
  EXPECT_EQ(form->viewPicture().pixel(400, 2), (Rgb{0, 0, 0}));
  trigger("WideModeMenu");
  EXPECT_TRUE(view->wideMode());
  EXPECT_NE(form->viewPicture().pixel(400, 2), (Rgb{0, 0, 0}));
  EXPECT_GT(view->fitInfo().cropX, 0);

  // The check box acts on the press, before the button is let go, and shows the mode.
  QTest::mousePress(test::controlsOf(*form).WideChk, Qt::LeftButton);
  EXPECT_FALSE(view->wideMode());
  EXPECT_FALSE(test::controlsOf(*form).WideChk->isChecked());
  QTest::mouseRelease(test::controlsOf(*form).WideChk, Qt::LeftButton);
  EXPECT_FALSE(view->wideMode());
  EXPECT_EQ(test::controlsOf(*form).ViewImg->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PhotoViewTest, InformationLabelsHoldTheirWidestTexts) {
  home.write("Pictures/a.jpg", test::makeJpeg(test::testPicture(64, 48)));
  start();
  PhotoInfo flash;
  flash.satsuei = "F2.8 1/60 ISO400";
  flash.strobe = "★";
  view->showInfo(flash);
  const int narrowed = test::controlsOf(*form).SatsueiLbl->width();
  PhotoInfo bright;
  bright.satsuei = "F9.5 1/1000 ISO200";
  view->showInfo(bright);
  EXPECT_LT(narrowed, 193);
  EXPECT_EQ(test::controlsOf(*form).SatsueiLbl->width(), 193);  // wide again after the flash photo
  EXPECT_GE(test::controlsOf(*form).SatsueiLbl->width(),
            test::controlsOf(*form).SatsueiLbl->fontMetrics().horizontalAdvance(test::controlsOf(*form).SatsueiLbl->text()));
  const std::pair<QLabel*, QString> widest[] = {{test::controlsOf(*form).HidukeLbl, QStringLiteral("00/00/00")},
                                                {test::controlsOf(*form).TimeLbl, QStringLiteral("00:00:00")}};
  for (const auto& [label, text] : widest) {
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(text) + 1);
    EXPECT_EQ(label->x() + label->width(), test::controlsOf(*form).ExifPnl->width() - 1);
  }
}

TEST_F(PhotoViewTest, UnreadablePhotoShowsTheLoadError) {
  home.write("Pictures/broken.jpg", "");
  start();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines,
            (MessageLines{"画像ファイル broken.jpg",
                          "は壊れているか、「Lumika２」で読み込めない形式です。"}));
  EXPECT_EQ(test::controlsOf(*form).SizeLbl->text(), QStringLiteral("読み込みエラー"));
  EXPECT_EQ(centre(), (Rgb{0, 0, 0}));
  EXPECT_TRUE(session->list.entry(1).unreadable);
}

TEST_F(PhotoViewTest, ALayoutChangeRendersThePhotoForTheNewView) {
  home.write("Pictures/a.jpg", test::makeJpeg(test::testPicture(1600, 1200)));
  start();
  trigger("Size480Menu");
  EXPECT_EQ(form->DisplayWidth(), 480);
  EXPECT_EQ(form->viewPicture().width(), 480);
  EXPECT_EQ(test::controlsOf(*form).RitsuLbl->text(), QStringLiteral(" 30%"));
  EXPECT_NE(centre(), (Rgb{128, 128, 128}));
}

// A photo shown fast holds only the rows that view samples; what is shown is the view of the
// whole photo all the same, and every other rendering (here high quality, after the file has
// gone) decodes the rest first.
TEST_F(PhotoViewTest, AFastShowOfSomeRowsLooksLikeTheWholePhotoAndOtherViewsGetItWhole) {
  const std::string bytes = test::makeJpeg(test::testPicture(2400, 1800));
  const fs::path file = home.write("Pictures/a.jpg", bytes);
  start();
  view->setPrefetching(false);
  const Bitmap whole = test::referenceDecode(bytes);
  const int VW = form->DisplayWidth(), VH = form->DisplayHeight();
  auto expectedView = [&](int quality) {
    Bitmap expected(VW, VH), buffer;
    RenderInput in{whole, session->displayed, VW, VH, 0, 0, false, quality,
                   session->settings.colourEffect};
    EXPECT_TRUE(RenderPhoto(in, expected, buffer).drawn);
    if (quality == 0) ApplySharpness(expected, 0, 0, VW, VH, session->settings.sharpness);
    return expected;
  };

  session->settings.qualityMode = 1;
  ASSERT_TRUE(view->ShowPhoto(1));
  EXPECT_TRUE(view->loader().source().partial());
  EXPECT_TRUE(form->viewPicture().samePixels(expectedView(1)));
  EXPECT_EQ(test::controlsOf(*form).SizeLbl->text(), QStringLiteral("2400x1800"));

  fs::remove(file);
  trigger("KougashitsuMenu");
  EXPECT_FALSE(view->loader().source().partial());
  EXPECT_TRUE(form->viewPicture().samePixels(expectedView(0)));
}

// After a photo is shown the next one in the strip's direction is decoded ahead; stepping to
// it shows exactly what a decode at the step shows.
TEST_F(PhotoViewTest, ThePhotoDecodedAheadShowsExactlyAsADecodeAtTheStep) {
  home.write("Pictures/a.jpg", test::makeJpeg(test::testPicture(1600, 1200)));
  home.write("Pictures/b.jpg", test::makeJpeg(test::testPicture(1200, 1600)));
  home.write("Pictures/c.jpg", test::makeJpeg(test::testPicture(2000, 1000)));
  start();
  ASSERT_EQ(session->displayed.fileName, "a.jpg");
  auto stepTo = [&](int index) {
    QTest::qWait(10);  // the window is idle: the next photo is asked for
    view->prefetch().waitUntilIdle();
    session->list.setPosition(index);
    EXPECT_TRUE(view->ShowPhoto(index));
  };
  stepTo(2);
  EXPECT_TRUE(view->prefetch().lastDecodeTaken());
  const Bitmap ahead = form->viewPicture();
  const QString size = test::controlsOf(*form).SizeLbl->text();

  view->setPrefetching(false);
  stepTo(1);
  stepTo(2);
  EXPECT_FALSE(view->prefetch().lastDecodeTaken());
  EXPECT_TRUE(form->viewPicture().samePixels(ahead));
  EXPECT_EQ(test::controlsOf(*form).SizeLbl->text(), size);

  // In direction -1 the photo before is the next one.
  view->setPrefetching(true);
  session->settings.stripDirection = -1;
  stepTo(3);
  EXPECT_FALSE(view->prefetch().lastDecodeTaken());
  stepTo(2);
  EXPECT_TRUE(view->prefetch().lastDecodeTaken());
  EXPECT_TRUE(form->viewPicture().samePixels(ahead));

  // A setting changed after the next view was made ahead: the step renders for itself.
  stepTo(3);
  QTest::qWait(10);
  view->prefetch().waitUntilIdle();
  const int sharpness = session->settings.sharpness;
  session->settings.sharpness = sharpness == 4 ? 16 : 4;
  session->list.setPosition(2);
  ASSERT_TRUE(view->ShowPhoto(2));
  EXPECT_TRUE(view->prefetch().lastDecodeTaken());
  const Bitmap resharpened = form->viewPicture();
  EXPECT_FALSE(resharpened.samePixels(ahead));
  view->setPrefetching(false);
  stepTo(3);
  stepTo(2);
  EXPECT_TRUE(form->viewPicture().samePixels(resharpened));
  view->setPrefetching(true);

  // Nothing is decoded ahead while a modal window is open.
  QDialog modal(form.get());
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  stepTo(3);
  stepTo(2);
  EXPECT_FALSE(view->prefetch().lastDecodeTaken());
  modal.hide();
}

}  // namespace
}  // namespace lumika
