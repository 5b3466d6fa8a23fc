#pragma once
// Baseline JPEG encoding of a 24-bit picture through libjpeg: a JFIF stream starting with
// FF D8, 4:2:0 chroma, the standard tables scaled to the quality.
#include <string>

#include "core/viewing/bitmap.h"

namespace lumika {

// Writes the picture's stream with quality 1..100 to the open file descriptor fd, at its
// current position, with or without its own start-of-image marker (FF D8; left out when the
// caller has written its own header before). False with the reason in *error when a write
// fails (a full disk) or the picture is empty; what was written stays for the caller to drop.
bool encodeJpegTo(int fd, const Bitmap& picture, int quality, bool withStartMarker,
                  std::string* error = nullptr);

}  // namespace lumika
