/*
 * Converts text between CP437 and UTF-8 by way of single code points. One table serves both
 * directions: indexed by the code towards Unicode, searched for the character on the way back.
 * Malformed or unknown characters become '?' in Utf8ToCp437 rather than stopping it.
 */
#include "platform/cp437.h"

#include <array>

#include "platform/cp437_table.h"

char32_t Cp437ToUnicode(uint8_t code) {
  return code == 0 ? U' ' : kCp437ToUnicode[code];
}

int UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x20) return static_cast<int>(cp);  // control characters keep their codes
  // The lowest matching code wins. Code 0 needs no search, as control characters have returned
  // above.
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

// i must be less than text.size(). The lead byte tells how many bytes follow and gives the top
// bits: C3 A4 starts with 3, then (3 << 6) | 0x24 makes 0xE4.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++i;
    return std::nullopt;
  }
  // The sequence is cut off by the end of the text: a lead that needs two more bytes, at i = 0 in
  // a text of size 2, gives 2 >= 2.
  if (i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return std::nullopt;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((c & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is decoded on its own: C3
      // followed by "A" becomes "?A".
      ++i;
      return std::nullopt;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

std::string Utf8ToCp437(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const std::optional<char32_t> cp = DecodeUtf8(s, i);
    const int code = cp ? UnicodeToCp437(*cp) : -1;
    out.push_back(code < 0 ? '?' : static_cast<char>(code));
  }
  return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: 0x2588 becomes E2 96 88.
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char c : s) AppendUtf8(Cp437ToUnicode(static_cast<uint8_t>(c)), out);
  return out;
}
