#include "core/viewing/jpeg_setup.h"

#include <cstring>

// jerror.h needs the configuration that jpeglib.h brings, for its list of messages depends
// on it.
#include <jerror.h>

namespace lumika {

namespace {

// Progressive files can hold any number of scans, each a pass over the whole picture; a
// damaged or hostile one with thousands of them would keep the view busy for minutes.
constexpr int kMaxScans = 1000;

[[noreturn]] void fail(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrors*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  fail(cinfo);
}

// The warnings that say the image data ran out or is damaged.
bool isDataWarning(int code) {
  switch (code) {
    case JWRN_HIT_MARKER:         // premature end of data segment
    case JWRN_HUFF_BAD_CODE:      // bad Huffman code
    case JWRN_ARITH_BAD_CODE:     // bad arithmetic code
    case JWRN_MUST_RESYNC:        // another marker where a restart marker belongs
    case JWRN_BOGUS_PROGRESSION:  // scans of a progressive file out of order
      return true;
    default:
      return false;
  }
}

void onMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<JpegErrors*>(cinfo->err);
  if (level < 0) {
    const int code = cinfo->err->msg_code;
    if (code == JWRN_JPEG_EOF) {
      if (err->stage == JpegStage::kHeaders) onError(cinfo);
      err->endSeen = true;
    }
    if (isDataWarning(code) && err->stage != JpegStage::kDone) {
      if (code == JWRN_HIT_MARKER && err->endSeen)
        std::snprintf(err->message, JMSG_LENGTH_MAX, "the file ends inside the image data");
      else
        (*cinfo->err->format_message)(cinfo, err->message);
      fail(cinfo);
    }
    // Other warnings (extra bytes before a marker, unusual headers) leave a picture that is
    // right; it is shown.
    cinfo->err->num_warnings++;
  }
}

void onProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    std::snprintf(reinterpret_cast<JpegErrors*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                  "more than %d scans", kMaxScans);
    fail(cinfo);
  }
}

}  // namespace

void useJpegErrors(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  // Zeroed, so that destroying the decompressor is safe however far its creation got.
  std::memset(cinfo, 0, sizeof *cinfo);
  std::memset(errors, 0, sizeof *errors);
  cinfo->err = jpeg_std_error(&errors->pub);
  errors->pub.error_exit = onError;
  errors->pub.emit_message = onMessage;
  errors->stage = JpegStage::kHeaders;
}

void limitJpegScans(jpeg_decompress_struct* cinfo, JpegErrors* errors) {
  errors->progress.progress_monitor = onProgress;
  cinfo->progress = &errors->progress;
}

bool isCmykJpeg(const jpeg_decompress_struct* cinfo) {
  return cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
}

void setExactJpegOutput(jpeg_decompress_struct* cinfo) {
  cinfo->scale_num = 1;
  cinfo->scale_denom = 1;
  cinfo->dct_method = JDCT_ISLOW;
  cinfo->do_fancy_upsampling = TRUE;
  cinfo->do_block_smoothing = TRUE;
  // libjpeg has no CMYK-to-RGB conversion: CMYK comes out as it is and is converted after.
  cinfo->out_color_space = isCmykJpeg(cinfo) ? JCS_CMYK : JCS_EXT_BGR;
}

}  // namespace lumika
