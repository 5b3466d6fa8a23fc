// Feeds arbitrary bytes to the information bar's reader as a JPEG and as a TIFF file: it must
// never crash or read outside the file, the file and memory readings must agree, the texts
// must be UTF-8, and a recorded entry offset must lie on a whole entry inside the file.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/text/cp932.h"
#include "core/viewing/photo_info.h"
#include "scratch_folder.h"

namespace {

void check(const lumika::PhotoInfoResult& a, const lumika::PhotoInfoResult& b, size_t size,
           bool jpeg) {
  if (a.ok() != b.ok()) abort();
  const lumika::PhotoInfo& i = a.info;
  const lumika::PhotoInfo& j = b.info;
  if (i.fileSize != j.fileSize || i.maker != j.maker || i.camera != j.camera || i.date != j.date ||
      i.time != j.time || i.dateFound != j.dateFound || i.satsuei != j.satsuei ||
      i.strobe != j.strobe || i.satsuei2 != j.satsuei2 || !(i.exif == j.exif))
    abort();
  if (i.fileSize != lumika::fileSizeText(size)) abort();
  for (const std::string* s : {&i.maker, &i.camera, &i.date, &i.time, &i.satsuei, &i.satsuei2})
    if (!lumika::isValidUtf8(*s)) abort();
  if (!a.ok()) return;
  // The offsets are file offsets of an entry's type field: the 10 bytes from it (type, count,
  // value) lie in the file; a JPEG's Exif segment lies after its first two bytes.
  for (uint64_t at : {i.exif.pixelXEntry, i.exif.pixelYEntry, i.exif.orientationEntry})
    if (at != 0 && at + 10 > size) abort();
  if (!jpeg && (i.exif.app1Length != 0 || i.exif.app1Offset != 0)) abort();
  if (jpeg && i.exif.app1Offset != 0 && (i.exif.app1Offset < 2 || i.exif.app1Offset + 10 > size))
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ScratchFolder scratch("photo-info-fuzz");
  const lumika::MemoryReader memory(data, size);
  for (const char* name : {"input.jpg", "input.tif"}) {
    const std::string path = (scratch.path / name).string();
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const bool jpeg = name[6] == 'j';
    check(lumika::readPhotoInfo(path), lumika::readPhotoInfo(memory, size, jpeg ? ".jpg" : ".tif"),
          size, jpeg);
  }
  return 0;
}
