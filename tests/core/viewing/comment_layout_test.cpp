/*
 * Tests how a photo's comment is laid out over the view. A style code and a default resolve to a
 * placement, and a display mode divides the view into panels. The panel width picks the font size,
 * and horizontal placements get a strip box cut to the panel. The comment's code-page bytes are
 * split into characters flagged as wide or not. Vertical placements stack one glyph per line,
 * turning brackets and dashes and raising punctuation. Each function takes plain numbers and
 * strings, so the tests compare whole results from tables of cases.
 */
#include "core/viewing/comment_layout.h"

#include <gtest/gtest.h>

namespace lumika {
namespace {

using Kind = CommentGlyphKind;
using P = CommentPlacement;

// Style -1 hides the comment, and 0 takes the default (a default of -1 hides too). Styles 1 to 4
// are bottom, top, left and right. Any other code, given directly or through the default, falls
// back to the bottom.
TEST(CommentStyle, ResolvesEveryCode) {
  struct Case {
    int style, defaultStyle;
    P placement;
  } cases[] = {
      {-1, 1, P::kHidden}, {0, 1, P::kBottom}, {0, 3, P::kLeft},    {0, -1, P::kHidden},
      {0, 0, P::kBottom},  {1, 4, P::kBottom}, {2, 1, P::kTop},     {3, 1, P::kLeft},
      {4, 1, P::kRight},   {5, 1, P::kBottom}, {-7, 1, P::kBottom}, {0, 9, P::kBottom},
  };
  for (const Case& c : cases)
    EXPECT_EQ(resolveCommentStyle(c.style, c.defaultStyle), c.placement)
        << c.style << " default " << c.defaultStyle;
}

// Mode 0 gives the whole view, mode 1 splits it left and right, mode 2 swaps the two halves, and
// mode 3 makes quarters numbered row by row. An unknown mode such as 7 gives the whole view.
// Halving rounds down: 1023 gives 511.
TEST(CommentPanelGeometry, PanelsOfEveryMode) {
  struct Case {
    int panel, mode, viewWidth, viewHeight;
    CommentPanel expected;  // c, e, x0, y0
  } cases[] = {
      {1, 0, 800, 600, {800, 600, 0, 0}},      {1, 1, 800, 600, {400, 600, 0, 0}},
      {2, 1, 800, 600, {400, 600, 400, 0}},    {1, 2, 800, 600, {400, 600, 400, 0}},
      {2, 2, 800, 600, {400, 600, 0, 0}},      {1, 3, 1024, 768, {512, 384, 0, 0}},
      {2, 3, 1024, 768, {512, 384, 512, 0}},   {3, 3, 1024, 768, {512, 384, 0, 384}},
      {4, 3, 1024, 768, {512, 384, 512, 384}}, {1, 1, 1023, 767, {511, 767, 0, 0}},
      {1, 7, 640, 480, {640, 480, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(commentPanel(c.panel, c.mode, c.viewWidth, c.viewHeight), c.expected)
        << "panel " << c.panel << " mode " << c.mode;
}

// The font steps up at an 800-pixel panel: 799 gives 19 and 800 gives 21. A mode-1 half of a
// 1024-wide view is 512 wide, so it gets 19.
TEST(CommentPanelGeometry, FontGrowsFromEightHundredPixelPanels) {
  EXPECT_EQ(commentFontPixels(799), 19);
  EXPECT_EQ(commentFontPixels(800), 21);
  EXPECT_EQ(commentFontPixels(commentPanel(1, 1, 1024, 768).width), 19);
}

// The box sits 3 right of the panel's left edge. Its y is panel height - text height - 2 at the
// bottom (578) or 2 at the top, both offset by the panel's y. Its width is the text width + 4,
// capped at the panel width - 4: 792 + 4 = 796 fits exactly, while 793 would need 797 and is cut
// to 796.
TEST(HorizontalComment, StripAtTheBottomOrTopCutToThePanel) {
  const CommentPanel single{800, 600, 0, 0};
  struct Case {
    P placement;
    CommentPanel panel;
    int textWidth;
    CommentBox expected;
  } cases[] = {
      {P::kBottom, single, 100, {3, 600 - 20 - 2, 104, 20}},
      {P::kTop, single, 100, {3, 2, 104, 20}},
      {P::kBottom, single, 792, {3, 578, 796, 20}},   // just fits
      {P::kBottom, single, 793, {3, 578, 796, 20}},   // one more is cut
      {P::kBottom, single, 5000, {3, 578, 796, 20}},  // far wider: the panel less 4
      {P::kTop, {400, 300, 400, 300}, 50, {403, 302, 54, 20}},
      {P::kBottom, {400, 600, 400, 0}, 50, {403, 578, 54, 20}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(horizontalCommentBox(c.placement, c.panel, c.textWidth, 20), c.expected)
        << c.textWidth;
}

TEST(CommentCharacters, WalksDoubleByteCharactersAndSurvivesBadBytes) {
  const std::string a = "\x82\xA0";  // "あ" in the code page
  std::string cut;
  // 127 two-byte characters plus one lead byte make 255 bytes, so the final character is cut in
  // half.
  for (int i = 0; i < 127; ++i) cut += a;
  cut += '\x82';  // 255 bytes, the last half a character
  // The UTF-8 bytes of the replacement character, which stands in for bytes that form no
  // character.
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string comment;
    std::vector<CommentChar> expected;
  } cases[] = {
      {"empty", "", {}},
      {"text", "夏。a", {{"夏", true}, {"。", true}, {"a", false}}},
      {"half-width katakana", "ｱｰ", {{"ｱ", false}, {"ｰ", false}}},
      // 表 and ソ have "\" as their second byte: it stays inside the character.
      {"trail byte 0x5C", "表ソ\\", {{"表", true}, {"ソ", true}, {"\\", false}}},
      {"raw bytes", "\x89\xC4" + a + "A", {{"夏", true}, {"あ", true}, {"A", false}}},
      {"lead byte before no trail byte", "\x81 A", {{fffd, false}, {" ", false}, {"A", false}}},
      {"pair without a character", "\x85\x40", {{fffd, true}}},
      {"bytes that start nothing", "\x80\xFF", {{fffd, false}, {fffd, false}}},
      {"lone lead byte only", "\x82", {}},
      {"text beyond the code page", "😀あé", {{"😀", true}, {"あ", true}, {"é", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(commentCharacters(c.comment), c.expected) << c.name;

  // The trailing half character is dropped rather than replaced, leaving 127 characters.
  const std::vector<CommentChar> chars = commentCharacters(cut);
  ASSERT_EQ(chars.size(), 127u);
  EXPECT_EQ(chars.back(), (CommentChar{"あ", true}));
  // The result is UTF-8, where each of the 127 characters takes 3 bytes.
  EXPECT_EQ(commentText(cut).size(), 127u * 3);
  EXPECT_EQ(commentText("\x81 A"), fffd + " A");
}

// p = 19 and h = 20: the IPA Gothic cell of the 14-point font.
constexpr int p = 19, h = 20;

// Lines advance by h = 20 from y = 2. The box height is 2 + 6 * 20 + 2 = 124. Turned glyphs carry
// an x of -1 and the full stop an x of 0.
TEST(VerticalComment, JapaneseLineTurnsBracketsAndLiftsTheFullStop) {
  const VerticalComment v = layoutVerticalComment("「夏の海」。", P::kLeft, {800, 600, 0, 0}, p, h);
  EXPECT_EQ(v.box, (CommentBox{3, 2, p, 2 + 6 * h + 2}));
  const std::vector<CommentGlyph> expected = {
      {Kind::kTurned, "「", -1, 2},  {Kind::kPlain, "夏", 0, 22},
      {Kind::kPlain, "の", 0, 42},   {Kind::kPlain, "海", 0, 62},
      {Kind::kTurned, "」", -1, 82}, {Kind::kPunctuation, "。", 0, 102},
  };
  EXPECT_EQ(v.glyphs, expected);
}

TEST(VerticalComment, HalfWidthCharactersAlongTheRightEdge) {
  // On the right the box starts at 400 + 400 - 19 - 3 = 778. Upright half-width glyphs move right
  // by p / 4 = 4, and turned half-width glyphs move down 5.
  const VerticalComment v = layoutVerticalComment("ｱ(ｰ.-z", P::kRight, {400, 600, 400, 0}, p, h);
  EXPECT_EQ(v.box, (CommentBox{400 + 400 - p - 3, 2, p, 2 + 6 * h + 2}));
  const std::vector<CommentGlyph> expected = {
      {Kind::kPlain, "ｱ", p / 4, 2},    {Kind::kTurned, "(", -1, 22 + 5},
      {Kind::kTurned, "ｰ", -1, 42 + 5}, {Kind::kPunctuation, ".", 0, 62},
      {Kind::kTurned, "-", -1, 82 + 5}, {Kind::kPlain, "z", p / 4, 102},
  };
  EXPECT_EQ(v.glyphs, expected);
}

TEST(VerticalComment, EveryTurnedAndPunctuationCharacter) {
  const std::string turned = "ー－「」『』［］【】（）〔〕｛｝〈〉《》＜＞ｰ-｢｣[](){}<>";
  const std::string punctuation = "。、，．｡､,.";
  for (const CommentChar& c : commentCharacters(turned))
    EXPECT_EQ(commentGlyphKind(c), Kind::kTurned) << c.text;
  for (const CommentChar& c : commentCharacters(punctuation))
    EXPECT_EQ(commentGlyphKind(c), Kind::kPunctuation) << c.text;
  // Look-alikes that are not on the lists stay upright.
  for (const CommentChar& c : commentCharacters("〜～_：!?・"))
    EXPECT_EQ(commentGlyphKind(c), Kind::kPlain) << c.text;
}

// The box height is the lesser of 2 + lines * h + 2 and the panel height - 4. A 300-high panel
// gives 296, and it starts at the panel's y plus 2.
TEST(VerticalComment, LongCommentIsClippedAndEndsAboveThePanelBottom) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "あ";
  const VerticalComment v = layoutVerticalComment(forty, P::kLeft, {400, 300, 0, 300}, p, h);
  // Lines at 2, 22, ... 282; the next would start below the image.
  ASSERT_EQ(v.glyphs.size(), 15u);
  EXPECT_EQ(v.glyphs.back().y, 282);
  EXPECT_EQ(v.box, (CommentBox{3, 302, p, 300 - 6 + 2}));

  // The height rule around its edge: 14 lines end at y = 282.
  std::string fourteen;
  for (int i = 0; i < 14; ++i) fourteen += "あ";
  // Fourteen lines need 2 + 14 * 20 + 2 = 284, which a panel of 288 allows; a panel of 287 caps
  // the box at 283. An empty comment still gets 4.
  EXPECT_EQ(layoutVerticalComment(fourteen, P::kLeft, {400, 288, 0, 0}, p, h).box.height, 284);
  EXPECT_EQ(layoutVerticalComment(fourteen, P::kLeft, {400, 287, 0, 0}, p, h).box.height, 283);
  EXPECT_EQ(layoutVerticalComment("", P::kLeft, {400, 287, 0, 0}, p, h).box.height, 4);
}

TEST(VerticalComment, TurningSquareAndPunctuationCell) {
  // The first value is the larger of the two sizes. Their difference lands in the middle two
  // values when the height is larger, and in the second and last when the width is larger.
  EXPECT_EQ(commentTurn(19, 20), (CommentTurn{20, 0, 1, 1, 0}));
  EXPECT_EQ(commentTurn(20, 16), (CommentTurn{20, 4, 0, 0, 4}));
  EXPECT_EQ(commentTurn(16, 16), (CommentTurn{16, 0, 0, 0, 0}));
  // The offset is p / 2 + 2 across and -h / 2 down, truncated: 21 gives 10 + 2, and 23 gives -11.
  EXPECT_EQ(commentPunctuationOffset(19, 20), (CommentOffset{9 + 2, -10}));
  EXPECT_EQ(commentPunctuationOffset(21, 23), (CommentOffset{10 + 2, -11}));
}

}  // namespace
}  // namespace lumika
