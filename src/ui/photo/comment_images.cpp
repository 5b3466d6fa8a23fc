#include "ui/photo/comment_images.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "core/viewing/comment_layout.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

// A comment image: a press is told by its set; moves pass through to the window.
class CommentImage : public TImage {
 public:
  CommentImage(QWidget* parent, std::function<void()> pressed)
      : TImage(parent), pressed_(std::move(pressed)) {
    setMouseTracking(true);  // so that moves reach the window through it
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressed_();
    event->accept();
  }
  void mouseMoveEvent(QMouseEvent* event) override { event->ignore(); }  // on to the window

 private:
  std::function<void()> pressed_;
};

QImage blackImage(int width, int height) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::black);
  return image;
}

// Text with its top-left corner at (x, y), white on its own black cell.
void writeText(QImage& image, const QFont& font, int x, int y, const QString& text) {
  const QFontMetrics fm(font);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.fillRect(x, y, fm.horizontalAdvance(text), fm.height(), Qt::black);
  painter.drawText(x, y + fm.ascent(), text);
}

// A square turned 90° clockwise: pixel x, y of the result is pixel y, side - 1 - x of it.
QImage turnedClockwise(const QImage& square) {
  const int side = square.width();
  QImage turned(side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(turned.scanLine(y));
    for (int x = 0; x < side; ++x) row[x] = square.pixel(y, side - 1 - x);
  }
  return turned;
}

void place(TImage* image, const QRect& view, const CommentBox& box, QImage picture) {
  image->setGeometry(view.x() + box.x, view.y() + box.y, box.width, box.height);
  image->picture() = std::move(picture);
  image->pictureChanged();
}

void drawHorizontal(TImage* image, const QRect& view, const QString& text,
                    CommentPlacement placement, const CommentPanel& panel) {
  const QFont font = proportionalGothic(commentFontPixels(panel.width), true);
  const QFontMetrics fm(font);
  const CommentBox box =
      horizontalCommentBox(placement, panel, fm.horizontalAdvance(text), fm.height());
  QImage picture = blackImage(box.width, box.height);
  writeText(picture, font, 2, 0, text);
  place(image, view, box, std::move(picture));
  image->setToolTip(text);
}

void drawVertical(TImage* image, const QRect& view, const std::string& comment,
                  CommentPlacement placement, const CommentPanel& panel) {
  const QFont font = fixedGothic(commentFontPixels(panel.width), true);
  const QFontMetrics fm(font);
  const int p = fm.horizontalAdvance(QStringLiteral("Ｗ"));
  const int h = fm.height();
  const VerticalComment v = layoutVerticalComment(comment, placement, panel, p, h);
  const CommentOffset offset = commentPunctuationOffset(p, h);
  const CommentTurn turn = commentTurn(p, h);

  // Drawn the panel's height; the image is cut to its height afterwards.
  QImage picture = blackImage(p, panel.height);
  for (const CommentGlyph& g : v.glyphs) {
    const QString text = QString::fromStdString(g.text);
    switch (g.kind) {
      case CommentGlyphKind::kPlain:
        writeText(picture, font, g.x, g.y, text);
        break;
      case CommentGlyphKind::kPunctuation: {
        QImage cell = blackImage(p, h);
        writeText(cell, font, offset.x, offset.y, text);
        QPainter(&picture).drawImage(g.x, g.y, cell);
        break;
      }
      case CommentGlyphKind::kTurned: {
        QImage square = blackImage(turn.side, turn.side);
        writeText(square, font, turn.glyphX, turn.glyphY, text);
        QPainter(&picture).drawImage(QPoint(g.x, g.y), turnedClockwise(square),
                                     QRect(turn.areaX, turn.areaY, p, h));
        break;
      }
    }
  }
  // The picture is what the image shows, no taller: a save copies it over the view.
  place(image, view, v.box, picture.copy(0, 0, p, v.box.height));
  image->setToolTip({});
}

}  // namespace

CommentImages::CommentImages(QWidget* window, std::function<QRect()> viewRect, CommentSource source)
    : viewRect_(std::move(viewRect)), source_(std::move(source)) {
  for (QPointer<TImage>& image : images_) {
    image = new CommentImage(window, [this] { emit pressed(); });
    image->hide();
  }
}

CommentImages::~CommentImages() {
  for (const QPointer<TImage>& image : images_) delete image.data();
}

void CommentImages::DrawComment(int panel) {
  if (panel < 1 || panel > 4 || !image(panel) || source_.settings->commentDisplay == 0) return;
  const DisplayedPhoto& photo = *source_.displayed;
  const int mode = source_.panoramaMode ? source_.panoramaMode() : 0;
  const bool panorama = mode >= 1 && mode <= 3;
  const CommentPlacement placement =
      resolveCommentStyle(photo.commentStyle, source_.settings->commentStyle);
  // A comment of bytes that make no character (half of one) is empty as well.
  const std::string text = photo.shown() ? commentText(photo.comment) : std::string();
  TImage* img = image(panel);
  if (text.empty() || placement == CommentPlacement::kHidden) {
    if (panorama)
      img->hide();
    else
      HideCommentImages();
    return;
  }

  const QRect view = viewRect_();
  const CommentPanel geometry = commentPanel(panel, mode, view.width(), view.height());
  img->hide();
  if (isVertical(placement))
    drawVertical(img, view, photo.comment, placement, geometry);
  else
    drawHorizontal(img, view, QString::fromStdString(text), placement, geometry);
  img->raise();
  img->show();
}

void CommentImages::RedrawComments() {
  const int mode = source_.panoramaMode ? source_.panoramaMode() : 0;
  const bool panorama = mode >= 1 && mode <= 3;
  const int panels = mode == 1 || mode == 2 ? 2 : mode == 3 ? 4 : 1;
  DisplayedPhoto& displayed = *source_.displayed;
  auto take = [&](int k) {
    const DisplayedPhoto& stored = (*source_.panels)[static_cast<size_t>(k)];
    // A panel left black keeps the comment of an earlier photo in its store: it has none.
    displayed.comment = stored.fileName.empty() ? std::string() : stored.comment;
    displayed.commentStyle = stored.commentStyle;
  };
  for (int k = 1; k <= panels; ++k) {
    if (panorama) take(k);
    DrawComment(k);
  }
  if (panorama) take(1);
}

void CommentImages::HideCommentImages() {
  for (const QPointer<TImage>& image : images_)
    if (image) image->hide();
}

}  // namespace lumika
