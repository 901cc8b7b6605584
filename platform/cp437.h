// CP437 text: the programs keep every string as CP437 bytes (one byte a
// character, so a length counts characters); sources are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decodes the UTF-8 character at text[i] and moves i past it; a malformed
// sequence gives nullopt and moves i past its first byte only.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t& i);

// Appends code point cp as UTF-8 (one to four bytes).
void AppendUtf8(char32_t cp, std::string& out);

// Converts UTF-8 text to CP437. Characters without a CP437 form become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Converts CP437 text to UTF-8 (code 0 becomes a blank).
std::string Cp437ToUtf8(std::string_view cp437);

// The Unicode code point shown for a CP437 code (0 shows as a blank).
char32_t Cp437ToUnicode(uint8_t code);

// Converts one Unicode code point; returns -1 when CP437 has no such character.
int UnicodeToCp437(char32_t cp);

// "Menü"_cp: a UTF-8 literal as a CP437 string.
inline std::string operator""_cp(const char* text, std::size_t length) {
  return Utf8ToCp437(std::string_view(text, length));
}
