#pragma once
// Painting a name tag (core/thumbs/name_tag.h): the light-yellow label with the name, and the
// extension box over the bottom right band of the slot's picture, whose pixels are kept so
// that taking the tag down puts them back. The main strip, the wide window and the favorites
// window label their slots this way.
#include <QFont>
#include <QImage>

#include "core/thumbs/name_tag.h"

namespace lumika {

class TImage;

// The fonts of the tag: the name in "ＭＳ Ｐゴシック" 9 pt, the extension in "ＭＳ ゴシック" 9 pt.
QFont nameTagFont();
QFont nameTagExtensionFont();
// The width of a text in the name's font (for makeNameTag and placeNameTag).
int nameTagTextWidth(const std::string& utf8);

// Paints the label at its place and shows it above its siblings, draws the extension box
// into the slot's picture and returns the band it covered.
QImage paintNameTag(const NameTag& tag, TImage& label, TImage& slot);
// Puts the saved band back into the slot's picture.
void restoreNameBand(TImage& slot, const QImage& band);

}  // namespace lumika
