// The 80 x 25 colour text console: cell memory, cursor, colours, output and
// keyboard input. Positions are 1-based, (1, 1) at the top left.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_cells.h"

// Direct access to the cells; the screen counts as changed.
TextMemory& VideoMemory();

void GotoXY(int x, int y);  // a position off the screen is ignored
int WhereX();
int WhereY();
void ClrScr();
void ClrEol();
void TextColor(int color);
void TextBackground(int color);  // keeps color mod 8
void HighVideo();
void LowVideo();
// The current attribute (background * 16 + foreground).
uint8_t TextAttr();

// Output at the cursor in the current colours; wraps after column 80 and
// scrolls below row 25. Code 7 rings the bell, 8 moves back, 10 and 13 are
// line feed and carriage return.
void Write(std::string_view cp437);
void WriteChar(uint8_t ch);
void WriteInt(int32_t value, int width = 0);
void WriteReal(double value, int width, int decimals);
void WriteLn();
void WriteLn(std::string_view cp437);

// Number formatting as Write does it: right-aligned with blanks in the width,
// never cut. Reals in fixed point with "."; halves round away from zero.
std::string IntStr(int64_t value, int width = 0);
std::string RealStr(double value, int width, int decimals);

// Echoes keys at the cursor (Backspace deletes) until Enter; drops the line.
void ReadLn();
// True while a key waits; consumes none.
bool KeyPressed();
// Waits for a key, no echo. A cursor or function key gives 0, then its scan
// code at the next call.
uint8_t ReadKey();
// Waits for a key and returns its character; a cursor or function key is read
// whole and gives 0, so that its scan code cannot pass for a letter (Right is
// 77, "M").
uint8_t ReadCharKey();
void Delay(int ms);
// Shows at once what has been drawn, on the text screen or in graphics: the
// display otherwise shows the picture when the program waits and at most once
// a frame while it draws, so a notice drawn right before a long computation
// needs this to be seen during it.
void UpdateScreen();
// Makes what has been drawn a frame of its own, for an animation's step that
// must be seen however fast the program draws: when the picture changed, waits
// until the frame before it has stood for a display frame, then presents it.
// Does nothing where no frames are shown (headless).
void ShowFrame();

// Video BIOS cursor shape (start and end scan line of the 16-line cell);
// bit 5 of the start hides the cursor.
void BiosSetCursorShape(uint8_t startLine, uint8_t endLine);
// DOS keyboard flush: drops every waiting key.
void DosFlushKeyboard();
