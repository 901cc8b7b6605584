#include "platform/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/breaks.h"
#include "platform/console_output.h"
#include "platform/machine.h"
#include "platform/presentation.h"

namespace {

// The picture changed: shown within a frame. A signal is noticed here too, so
// that a long drawing loop ends at once on SIGTERM or Ctrl+C.
void Changed() {
  NoticeSignals();
  Touch();
}

Cell& At(int col, int row) {
  return M().cells[CellIndex(col, row)];
}

}  // namespace

TextMemory& VideoMemory() {
  // The caller may write: a KeyPressed loop must show what it wrote.
  M().dirty = true;
  return M().cells;
}

void GotoXY(int x, int y) {
  if (x < 1 || x > kScreenColumns || y < 1 || y > kScreenRows) return;
  M().cursorX = x;
  M().cursorY = y;
}

int WhereX() {
  return M().cursorX;
}
int WhereY() {
  return M().cursorY;
}

void ClrScr() {
  Machine& m = M();
  m.cells.fill(Cell{' ', m.attr});
  m.cursorX = 1;
  m.cursorY = 1;
  Changed();
}

void ClrEol() {
  Machine& m = M();
  for (int col = m.cursorX; col <= kScreenColumns; ++col) At(col, m.cursorY) = Cell{' ', m.attr};
  Changed();
}

void TextColor(int color) {
  Machine& m = M();
  // Colours above 15 set the blink bit, as on the PC.
  const auto blink = static_cast<uint8_t>((color & 16) ? 0x80 : 0);
  m.attr = static_cast<uint8_t>((m.attr & 0x70) | (color & 0x0F) | blink);
}

void TextBackground(int color) {
  Machine& m = M();
  m.attr = static_cast<uint8_t>((m.attr & 0x8F) | ((color & 0x07) << 4));
}

void HighVideo() {
  M().attr |= 0x08;
}
void LowVideo() {
  M().attr &= static_cast<uint8_t>(~0x08);
}
uint8_t TextAttr() {
  return M().attr;
}

void Write(std::string_view cp437) {
  CheckPendingSignals();
  PutChars(cp437);
  Changed();
}

void WriteChar(uint8_t ch) {
  CheckPendingSignals();
  const char c = static_cast<char>(ch);
  PutChars(std::string_view(&c, 1));
  Changed();
}

std::string IntStr(int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

std::string RealStr(double value, int width, int decimals) {
  decimals = std::clamp(decimals, 0, 18);
  // Round half away from zero on the decimal value the number stands for, so
  // that 0.15 shows as 0.2 whatever its binary form.
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::fabs(value) * scale;
  double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  const double tolerance = 1e-9 * std::max(1.0, scaled);
  if (fraction >= 0.5 - tolerance) whole += 1.0;
  const bool negative = value < 0 && whole > 0;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  std::string digits = buffer;
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  if (negative) digits.insert(0, "-");
  if (static_cast<int>(digits.size()) < width)
    digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

void WriteInt(int32_t value, int width) {
  Write(IntStr(value, width));
}
void WriteReal(double value, int width, int decimals) {
  Write(RealStr(value, width, decimals));
}

void WriteLn() {
  Write("\r\n");
}
void WriteLn(std::string_view cp437) {
  Write(cp437);
  WriteLn();
}

void BiosSetCursorShape(uint8_t startLine, uint8_t endLine) {
  M().cursorStart = startLine;
  M().cursorEnd = endLine;
  Changed();
}
