#pragma once
// Where a decompressor reads the file from: an open stdio file, or a descriptor read with
// pread, so that two decompressors can read one descriptor at the same time.
#include <cstddef>
#include <cstdio>
#include <sys/types.h>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace lumika {

// Reads file from where it stands, bufferSize bytes at a time (the default suits a whole
// decode; reading only the headers wants far less).
constexpr size_t kJpegDecodeBuffer = 256 * 1024;
void setJpegFileSource(j_decompress_ptr cinfo, std::FILE* file,
                       size_t bufferSize = kJpegDecodeBuffer);
// Reads fd from its start without moving its offset.
void setJpegDescriptorSource(j_decompress_ptr cinfo, int fd);
// Reads the headersize bytes at header (a file's headers up to its image data, kept alive by
// the caller), then fd from dataOffset on (just after a restart marker), without moving its
// offset. The restart markers' numbers are taken down by restartShift (the number of
// intervals left out, modulo 8), so the data reads as if the image began there.
void setJpegRestartSource(j_decompress_ptr cinfo, const unsigned char* header, size_t headerSize,
                          int fd, off_t dataOffset, int restartShift);

}  // namespace lumika
