/*
 * Builds the information bar's texts from a file: its size label and, for JPEG, TIFF and
 * TIFF-based RAW files, the Exif entries of the TIFF first directory and of the Exif directories
 * it points to. readPhotoInfo finds the TIFF header base (inside the JPEG's APP1 segment, or at
 * offset 0) and hands it to InfoParser. InfoParser walks IFD0 entry by entry. It reads text tags
 * directly and summarises each pointed-to Exif directory once into a cached ExifDirectory, whose
 * fields are merged into running strings. Besides texts, it records the file offsets of the
 * Orientation and pixel-dimension entries in ExifRecord. A failed read fails the whole parse, and
 * readPhotoInfo then keeps only the size label and reports an error.
 */
#include "core/viewing/photo_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/library/camera_kinds.h"
#include "core/library/exif_segment.h"
#include "core/library/lmk_path.h"
#include "core/library/tiff_directory.h"
#include "core/text/cp932.h"

namespace lumika {

namespace {

// TIFF and Exif tag numbers of the entries read here; kTypeShort is the TIFF SHORT type code,
// which decides how the Flash value is read.
constexpr uint16_t kTagMake = 271;
constexpr uint16_t kTagModel = 272;
constexpr uint16_t kTagOrientation = 274;
constexpr uint16_t kTagSoftware = 305;
constexpr uint16_t kTagExifIfd = 34665;
constexpr uint16_t kTagExposureTime = 33434;
constexpr uint16_t kTagFNumber = 33437;
constexpr uint16_t kTagIso = 34855;
constexpr uint16_t kTagDateTimeOriginal = 36867;
constexpr uint16_t kTagShutterSpeed = 37377;
constexpr uint16_t kTagExposureBias = 37380;
constexpr uint16_t kTagFlash = 37385;
constexpr uint16_t kTagFocalLength = 37386;
constexpr uint16_t kTagPixelX = 40962;
constexpr uint16_t kTagPixelY = 40963;
constexpr uint16_t kTagSharpness = 41994;
constexpr uint16_t kTypeShort = 3;

// kMaxText caps how many bytes of one text entry are read; kMaxExifDirectories caps how many
// distinct Exif directories one IFD0 may cause to be parsed.
constexpr size_t kMaxText = 1024;
constexpr size_t kMaxExifDirectories = 16;

// Drops every trailing byte at or below the space character, control bytes included, so padded
// text entries display without tails.
void trimRight(std::string& s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.pop_back();
}

// rfind from position 0 can only match at the start, so this is a prefix test that does not scan
// the rest of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Only the first occurrence is removed; when there is none, s is left unchanged.
void eraseFirst(std::string& s, const std::string& what) {
  const size_t at = s.find(what);
  if (at != std::string::npos) s.erase(at, what.size());
}

// Shortens a model text for the camera label. Each step works on the result of the one before, so
// a leading word is cut only if it still starts the text, and each filler phrase loses only its
// first occurrence.
std::string modelText(std::string m) {
  if (startsWith(m, "KODAK ")) m.erase(0, 6);
  if (startsWith(m, "Konica ")) m.erase(0, 7);
  // "Zoom" and "ZOOM" shrink to their "Z".
  for (const char* zoom : {"Zoom", "ZOOM"}) {
    const size_t at = m.find(zoom);
    // at + 1 keeps the matched "Z" and erases the three letters after it, so "X Zoom 2" becomes "X
    // Z 2"; each spelling is handled once, at its first place.
    if (at != std::string::npos) m.erase(at + 1, 3);
  }
  for (const char* noise : {"DIGITAL CAMERA", "Digital Camera ", "Canon ", "PENTAX "})
    eraseFirst(m, noise);
  trimRight(m);
  return m;
}

// Turns a Software text into the camera label's suffix. Everything up to and including the first
// "Ver" is dropped, a leading "V" is lowered, and "v" is prefixed when missing. "Firmware Ver1.01"
// gives " [v1.01]", "1.00" gives " [v1.00]". An empty or all-blank text gives an empty suffix, so
// no brackets appear.
std::string firmwarePart(std::string s) {
  trimRight(s);
  if (s.empty()) return s;
  const size_t ver = s.find("Ver");
  if (ver != std::string::npos) s.erase(0, ver + 3);
  if (!s.empty() && s[0] == 'V') s[0] = 'v';
  if (s.empty() || s[0] != 'v') s.insert(0, "v");
  return " [" + s + "]";
}

// Reduces a Make text to a short maker word. A text starting with one of the listed words becomes
// just that word, and the first match in list order wins. Trailing blanks are then trimmed.
std::string makerText(std::string m) {
  for (const char* word :
       {"OLYMPUS", "NIKON", "SANYO", "Minolta", "Asahi Optical", "CASIO", "Konica"}) {
    if (startsWith(m, word)) {
      m = word;
      break;
    }
  }
  if (startsWith(m, "EASTMAN KODAK")) m = "KODAK";
  trimRight(m);
  return m;
}

// n / d with one decimal, rounded half away from zero on the exact fraction.
std::string oneDecimal(int64_t n, int64_t d) {
  if (d == 0) return "0.0";
  const bool negative = (n < 0) != (d < 0);
  const uint64_t an = static_cast<uint64_t>(n < 0 ? -n : n),
                 ad = static_cast<uint64_t>(d < 0 ? -d : d);
  // Doubling both sides adds one half without floating point: 20·an/(2·ad) is ten times the value
  // and ad/(2·ad) is the half. 1/4 gives (20+4)/8 = 3 tenths, "0.3"; 28/10 gives 570/20 = 28,
  // "2.8".
  const uint64_t tenths = (20 * an + ad) / (2 * ad);
  std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
  // A value rounding to zero gets no minus sign: -1/40 gives (20+40)/80 = 0, "0.0".
  return negative && tenths != 0 ? "-" + text : text;
}

// nearest(x) = x + 0.5 truncated, as a decimal text; nullopt when it is beyond any
// meaningful shutter time (a damaged value).
std::optional<std::string> nearestText(double x) {
  // The bounds reject NaN, infinities, negatives and values whose integer would not fit the cast
  // below; 2.5 becomes "3", 1e20 gives nullopt.
  const double r = std::trunc(x + 0.5);
  if (!std::isfinite(r) || r < 0 || r >= 1e15) return std::nullopt;
  return std::to_string(static_cast<int64_t>(r));
}

// What one Exif directory contributes; kept per directory offset so that a file naming the
// same directory again and again costs one pass over it.
struct ExifDirectory {
  // False when the walk over the directory reported failure; run() then fails the whole parse, and
  // so does every later pointer to this directory.
  bool ok = false;
  std::optional<std::string> date, time;
  std::optional<std::string> aperture;
  std::optional<std::string> lastExposure;  // from the last usable ExposureTime entry
  std::optional<std::string> firstShutter;  // from the first usable ShutterSpeedValue entry
  std::optional<std::string> iso;
  bool flash = false;
  std::optional<std::string> ev, focal, sharpness;
  // File offsets of the type fields of the pixel-dimension entries, copied into ExifRecord.
  std::optional<uint64_t> pixelX, pixelY;
};

// Walks the TIFF structure at base_ and writes into info_. Offsets stored in the file count from
// the TIFF header, so base_ is added to every one of them before reading. order_ is set by run()
// before any helper uses it.
class InfoParser {
 public:
  InfoParser(const ByteReader& reader, uint64_t base, PhotoInfo& info)
      : reader_(reader), base_(base), info_(info) {}

  bool run() {
    const std::optional<TiffHeader> header = readTiffHeader(reader_, base_);
    if (!header) return false;
    order_ = header->order;
    const uint64_t ifd0 = header->firstDirectory;
    // Texts are gathered across entries and joined at the end, and a later entry of the same tag
    // replaces an earlier one.
    std::string model, firmware, aperture, iso, ev, focal, sharpness;
    std::optional<std::string> shutter;
    bool flash = false;
    // k is the 1-based entry number; e points at one 12-byte entry: tag at 0, type at 2, count at
    // 4, value or offset at 8.
    const bool ok = forEachTiffEntry(reader_, order_, ifd0, [&](uint32_t k, const uint8_t* e) {
      const uint16_t tag = order_.u16(e);
      switch (tag) {
        case kTagModel:
        case kTagSoftware:
        case kTagMake: {
          std::optional<std::string> text = readText(e);
          if (!text) return false;
          if (tag == kTagModel) model = modelText(*text);
          if (tag == kTagSoftware) firmware = firmwarePart(*text);
          if (tag == kTagMake) info_.maker = "(" + displayText(makerText(*text)) + ")";
          return true;
        }
        case kTagOrientation:
          // The first entry is the one the photo is turned by (a damaged directory may hold
          // more); a save sets that one upright.
          if (info_.exif.orientationEntry == 0) info_.exif.orientationEntry = typeFieldOf(ifd0, k);
          return true;
        case kTagExifIfd: {
          // Only a single-valued pointer is followed; its value is the Exif directory's offset
          // from the TIFF header.
          if (order_.u32(e + 4) != 1) return true;
          const ExifDirectory* d = exifDirectory(order_.u32(e + 8));
          if (!d) return true;  // beyond the directories looked at
          if (!d->ok) return false;
          if (d->date) {
            info_.date = *d->date;
            // time is always set together with date by the DateTimeOriginal case, so dereferencing
            // it here is covered.
            info_.time = *d->time;
            info_.dateFound = true;
          }
          if (d->aperture) aperture = *d->aperture;
          // Shutter precedence across directories: an ExposureTime text replaces whatever came
          // before, while a ShutterSpeedValue text is taken only while nothing is set yet. A
          // directory with only ShutterSpeedValue followed by one with ExposureTime therefore ends
          // with the ExposureTime text.
          if (d->lastExposure)
            shutter = d->lastExposure;
          else if (!shutter && d->firstShutter)
            shutter = d->firstShutter;
          if (d->iso) iso = *d->iso;
          if (d->flash) flash = true;
          if (d->ev) ev = *d->ev;
          if (d->focal) focal = *d->focal;
          if (d->sharpness) sharpness = *d->sharpness;
          if (d->pixelX) info_.exif.pixelXEntry = *d->pixelX;
          if (d->pixelY) info_.exif.pixelYEntry = *d->pixelY;
          return true;
        }
        default:
          return true;
      }
    });
    if (!ok) return false;
    // The part texts end in a space except the last of each label (ISO, sharpness), so plain
    // concatenation spaces the label; absent parts are empty.
    info_.camera = displayText(model + firmware);
    info_.satsuei = aperture + shutter.value_or("") + iso;
    if (flash) info_.strobe = "★";
    info_.satsuei2 = ev + focal + sharpness;
    return true;
  }

 private:
  // An ASCII entry's text: the count - 1 bytes at its offset when the count is above 4, else
  // the count bytes of the value field; cut at the first zero byte.
  std::optional<std::string> readText(const uint8_t* e) const {
    const uint32_t count = order_.u32(e + 4);
    std::string text;
    if (count > 4) {
      const uint64_t at = base_ + order_.u32(e + 8);
      const uint64_t length = count - 1;
      // The whole text must lie in the file; only its start is read.
      uint8_t last;
      // Reading the last byte first makes a text running past the end of the file fail, even
      // though at most kMaxText bytes of it are read. With count 5000, byte at + 4998 must exist,
      // and 1024 bytes are read.
      if (!reader_.read(at + length - 1, 1, &last)) return std::nullopt;
      text.resize(static_cast<size_t>(std::min<uint64_t>(length, kMaxText)));
      if (!reader_.read(at, text.size(), reinterpret_cast<uint8_t*>(text.data())))
        return std::nullopt;
    } else {
      text.assign(reinterpret_cast<const char*>(e + 8), count);
    }
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
  }

  // The file offset of the type field of entry k (1..n) of the directory at `directory`.
  static uint64_t typeFieldOf(uint64_t directory, uint32_t k) {
    // Entries start after the directory's 2-byte entry count and are 12 bytes each; the type
    // follows the 2-byte tag. Entry 3 of a directory at 100 gives 100 + 2 + 24 + 2 = 128.
    return directory + 2 + 12 * (uint64_t{k} - 1) + 2;
  }

  // Reads the 8 bytes the entry's offset points to as numerator then denominator, each in the
  // file's byte order; false when they lie outside the file.
  bool rational(const uint8_t* e, uint32_t& n, uint32_t& d) const {
    uint8_t b[8];
    if (!reader_.read(base_ + order_.u32(e + 8), 8, b)) return false;
    n = order_.u32(b);
    d = order_.u32(b + 4);
    return true;
  }

  // The summary of the Exif directory at base + offset; nullptr once enough different
  // directories have been looked at.
  const ExifDirectory* exifDirectory(uint32_t offset) {
    auto known = directories_.find(offset);
    if (known != directories_.end()) return &known->second;
    // The limit counts distinct offsets only: once 16 are cached, new offsets return nullptr and
    // run() skips them, while repeats still hit the cache.
    if (directories_.size() >= kMaxExifDirectories) return nullptr;
    // operator[] creates the default summary, with ok false, which the walk below fills in place.
    ExifDirectory& d = directories_[offset];
    d.ok = forEachTiffEntry(reader_, order_, base_ + offset, [&](uint32_t j, const uint8_t* e) {
      const uint8_t* field = e + 8;
      uint32_t n, den;
      switch (order_.u16(e)) {
        case kTagDateTimeOriginal: {
          // "YYYY:MM:DD HH:MM:SS"
          char t[19];
          // The date keeps only the last two year digits: characters 2-3, 5-6 and 8-9 give
          // YY/MM/DD, and 11-12, 14-15 and 17-18 give hh:mm:ss.
          if (!reader_.read(base_ + order_.u32(field), 19, reinterpret_cast<uint8_t*>(t)))
            return false;
          d.date = displayText(std::string(t + 2, 2) + "/" + std::string(t + 5, 2) + "/" +
                               std::string(t + 8, 2));
          d.time = displayText(std::string(t + 11, 2) + ":" + std::string(t + 14, 2) + ":" +
                               std::string(t + 17, 2));
          return true;
        }
        case kTagFNumber:
          if (!rational(e, n, den)) return false;
          d.aperture = "F" + oneDecimal(n, den) + " ";
          return true;
        case kTagExposureTime: {
          if (!rational(e, n, den)) return false;
          // A zero denominator leaves the shutter text unset rather than failing the directory.
          if (den == 0) return true;
          std::optional<std::string> t;
          // Times under a second show as "1/x" with x the rounded reciprocal: 1/250 stays "1/250",
          // 10/1250 gives "1/125". Longer times show the rounded quotient, so 30/10 gives "3".
          if (n < den) {
            // A zero numerator would be an endless exposure time: no shutter text.
            if (n == 0) return true;
            t = n == 1 ? std::to_string(den) : nearestText(static_cast<double>(den) / n);
            if (t) t = "1/" + *t;
          } else {
            t = den == 1 ? std::to_string(n) : nearestText(static_cast<double>(n) / den);
          }
          if (t) d.lastExposure = *t + " ";
          return true;
        }
        case kTagShutterSpeed: {
          if (!rational(e, n, den)) return false;
          const auto g = static_cast<int32_t>(n), f = static_cast<int32_t>(den);
          // Only the first usable ShutterSpeedValue counts. Its fields are taken as signed, and a
          // non-positive denominator skips the entry.
          if (d.firstShutter || f <= 0) return true;
          const double v = static_cast<double>(g) / f;
          // A large v is skipped because 2^v would overflow. v = 8 gives t = 256 and "1/256"; v =
          // -2 gives t = 0.25 and "4"; v = 0 gives "1".
          if (v >= 1000) return true;
          const double t = std::pow(2.0, v);
          std::optional<std::string> text = t > 1 ? nearestText(t) : nearestText(1 / t);
          if (text) d.firstShutter = (t > 1 ? "1/" + *text : *text) + " ";
          return true;
        }
        case kTagIso: {
          // ISO is read as a SHORT from the value field, and zero leaves it unset.
          const uint16_t iso = order_.u16(field);
          if (iso != 0) d.iso = "ISO" + std::to_string(iso);
          return true;
        }
        case kTagFlash: {
          // Bit 0 of the Flash value marks a fired flash; any directory with it set puts the star
          // in the label.
          const uint32_t v =
              order_.u16(e + 2) == kTypeShort ? order_.u16(field) : order_.u32(field);
          if (v & 1) d.flash = true;
          return true;
        }
        case kTagExposureBias: {
          if (!rational(e, n, den)) return false;
          const auto num = static_cast<int32_t>(n), dn = static_cast<int32_t>(den);
          // "+" is added only for a nonzero value whose signs agree, while oneDecimal supplies
          // "-": 1/3 gives "(+0.3EV) ", 0/1 gives "(0.0EV) ".
          const bool positive = dn != 0 && num != 0 && ((num > 0) == (dn > 0));
          d.ev = "(" + std::string(positive ? "+" : "") + oneDecimal(num, dn) + "EV) ";
          return true;
        }
        case kTagSharpness: {
          const uint16_t s = order_.u16(field);
          // Other values give an empty text, which still replaces an earlier sharpness in run().
          d.sharpness = s == 1 ? "Soft" : s == 2 ? "Hard" : "";
          return true;
        }
        case kTagFocalLength:
          if (!rational(e, n, den)) return false;
          d.focal = oneDecimal(n, den) + "mm ";
          return true;
        case kTagPixelX:
          // Only the entry's position is kept: base_ + offset is the directory's file offset, and
          // j its entry number.
          d.pixelX = typeFieldOf(base_ + offset, j);
          return true;
        case kTagPixelY:
          d.pixelY = typeFieldOf(base_ + offset, j);
          return true;
        default:
          return true;
      }
    });
    return &d;
  }

  const ByteReader& reader_;
  const uint64_t base_;
  PhotoInfo& info_;
  TiffByteOrder order_;
  std::unordered_map<uint32_t, ExifDirectory> directories_;
};

}  // namespace

std::string fileSizeText(uint64_t bytes) {
  // Rounds to whole units of 1000 bytes, then pads with one space for each digit below four. 51200
  // bytes gives 51 and "  [51KB]"; 2730000 gives "[2730KB]".
  const uint64_t kb = static_cast<uint64_t>(static_cast<double>(bytes) / 1000 + 0.5);
  std::string text;
  for (uint64_t limit : {1000, 100, 10})
    if (kb < limit) text += ' ';
  return text + "[" + std::to_string(kb) + "KB]";
}

PhotoInfoResult readPhotoInfo(const ByteReader& reader, uint64_t fileSize, const std::string& ext) {
  PhotoInfoResult result;
  PhotoInfo& info = result.info;
  info.fileSize = fileSizeText(fileSize);
  uint64_t base;
  if (ext == ".jpg" || ext == ".jpe" || ext == ".jpeg") {
    uint8_t head[12];
    // The 12 bytes are only a length check; their contents are not inspected.
    if (!reader.read(0, sizeof head, head)) {
      result.error = "file shorter than a JPEG header";
      return result;
    }
    const std::optional<ExifSegment> exif = findExifSegment(reader);
    // A JPEG without an Exif segment is not an error: only the size label is filled.
    if (!exif) return result;
    info.exif.app1Offset = exif->app1Offset;
    info.exif.app1Length = exif->length;
    base = exif->tiffHeader();
  } else if (ext == ".tif" || ext == ".tiff" || isTiffRawExtension(ext)) {
    base = 0;  // a RAW kind built on TIFF keeps its Exif like a TIFF file
  } else {
    // Other extensions give only the size label, with no error.
    return result;
  }
  // On failure everything parsed so far is discarded, ExifRecord offsets included, but the size
  // label is kept.
  if (!InfoParser(reader, base, info).run()) {
    const std::string size = info.fileSize;
    info = PhotoInfo();
    info.fileSize = size;
    result.error = "Exif data outside the file";
  }
  return result;
}

PhotoInfoResult readPhotoInfo(const std::string& path) {
  PhotoInfoResult result;
  // Not blocking: a fifo under a photo's name must not hang the view (it is refused below).
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    result.error = "cannot open " + path + ": " + std::strerror(errno);
    return result;
  }
  struct stat st;
  // Directories, devices and fifos are refused here, and the descriptor is closed on every path
  // out of this function.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    result.error = "not a readable file: " + path;
    return result;
  }
  // The extension is cut to 5 characters, so ".jpeg" and ".tiff" still match and longer extensions
  // are compared in cut form.
  const std::string ext = lowerExtension(path).substr(0, 5);
  result = readPhotoInfo(FileReader(fd), static_cast<uint64_t>(st.st_size), ext);
  ::close(fd);
  return result;
}

}  // namespace lumika
