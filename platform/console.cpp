#include "platform/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/clock.h"
#include "platform/machine.h"
#include "platform/runtime.h"

namespace {

Cell& At(int col, int row) {
  return M().cells[static_cast<size_t>((row - 1) * kScreenColumns + (col - 1))];
}

void ScrollUp() {
  Machine& m = M();
  std::copy(m.cells.begin() + kScreenColumns, m.cells.end(), m.cells.begin());
  std::fill(m.cells.end() - kScreenColumns, m.cells.end(), Cell{' ', m.attr});
}

void LineFeed() {
  Machine& m = M();
  if (m.cursorY < kScreenRows)
    ++m.cursorY;
  else
    ScrollUp();
}

void PutChar(uint8_t ch) {
  Machine& m = M();
  switch (ch) {
    case 7:
      ++m.bells;
      if (m.display) m.display->Bell();
      return;
    case 8:
      if (m.cursorX > 1) --m.cursorX;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      m.cursorX = 1;
      return;
    default:
      At(m.cursorX, m.cursorY) = Cell{ch, m.attr};
      if (++m.cursorX > kScreenColumns) {
        m.cursorX = 1;
        LineFeed();
      }
  }
}

}  // namespace

TextMemory& VideoMemory() {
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
  Touch();
}

void ClrEol() {
  Machine& m = M();
  for (int col = m.cursorX; col <= kScreenColumns; ++col) At(col, m.cursorY) = Cell{' ', m.attr};
  Touch();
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
  for (char c : cp437) PutChar(static_cast<uint8_t>(c));
  Touch();
}

void ConsoleWriteRaw(std::string_view cp437) {
  for (char c : cp437) PutChar(static_cast<uint8_t>(c));
  Touch();
}

void WriteChar(uint8_t ch) {
  CheckPendingSignals();
  PutChar(ch);
  Touch();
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

bool KeyPressed() {
  Machine& m = M();
  if (ServiceInput()) return true;
  if (m.headless) {
    AdvanceVirtualTime(1);
    if (m.scriptExhausted && ProgramTimeMs() - m.scriptExhaustedAt >= 10'000) {
      std::fputs("end of keyboard script\n", stderr);
      Halt(124);
    }
    return ServiceInput();
  }
  // A polling loop that drew nothing new sleeps until the next event or
  // frame; one that draws presents at most once a frame.
  if (!m.dirty) {
    // A key or any other event ends the wait at once; the timeout only lets a
    // loop that polls go on. A loop that keeps finding nothing new waits
    // longer, so that waiting costs next to nothing.
    m.display->WaitEvents(m.idlePolls++ < 4 ? 16 : 100);
    const bool key = ServiceInput(false);  // the wait has just taken the events
    if (key) m.idlePolls = 0;
    return key;
  }
  m.idlePolls = 0;
  if (ProgramTimeMs() - m.lastPresentMs >= 16) PresentNow();
  return ServiceInput();
}

uint8_t ReadKey() {
  Machine& m = M();
  for (;;) {
    if (ServiceInput()) {
      const uint8_t code = m.keys.front();
      m.keys.pop_front();
      return code;
    }
    if (m.headless) {
      if (m.scriptWaitUntil >= 0) {
        SetVirtualTime(std::max(ProgramTimeMs(), m.scriptWaitUntil));
        continue;
      }
      std::fputs("end of keyboard script\n", stderr);
      Halt(124);
    }
    PresentNow();
    int timeout = -1;
    if (m.scriptWaitUntil >= 0)
      timeout = static_cast<int>(std::max<int64_t>(0, m.scriptWaitUntil - ProgramTimeMs()));
    m.display->WaitEvents(timeout);
  }
}

void ReadLn() {
  std::string line;
  for (;;) {
    const uint8_t ch = ReadKey();
    if (ch == 0) {
      ReadKey();  // the scan code of an extended key
    } else if (ch == 13) {
      WriteLn();
      return;
    } else if (ch == 8) {
      if (!line.empty()) {
        line.pop_back();
        Write("\b \b");
      }
    } else if (ch >= 32 && line.size() < 255) {
      line.push_back(static_cast<char>(ch));
      WriteChar(ch);
    }
  }
}

void Delay(int ms) {
  if (ms <= 0) return;
  Machine& m = M();
  CheckPendingSignals();
  if (m.headless) {
    AdvanceVirtualTime(ms);
    return;
  }
  // A long wait shows the picture at once; short ones (an animation's pacing)
  // present at most once a frame.
  if (ms >= 16 || ProgramTimeMs() - m.lastPresentMs >= 16) PresentNow();
  const int64_t until = ProgramTimeMs() + ms;
  for (int64_t now = ProgramTimeMs(); now < until; now = ProgramTimeMs()) {
    m.display->WaitEvents(static_cast<int>(until - now));
    CheckPendingSignals();
  }
}

void UpdateScreen() {
  PresentNow();
  if (M().snapUpdates) TakeSnapshot();
}

void BiosSetCursorShape(uint8_t startLine, uint8_t endLine) {
  M().cursorStart = startLine;
  M().cursorEnd = endLine;
  Touch();
}

void DosFlushKeyboard() {
  M().keys.clear();
}
