/*
 * Records the current screen twice, as text and as a picture. TakeSnapshot builds both from the
 * machine's state, offers them to the display and writes numbered files only when the display does
 * not keep them. The machine's snapCount carries the numbering from one snapshot to the next, in
 * both cases.
 */
#include "platform/snapshot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/png_file.h"
#include "platform/presentation.h"

std::string SnapshotText() {
  const Machine& m = M();
  std::ostringstream out;
  // A graphics screen is described by its logged texts, not its pixels, and returns before the
  // cursor and cell rows.
  if (m.graphicsShown) {
    out << "mode graphics " << m.width << ' ' << m.height << '\n';
    out << "bells " << m.bells << '\n';
    out << "background " << m.bkColor << '\n';
    for (const TextLogEntry& e : m.textLog) {
      std::string text;
      for (char c : Cp437ToUtf8(e.text)) {
        // Quotes and backslashes are escaped so that the closing quote of the text stays
        // recognisable.
        if (c == '"' || c == '\\') text.push_back('\\');
        text.push_back(c);
      }
      out << "text " << e.x << ' ' << e.y << " font " << e.font << " dir " << e.direction
          << " size " << e.size << " just " << e.horiz << ' ' << e.vert << " colour " << e.colour
          << " \"" << text << "\"\n";
    }
    return out.str();
  }
  out << "mode text\n";
  out << "cursor " << m.cursorX << ' ' << m.cursorY;
  // Bit 0x20 of the cursor's start line hides it; the shape is then left out.
  if (m.cursorStart & 0x20)
    out << " hidden\n";
  else
    out << " shape " << int{m.cursorStart} << ' ' << int{m.cursorEnd} << '\n';
  out << "bells " << m.bells << '\n';
  for (int row = 0; row < kScreenRows; ++row) {
    // The loops count from 0 but CellIndex takes columns and rows from 1. Trailing blanks stay, so
    // columns line up.
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col)
      line.push_back(static_cast<char>(m.cells[CellIndex(col + 1, row + 1)].ch));
    out << Cp437ToUtf8(line) << '\n';
  }
  static const char* hex = "0123456789abcdef";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const uint8_t a = m.cells[CellIndex(col + 1, row + 1)].attr;
      // Two hex digits a cell, background half first: attribute 0x1F prints as "1f".
      out << hex[a >> 4] << hex[a & 15];
    }
    out << '\n';
  }
  return out.str();
}

namespace {

// The highest N of the snap-N.txt and snap-N.png in dir; 0 when there is none.
int HighestSnapshotNumber(const std::string& dir) {
  int highest = 0;
  std::error_code ec;
  // With the error code, a directory that cannot be opened yields no entries, and the result is 0.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    const std::string_view stem = std::string_view(name).substr(0, name.rfind('.'));
    if (!name.starts_with("snap-") || !(name.ends_with(".txt") || name.ends_with(".png"))) continue;
    // The prefix check above guarantees the five characters skipped here. The limit of nine digits
    // below also keeps std::stoi within int.
    const std::string_view digits = stem.substr(5);
    // Nine digits at most: any more would not be a number the programs wrote.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    highest = std::max(highest, std::stoi(std::string(digits)));
  }
  return highest;
}

}  // namespace

void TakeSnapshot() {
  Machine& m = M();
  const std::string text = SnapshotText();
  // Text and picture are both taken before either is handed on, so they show the same screen.
  const Picture picture = RenderFrame(CurrentFrame());
  if (m.display && m.display->KeepSnapshot(text, picture)) {
    ++m.snapCount;
    return;
  }
  // A directory that holds snapshots of an earlier run keeps them: the
  // numbers go on after the highest there.
  if (m.snapCount == 0) m.snapCount = HighestSnapshotNumber(m.snapDir);
  // Counts up before naming: after a highest number of 12, the next files are snap-013.
  ++m.snapCount;
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d", m.snapCount);
  const std::string base = m.snapDir + "/" + name;
  // Binary mode keeps the line ends as "\n"; the temporary stream closes the file at the end of
  // this statement.
  std::ofstream(base + ".txt", std::ios::binary) << text;
  if (!WritePicturePng(base + ".png", picture))
    std::fprintf(stderr, "cannot write %s.png\n", base.c_str());
}
