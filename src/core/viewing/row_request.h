#pragma once
// A decode asked to fill only some rows of a photo: the fast view samples one source row per
// view row, and a 24-megapixel photo in a small view needs one row in seven or so. What is not
// filled can be decoded later from the file kept open here.
#include <functional>
#include <optional>
#include <vector>

namespace lumika {

// Told the photo's size once its header is read, gives the rows wanted, ascending; nullopt
// for every row.
using RowChoice = std::function<std::optional<std::vector<int>>(int width, int height)>;

struct RowRequest {
  RowChoice choice;
  // Set by a decoder that filled only some rows: those rows, ascending, and the photo's file,
  // open (owned by the request until taken). Empty and -1 when every row was filled.
  std::vector<int> rows;
  int file = -1;

  RowRequest() = default;
  explicit RowRequest(RowChoice c) : choice(std::move(c)) {}
  ~RowRequest();
  RowRequest(const RowRequest&) = delete;
  RowRequest& operator=(const RowRequest&) = delete;

  bool partial() const { return file >= 0; }
  // Hands the open file over to the caller.
  int takeFile() {
    const int f = file;
    file = -1;
    return f;
  }
};

}  // namespace lumika
