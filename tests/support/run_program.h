// Runs one of the programs headless in a child process and reads back its
// exit code, output and snapshots.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SnapText {
  int x = 0, y = 0, font = 0, dir = 0, size = 0, horiz = 0, vert = 0, colour = 0;
  std::string text;  // UTF-8
};

struct Snapshot {
  std::string mode;  // "text" or "graphics"
  int bells = 0;
  // Text mode.
  int cursorX = 0, cursorY = 0;
  bool cursorHidden = false;
  int cursorStart = 0, cursorEnd = 0;
  std::vector<std::u32string> rows;              // 25 rows of 80 characters
  std::vector<std::vector<uint8_t>> attributes;  // 25 x 80
  // Graphics mode.
  int width = 0, height = 0, background = 0;
  std::vector<SnapText> texts;
  // The picture (from the PNG): colour indexes, width x height (720 x 400 in text mode).
  int pngWidth = 0, pngHeight = 0;
  std::vector<uint8_t> pixels;
  std::array<uint32_t, 16> palette{};  // 0xRRGGBB

  // 1-based column and row. UTF-8 text of len cells.
  std::string Text(int col, int row, int len) const;
  std::string Row(int row) const { return Text(1, row, 80); }
  char32_t Char(int col, int row) const { return rows.at(row - 1).at(col - 1); }
  uint8_t Attr(int col, int row) const { return attributes.at(row - 1).at(col - 1); }
  int Fg(int col, int row) const { return Attr(col, row) & 15; }
  int Bg(int col, int row) const { return (Attr(col, row) >> 4) & 7; }
  // Graphics pixel (colour number) at x, y.
  int Pixel(int x, int y) const { return pixels.at(static_cast<size_t>(y * pngWidth + x)); }
  // The texts drawn with exactly this string.
  std::vector<SnapText> TextsEqual(const std::string& utf8) const;
};

struct RunOptions {
  std::vector<std::string> args;  // extra arguments after --display=headless
  std::string keys;               // --keys=...; empty: none given
  bool keysGiven = true;
  bool snapAtExit = true;
  std::string clock = "00:00:00.00";         // --clock; empty: none
  std::string workDir;                       // empty: a fresh temporary directory
  std::map<std::string, std::string> files;  // files to create in workDir first
  // Variables set for the program; LANGUAGE, LC_ALL, LC_MESSAGES and LANG
  // are unset unless given here.
  std::map<std::string, std::string> environment;
  int timeoutSeconds = 60;
};

struct RunOutcome {
  int exitCode = -1;  // -1 when it timed out or died of a signal
  int signal = 0;
  bool timedOut = false;
  std::string out, err;
  std::string workDir;
  std::vector<Snapshot> snaps;  // in order; with snapAtExit the last is the end
  const Snapshot& Last() const { return snaps.at(snaps.size() - 1); }
};

// program: "randtest", "randmono", "parksim", "kolvarin_demo", found in the
// build's bin directory (KOLVARIN_BIN_DIR).
RunOutcome RunHeadless(const std::string& program, const RunOptions& options);

// Reads snap-NNN.txt (and the .png beside it).
Snapshot ReadSnapshot(const std::string& txtPath);

// The build's bin directory and the source tree.
std::string BinDir();
std::string SourceDir();
std::string MakeTempDir();
