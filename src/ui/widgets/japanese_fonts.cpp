/*
 * Builds the two Japanese fonts by pixel size, not point size, with their family lists tried in
 * order.
 */
#include "ui/widgets/japanese_fonts.h"

#include <QStringList>

namespace lumika {

namespace {

QFont makeFont(const QStringList& families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont proportionalGothic(int pixelSize, bool bold) {
  return makeFont({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}, pixelSize,
                  bold);
}

QFont fixedGothic(int pixelSize, bool bold) {
  QFont font = makeFont({QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")},
                        pixelSize, bold);
  // The monospace hint keeps a fixed-pitch fallback if neither listed family exists.
  font.setStyleHint(QFont::Monospace);
  return font;
}

}  // namespace lumika
