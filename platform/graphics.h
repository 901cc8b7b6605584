// The graphics device: a palette-indexed framebuffer of 640 x 480 (VGA) or
// 640 x 350 (EGA) with pixel values 0..15, drawing clipped to the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Driver, mode and the other numbers the programs pass.
inline constexpr int16_t Detect = 0;
inline constexpr int16_t EGA = 3;
inline constexpr int16_t VGA = 9;
inline constexpr int16_t EGAHi = 1;
inline constexpr int16_t VGAHi = 2;

inline constexpr int SolidLn = 0;
inline constexpr int DashedLn = 3;
inline constexpr int NormWidth = 1;

inline constexpr int EmptyFill = 0;
inline constexpr int SolidFill = 1;
inline constexpr int HatchFill = 7;
inline constexpr int XHatchFill = 8;
inline constexpr int InterleaveFill = 9;
inline constexpr int WideDotFill = 10;
inline constexpr int CloseDotFill = 11;

inline constexpr int DefaultFont = 0;
inline constexpr int TriplexFont = 1;
inline constexpr int SmallFont = 2;
inline constexpr int SansSerifFont = 3;
inline constexpr int HorizDir = 0;
inline constexpr int VertDir = 1;

inline constexpr int LeftText = 0;
inline constexpr int CenterText = 1;
inline constexpr int RightText = 2;
inline constexpr int BottomText = 0;
inline constexpr int TopText = 2;

inline constexpr int NormalPut = 0;
inline constexpr int XORPut = 1;
inline constexpr int OrPut = 2;

// Opens the adapter chosen by --graphics (VGA by default). The path is where a
// DOS program looked for its driver; fonts come from the font directory.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
// Back to the text mode; the text screen is blanked as a mode switch does.
void RestoreCrtMode();
void CloseGraph();
// grOk (0) after a successful InitGraph, grNotDetected (-2) otherwise.
int GraphResult();

void ClearDevice();
int GetMaxX();
int GetMaxY();
void SetColor(int color);
int GetColor();
void SetBkColor(int color);
int GetBkColor();
void SetFillStyle(int pattern, int color);
void SetLineStyle(int style, uint16_t pattern, int thickness);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
void OutTextXY(int x, int y, std::string_view cp437);
int TextWidth(std::string_view cp437);
int TextHeight(std::string_view cp437);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
// Filled in the fill style, corners included, no outline.
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);

// A saved rectangle: width, height and one byte a pixel.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
// Bytes a saved rectangle takes (a 4-byte header and a byte a pixel).
uint32_t ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, Image& image);
// Puts a saved rectangle back with its top left at (x, y); OrPut ORs each
// pixel's colour number into the screen's.
void PutImage(int x, int y, const Image& image, int op);
