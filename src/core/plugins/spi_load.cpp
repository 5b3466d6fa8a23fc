// Decoding one file through the import plug-ins: which plug-ins are asked, in which order, and
// what is accepted from them.
#include <cstring>
#include <fstream>

#include "core/plugins/spi_errors.h"
#include "core/plugins/spis.h"

namespace lumika {

namespace {

// The header buffer: 2 KB of data after a 128-byte MacBinary header.
constexpr size_t kMacBinaryOffset = 128;
constexpr size_t kHeaderBufferBytes = kSpiHeaderBytes + kMacBinaryOffset;

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The text after the last "." of the file's name ("" when it has none).
std::string extensionOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot + 1);
}

// One of the plug-in's filters has a pattern ending in "." + extension ("*.pic;*.pi2" names
// both "pic" and "pi2").
bool namesExtension(const TSPI& plugin, const std::string& extension) {
  for (const std::string& filter : plugin.Filters()) {
    size_t start = 0;
    while (start <= filter.size()) {
      size_t end = filter.find(';', start);
      if (end == std::string::npos) end = filter.size();
      const std::string_view pattern(filter.data() + start, end - start);
      const size_t dot = pattern.rfind('.');
      if (dot != std::string_view::npos && equalIgnoringCase(pattern.substr(dot + 1), extension))
        return true;
      start = end + 1;
    }
  }
  return false;
}

// Reads the first bytes of the file; a shorter file leaves zeros, an unreadable one only zeros.
void readHeader(const std::string& path, char* buffer) {
  std::memset(buffer, 0, kHeaderBufferBytes);
  std::ifstream in(path, std::ios::binary);
  if (in) in.read(buffer, kHeaderBufferBytes);
}

}  // namespace

std::vector<const TInSPI*> TSPIs::candidatesFor(const std::string& path) const {
  const std::string extension = extensionOf(path);
  std::vector<const TInSPI*> front, rest;
  for (const auto& p : plugins_) {
    if (p->kind() != SpiKind::kImport || p->setAside()) continue;
    const auto* in = static_cast<const TInSPI*>(p.get());
    if (!extension.empty() && namesExtension(*in, extension))
      front.insert(front.begin(), in);
    else
      rest.push_back(in);
  }
  front.insert(front.end(), rest.begin(), rest.end());
  return front;
}

SpiPicture TSPIs::LoadPicture(const std::string& path) const {
  const std::vector<const TInSPI*> candidates = candidatesFor(path);
  if (candidates.empty()) throw EInvalidGraphic();
  // Room after the buffer's end, in case a plug-in reads a little beyond the 2 KB it was given.
  char header[kHeaderBufferBytes + 64];
  readHeader(path, header);
  std::memset(header + kHeaderBufferBytes, 0, 64);

  for (const TInSPI* plugin : candidates) {
    SpiDecodeReply reply = plugin->decode(path, header, MacBinary);
    if (reply.end != SpiCallEnd::kAnswered) {
      setAside(*plugin, path, reply);
      continue;
    }
    if (reply.picture) return std::move(*reply.picture);
  }
  throw EInvalidGraphic();
}

}  // namespace lumika
