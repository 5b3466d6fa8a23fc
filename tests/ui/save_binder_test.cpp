#include "ui/viewing/save_binder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <filesystem>

#include "core/text/cp932.h"
#include "core/viewing/bmp_reader.h"
#include "core/viewing/jpeg_decoder.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/saved_exif.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/app/viewer_windows.h"
#include "ui/photo/comment_images.h"
#include "ui/widgets/image_widget.h"
#include "ui/shell/key_press.h"
#include "ui/shell/main_form.h"
#include "ui/photo/photo_view.h"
#include "ui/viewing/photo_save_form.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

TEST(PhotoSaveForm, EditsAWorkingCopy) {
  QWidget main;
  TPhotoSaveForm form({2, 3, false, false, true, false}, &main);
  form.show();
  // Loaded from the working copy.
  EXPECT_TRUE(form.BmpBtn->isChecked());
  EXPECT_EQ(form.JpegQBar->value(), 3);
  EXPECT_EQ(form.GashitsuLbl->text(), QStringLiteral("画質３→"));
  EXPECT_FALSE(form.ExifChk->isChecked());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("表示されている状態で写真を保存"));

  // The right end of the bar is quality step 10, that is quality 100.
  form.JpegQBar->setValue(form.JpegQBar->maximum());
  EXPECT_EQ(form.working().qualityStep, 10);
  EXPECT_EQ(form.GashitsuLbl->text(), QStringLiteral("画質10→"));
  EXPECT_EQ(form.JpegQBar->minimum(), 1);

  // The labels act for their controls.
  QTest::mouseClick(form.JpegLbl, Qt::LeftButton);
  EXPECT_EQ(form.working().format, 1);
  QTest::mouseClick(form.BmpLbl2, Qt::LeftButton);
  EXPECT_EQ(form.working().format, 2);
  QTest::mouseClick(form.ExifLbl, Qt::LeftButton);
  QTest::mouseClick(form.OomojiLbl, Qt::LeftButton);
  EXPECT_TRUE(form.working().attachExif);
  EXPECT_TRUE(form.working().upperCaseExt);
  EXPECT_EQ(form.OomojiLbl->text(), QStringLiteral("拡張子を大文字"));

  form.SuishouBtn->click();
  EXPECT_EQ(form.working(), (SaveOptions{1, 8, true, false, true, false}));
  EXPECT_TRUE(form.JpegBtn->isChecked());
  EXPECT_EQ(form.JpegQBar->value(), 8);
  EXPECT_TRUE(form.KetteiBtn->isDefault());
  form.KetteiBtn->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

class SaveBinderTest : public ::testing::Test {
 protected:
  SaveBinderTest() {
    fs::create_directories(home.path() / "Pictures");
    fs::create_directories(out.path());
    platform.folders.pictures = (home.path() / "Pictures").string();
    platform.folders.desktop = home.str();
    // Red on the left, blue on the right, with the camera's Exif block.
    Bitmap picture(1600, 1200);
    picture.fill({0, 0, 220});
    for (int y = 0; y < 1200; ++y)
      for (int x = 0; x < 800; ++x) picture.setPixel(x, y, {220, 0, 0});
    test::JpegOptions o;
    o.exifTiff = test::cameraExifTiff(false, 1, 1600, 1200);
    home.write("Pictures/a.jpg", test::makeJpeg(picture, o));
  }

  test::TempDir data, home, out;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
};

// The photo shown at 800x600 with a comment, saved with F6 as a BMP: the file holds exactly
// what the window shows over the view. Turned and saved as JPEG, it keeps its turn in the
// pixels and its Exif block says 1 (no turn) and the saved size.
TEST_F(SaveBinderTest, SavesWhatTheWindowShows) {
  MainSession session(platform, prompter, data.str());
  ViewerWindows windows(session, {});
  TMainForm& form = windows.mainForm();
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  ASSERT_EQ(form.DisplayWidth(), 800);
  ASSERT_TRUE(windows.photoView().ShowPhoto(1));
  QTest::qWait(20);
  session.settings.commentDisplay = 1;
  session.displayed.comment = "夕焼け";
  session.displayed.commentStyle = 1;
  windows.photoView().comments().DrawComment(1);
  ASSERT_FALSE(windows.photoView().comments().image(1)->isHidden());
  prompter.shown.clear();

  SaveBinder& binder = windows.saveBinder();
  SaveOptions options;
  binder.saveFormRunner = [&](SaveOptions& working) {
    working = options;
    return true;
  };
  std::vector<SaveDialogRequest> requests;
  std::string target;
  binder.fileNameAsker = [&](const SaveDialogRequest& r) -> std::optional<std::string> {
    requests.push_back(r);
    return (out.path() / target).string();
  };

  options.format = 2;
  target = "a_s.bmp";
  test::pressKeyIn(&form, Qt::Key_F6);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].folder, home.str()) << "the first save starts on the desktop";
  EXPECT_EQ(requests[0].proposedName, "a_s.bmp");
  EXPECT_TRUE(prompter.shown.empty()) << "a 4:3 photo has no bars";
  Bitmap saved;
  ASSERT_TRUE(readBmp((out.path() / target).string(), saved).ok());
  QWidget* area = test::controlsOf(form).ViewImg->parentWidget();
  const QImage screen =
      area->grab(test::controlsOf(form).ViewImg->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(screen.size(), QSize(800, 600));
  ASSERT_EQ(saved.width(), 800);
  ASSERT_EQ(saved.height(), 600);
  int differing = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const QRgb s = screen.pixel(x, y);
      const Rgb b = saved.pixel(x, y);
      differing += b != Rgb{static_cast<uint8_t>(qRed(s)), static_cast<uint8_t>(qGreen(s)),
                            static_cast<uint8_t>(qBlue(s))};
    }
  EXPECT_EQ(differing, 0);
  // The comment is in it: white text along the bottom (the photo is only red and blue).
  bool white = false;
  for (int x = 0; x < 800 && !white; ++x)
    for (int y = 540; y < 600 && !white; ++y) {
      const Rgb p = saved.pixel(x, y);
      white = std::min({p.r, p.g, p.b}) > 180;
    }
  EXPECT_TRUE(white);

  // Turned right: red on top, bars left and right; the bars are cut.
  test::pressKeyIn(&form, Qt::Key_2);
  options.format = 1;
  target = "turned.jpg";
  prompter.answers = {1};
  test::controlsOf(form).SaveBtn->click();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].lines[2], "この部分をカットして保存しますか？");
  EXPECT_EQ(requests.back().folder, out.str()) << "then in the folder of the last save";
  const std::string file = (out.path() / target).string();
  Bitmap turned;
  ASSERT_TRUE(decodeJpeg(file, turned).ok());
  EXPECT_EQ(turned.width(), 450);
  EXPECT_EQ(turned.height(), 600);
  EXPECT_GT(turned.pixel(225, 100).r, 150);  // red on top
  EXPECT_GT(turned.pixel(225, 500).b, 150);
  const test::SavedExif exif = test::readSavedExif(file);
  ASSERT_TRUE(exif.found && exif.orientation && exif.pixelX && exif.pixelY);
  EXPECT_EQ(exif.orientation->value, 1u);
  EXPECT_EQ(exif.pixelX->value, 450u);
  EXPECT_EQ(exif.pixelY->value, 600u);
  EXPECT_FALSE(fs::exists(fs::path(session.paths.tempDir) / "Vga.jpg"));
  form.close();
}

// The differing pixels of a saved picture and an image of what it should hold.
int differingPixels(const Bitmap& saved, const QImage& expected) {
  if (saved.width() != expected.width() || saved.height() != expected.height()) return -1;
  int differing = 0;
  for (int y = 0; y < saved.height(); ++y)
    for (int x = 0; x < saved.width(); ++x) {
      const QRgb e = expected.pixel(x, y);
      differing += saved.pixel(x, y) != Rgb{static_cast<uint8_t>(qRed(e)),
                                            static_cast<uint8_t>(qGreen(e)),
                                            static_cast<uint8_t>(qBlue(e))};
    }
  return differing;
}

// A vertical comment is saved as the window shows it: over a magnified photo (down the right
// edge), and, with the bars of a turned photo cut, moved inside the picture (down its left
// edge) with the photo's own pixels below its end.
TEST_F(SaveBinderTest, SavesAVerticalCommentAsTheWindowShowsIt) {
  // Zoomed to 200 % around the middle, with a comment down the right edge.
  std::string lmk;
  for (const std::string& line : {std::string("100"), *utf8ToCp932("夏の海「青」。"),
                                  std::string("0"), std::string("1"), std::string("4"),
                                  std::string("800"), std::string("600"), std::string("0"),
                                  std::string("256"), std::string("0"), std::string("0"),
                                  std::string("4")})
    lmk += line + "\r\n";
  home.write("Pictures/a_jpg.lmk", lmk);
  MainSession session(platform, prompter, data.str());
  ViewerWindows windows(session, {});
  TMainForm& form = windows.mainForm();
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  session.settings.commentDisplay = 1;
  QTest::qWait(20);  // the welcome of a first run has emptied the view
  ASSERT_TRUE(windows.photoView().ShowPhoto(session.list.position));
  ASSERT_TRUE(session.displayed.zoomed);
  QTest::qWait(20);
  TImage* comment = windows.photoView().comments().image(1);
  prompter.shown.clear();

  SaveBinder& binder = windows.saveBinder();
  binder.saveFormRunner = [](SaveOptions& working) {
    working.format = 2;
    return true;
  };
  std::string target;
  binder.fileNameAsker = [&](const SaveDialogRequest&) -> std::optional<std::string> {
    return (out.path() / target).string();
  };
  QWidget* area = test::controlsOf(form).ViewImg->parentWidget();
  auto screen = [&] {
    return area->grab(test::controlsOf(form).ViewImg->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  };

  // The comment is shown over the blue half, and saved there as white text.
  auto whiteIn = [](const Bitmap& picture, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (std::min({picture.pixel(x, y).r, picture.pixel(x, y).g, picture.pixel(x, y).b}) > 180)
          return true;
    return false;
  };
  ASSERT_TRUE(comment->isVisible());
  const QRect zoomedBox = comment->geometry().translated(-test::controlsOf(form).ViewImg->pos());
  ASSERT_EQ(zoomedBox.right(), 800 - 4);
  target = "zoomed.bmp";
  ASSERT_EQ(binder.SaveDisplayedPhoto(), SaveOutcome::kSaved);
  EXPECT_TRUE(prompter.shown.empty()) << "no bars";
  Bitmap saved;
  ASSERT_TRUE(readBmp((out.path() / target).string(), saved).ok());
  EXPECT_EQ(differingPixels(saved, screen()), 0);
  EXPECT_TRUE(whiteIn(saved, zoomedBox));

  // The magnified photo saved whole, though the view holds only the part it shows: the
  // 1600 x 1200 photo at 200 %, red on the left and blue on the right.
  binder.saveFormRunner = [](SaveOptions& working) {
    working.format = 2;
    working.wholeZoomedPhoto = true;
    return true;
  };
  target = "whole.bmp";
  ASSERT_EQ(binder.SaveDisplayedPhoto(), SaveOutcome::kSaved);
  Bitmap whole;
  ASSERT_TRUE(readBmp((out.path() / target).string(), whole).ok());
  EXPECT_EQ(whole.width(), 3200);
  EXPECT_EQ(whole.height(), 2400);
  EXPECT_GT(whole.pixel(100, 1200).r, 150);
  EXPECT_GT(whole.pixel(3100, 1200).b, 150);
  binder.saveFormRunner = [](SaveOptions& working) {
    working.format = 2;
    working.wholeZoomedPhoto = false;
    return true;
  };

  // Whole again, turned right: bars of 175 pixels left and right, the comment down the left
  // edge of the view, in the bar.
  test::pressKeyIn(&form, Qt::Key_N);
  test::pressKeyIn(&form, Qt::Key_2);
  session.displayed.commentStyle = 3;
  windows.photoView().comments().DrawComment(1);
  QTest::qWait(20);
  ASSERT_TRUE(comment->isVisible());
  ASSERT_EQ(comment->geometry().translated(-test::controlsOf(form).ViewImg->pos()).topLeft(), QPoint(3, 2));
  const QImage shown = screen();
  QImage expected = shown.copy(175, 0, 450, 600);
  QPainter(&expected).drawImage(0, 2, comment->grab().toImage());
  target = "cut.bmp";
  prompter.answers = {1};
  ASSERT_EQ(binder.SaveDisplayedPhoto(), SaveOutcome::kSaved);
  ASSERT_EQ(prompter.shown.size(), 1u) << "the bars are cut";
  ASSERT_TRUE(readBmp((out.path() / target).string(), saved).ok());
  EXPECT_EQ(differingPixels(saved, expected), 0);
  EXPECT_TRUE(whiteIn(saved, QRect(0, 2, comment->width(), comment->height())));
  form.close();
}

}  // namespace
}  // namespace lumika
