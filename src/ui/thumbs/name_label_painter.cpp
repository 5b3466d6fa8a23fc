#include "ui/thumbs/name_label_painter.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "core/thumbs/thumbnail_fit.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/japanese_fonts.h"

namespace lumika {

namespace {

const QColor kLightYellow(255, 255, 208);

QString qs(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

QFont nameTagFont() { return proportionalGothic(12); }
QFont nameTagExtensionFont() { return fixedGothic(12); }

int nameTagTextWidth(const std::string& utf8) {
  return QFontMetrics(nameTagFont()).horizontalAdvance(qs(utf8));
}

QImage paintNameTag(const NameTag& tag, TImage& label, TImage& slot) {
  label.resetPicture(tag.labelWidth, NameTag::kLabelHeight, kLightYellow);
  {
    QPainter p(&label.picture());
    p.setPen(Qt::black);
    p.drawRect(0, 0, tag.labelWidth - 1, NameTag::kLabelHeight - 1);
    p.setFont(nameTagFont());
    // The text line starts at (3, 2); the IPA fonts reach lower below the baseline than the
    // fonts this label was drawn for, so the baseline is raised until an underscore shows
    // above the frame.
    const QFontMetrics metrics(nameTagFont());
    const int baseline = std::min(2 + metrics.ascent(), NameTag::kLabelHeight - 3);
    p.drawText(QPoint(3, baseline), qs(tag.name));
  }
  label.setGeometry(tag.labelLeft, tag.labelTop, tag.labelWidth, NameTag::kLabelHeight);
  label.pictureChanged();
  label.show();
  label.raise();

  QImage& picture = slot.picture();
  QImage band = picture.copy(0, kNameBandTop, kThumbWidth, kNameBandBottom - kNameBandTop);
  {
    QPainter p(&picture);
    p.fillRect(QRect(tag.boxLeft, NameTag::kBoxTop, NameTag::kBoxRight - tag.boxLeft,
                     NameTag::kBoxBottom - NameTag::kBoxTop),
               kLightYellow);
    p.setPen(Qt::black);
    p.setFont(nameTagExtensionFont());
    // Held inside the saved band, so that putting the band back removes every pixel of it.
    p.setClipRect(0, kNameBandTop, kThumbWidth, kNameBandBottom - kNameBandTop);
    p.drawText(QPoint(tag.textX, NameTag::kTextY + QFontMetrics(nameTagExtensionFont()).ascent()),
               qs(tag.extension));
  }
  slot.pictureChanged();
  return band;
}

void restoreNameBand(TImage& slot, const QImage& band) {
  if (!band.isNull()) {
    QPainter p(&slot.picture());
    p.drawImage(0, kNameBandTop, band);
  }
  slot.pictureChanged();
}

}  // namespace lumika
