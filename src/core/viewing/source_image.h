#pragma once
// The decoded photo that every render reads (SourceImage). A photo shown in fast mode may hold
// only the rows that view samples; whoever reads it in any other way gets it decoded whole
// first, so a photo with rows missing is never rendered.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/viewing/bitmap.h"
#include "core/services/file_stamp.h"
#include "core/viewing/row_request.h"

namespace lumika {

class SourceImage {
 public:
  SourceImage() = default;
  ~SourceImage();
  SourceImage(const SourceImage&) = delete;
  SourceImage& operator=(const SourceImage&) = delete;

  // The photo's size; known also while rows are missing.
  int width() const { return bitmap_.width(); }
  int height() const { return bitmap_.height(); }
  bool empty() const { return bitmap_.empty(); }
  // Some rows are not decoded yet.
  bool partial() const { return file_ >= 0; }

  // Every row of the photo; missing rows are decoded first, from the file as it was opened
  // (a file renamed or deleted meanwhile still reads). A file rewritten in place since is
  // decoded whole as it is now. When that fails (it cannot be read any more, or now holds a
  // picture of another size) the photo is empty and lastError says why.
  const Bitmap& whole();
  // The photo for a reader of only some rows: rowsRead is told the photo's size and gives the
  // rows it reads, ascending (nullopt: any row). The photo as it is when it holds them all,
  // else whole().
  using RowsRead = std::function<std::optional<std::vector<int>>(int width, int height)>;
  const Bitmap& forRows(const RowsRead& rowsRead);

  // While no photo is held: makes room for a photo of width x height ahead of its decode, so
  // that its first show does not wait for fresh memory.
  void reserve(int width, int height);

  // The memory the next photo is decoded into. Whatever the photo was is dropped: until
  // keepPartial, it counts as whole.
  Bitmap& decodeTarget();
  // The decode into decodeTarget filled only request.rows; its file is taken over for the rest.
  void keepPartial(RowRequest& request);

  const std::string& lastError() const { return error_; }

 private:
  void closeFile();

  Bitmap bitmap_;
  int file_ = -1;
  FileStamp stamp_;  // the file as the partial decode read it
  std::vector<int> rows_;  // the rows decoded while partial, ascending
  std::string error_;
};

}  // namespace lumika
