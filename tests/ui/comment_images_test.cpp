/*
 * Tests how comment images place and draw a photo's comment over the view, reading pixels back
 * from each image to check the layout. The fixture gives CommentImages a parent window, a fixed
 * 800 x 600 view rectangle at (10, 20), settings, the displayed photo, five panel photos and a
 * mode read through a lambda. A test changes `mode`, `displayed` or `panels` and then calls
 * DrawComment or RedrawComments. `p` and `h` are the width of a full-width W and the line height
 * of the fixed gothic font, the cell size used for vertical text. Two helpers find white ink in an
 * area and render plain reference glyphs to compare against.
 */
#include "ui/photo/comment_images.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "core/text/cp932.h"
#include "support/main_window_controls.h"
#include "support/fake_platform.h"
#include "support/jpeg_fixture.h"
#include "support/scripted_prompter.h"
#include "support/temp_dir.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/japanese_fonts.h"
#include "ui/shell/main_form.h"
#include "ui/frame/main_form_controls.h"
#include "ui/photo/photo_view.h"

namespace lumika {
namespace {

// Where white ink lies in an area of a picture, relative to the area's corner.
QRect inkBox(const QImage& picture, const QRect& area) {
  // Unions a one-pixel rect for each pixel whose gray value exceeds 128, giving the bounding box
  // of the ink; a null rect means no ink. White pixels at (12, 5) and (14, 7), in an area whose
  // corner is (10, 5), give the box (2, 0, 3, 3).
  QRect box;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(picture.pixel(x, y)) > 128) box |= QRect(x - area.left(), y - area.top(), 1, 1);
  return box;
}

bool inkIn(const QImage& picture, const QRect& area) { return !inkBox(picture, area).isNull(); }

// A character written the plain way, white on black, its top-left corner at (x, y).
QImage written(const QString& text, const QFont& font, int x, int y, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // drawText takes a baseline position, so adding the ascent puts the glyph's top edge at y.
  painter.drawText(x, y + QFontMetrics(font).ascent(), text);
  return image;
}

// The comment images of a window whose 800 x 600 view sits at (10, 20).
class CommentImagesTest : public ::testing::Test {
 protected:
  CommentImagesTest() {
    window.resize(1000, 800);
    window.show();
    displayed.fileName = "a.jpg";
  }

  QImage shownPicture(int panel) const {
    TImage* image = comments.image(panel);
    // Crops the picture to the widget's current width and height, so checks only see what the
    // image shows.
    return image->picture().copy(0, 0, image->width(), image->height());
  }

  QWidget window;
  AppSettings settings;
  DisplayedPhoto displayed;
  std::array<DisplayedPhoto, 5> panels;
  int mode = 0;
  // The view lambda always returns (10, 20, 800, 600), while the mode lambda reads `mode` on each
  // call, so a test can switch modes between draws.
  CommentImages comments{&window,
                         [] { return QRect(10, 20, 800, 600); },
                         {&settings, &displayed, &panels, [this] { return mode; }}};
  // An 800-pixel-wide panel takes the 16-point font.
  const QFont fixed = fixedGothic(21, true);
  // Vertical layouts below are measured in these units: p is one full-width cell wide and h is one
  // line high.
  const int p = QFontMetrics(fixed).horizontalAdvance(QStringLiteral("Ｗ"));
  const int h = QFontMetrics(fixed).height();
};

TEST_F(CommentImagesTest, VerticalJapaneseLineTurnsBracketsAndLiftsTheFullStop) {
  displayed.comment = "「夏の海」。";
  displayed.commentStyle = 3;
  comments.DrawComment(1);
  TImage* image = comments.image(1);
  ASSERT_TRUE(image->isVisible());
  // The style 3 column is one cell wide, 3 pixels in from the view's left and 2 pixels down from
  // its top. It holds six character rows (two brackets, three kanji and the full stop) with 2
  // pixels of padding above and below them.
  EXPECT_EQ(image->geometry(), QRect(10 + 3, 20 + 2, p, 2 + 6 * h + 2));
  const QImage picture = image->picture();
  // cell(n) is the n-th character row, counted after the 2-pixel top padding.
  auto cell = [&](int line) { return QRect(0, 2 + line * h, p, h); };

  // The opening bracket, turned to the right, reads like ﹁: a bar along the top and a
  // stroke down the right side, nothing in the lower left. Upright it is the other way round.
  const QRect turned = inkBox(picture, cell(0));
  ASSERT_FALSE(turned.isNull());
  // The upright reference is drawn on a 2h square so that the glyph is not clipped.
  const QImage upright = written(QStringLiteral("「"), fixed, 0, 0, 2 * h, 2 * h);
  const QRect uprightBox = inkBox(upright, upright.rect());
  EXPECT_GT(uprightBox.height(), uprightBox.width());
  EXPECT_GT(turned.width(), turned.height());
  // Turning the bracket swaps its box's sides, so the turned width matches the upright height
  // within two pixels, and the other way round.
  EXPECT_NEAR(turned.width(), uprightBox.height(), 2);
  EXPECT_NEAR(turned.height(), uprightBox.width(), 2);
  // inkBox gave the box relative to cell 0, so it is shifted down by the 2-pixel padding into
  // picture coordinates.
  const QRect t = turned.translated(0, 2);
  EXPECT_TRUE(inkIn(picture, QRect(t.left(), t.top(), 2, 2)));              // top left
  EXPECT_TRUE(inkIn(picture, QRect(t.right() - 1, t.bottom() - 1, 2, 2)));  // bottom right
  EXPECT_FALSE(inkIn(picture, QRect(t.left(), t.center().y() + 2, t.width() / 2,
                                    t.bottom() - t.center().y() - 1)));  // lower left empty
  // The upright bracket has ink in its lower left, the very corner the turned one leaves empty.
  EXPECT_TRUE(inkIn(upright, QRect(uprightBox.left(), uprightBox.bottom() - 1, 2, 2)));

  // The kanji stand upright, each in its own line (the next line's ink may reach into a
  // cell's last row).
  const QString kanji[] = {QStringLiteral("夏"), QStringLiteral("の"), QStringLiteral("海")};
  // Compares pixels exactly against a plain rendering of each kanji, dropping each cell's last
  // row, which the next character may reach into.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(picture.copy(cell(1 + i).adjusted(0, 0, 0, -1)),
              written(kanji[i], fixed, 0, 0, p, h - 1))
        << i;

  // The closing bracket turned reads like ﹂: its upper right stays empty.
  const QRect closing = inkBox(picture, cell(4)).translated(0, 2 + 4 * h);
  ASSERT_FALSE(closing.isNull());
  EXPECT_GT(closing.width(), closing.height());
  EXPECT_FALSE(
      inkIn(picture, QRect(closing.center().x() + 2, closing.top(),
                           closing.right() - closing.center().x() - 1, closing.height() / 2)));

  // The full stop sits in the upper right quarter of its cell; written plainly it would sit
  // in the lower left.
  const QRect stop = inkBox(picture, cell(5));
  ASSERT_FALSE(stop.isNull());
  // The drawn stop's ink starts at or right of the cell's middle and ends above its middle row.
  // The plain rendering below lies the opposite way, so an unshifted stop fails these checks.
  EXPECT_GE(stop.left(), p / 2);
  EXPECT_LT(stop.bottom(), h / 2);
  const QRect plainStop = inkBox(written(QStringLiteral("。"), fixed, 0, 0, p, h), {0, 0, p, h});
  EXPECT_LT(plainStop.left(), p / 2);
  EXPECT_GE(plainStop.bottom(), h / 2);
}

TEST_F(CommentImagesTest, HalfWidthKatakanaStartAQuarterCellFromTheColumnsLeft) {
  displayed.comment = "ｶﾀｶﾅ";
  displayed.commentStyle = 4;
  comments.DrawComment(1);
  TImage* image = comments.image(1);
  ASSERT_TRUE(image->isVisible());
  // Style 4 sets the single column against the view's right edge, 3 pixels in, so x = 10 + 800 - p
  // - 3, with four character rows below the top padding.
  EXPECT_EQ(image->geometry(), QRect(10 + 800 - p - 3, 20 + 2, p, 2 + 4 * h + 2));
  const QString chars[] = {QStringLiteral("ｶ"), QStringLiteral("ﾀ"), QStringLiteral("ｶ"),
                           QStringLiteral("ﾅ")};
  for (int i = 0; i < 4; ++i) {
    const QRect ink = inkBox(image->picture(), QRect(0, 2 + i * h, p, h));
    const QRect plain = inkBox(written(chars[i], fixed, 0, 0, p, h), {0, 0, p, h});
    ASSERT_FALSE(ink.isNull()) << i;
    // Each half-width character keeps its plain vertical position but is shifted right by a
    // quarter cell; with p = 20 that is 5 pixels.
    EXPECT_EQ(ink.left(), plain.left() + p / 4) << i;
    EXPECT_EQ(ink.top(), plain.top()) << i;
  }
}

TEST_F(CommentImagesTest, LongVerticalCommentEndsAboveThePanelBottom) {
  for (int i = 0; i < 60; ++i) displayed.comment += "あ";
  displayed.commentStyle = 3;
  comments.DrawComment(1);
  const QRect g = comments.image(1)->geometry();
  // Sixty characters need more than the view's height, so the image is capped at 600 - 4. Starting
  // at 22, its last row is 22 + 596 - 1 = 617, which is 20 + 600 - 3.
  EXPECT_EQ(g.height(), 600 - 4);
  EXPECT_EQ(g.bottom(), 20 + 600 - 3);  // the last two rows of the view stay free
  // Lines go on to the image's bottom.
  EXPECT_TRUE(inkIn(shownPicture(1), QRect(0, g.height() - h, p, h)));
}

TEST_F(CommentImagesTest, HorizontalCommentWiderThanThePanelIsCut) {
  const QFont font = proportionalGothic(21, true);
  const QFontMetrics fm(font);
  std::string longComment;
  for (int i = 0; i < 100; ++i) longComment += "あ";
  displayed.comment = longComment;
  displayed.commentStyle = 1;
  comments.DrawComment(1);
  TImage* image = comments.image(1);
  ASSERT_TRUE(image->isVisible());
  // Style 1 runs along the bottom: 3 pixels from the left, one proportional line high, and at most
  // 800 - 4 wide, which cuts the long comment. The full text still goes into the tool tip.
  EXPECT_EQ(image->geometry(), QRect(10 + 3, 20 + 600 - fm.height() - 2, 800 - 4, fm.height()));
  EXPECT_EQ(image->toolTip(), QString::fromStdString(longComment));

  displayed.comment = "Summer";
  comments.DrawComment(1);
  // A short comment shrinks the image to the text's advance plus 4 pixels, with the ink starting
  // at least 2 pixels in.
  EXPECT_EQ(image->width(), fm.horizontalAdvance(QStringLiteral("Summer")) + 4);
  const QRect ink = inkBox(shownPicture(1), QRect(0, 0, image->width(), image->height()));
  EXPECT_GE(ink.left(), 2);
  EXPECT_EQ(image->toolTip(), QStringLiteral("Summer"));
}

TEST_F(CommentImagesTest, StylePlacesTheComment) {
  const int lineHeight = QFontMetrics(proportionalGothic(21, true)).height();
  struct Case {
    int style, defaultStyle;
    QPoint topLeft;
  } cases[] = {
      {0, 1, {13, 20 + 600 - lineHeight - 2}},  // the default style: along the bottom
      {0, 2, {13, 22}},
      {2, 1, {13, 22}},
      {9, 2, {13, 20 + 600 - lineHeight - 2}},  // an unknown style: like 1
      {0, 4, {10 + 800 - p - 3, 22}},
  };
  displayed.comment = "海";
  // Style 0 takes the settings' default, while an unknown style such as 9 draws along the bottom
  // like style 1, whatever the default. A left of 13 is the view's 10 plus 3, and a top of 22 is
  // its 20 plus 2.
  for (const Case& c : cases) {
    displayed.commentStyle = c.style;
    settings.commentStyle = c.defaultStyle;
    comments.DrawComment(1);
    EXPECT_TRUE(comments.image(1)->isVisible()) << c.style;
    EXPECT_EQ(comments.image(1)->pos(), c.topLeft) << c.style << " " << c.defaultStyle;
  }
}

TEST_F(CommentImagesTest, ReversedTwoPhotoModeDrawsPanelOneOverTheRightHalf) {
  mode = 2;
  displayed.comment = "右";
  displayed.commentStyle = 2;
  comments.DrawComment(1);
  // In mode 2 panel 1 takes the right half, so its left is 10 + 400 + 3, and panel 2 takes the
  // left half at 10 + 3.
  EXPECT_EQ(comments.image(1)->pos(), QPoint(10 + 400 + 3, 22));
  displayed.comment = "左";
  comments.DrawComment(2);
  EXPECT_EQ(comments.image(2)->pos(), QPoint(10 + 3, 22));
  // Drawing panel 2 leaves panel 1's image shown, so the two comments appear together.
  EXPECT_TRUE(comments.image(1)->isVisible());
  EXPECT_TRUE(comments.image(2)->isVisible());
}

TEST_F(CommentImagesTest, WhatHidesComments) {
  displayed.comment = "海";
  displayed.commentStyle = 1;
  // A commentDisplay of 0 hides the comment even though both the text and the style are set.
  settings.commentDisplay = 0;
  comments.DrawComment(1);
  EXPECT_FALSE(comments.image(1)->isVisible()) << "comment display off draws nothing";

  settings.commentDisplay = 1;
  mode = 3;
  for (int panel = 1; panel <= 4; ++panel) comments.DrawComment(panel);
  // A style of -1 hides panel 3's image, while panel 4, drawn earlier in the loop, stays visible.
  displayed.commentStyle = -1;
  comments.DrawComment(3);  // in panorama mode only the panel's own image goes
  EXPECT_FALSE(comments.image(3)->isVisible());
  EXPECT_TRUE(comments.image(4)->isVisible());

  // Back in mode 0, drawing panel 1 with text that yields nothing also hides the images left over
  // from mode 3, including panel 4's.
  mode = 0;
  displayed.commentStyle = 1;
  displayed.comment = "\x82";  // half a character: no text at all
  comments.DrawComment(1);
  for (int panel = 1; panel <= 4; ++panel)
    EXPECT_FALSE(comments.image(panel)->isVisible()) << "single mode hides every image";
}

TEST_F(CommentImagesTest, RedrawTakesEachPanelsCommentAndGivesPanelOneBack) {
  mode = 3;
  const char* texts[] = {"", "一", "二", "三", "四"};
  for (int k = 1; k <= 4; ++k) {
    panels[k].fileName = std::to_string(k) + ".jpg";
    panels[k].comment = texts[k];
    panels[k].commentStyle = k == 2 ? 2 : 1;
  }
  panels[4].fileName.clear();  // a black panel past the list's end keeps an old comment
  displayed.comment = "四";
  // RedrawComments draws each panel from panels[k] and afterwards leaves `displayed` holding panel
  // 1's comment and style. Panel 4 has no file name, so its image stays hidden even though
  // `displayed` held a comment.
  comments.RedrawComments();
  // In mode 3 panel 1 has the top-left quarter, so its style 1 image ends 2 pixels above the
  // 300-pixel half height. Panel 2's style 2 image sits at the top of the right half.
  EXPECT_EQ(comments.image(1)->pos(), QPoint(13, 20 + 300 - comments.image(1)->height() - 2));
  EXPECT_EQ(comments.image(2)->pos(), QPoint(10 + 400 + 3, 22));
  EXPECT_EQ(comments.image(3)->toolTip(), QStringLiteral("三"));
  EXPECT_FALSE(comments.image(4)->isVisible());
  EXPECT_EQ(displayed.comment, "一");
  EXPECT_EQ(displayed.commentStyle, 1);
}

TEST_F(CommentImagesTest, PressIsTheWindowsHookAndMovesReachTheWindow) {
  displayed.comment = "海";
  comments.DrawComment(1);
  int presses = 0;
  QObject::connect(&comments, &CommentImages::pressed, [&] { ++presses; });
  TImage* image = comments.image(1);
  // A left press on the image emits `pressed` exactly once.
  QTest::mousePress(image, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(presses, 1);

  struct MoveSpy : QObject {
    QPoint at{-1, -1};
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseMove) at = static_cast<QMouseEvent*>(e)->position().toPoint();
      return false;
    }
  } spy;
  // Tracking is turned on so that the window receives moves even with no button held.
  window.setMouseTracking(true);
  window.installEventFilter(&spy);
  QMouseEvent move(QEvent::MouseMove, QPointF(4, 5), image->mapToGlobal(QPointF(4, 5)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  // The move sent to the image reaches the window's filter in window coordinates: the image's
  // position plus the local point (4, 5).
  QApplication::sendEvent(image, &move);
  EXPECT_EQ(spy.at, image->pos() + QPoint(4, 5));
}

// The main window showing a Lumika-format file with a comment.
TEST(MainWindowComments, ShownWithThePhotoAndRedrawnAfterAQualityChange) {
  test::TempDir data, home;
  test::FakePlatform platform;
  test::ScriptedPrompter prompter;
  std::filesystem::create_directories(home.path() / "Pictures");
  platform.folders.pictures = (home.path() / "Pictures").string();
  home.write("Pictures/a.jpg", test::makeJpeg(test::testPicture(640, 480)));
  // The sidecar's lines in order, each ended below by CR LF; the second line holds the comment,
  // converted to CP932.
  const std::string lines[] = {
      "x", *utf8ToCp932("夏の海"), "0", "0", "1", "0", "0", "0", "256", "0", "0", "1", "", ""};
  std::string lmk;
  for (const std::string& line : lines) lmk += line + "\r\n";
  home.write("Pictures/a_jpg.lmk", lmk);

  MainSession session(platform, prompter, data.str());
  TMainForm form(session, std::string());
  PhotoView view(form, session);
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.activatedOnce; }, 2000));
  QTest::qWait(20);
  ASSERT_TRUE(view.ShowPhoto(session.list.position));
  // The session reports the .lmk sidecar as the displayed file rather than a.jpg itself.
  ASSERT_EQ(session.displayed.fileName, "a_jpg.lmk");

  TImage* image = view.comments().image(1);
  ASSERT_TRUE(image->isVisible());
  EXPECT_EQ(image->toolTip(), QStringLiteral("夏の海"));
  // Along the bottom of the view, above it.
  const QRect onView = image->geometry().translated(-test::controlsOf(form).ViewImg->pos());
  EXPECT_EQ(onView.left(), 3);
  EXPECT_EQ(onView.bottom(), form.DisplayHeight() - 3);
  // The image shares the view's parent widget, so its geometry is in the same coordinates as the
  // view.
  EXPECT_EQ(image->parentWidget(), test::controlsOf(form).ViewImg->parentWidget());

  // The image is hidden by hand, so its reappearance shows that the quality menu action redrew the
  // comments.
  image->hide();
  form.menuAction(QStringLiteral("KousokuMenu"))->trigger();
  EXPECT_TRUE(image->isVisible());
}

}  // namespace
}  // namespace lumika
