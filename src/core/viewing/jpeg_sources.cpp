#include "core/viewing/jpeg_sources.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

// jerror.h needs the configuration that jpeglib.h brings.
#include <jerror.h>

namespace lumika {

namespace {

// A file source like libjpeg's own, with a larger buffer: the Huffman decoder takes its fast
// path only while a few hundred bytes are buffered, so with libjpeg's 4 KB buffer one MCU in
// eight went the slow way.
struct FileSource {
  jpeg_source_mgr pub;
  std::FILE* file;  // read with fread when set, else fd with pread from offset
  int fd;
  off_t offset;
  JOCTET* buffer;
  size_t bufferSize;
  bool startOfFile;
  // Served before the file when set: the headers of a decode that starts at a restart marker.
  const JOCTET* header;
  size_t headerSize;
  // The restart markers' numbers are taken down by this (0: left as they are); ff: the last
  // byte read was 0xFF, so the next may be a marker's code.
  int restartShift;
  bool ff;
};

// Renumbers the restart markers in the n bytes at p (see FileSource::restartShift). In image
// data 0xFF is followed by a stuffed 0, a marker code or more 0xFF fill bytes.
void renumberRestarts(FileSource* src, JOCTET* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    if (src->ff) {
      const JOCTET code = p[i++];
      if (code == 0xFF) continue;
      if (code >= JPEG_RST0 && code <= JPEG_RST0 + 7)
        p[i - 1] = static_cast<JOCTET>(JPEG_RST0 + ((code - JPEG_RST0 + 8 - src->restartShift) & 7));
      src->ff = false;
      continue;
    }
    const void* next = std::memchr(p + i, 0xFF, n - i);
    if (!next) break;
    i = static_cast<size_t>(static_cast<const JOCTET*>(next) - p) + 1;
    src->ff = true;
  }
}

size_t readMore(FileSource* src) {
  if (src->file) return std::fread(src->buffer, 1, src->bufferSize, src->file);
  for (;;) {
    const ssize_t n = ::pread(src->fd, src->buffer, src->bufferSize, src->offset);
    if (n < 0 && errno == EINTR) continue;
    // An error reads as the end of the file, as with fread.
    if (n <= 0) return 0;
    src->offset += n;
    return static_cast<size_t>(n);
  }
}

void initSource(j_decompress_ptr cinfo) {
  reinterpret_cast<FileSource*>(cinfo->src)->startOfFile = true;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  if (src->header) {
    src->pub.next_input_byte = src->header;
    src->pub.bytes_in_buffer = src->headerSize;
    src->header = nullptr;
    src->startOfFile = false;
    return TRUE;
  }
  size_t n = readMore(src);
  if (n > 0 && src->restartShift != 0) renumberRestarts(src, src->buffer, n);
  if (n == 0) {
    if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
    // The end of the file inside the picture: a warning and a fake end marker, as libjpeg's
    // own source does; the error handling decides whether that is an error.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    n = 2;
  }
  src->pub.next_input_byte = src->buffer;
  src->pub.bytes_in_buffer = n;
  src->startOfFile = false;
  return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
  jpeg_source_mgr* src = cinfo->src;
  if (count <= 0) return;
  while (count > static_cast<long>(src->bytes_in_buffer)) {
    count -= static_cast<long>(src->bytes_in_buffer);
    fillInputBuffer(cinfo);  // never suspends
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

void setSource(j_decompress_ptr cinfo, std::FILE* file, int fd, size_t bufferSize) {
  auto* src = static_cast<FileSource*>((*cinfo->mem->alloc_small)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
  src->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_large)(
      reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, bufferSize));
  src->bufferSize = bufferSize;
  src->file = file;
  src->fd = fd;
  src->offset = 0;
  src->startOfFile = true;
  src->header = nullptr;
  src->headerSize = 0;
  src->restartShift = 0;
  src->ff = false;
  src->pub.init_source = initSource;
  src->pub.fill_input_buffer = fillInputBuffer;
  src->pub.skip_input_data = skipInputData;
  src->pub.resync_to_restart = jpeg_resync_to_restart;
  src->pub.term_source = termSource;
  src->pub.bytes_in_buffer = 0;
  src->pub.next_input_byte = nullptr;
  cinfo->src = &src->pub;
}

}  // namespace

void setJpegFileSource(j_decompress_ptr cinfo, std::FILE* file, size_t bufferSize) {
  setSource(cinfo, file, -1, bufferSize);
}

void setJpegDescriptorSource(j_decompress_ptr cinfo, int fd) {
  setSource(cinfo, nullptr, fd, kJpegDecodeBuffer);
}

void setJpegRestartSource(j_decompress_ptr cinfo, const unsigned char* header, size_t headerSize,
                          int fd, off_t dataOffset, int restartShift) {
  setSource(cinfo, nullptr, fd, kJpegDecodeBuffer);
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  src->header = header;
  src->headerSize = headerSize;
  src->offset = dataOffset;
  src->restartShift = restartShift & 7;
}

}  // namespace lumika
