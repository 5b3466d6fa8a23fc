#include "core/viewing/jpeg_encoder.h"
#include "core/base/posix_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h needs size_t and FILE declared first.
// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace lumika {

namespace {

// libjpeg reports errors by calling error_exit, which must not return; this one jumps back
// to the encode with the message kept.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// The stream goes through a buffer straight to the file descriptor; the first `skip` bytes
// (the start-of-image marker) are dropped.
struct FdDestination {
  jpeg_destination_mgr pub;
  int fd = -1;
  size_t skip = 0;
  int writeError = 0;  // errno of a failed write
  JOCTET buffer[1 << 16];
};

bool flushBytes(j_compress_ptr cinfo, size_t count) {
  auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
  const JOCTET* p = dest->buffer;
  const size_t dropped = std::min(dest->skip, count);
  dest->skip -= dropped;
  p += dropped;
  count -= dropped;
  if (count > 0 && !writeFully(dest->fd, p, count)) {
    dest->writeError = errno;
    return false;
  }
  return true;
}

[[noreturn]] void failWrite(j_compress_ptr cinfo) {
  cinfo->err->msg_code = JERR_FILE_WRITE;
  (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
  std::abort();  // error_exit does not return
}

void initDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = sizeof dest->buffer;
}

boolean emptyOutputBuffer(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
  if (!flushBytes(cinfo, sizeof dest->buffer)) failWrite(cinfo);
  initDestination(cinfo);
  return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<FdDestination*>(cinfo->dest);
  if (!flushBytes(cinfo, sizeof dest->buffer - dest->pub.free_in_buffer)) failWrite(cinfo);
}

}  // namespace

bool encodeJpegTo(int fd, const Bitmap& picture, int quality, bool withStartMarker,
                  std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (picture.empty()) return fail("empty picture");

  jpeg_compress_struct cinfo;
  ErrorManager err;
  auto dest = std::make_unique<FdDestination>();
  dest->fd = fd;
  dest->skip = withStartMarker ? 0 : 2;
  dest->pub.init_destination = initDestination;
  dest->pub.empty_output_buffer = emptyOutputBuffer;
  dest->pub.term_destination = termDestination;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = errorExit;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&cinfo);
    return fail(dest->writeError != 0 ? std::strerror(dest->writeError) : err.message);
  }
  jpeg_create_compress(&cinfo);
  cinfo.dest = &dest->pub;
  cinfo.image_width = static_cast<JDIMENSION>(picture.width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;  // the bitmap's own byte order, no conversion pass
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.row(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace lumika
