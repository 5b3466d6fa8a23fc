#include "core/library/lmk_path.h"

#include "core/text/cp932.h"

namespace lumika {

namespace {

// Byte positions of every character start of a file name. Names are UTF-8 or, when copied from
// old Japanese disks, CP932, whose second bytes may equal "_" (0x5F); walking by characters
// keeps such a byte from being taken for a separator.
bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Last position of the ASCII character ch in name that starts a character, or npos.
size_t findLastChar(const std::string& name, char ch, bool cp932) {
  if (!cp932) return name.rfind(ch);
  size_t found = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == static_cast<unsigned char>(ch)) found = i;
    if (isCp932Lead(c)) ++i;  // skip the second byte
  }
  return found;
}

}  // namespace

size_t lastNameChar(const std::string& name, char ch) {
  return findLastChar(name, ch, !isValidUtf8(name));
}

std::string lowerExtension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // "." and "/" are below 0x40 and never the second byte of a CP932 character.
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart) return std::string();
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

std::string lmkSourcePath(const std::string& path) {
  if (lowerExtension(path) != ".lmk") return path;
  size_t slash = path.rfind('/');
  size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::string folder = path.substr(0, nameStart);
  const std::string stem = path.substr(nameStart, path.rfind('.') - nameStart);
  const bool cp932 = !isValidUtf8(stem);
  size_t underscore = findLastChar(stem, '_', cp932);
  if (underscore == std::string::npos) return path;
  const std::string base = stem.substr(0, underscore);
  std::string rest = stem.substr(underscore + 1);
  size_t dash = findLastChar(rest, '-', cp932);
  const std::string ext = dash == std::string::npos ? rest : rest.substr(0, dash);
  return folder + base + "." + ext;
}

}  // namespace lumika
