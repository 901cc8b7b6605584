// The browser display: paints frames on the page's canvas, waits by
// suspending the program (the page's event loop goes on meanwhile), turns the
// page's key events into the keys a DOS keyboard gives and rings the bell.
// The page's side is the JavaScript library browser_display.js.
#include "platform/browser_display.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/console.h"
#include "platform/data_files.h"
#include "platform/data_tables.h"
#include "platform/display_constants.h"
#include "platform/frame_scaling.h"
#include "platform/lesson.h"
#include "platform/presentation.h"
#include "platform/screen_keys.h"
#include "platform/screenshot.h"
#include "platform/snapshot.h"
#include "platform/table_csv.h"

// The page's side; kolvarin_browser_wait is the one call that suspends.
extern "C" {
// The title, and what the page draws by itself: the cell for the cursor, the
// cursor's blink, the bell.
void kolvarin_browser_open(const char* title, int cellWidth, int cellHeight, int blinkMs,
                           int bellHz, int bellMs);
// A frame, its cursor (line -1: none) and, for a saved picture, the frame row
// of each of its savedHeight rows.
void kolvarin_browser_present(const uint8_t* indexes, int width, int height, const uint8_t* palette,
                              int cursorCol, int cursorRow, int cursorFirstLine, int cursorLastLine,
                              int cursorColour, const int* savedRows, int savedHeight);
void kolvarin_browser_wait(int timeoutMs);
int kolvarin_browser_pending_keys();
// The next key event: its key and code values into the buffers, and its
// modifiers (1 Shift, 2 Ctrl, 4 Alt, 8 AltGr); -1 when none is left.
int kolvarin_browser_next_key(char* key, int keySize, char* code, int codeSize);
int kolvarin_browser_close_requested();
void kolvarin_browser_bell();
void kolvarin_browser_full_screen();
void kolvarin_browser_save_picture();
void kolvarin_browser_snapshot(const char* text, int textSize, const uint8_t* indexes, int width,
                               int height);
void kolvarin_browser_ended();
void kolvarin_browser_status(const char* text);
// The screen as text for the clipboard (UTF-8).
void kolvarin_browser_copy(const char* text);
void kolvarin_browser_closed();
// A published table: its name, its CSV bytes as --data-dir writes them, and
// its cells as the page shows them (columns, then rows; cells separated by
// 0x1F, rows by 0x1E).
void kolvarin_browser_table(const char* name, const uint8_t* csv, int csvSize, const char* cells);
void kolvarin_browser_tables_withdrawn();
void kolvarin_browser_current_snapshot(const char* text, int textSize, const uint8_t* indexes,
                                       int width, int height);

// The page asks how to fit a frame into its area (device pixels) whenever
// either changes, even while the program waits: the screen's rectangle and
// the whole-number pre-scale, six numbers. A pure calculation, so it also
// answers after the program has ended.
EMSCRIPTEN_KEEPALIVE const int* kolvarin_browser_fit(int frameWidth, int frameHeight, int width,
                                                     int height) {
  static int numbers[6];
  const ScreenFit fit = FitScreen(frameWidth, frameHeight, width, height);
  numbers[0] = fit.screen.x;
  numbers[1] = fit.screen.y;
  numbers[2] = fit.screen.w;
  numbers[3] = fit.screen.h;
  numbers[4] = fit.preScaleX;
  numbers[5] = fit.preScaleY;
  return numbers;
}

// The recording so far, a complete lesson. The page asks while the program
// waits; the text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kolvarin_browser_lesson() {
  static std::string text;
  text = RecordingText();
  return text.c_str();
}

// A snapshot of the current screen, handed to the page at once.
EMSCRIPTEN_KEEPALIVE void kolvarin_browser_take_snapshot() {
  const std::string text = SnapshotText();
  const Picture picture = RenderFrame(CurrentFrame());
  kolvarin_browser_current_snapshot(text.data(), static_cast<int>(text.size()),
                                    picture.indexes.data(), picture.width, picture.height);
}

// The current screen as a snapshot's text holds it, without the picture: the
// page keeps it as text for assistive technology. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kolvarin_browser_screen_text() {
  static std::string text;
  text = SnapshotText();
  return text.c_str();
}

// How many records the program read from its input file, -1 until it says.
EMSCRIPTEN_KEEPALIVE int kolvarin_browser_records_read() {
  return RecordsRead();
}

// The keys the current screen offers, as JSON (ScreenKeysJson), for the
// page's key row and its taps. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* kolvarin_browser_screen_keys() {
  static std::string json;
  json = ScreenKeysJson(OfferedKeys(CurrentScreenView()));
  return json.c_str();
}

// Whether a lesson is being replayed to the viewer. The replay ends at the
// input point after its last step, when the screen that step led to is drawn,
// not when that step is handed to the program.
EMSCRIPTEN_KEEPALIVE int kolvarin_browser_replaying() {
  return ReplayInProgress() ? 1 : 0;
}
}

namespace {

// The page paints only while the program is suspended: a program that draws
// without waiting (an animation, a busy notice before a computation) yields
// at least this often.
constexpr int64_t kYieldEveryMs = 16;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class BrowserDisplay final : public Display {
 public:
  explicit BrowserDisplay(const std::string& title) {
    kolvarin_browser_open(title.c_str(), kCellWidth, kCellHeight, kCursorBlinkMs, kBellHz, kBellMs);
  }
  ~BrowserDisplay() override {
    // The last screen as the program left it (often cleared, and then
    // nobody waits on it), which the pacing may not have shown yet: the page
    // keeps what it was shown last.
    Paint(CurrentFrame());
    kolvarin_browser_closed();
  }

  DisplayTraits Traits() const override {
    return {.realTime = true, .ownKeyboard = true, .showsFrames = true};
  }
  void Present(const Frame& frame) override;
  void WaitEvents(int timeoutMs, InputEvents& input) override;
  void Bell() override { kolvarin_browser_bell(); }
  void ShowEnded() override;
  void ShowStatus(const std::string& utf8) override { kolvarin_browser_status(utf8.c_str()); }
  bool KeepSnapshot(const std::string& text, const Picture& picture) override;
  void TablePublished(const DataTable& table, const std::string& csv) override;
  void TablesWithdrawn() override { kolvarin_browser_tables_withdrawn(); }

 private:
  void Suspend(int timeoutMs) {
    kolvarin_browser_wait(timeoutMs);
    lastYield_ = NowMs();
  }
  void YieldIfDue() {
    if (NowMs() - lastYield_ >= kYieldEveryMs) Suspend(0);
  }
  void TakeEvents(InputEvents& input);
  // Hands the frame to the page, without yielding.
  void Paint(const Frame& frame);

  int64_t lastYield_ = NowMs();
  bool ended_ = false;
  std::vector<int> savedRows_;  // for frames of savedRowsFor_ (width, height)
  std::pair<int, int> savedRowsFor_;
};

void BrowserDisplay::Present(const Frame& frame) {
  Paint(frame);
  YieldIfDue();
}

void BrowserDisplay::Paint(const Frame& frame) {
  const Picture picture = RenderFrame(frame);
  uint8_t palette[48];
  for (size_t i = 0; i < 16; ++i) {
    palette[3 * i] = picture.palette[i].r;
    palette[3 * i + 1] = picture.palette[i].g;
    palette[3 * i + 2] = picture.palette[i].b;
  }
  // The cursor is drawn by the page on top of the picture, blinking.
  const std::optional<Cursor> cursor = frame.graphics ? std::nullopt : frame.text.cursor;
  if (savedRowsFor_ != std::pair{picture.width, picture.height}) {
    savedRowsFor_ = {picture.width, picture.height};
    savedRows_ = SavedPictureRows(picture.width, picture.height);
  }
  kolvarin_browser_present(
      picture.indexes.data(), picture.width, picture.height, palette, cursor ? cursor->col : 0,
      cursor ? cursor->row : 0, cursor ? cursor->firstLine : -1, cursor ? cursor->lastLine : -1,
      cursor ? cursor->colour : 0, savedRows_.data(), static_cast<int>(savedRows_.size()));
}

void BrowserDisplay::WaitEvents(int timeoutMs, InputEvents& input) {
  if (ended_) {
    // The page keeps the last screen and offers a new start: nothing to wait
    // for, the program may end.
    input.closeRequested = true;
    return;
  }
  // Only the page's queue counts, the events not taken yet: keys waiting in
  // input for the program to read them never cut a wait short.
  const bool pending = kolvarin_browser_pending_keys() > 0 || kolvarin_browser_close_requested();
  if (timeoutMs == 0) {
    if (!pending) YieldIfDue();
  } else if (!pending) {
    Suspend(timeoutMs);
  }
  TakeEvents(input);
}

void BrowserDisplay::TakeEvents(InputEvents& input) {
  char key[64];
  char code[64];
  for (;;) {
    const int mods = kolvarin_browser_next_key(key, sizeof key, code, sizeof code);
    if (mods < 0) break;
    const pc::TranslatedKey translated = BrowserTranslateKey(
        {key, code, (mods & 1) != 0, (mods & 2) != 0, (mods & 4) != 0, (mods & 8) != 0});
    const pc::KeyAction command = pc::DeliverKey(
        translated, {.fullScreen = true, .screenshot = true, .copyScreen = true}, input);
    if (command == pc::KeyAction::FullScreen) kolvarin_browser_full_screen();
    if (command == pc::KeyAction::Screenshot) kolvarin_browser_save_picture();
    if (command == pc::KeyAction::CopyScreen)
      kolvarin_browser_copy(ScreenAsText(CurrentScreenView()).c_str());
  }
  if (kolvarin_browser_close_requested() != 0) input.closeRequested = true;
}

void BrowserDisplay::ShowEnded() {
  Paint(CurrentFrame());
  ended_ = true;
  kolvarin_browser_ended();
}

bool BrowserDisplay::KeepSnapshot(const std::string& text, const Picture& picture) {
  kolvarin_browser_snapshot(text.data(), static_cast<int>(text.size()), picture.indexes.data(),
                            picture.width, picture.height);
  return true;
}

void BrowserDisplay::TablePublished(const DataTable& table, const std::string& csv) {
  // The cells as the file writes them (the decimal comma in German), for
  // the page's table.
  std::string cells;
  for (size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) cells += '\x1f';
    cells += table.columns[i];
  }
  for (const TableRow& row : table.rows) {
    cells += '\x1e';
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) cells += '\x1f';
      cells += FormatTableValue(row[i], CurrentCsvStyle());
    }
  }
  kolvarin_browser_table(table.name.c_str(), reinterpret_cast<const uint8_t*>(csv.data()),
                         static_cast<int>(csv.size()), cells.c_str());
}

}  // namespace

std::unique_ptr<Display> OpenBrowserDisplay(const DisplayRequest& request, std::string&) {
  return std::make_unique<BrowserDisplay>(request.title);
}
