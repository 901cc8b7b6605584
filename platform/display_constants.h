// What every display shows alike, whatever it draws with: the text cell, the
// cursor's blink, the bell and the screen's proportion. The browser page's
// half gets them when the display opens, so they exist only here.
#pragma once

// A text cell's picture is 9 x 16 pixels, so the text screen is 720 x 400.
inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;

// The VGA cursor blinks at about 2 Hz: on for a quarter of a second, off for one.
inline constexpr int kCursorBlinkMs = 250;

// The PC speaker's beep: a square wave of this pitch and length.
inline constexpr int kBellHz = 800;
inline constexpr int kBellMs = 150;

// The screen is shown as a 4:3 monitor shows it, whatever the frame's size.
inline constexpr int kScreenAspectWidth = 4;
inline constexpr int kScreenAspectHeight = 3;
