/*
 * Draws on the text screen by two routes. PutCell and CellChar address video memory directly,
 * accept positions off the screen and leave the console's cursor and colours alone, while WriteAt,
 * ClearInColours and the box captions go through the console and change its state. DrawLine,
 * DrawBox and TitleBar combine the two, so the order of their steps decides which text or fill
 * ends up on top.
 */
#include "toolkit/screen.h"

#include <cmath>
#include <string>

#include "platform/console.h"

namespace {

constexpr uint8_t kTopLeft = 201;
constexpr uint8_t kTopRight = 187;
constexpr uint8_t kBottomLeft = 200;
constexpr uint8_t kBottomRight = 188;
constexpr uint8_t kHorizontal = 205;
constexpr uint8_t kVertical = 186;
constexpr uint8_t kLineStart = 198;
constexpr uint8_t kLineEnd = 181;

// Strings are at most 255 characters long; longer arguments are cut.
std::string Limited(std::string text) {
  if (text.size() > 255) text.resize(255);
  return text;
}

bool OnScreen(int col, int row) {
  return col >= 1 && col <= 80 && row >= 1 && row <= 25;
}

// A title or footer line: the 79 characters through the console, the last
// cell directly, so that nothing wraps or scrolls.
void DrawLine(int16_t row) {
  std::string line(1, static_cast<char>(kLineStart));
  line.append(78, static_cast<char>(kHorizontal));
  // Column 1 plus 79 characters makes 80, the largest sum WriteAt accepts; with one more character
  // it would draw nothing.
  WriteAt(1, row, Black, LightGray, line);
  PutCell(80, row, Black, LightGray, kLineEnd);
}

}  // namespace

void PutCell(int16_t col, int16_t row, int16_t fg, int16_t bg, uint8_t ch) {
  if (!OnScreen(col, row)) return;
  Cell& cell = VideoMemory()[CellIndex(col, row)];
  cell.ch = ch;
  // The background goes into the high four bits: background 1 with foreground 14 gives 30, or 1Eh.
  cell.attr = static_cast<uint8_t>((bg * 16 + fg) & 0xFF);
}

uint8_t CellChar(int16_t col, int16_t row) {
  if (!OnScreen(col, row)) return ' ';
  return VideoMemory()[CellIndex(col, row)].ch;
}

void WriteAt(int16_t col, int16_t row, int16_t fg, int16_t bg, std::string text) {
  // The last column is never written, so the console never wraps or scrolls.
  if (!OnScreen(col, row) || col + static_cast<int>(text.size()) > 80) return;
  TextColor(fg);
  TextBackground(bg);
  GotoXY(col, row);
  Write(text);
}

void ClearInColours(int16_t fg, int16_t bg) {
  if (fg > 255 || bg > 255) return;
  TextColor(fg);
  TextBackground(bg);
  ClrScr();
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t frameFg, int16_t frameBg,
             int16_t fillFg, int16_t fillBg, std::string caption, uint8_t fillChar) {
  caption = Limited(std::move(caption));
  if (!(x1 < x2 && y1 < y2 && x2 <= 80 && x1 >= 1 && y1 >= 1 && y1 <= 25)) return;
  const bool shadow = fillChar == 's';
  if (shadow && x2 == 80) return;  // no column left for the shadow

  const int left = x1, top = y1, right = x2, bottom = y2;
  const auto put = [](int col, int row, int fg, int bg, uint8_t ch) {
    PutCell(static_cast<int16_t>(col), static_cast<int16_t>(row), static_cast<int16_t>(fg),
            static_cast<int16_t>(bg), ch);
  };

  if (frameFg >= 0 && frameBg >= 0) {
    put(left, top, frameFg, frameBg, kTopLeft);
    put(left, bottom, frameFg, frameBg, kBottomLeft);
    put(right, top, frameFg, frameBg, kTopRight);
    put(right, bottom, frameFg, frameBg, kBottomRight);
    for (int col = left + 1; col <= right - 1; ++col) {
      put(col, top, frameFg, frameBg, kHorizontal);
      put(col, bottom, frameFg, frameBg, kHorizontal);
    }
    for (int row = top + 1; row <= bottom - 1; ++row) {
      put(left, row, frameFg, frameBg, kVertical);
      put(right, row, frameFg, frameBg, kVertical);
    }
  }

  if (shadow) {
    // Recolours a cell but keeps its character, so what lies under the shadow can still be read.
    const auto darken = [&put](int col, int row) {
      put(col, row, DarkGray, Black,
          CellChar(static_cast<int16_t>(col), static_cast<int16_t>(row)));
    };
    // The bottom strip includes the corner, so the side strip stops at the box's last row. With y2
    // at 25 the bottom strip lies off the screen and PutCell drops it.
    for (int col = left + 1; col <= right + 1; ++col) darken(col, bottom + 1);
    for (int row = top + 1; row <= bottom; ++row) darken(right + 1, row);
    // The 's' only asked for the shadow; the inside is filled with blanks.
    fillChar = ' ';
  }

  const int width = right - left - 1;
  // Cutting to the inner width keeps the offset from going negative. For x1 = 10 and x2 = 21 the
  // width is 10; a caption of 5 gets offset 2 and fills columns 13 to 17.
  if (static_cast<int>(caption.size()) > width) caption.resize(static_cast<size_t>(width));
  const int offset =
      static_cast<int>(std::trunc(width / 2.0 - static_cast<double>(caption.size()) / 2.0));
  const int captionFg = frameFg >= 0 ? frameFg : fillFg;
  const auto writeCaption = [&] {
    TextColor(captionFg);
    TextBackground(frameBg);
    GotoXY(left + offset + 1, top);
    Write(caption);
  };
  writeCaption();

  if (frameFg >= 0) {
    for (int col = left + 1; col <= right - 1; ++col)
      for (int row = top + 1; row <= bottom - 1; ++row) put(col, row, fillFg, fillBg, fillChar);
  } else {
    for (int col = left; col <= right; ++col)
      for (int row = top; row <= bottom; ++row) put(col, row, fillFg, fillBg, fillChar);
    // The frameless fill covers the top row too and wipes the first caption, so it is written
    // again; a framed box fills only its inside.
    writeCaption();
  }
}

void TitleBar(std::string caption) {
  caption = Limited(std::move(caption));
  DrawLine(1);
  // The column is a byte: long captions give 0 or a column far off the row.
  const auto col = static_cast<uint8_t>((80 - static_cast<int>(caption.size())) / 2);
  // Length 20 gives column 30. Lengths 79 to 81 give 0 and 82 gives 255, so WriteAt draws nothing
  // and the bare line stays.
  WriteAt(col, 1, Black, LightGray, caption);
  DrawLine(25);
}

void ClearWorkArea() {
  // Column 80 can be filled here because PutCell bypasses the console and cannot make it scroll.
  for (int16_t row = 2; row <= 24; ++row)
    for (int16_t col = 1; col <= 80; ++col) PutCell(col, row, Black, LightGray, ' ');
}

void SetCursorShape(uint8_t startLine, uint8_t endLine) {
  BiosSetCursorShape(startLine, endLine);
}

void HideCursor() {
  BiosSetCursorShape(255, 0);
}

void NormalCursor() {
  SetCursorShape(11, 12);
}

void FlushKeyboard() {
  DosFlushKeyboard();
}
