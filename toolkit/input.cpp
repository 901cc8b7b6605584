#include "toolkit/input.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/language.h"
#include "platform/runtime.h"
#include "toolkit/menu.h"
#include "toolkit/screen.h"

namespace {

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;

bool IsDigit(uint8_t ch) {
  return ch >= '0' && ch <= '9';
}
bool IsCapital(uint8_t ch) {
  return ch >= 'A' && ch <= 'Z';
}
bool IsSmall(uint8_t ch) {
  return ch >= 'a' && ch <= 'z';
}
bool OneOf(uint8_t ch, std::string_view set) {
  return set.find(static_cast<char>(ch)) != std::string_view::npos;
}

// Whether the input class takes the key; Backspace and Enter always count.
bool Accepted(char mode, uint8_t ch) {
  if (ch == kBackspace || ch == kEnter) return true;
  if (ch == ' ') return mode != 'Z';
  switch (mode) {
    case 'G':  // capitals with Ä, Ö, Ü and ß
      return IsCapital(ch) || ch == 142 || ch == 153 || ch == 154 || ch == 225;
    case 'K':  // letters with the umlauts and ß
      return IsCapital(ch) || IsSmall(ch) || ch == 129 || ch == 132 || ch == 142 || ch == 148 ||
             ch == 153 || ch == 154 || ch == 225;
    case 'Z':
      return IsDigit(ch) || ch == '-' || ch == '.';
    case 'I':
      return IsDigit(ch) || ch == '-';
    case 'D':
      return IsDigit(ch) || ch == '.';
    case 'F':
      return IsDigit(ch) || OneOf(ch, "().!*+-/acegilnostx");
    default:
      return false;
  }
}

// Writes through the console in the current colours, except that a character
// that falls into column 80 is stored in the cell directly and the cursor stays
// there: a field that ends at the right edge must not wrap to the next row
// (or scroll the screen on row 25).
void WriteInField(std::string_view text) {
  for (const char c : text) {
    if (WhereX() < 80) {
      WriteChar(static_cast<uint8_t>(c));
    } else {
      const uint8_t attr = TextAttr();
      PutCell(80, static_cast<int16_t>(WhereY()), static_cast<int16_t>(attr & 0x0F),
              static_cast<int16_t>(attr >> 4), static_cast<uint8_t>(c));
    }
  }
}

// The runtime's conversion: leading blanks, an optional sign, decimal digits,
// nothing else.
bool ToNumber(const std::string& text, int32_t& number) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  bool negative = false;
  if (text[start] == '+' || text[start] == '-') {
    negative = text[start] == '-';
    ++start;
  }
  if (start == text.size()) return false;
  int64_t value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const auto ch = static_cast<uint8_t>(text[i]);
    if (!IsDigit(ch)) return false;
    value = value * 10 + (ch - '0');
    if (value > INT32_MAX) return false;
  }
  number = static_cast<int32_t>(negative ? -value : value);
  return true;
}

}  // namespace

void EditLine(int16_t col, int16_t row, int16_t fg, int16_t bg, int16_t maxLen, char mode,
              std::string& text) {
  if (col + maxLen - 1 > 80 || col > 80 || bg > 255 || fg > 255) {
    Write(Tr("Falsche Maße !"));
    Halt(0);
  }
  // Strings hold at most 255 characters.
  const size_t capacity = maxLen <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(maxLen), 255);

  text.clear();
  GotoXY(col, row);
  TextColor(fg);
  TextBackground(bg);
  WriteInField(std::string(maxLen > 0 ? static_cast<size_t>(maxLen) : 0, ' '));
  GotoXY(col, row);

  for (;;) {
    uint8_t ch = 0;
    ReadCharKey(ch);
    if (!Accepted(mode, ch)) continue;
    if (ch == kEnter) return;
    if (ch == kBackspace) {
      if (text.empty()) continue;
      text.pop_back();
      GotoXY(col, row);
      WriteInField(text);
      WriteInField(" ");
      GotoXY(col + static_cast<int>(text.size()), row);
      continue;
    }
    if (ch == '.' && text.find('.') != std::string::npos) continue;
    if (ch == '-' && (mode == 'Z' || mode == 'I') && !text.empty()) continue;
    if (text.size() >= capacity) continue;
    text.push_back(static_cast<char>(ch));
    WriteInField(std::string_view(&text.back(), 1));
  }
}

void ReadNumber(int16_t& value, int16_t low, int16_t high) {
  const int col = WhereX();
  const int row = WhereY();
  for (;;) {
    WriteChar(7);  // the bell before every attempt
    std::string text;
    EditLine(static_cast<int16_t>(col), static_cast<int16_t>(row), Black, White, 5, 'Z', text);
    int32_t number = 0;
    if (ToNumber(text, number) && number >= low && number <= high) {
      value = static_cast<int16_t>(number);
      return;
    }
  }
}
