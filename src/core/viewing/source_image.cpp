#include "core/viewing/source_image.h"

#include <sys/stat.h>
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

std::optional<SourceImage::Stamp> SourceImage::stampOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return Stamp{st.st_dev, st.st_ino, st.st_size,
               st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

const Bitmap& SourceImage::whole() {
  if (!partial()) return bitmap_;
  const std::optional<Stamp> now = stampOf(file_);
  if (now != stamp_) {
    error_ = "the photo's file was changed after it was shown";
    bitmap_.resize(0, 0);
  } else {
    const DecodeResult result = decodeJpegFile(file_, bitmap_);
    if (!result.ok()) error_ = result.error;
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

Bitmap& SourceImage::decodeTarget() {
  closeFile();
  return bitmap_;
}

void SourceImage::keepPartial(RowRequest& request) {
  closeFile();
  if (!request.partial()) return;
  const int fd = request.takeFile();
  const std::optional<Stamp> stamp = stampOf(fd);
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
