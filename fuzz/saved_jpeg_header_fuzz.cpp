// Feeds arbitrary bytes as the JPEG a save starts from: the information bar's reader finds its
// Exif block, and the save's header is made for a picture of a size the last four bytes give.
// The header must be the plain start-of-image marker or that marker and the photo's APP1
// segment with only the entries of the orientation and the size changed; a saved photo is
// already upright, so its header never turns it again, and a size it names is the saved one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/library/exif_orientation.h"
#include "core/library/tiff_directory.h"
#include "core/viewing/photo_info.h"
#include "core/viewing/saved_jpeg_header.h"

namespace {

// The value of the SHORT or LONG entry whose type field is at `at` in bytes.
uint32_t entryValue(const std::string& bytes, uint64_t at, lumika::TiffByteOrder order) {
  if (at + 10 > bytes.size()) abort();
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
  const uint16_t type = order.u16(p);
  if (order.u32(p + 2) != 1) abort();
  if (type == 3) return order.u16(p + 6);
  if (type == 4) return order.u32(p + 6);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const uint32_t width = 1 + (data[size - 4] | data[size - 3] << 8);
  const uint32_t height = 1 + (data[size - 2] | data[size - 1] << 8);
  const lumika::MemoryReader reader(data, size);
  const lumika::PhotoInfoResult info = lumika::readPhotoInfo(reader, size, ".jpg");
  const lumika::ExifRecord& exif = info.info.exif;
  const std::string header = lumika::savedJpegHeader(reader, exif, width, height);
  if (header.size() < 2 || header.compare(0, 2, "\xFF\xD8") != 0) abort();
  if (header.size() == 2) return 0;

  // The segment as the photo holds it, but for the three entries' type, count and value.
  if (header.size() > lumika::kMaxSavedHeader || exif.app1Length == 0 ||
      header.size() != uint64_t{exif.app1Length} + 4 || exif.app1Offset + header.size() - 2 > size)
    abort();
  const auto* segment = reinterpret_cast<const uint8_t*>(header.data()) + 2;
  std::string expected(reinterpret_cast<const char*>(data + exif.app1Offset), header.size() - 2);
  for (uint64_t entry : {exif.orientationEntry, exif.pixelXEntry, exif.pixelYEntry})
    if (entry != 0)
      std::memcpy(expected.data() + (entry - exif.app1Offset), segment + (entry - exif.app1Offset),
                  10);
  if (std::memcmp(expected.data(), segment, expected.size()) != 0) abort();

  // Read back as a file of its own (the header and an end-of-image marker).
  const std::string saved = header + "\xFF\xD9";
  const lumika::MemoryReader savedReader(reinterpret_cast<const uint8_t*>(saved.data()),
                                         saved.size());
  if (lumika::exifRotationFromReader(savedReader, true) != 0) abort();
  const lumika::PhotoInfoResult again = lumika::readPhotoInfo(savedReader, saved.size(), ".jpg");
  const auto order = lumika::TiffByteOrder::fromHeader(segment + 10);
  const lumika::ExifRecord& r = again.info.exif;
  if (r.pixelXEntry != 0 && entryValue(saved, r.pixelXEntry, order) != width) abort();
  if (r.pixelYEntry != 0 && entryValue(saved, r.pixelYEntry, order) != height) abort();
  if (r.orientationEntry != 0 && entryValue(saved, r.orientationEntry, order) != 1) abort();
  return 0;
}
