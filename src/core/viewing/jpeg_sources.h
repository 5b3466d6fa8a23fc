#pragma once
// Where a decompressor reads the file from: an open stdio file, or a descriptor read with
// pread, so that two decompressors can read one descriptor at the same time.
#include <cstddef>
#include <cstdio>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace lumika {

// Reads file from where it stands.
void setJpegFileSource(j_decompress_ptr cinfo, std::FILE* file);
// Reads fd from its start without moving its offset.
void setJpegDescriptorSource(j_decompress_ptr cinfo, int fd);

}  // namespace lumika
