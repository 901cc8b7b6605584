#include "cp437.h"

#include <array>

#include "cp437_table.h"

char32_t Cp437ToUnicode(uint8_t code) {
  return code == 0 ? U' ' : kCp437ToUnicode[code];
}

int UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x20) return static_cast<int>(cp);  // control characters keep their codes
  for (int code = 1; code < 256; ++code)
    if (kCp437ToUnicode[static_cast<size_t>(code)] == cp) return code;
  // A few look-alikes that sources and keyboards produce.
  switch (cp) {
    case U'\u00DF':
      return 225;  // sharp s doubles as beta
    case U'\u03B2':
      return 225;
    case U'\u2126':
      return 234;
    case U'\u00B5':
      return 230;
    case U'\u2208':
      return 238;
    default:
      return -1;
  }
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    int extra = 0;
    if (lead < 0x80) {
      cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      cp = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      cp = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      cp = lead & 0x07;
      extra = 3;
    } else {
      out.push_back('?');
      ++i;
      continue;
    }
    bool ok = i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      out.push_back('?');
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    const int code = UnicodeToCp437(cp);
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

std::string Cp437ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char c : s) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(c));
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}
