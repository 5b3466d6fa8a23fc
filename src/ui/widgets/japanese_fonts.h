#pragma once
// The program's Japanese fonts: the proportional Gothic of the windows and the fixed-pitch
// one of aligned texts, each with a common fallback when the IPA fonts are missing.
#include <QFont>

namespace lumika {

QFont proportionalGothic(int pixelSize, bool bold = false);
QFont fixedGothic(int pixelSize, bool bold = false);

}  // namespace lumika
