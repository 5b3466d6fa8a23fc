/*
 * Turns a comment string into characters counted the code page's way, then places them.
 * commentCharacters picks a walk by whether the text is valid UTF-8 and whether all of it has a
 * code-page form. commentGlyphKind sorts each character against the full- or half-width lists by
 * its width flag. layoutVerticalComment stacks the sorted glyphs in a strip at the left or right
 * of a panel from commentPanel. The horizontal strip, the punctuation offset and the turned square
 * are plain arithmetic on the panel and the font's p and h, with no shared state.
 */
#include "core/viewing/comment_layout.h"

#include <algorithm>
#include <array>

#include "core/text/cp932.h"

namespace lumika {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isTrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

std::string decoded(std::string_view cp932) {
  // A byte or pair the converter rejects becomes one replacement character, so the number of
  // characters stays that of the code page.
  return cp932ToUtf8(cp932).value_or(std::string(kReplacement));
}

// Code-page bytes, character by character.
std::vector<CommentChar> walkCp932(std::string_view bytes) {
  std::vector<CommentChar> chars;
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    // Any byte that is not a lead byte, a stray trail-range byte included, is one single-byte
    // character.
    if (!isLeadByte(c)) {
      chars.push_back({decoded(bytes.substr(i, 1)), false});
      ++i;
    } else if (i + 1 == bytes.size()) {
      break;  // half a character
    } else if (isTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
      chars.push_back({decoded(bytes.substr(i, 2)), true});
      i += 2;
    } else {
      // The byte after it starts a character of its own.
      chars.push_back({std::string(kReplacement), false});
      // Only the lead byte is consumed, so the byte after it is examined afresh on the next pass.
      ++i;
    }
  }
  return chars;
}

size_t utf8SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  return 4;
}

// Text with characters the code page has no form for: each character that has one counts by
// its bytes there; the others are taken as double-byte.
std::vector<CommentChar> walkUtf8(std::string_view text) {
  std::vector<CommentChar> chars;
  for (size_t i = 0; i < text.size();) {
    // Input here is always valid UTF-8, so i sits on a sequence's first byte; the min keeps a
    // sequence from running past the end.
    const size_t n =
        std::min(utf8SequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
    const std::string_view one = text.substr(i, n);
    const auto cp932 = utf8ToCp932(one);
    // A character with no code-page form, or with a two-byte one, counts as double-byte; only a
    // one-byte form counts as single.
    chars.push_back({std::string(one), !cp932 || cp932->size() == 2});
    i += n;
  }
  return chars;
}

bool oneOf(std::string_view text, const auto& list) {
  return std::find(std::begin(list), std::end(list), text) != std::end(list);
}

constexpr std::array<std::string_view, 4> kPunctuation = {"。", "、", "，", "．"};
constexpr std::array<std::string_view, 22> kTurned = {
    "ー", "－", "「", "」", "『", "』", "［", "］", "【", "】", "（",
    "）", "〔", "〕", "｛", "｝", "〈", "〉", "《", "》", "＜", "＞"};
constexpr std::array<std::string_view, 4> kHalfPunctuation = {"｡", "､", ",", "."};
constexpr std::array<std::string_view, 12> kHalfTurned = {"ｰ", "-", "｢", "｣", "[", "]",
                                                          "(", ")", "{", "}", "<", ">"};

}  // namespace

CommentPlacement resolveCommentStyle(int style, int defaultStyle) {
  // A default of 0, like any unknown value, falls through to the bottom.
  if (style == 0) style = defaultStyle;
  switch (style) {
    case -1:
      return CommentPlacement::kHidden;
    case 2:
      return CommentPlacement::kTop;
    case 3:
      return CommentPlacement::kLeft;
    case 4:
      return CommentPlacement::kRight;
    default:
      return CommentPlacement::kBottom;
  }
}

CommentPanel commentPanel(int panel, int panoramaMode, int viewWidth, int viewHeight) {
  if (panoramaMode < 1 || panoramaMode > 3) return {viewWidth, viewHeight, 0, 0};
  CommentPanel p;
  p.width = viewWidth / 2;
  p.height = panoramaMode == 3 ? viewHeight / 2 : viewHeight;
  // Example: mode 3, view 1000 x 800, panel 4 gives width 500, height 400, x 500 * (3 % 2) = 500,
  // y (3 / 2) * 400 = 400. In mode 2 panel 1 gets x 500 and panel 2 x 0.
  p.x = p.width * ((panel - 1) % 2);
  if (panoramaMode == 2) p.x = p.x == 0 ? p.width : 0;  // panel 1 on the right
  p.y = ((panel - 1) / 2) * p.height;
  return p;
}

int commentFontPixels(int panelWidth) { return panelWidth < 800 ? 19 : 21; }

CommentBox horizontalCommentBox(CommentPlacement placement, const CommentPanel& panel,
                                int textWidth, int h) {
  CommentBox box;
  box.width = textWidth + 4;
  // The test means box.width > panel.width - 4: a panel 300 wide and text 298 wide give 302, cut
  // to 296.
  if (panel.width - 1 < box.width + 3) box.width = panel.width - 4;
  box.height = h;
  box.x = panel.x + 3;
  box.y = placement == CommentPlacement::kTop ? panel.y + 2 : panel.y + panel.height - h - 2;
  return box;
}

std::vector<CommentChar> commentCharacters(std::string_view comment) {
  if (!isValidUtf8(comment)) return walkCp932(comment);
  // All of it has a code-page form: those bytes are walked so the width flags come from real byte
  // counts.
  if (const auto cp932 = utf8ToCp932(comment)) return walkCp932(*cp932);
  return walkUtf8(comment);
}

std::string commentText(std::string_view comment) {
  std::string text;
  for (const CommentChar& c : commentCharacters(comment)) text += c.text;
  return text;
}

CommentGlyphKind commentGlyphKind(const CommentChar& c) {
  if (c.doubleByte) {
    if (oneOf(c.text, kPunctuation)) return CommentGlyphKind::kPunctuation;
    if (oneOf(c.text, kTurned)) return CommentGlyphKind::kTurned;
  } else {
    if (oneOf(c.text, kHalfPunctuation)) return CommentGlyphKind::kPunctuation;
    if (oneOf(c.text, kHalfTurned)) return CommentGlyphKind::kTurned;
  }
  return CommentGlyphKind::kPlain;
}

VerticalComment layoutVerticalComment(std::string_view comment, CommentPlacement placement,
                                      const CommentPanel& panel, int p, int h) {
  VerticalComment v;
  v.box.x = placement == CommentPlacement::kRight ? panel.x + panel.width - p - 3 : panel.x + 3;
  v.box.y = panel.y + 2;
  v.box.width = p;
  int y = 2;
  for (CommentChar& c : commentCharacters(comment)) {
    // Below the image: this character and all later ones are cut off.
    if (y >= panel.height) {
      y = panel.height;
      break;
    }
    CommentGlyph g;
    g.kind = commentGlyphKind(c);
    g.y = y;
    switch (g.kind) {
      case CommentGlyphKind::kPlain:
        // A single-byte plain character sits a quarter cell to the right within its full line
        // height h.
        g.x = c.doubleByte ? 0 : p / 4;
        break;
      case CommentGlyphKind::kPunctuation:
        g.x = 0;
        break;
      case CommentGlyphKind::kTurned:
        g.x = -(h / 16);
        // A single-byte turned character also moves down a quarter line.
        if (!c.doubleByte) g.y += h / 4;
        break;
    }
    g.text = std::move(c.text);
    v.glyphs.push_back(std::move(g));
    y += h;
  }
  // Example, panel 100 high, h 20: glyphs at 2, 22, 42, 62, 82; y reaches 102, is held to 100,
  // then pulled to 94, height 96. Two glyphs give y 42, height 44; an empty comment gives height
  // 4.
  if (panel.height - 2 < y + 4) y = panel.height - 6;
  v.box.height = std::max(0, y + 2);
  return v;
}

// Example: p 24, h 32 gives (12 + 3, -16) = (15, -16).
CommentOffset commentPunctuationOffset(int p, int h) { return {p / 2 + p / 8, -(h / 2)}; }

CommentTurn commentTurn(int p, int h) {
  CommentTurn t;
  t.side = std::max(p, h);
  // Example p 16, h 24: side 24, glyph at (0, 8), area at (8, 0). When p >= h the offsets go to
  // glyphX and areaY instead.
  if (p < h) {
    t.glyphY = h - p;
    t.areaX = h - p;
  } else {
    t.glyphX = p - h;
    t.areaY = p - h;
  }
  return t;
}

}  // namespace lumika
