// The platform in-process and headless, as a headless program run has it: for
// tests, benchmarks and fuzzers that drive the console, the toolkit or a
// screen without starting a program, and then look at what it left.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/keyscript.h"
#include "platform/program_end.h"
#include "platform/table_types.h"
#include "platform/text_cells.h"

class Display;

// A fresh machine with the headless display, virtual time from 0, the seed 0
// and the keys of script (a keyboard script; false when it does not parse).
// fontDir: where the .CHR font files are read from (empty: none are found).
bool StartHeadlessSession(std::string_view script = "", const std::string& fontDir = "");

// What --graphics and --font-dir would set, for the next InitGraph.
void UseGraphicsAdapter(Adapter adapter);
void UseFontDirectory(const std::string& dir);
// The language of every text ("de", "en").
void UseLanguage(const std::string& code);
// Where every published table is written as a CSV file (--data-dir).
void UseDataDirectory(const std::string& dir);
// Puts display in place of the headless one; its traits decide between real
// and virtual time.
void UseDisplay(std::unique_ptr<Display> display);

// The random generator's seed, as Random and Randomize step and set it.
// Keys from this script from now on (a lesson already parsed).
void UseKeyScript(KeyScript script);
void SeedRandom(uint32_t seed);
uint32_t RandomSeed();

// Keys typed ahead, as a display reports them (before the script's).
void TypeKeys(std::string_view codes);
// No key waits in the queue and every step of the script has been taken.
bool KeysUsedUp();
bool KeysQueued();

// What the program left: the text screen's cells and the cursor's shape (as
// BiosSetCursorShape set it), the bells rung.
const TextMemory& ScreenCells();
struct CursorShape {
  uint8_t startLine;
  uint8_t endLine;
};
CursorShape ScreenCursorShape();
int BellsRung();

// The graphics device: open (InitGraph without CloseGraph), shown instead of
// the text screen, its pixels, and the texts OutTextXY drew since the last
// ClearDevice or mode switch.
bool GraphicsOpen();
bool GraphicsShown();
std::span<const uint8_t> GraphicsPixels();
const std::vector<TextLogEntry>& GraphicsTexts();
void ForgetGraphicsTexts();
// The tables the current screen has published.
const std::vector<DataTable>& PublishedTables();
