#pragma once
// The information bar under the view: the photo's name and extension, its size, the date and
// time it was taken, the camera and its maker, the exposure with the flash mark, and the
// file's size. The main window places the bar for the display size; what it says, and the
// places that follow its texts, are kept here.
#include <QRect>
#include <string>

class QLabel;
class QWidget;

namespace lumika {

struct FileNameLabels;
struct PhotoInfo;

class InfoBar {
 public:
  struct Labels {
    QWidget* panel = nullptr;
    QLabel *fileName = nullptr, *extension = nullptr, *size = nullptr, *date = nullptr,
           *time = nullptr, *camera = nullptr, *maker = nullptr, *exposure = nullptr,
           *strobe = nullptr, *exposure2 = nullptr, *fileSize = nullptr;
  };
  explicit InfoBar(const Labels& labels);

  // Every label empty, as before the first photo.
  void clearAll();
  // What a photo told: everything but its name and size.
  void clearPhoto();
  void setFileName(const FileNameLabels& labels);
  void setSize(const std::string& text);
  void clearSize();
  void show(const PhotoInfo& info);

  // The name is narrower while the date has a text; the file size is as wide as its text with
  // its right edge one pixel inside the bar.
  void placeFileName();
  void placeFileSize();

 private:
  // The exposure and the flash mark at their design places (the flash mark moves them).
  void restoreExposure();

  Labels l_;
  QRect exposureDesign_, strobeDesign_;
};

}  // namespace lumika
