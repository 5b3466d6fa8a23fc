#include "core/viewing/source_image.h"

#include <unistd.h>

#include <algorithm>

#include "core/viewing/jpeg_decoder.h"

namespace lumika {

SourceImage::~SourceImage() { closeFile(); }

void SourceImage::closeFile() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
  rows_.clear();
}

const Bitmap& SourceImage::whole() {
  if (!partial()) return bitmap_;
  // The rows already here are kept only when the file is still as it was; a file rewritten in
  // place since is decoded whole as it is now, never mixed with them.
  const bool changed = fileStampOf(file_) != stamp_;
  const int width = bitmap_.width(), height = bitmap_.height();
  const DecodeResult result = decodeJpegFile(file_, bitmap_);
  if (!result.ok()) {
    error_ = result.error;
  } else if (changed && (bitmap_.width() != width || bitmap_.height() != height)) {
    // Whatever was laid out for the photo's size would not fit the new picture.
    error_ = "the photo's file was changed after it was shown";
    bitmap_.resize(0, 0);
  }
  closeFile();
  return bitmap_;
}

const Bitmap& SourceImage::forRows(const RowsRead& rowsRead) {
  if (!partial()) return bitmap_;
  const std::optional<std::vector<int>> wanted = rowsRead(bitmap_.width(), bitmap_.height());
  if (wanted && std::includes(rows_.begin(), rows_.end(), wanted->begin(), wanted->end()))
    return bitmap_;
  return whole();
}

void SourceImage::reserve(int width, int height) {
  if (bitmap_.empty() && !partial()) bitmap_.reserve(width, height);
}

Bitmap& SourceImage::decodeTarget() {
  closeFile();
  return bitmap_;
}

void SourceImage::keepPartial(RowRequest& request) {
  closeFile();
  if (!request.partial()) return;
  const int fd = request.takeFile();
  const std::optional<FileStamp> stamp = fileStampOf(fd);
  if (!stamp) {
    // Without a stamp a later change could not be told: the rest is decoded at once.
    const DecodeResult result = decodeJpegFile(fd, bitmap_);
    if (!result.ok()) error_ = result.error;
    ::close(fd);
    return;
  }
  file_ = fd;
  stamp_ = *stamp;
  rows_ = std::move(request.rows);
}

}  // namespace lumika
