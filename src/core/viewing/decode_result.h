#pragma once
// The outcome of decoding a photo file into a bitmap: empty error = success.
#include <string>

namespace lumika {

struct DecodeResult {
  std::string error;  // what went wrong, for the developer; the user sees the load error
  bool ok() const { return error.empty(); }
  static DecodeResult success() { return {}; }
  static DecodeResult failure(std::string why) { return {std::move(why)}; }
};

}  // namespace lumika
