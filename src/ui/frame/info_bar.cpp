/*
 * Writes the information bar's labels from FileNameLabels and PhotoInfo, and re-places the labels
 * whose size depends on their text. The file name's width depends on whether the date label has a
 * text, and the file size is sized to its text. The exposure and the flash mark start each time
 * from the design geometry taken at construction.
 */
#include "ui/frame/info_bar.h"

#include <QLabel>

#include "core/session/layout_geometry.h"
#include "core/text/cp932.h"
#include "core/viewing/file_name_labels.h"
#include "core/viewing/photo_info.h"

namespace lumika {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// The exposure and flash geometries are recorded here, so both labels must already be at their
// design places when the InfoBar is made.
InfoBar::InfoBar(const Labels& labels)
    : l_(labels), exposureDesign_(labels.exposure->geometry()),
      strobeDesign_(labels.strobe->geometry()) {}

void InfoBar::clearAll() {
  for (QLabel* l : {l_.fileName, l_.size, l_.date, l_.time, l_.camera, l_.maker, l_.exposure,
                    l_.strobe, l_.exposure2, l_.extension, l_.fileSize})
    l->clear();
}

void InfoBar::clearPhoto() {
  for (QLabel* l : {l_.date, l_.time, l_.camera, l_.maker, l_.exposure, l_.strobe, l_.exposure2,
                    l_.extension, l_.fileSize})
    l->clear();
  l_.camera->setToolTip({});
  l_.maker->setToolTip({});
  // The date has just been cleared, so the name gets the width it has without a date.
  placeFileName();
}

void InfoBar::setFileName(const FileNameLabels& labels) {
  l_.fileName->setText(qs(displayText(labels.name)));
  l_.extension->setText(qs(displayText(labels.extension)));
  l_.fileName->setToolTip(qs(displayText(labels.hint)));
  l_.extension->setToolTip(qs(displayText(labels.hint)));
  placeFileName();
}

void InfoBar::setSize(const std::string& text) { l_.size->setText(qs(text)); }

void InfoBar::clearSize() { l_.size->clear(); }

void InfoBar::show(const PhotoInfo& info) {
  l_.fileSize->setText(qs(info.fileSize));
  placeFileSize();
  l_.maker->setText(qs(info.maker));
  l_.maker->setToolTip(qs(info.maker));
  l_.camera->setText(qs(info.camera));
  l_.camera->setToolTip(qs(info.camera));
  l_.date->setText(qs(info.date));
  l_.time->setText(qs(info.time));
  // Comes after the date is set, because the name's width depends on whether the date is empty.
  placeFileName();
  l_.exposure->setText(qs(info.satsuei));
  l_.strobe->setText(qs(info.strobe));
  // Without a flash mark the exposure text has its whole design width again.
  restoreExposure();
  if (!info.strobe.empty()) {
    // The flash mark follows the exposure text.
    l_.exposure->adjustSize();
    // The mark starts one pixel inside the exposure text's right edge: exposure text at x 2 sized
    // 100 wide puts the mark at x 101.
    l_.strobe->move(l_.exposure->x() + l_.exposure->width() - 1, l_.strobe->y());
  }
  l_.exposure2->setText(qs(info.satsuei2));
}

void InfoBar::placeFileName() {
  l_.fileName->resize(FileNameLblWidth(l_.panel->width(), !l_.date->text().isEmpty()),
                      l_.fileName->height());
}

void InfoBar::placeFileSize() {
  l_.fileSize->adjustSize();
  // adjustSize sets the width from the text; the height is then set back to 12.
  l_.fileSize->resize(l_.fileSize->width(), 12);
  l_.fileSize->move(FileSizeLblLeft(l_.panel->width(), l_.fileSize->width()), l_.fileSize->y());
}

void InfoBar::restoreExposure() {
  l_.exposure->setGeometry(exposureDesign_);
  l_.strobe->setGeometry(strobeDesign_);
}

}  // namespace lumika
