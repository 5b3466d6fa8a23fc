#pragma once
// Where a photo's comment goes and how it is laid out. A comment is one line of text drawn
// white on a black strip: horizontally along the bottom or top edge of its panel, or
// vertically down the left or right edge in the Japanese manner, one character below the
// other, with punctuation moved to the upper right of its cell and brackets, dashes and the
// long-vowel mark turned a quarter to the right. The window draws; this file gives it the
// places, measured with the font's cell width p (the width of "Ｗ") and its line height h
// (the height of "Ｈ").
//
// A comment counts characters as the Japanese code page does: a double-byte character is a
// lead byte with its trail byte, everything else is single-byte.
#include <string>
#include <string_view>
#include <vector>

namespace lumika {

enum class CommentPlacement { kHidden, kBottom, kTop, kLeft, kRight };

// A photo's comment style: -1 hidden, 0 the default style of the settings, 1 along the
// bottom, 2 along the top, 3 down the left edge, 4 down the right edge; any other value is
// drawn like 1.
CommentPlacement resolveCommentStyle(int style, int defaultStyle);
inline bool isVertical(CommentPlacement placement) {
  return placement == CommentPlacement::kLeft || placement == CommentPlacement::kRight;
}

// The panel a comment belongs to, in view pixels: width c, height e and its top-left corner.
struct CommentPanel {
  int width = 0, height = 0;
  int x = 0, y = 0;
  bool operator==(const CommentPanel&) const = default;
};

// Panel 1..4 of a view. panoramaMode: 1 two photos side by side, 2 the same with panel 1 on
// the right, 3 four photos in a 2 x 2 grid; anything else one photo filling the view.
CommentPanel commentPanel(int panel, int panoramaMode, int viewWidth, int viewHeight);

// The comment font's height in pixels: 14 points in a panel narrower than 800 pixels, else
// 16 points, at the 96 dots per inch the window sizes are made for.
int commentFontPixels(int panelWidth);

// An image's place relative to the view's top-left corner, and its size.
struct CommentBox {
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool operator==(const CommentBox&) const = default;
};

// The strip of a horizontal comment whose text is textWidth pixels wide, h high: 2 pixels of
// black before and after the text, never wider than the panel less 4. The text is written at
// (2, 0) inside it.
CommentBox horizontalCommentBox(CommentPlacement placement, const CommentPanel& panel,
                                int textWidth, int h);

// One character of a comment.
struct CommentChar {
  std::string text;  // UTF-8; U+FFFD for a byte or pair the code page has no character for
  bool doubleByte = true;
  bool operator==(const CommentChar&) const = default;
};

// The characters of a comment as the program keeps it: UTF-8 text, or, when the file's line
// was no valid text, its raw code-page bytes. Raw bytes are walked character by character: a
// lead byte takes the next byte as its trail when that is a trail byte; a lead byte without
// one is an undecodable character of its own, and a lead byte cut off at the very end is
// dropped (half a character shows nothing).
std::vector<CommentChar> commentCharacters(std::string_view comment);
// The characters joined again: the text a horizontal comment shows (and its hint).
std::string commentText(std::string_view comment);

enum class CommentGlyphKind {
  kPlain,        // written as it stands
  kPunctuation,  // "。" "、" "，" "．" (and single-byte "｡" "､" "," "."): to the upper right
  kTurned,       // dashes, the long-vowel mark and brackets: turned 90° to the right
};
CommentGlyphKind commentGlyphKind(const CommentChar& c);

// One character of a vertical comment and where it lands in the comment image:
// - plain: the text's top-left corner;
// - punctuation: the top-left corner of its p x h cell (commentPunctuationOffset inside it);
// - turned: the top-left corner of the p x h area taken from its turned square (CommentTurn).
struct CommentGlyph {
  CommentGlyphKind kind = CommentGlyphKind::kPlain;
  std::string text;
  int x = 0, y = 0;
  bool operator==(const CommentGlyph&) const = default;
};

struct VerticalComment {
  CommentBox box;  // p wide; the image is drawn e high and then cut to box.height
  std::vector<CommentGlyph> glyphs;
};

// A vertical comment: characters stacked from y = 2, one line height h each (half-width ones
// too). Characters below the panel's height are left out. The image ends 2 pixels below the
// last line, and never less than 2 pixels above the panel's bottom.
VerticalComment layoutVerticalComment(std::string_view comment, CommentPlacement placement,
                                      const CommentPanel& panel, int p, int h);

// Where punctuation is written inside its p x h cell: (p div 2 + p div 8, -(h div 2)).
struct CommentOffset {
  int x = 0, y = 0;
  bool operator==(const CommentOffset&) const = default;
};
CommentOffset commentPunctuationOffset(int p, int h);

// A turned character is written into a black square of side max(p, h) at (glyphX, glyphY),
// the square is turned 90° clockwise (pixel x, y of the result is pixel y, side - 1 - x of the
// square), and the p x h area at (areaX, areaY) of the result is copied to the image.
struct CommentTurn {
  int side = 0;
  int glyphX = 0, glyphY = 0;
  int areaX = 0, areaY = 0;
  bool operator==(const CommentTurn&) const = default;
};
CommentTurn commentTurn(int p, int h);

}  // namespace lumika
