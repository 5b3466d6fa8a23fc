#pragma once
// What every libjpeg decompressor of the viewer is set up with: the error handling that stops
// at the first damaged byte, the limit on scans, and the exact full-size output.
#include <csetjmp>
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace lumika {

// libjpeg reports errors by calling error_exit, which must not return; this one jumps back
// to the decode with the message kept.
//
// A truncated or damaged file only draws warnings from libjpeg, which then fills the rest of
// the photo with grey; here the decode stops at the first of them. The end of the file met
// while the headers or the scans of a multi-scan file are read is an error. While the rows of
// a single-scan file are read, it is an error only once the decoder actually needs data
// beyond it: a file whose image data is complete but lacks the end marker decodes. Image data
// that ends early (a marker where data should be) or that cannot be decoded is an error
// wherever it is met, until every row is in.
enum class JpegStage { kHeaders, kRows, kDone };
struct JpegErrors {
  jpeg_error_mgr pub;
  jpeg_progress_mgr progress;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  JpegStage stage;
  bool endSeen;
};

// Zeroes cinfo and errors and makes errors cinfo's error handling; before
// jpeg_create_decompress.
void useJpegErrors(jpeg_decompress_struct* cinfo, JpegErrors* errors);
// Once the decompressor is created: a file with too many scans is an error.
void limitJpegScans(jpeg_decompress_struct* cinfo, JpegErrors* errors);
// Full size, the exact DCT, smooth chroma upsampling, blue-green-red rows (CMYK files as they
// are); after jpeg_read_header.
void setExactJpegOutput(jpeg_decompress_struct* cinfo);
bool isCmykJpeg(const jpeg_decompress_struct* cinfo);

}  // namespace lumika
