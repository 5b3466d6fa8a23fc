/*
 * Converts between CP932 and UTF-8 with iconv, one reused descriptor per direction and thread, and
 * counts and cuts UTF-8 strings by code point. Pure-ASCII input skips iconv; UTF-8 to CP932 first
 * checks the input and then keeps a result only when decoding it back gives the same text.
 * displayText tries UTF-8, then CP932, then replaces each byte of 0x80 and up.
 */
#include "core/text/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace lumika {

namespace {

// iconv descriptors are not thread-safe; one per direction and thread.
class Converter {
 public:
  // iconv_open reports failure as (iconv_t)-1; run() and the destructor test for it, so a
  // converter that failed to open makes every run() return nullopt.
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> run(std::string_view in) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out(in.size() * 2 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t done = 0;
    while (true) {
      char* dst = out.data() + done;
      size_t dstLeft = out.size() - done;
      // iconv advances src, srcLeft, dst and dstLeft, so after E2BIG the loop resumes where it
      // stopped in the enlarged buffer, and done is recomputed from what is left.
      size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      done = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) {
        // A positive result counts characters converted irreversibly; any such count rejects the
        // whole text.
        if (r > 0) return std::nullopt;  // irreversible (approximated) conversions
        break;
      }
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      return std::nullopt;  // EILSEQ or EINVAL
    }
    out.resize(done);
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

bool isValidUtf8(std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int len;
    unsigned int cp;
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms (a value that fits a shorter sequence), values above U+10FFFF and
    // UTF-16 surrogates.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
        cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

std::optional<std::string> cp932ToUtf8(std::string_view cp932) {
  bool ascii = true;
  // Bytes below 0x80 are taken as the same text in both encodings, so such input is returned as it
  // is.
  for (char c : cp932) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(cp932);
  thread_local Converter conv("UTF-8", "CP932");
  return conv.run(cp932);
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
  bool ascii = true;
  for (char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return std::string(utf8);
  if (!isValidUtf8(utf8)) return std::nullopt;
  thread_local Converter conv("CP932", "UTF-8");
  std::optional<std::string> encoded = conv.run(utf8);
  // iconv does not count CP932's one-way mappings as irreversible: 〜 (U+301C) is written
  // as the bytes of ～ (U+FF5E) and read back as ～, and − ‖ ¢ ¬ — do the same. Only bytes
  // that read back as the very same text fit.
  if (!encoded || cp932ToUtf8(*encoded) != utf8) return std::nullopt;
  return encoded;
}

std::string displayText(std::string_view bytes) {
  if (isValidUtf8(bytes)) return std::string(bytes);
  if (auto s = cp932ToUtf8(bytes)) return *s;
  // Neither: keep what is valid, mark the rest.
  std::string out;
  // Each byte of 0x80 or more becomes one U+FFFD, even inside a sequence that would be valid on
  // its own.
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80)
      out += static_cast<char>(c);
    else
      out += "\xEF\xBF\xBD";
  }
  return out;
}

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  // Counts every byte that is not a continuation byte, one per character start.
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string utf8Left(std::string_view s, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Stops at the start byte of character count + 1; count 0 gives an empty string, a count at
      // or beyond the length gives the whole string.
      if (seen == count) return std::string(s.substr(0, i));
      ++seen;
    }
  }
  return std::string(s);
}

}  // namespace lumika
