#include "platform/snapshot.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/png_file.h"
#include "platform/presentation.h"

std::string SnapshotText() {
  const Machine& m = M();
  std::ostringstream out;
  if (m.graphicsShown) {
    out << "mode graphics " << m.width << ' ' << m.height << '\n';
    out << "bells " << m.bells << '\n';
    out << "background " << m.bkColor << '\n';
    for (const TextLogEntry& e : m.textLog) {
      std::string text;
      for (char c : Cp437ToUtf8(e.text)) {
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
  if (m.cursorStart & 0x20)
    out << " hidden\n";
  else
    out << " shape " << int{m.cursorStart} << ' ' << int{m.cursorEnd} << '\n';
  out << "bells " << m.bells << '\n';
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int col = 0; col < kScreenColumns; ++col)
      line.push_back(static_cast<char>(m.cells[CellIndex(col + 1, row + 1)].ch));
    out << Cp437ToUtf8(line) << '\n';
  }
  static const char* hex = "0123456789abcdef";
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenColumns; ++col) {
      const uint8_t a = m.cells[CellIndex(col + 1, row + 1)].attr;
      out << hex[a >> 4] << hex[a & 15];
    }
    out << '\n';
  }
  return out.str();
}

void TakeSnapshot() {
  Machine& m = M();
  ++m.snapCount;
  const std::string text = SnapshotText();
  const Picture picture = RenderFrame(CurrentFrame());
  if (m.display && m.display->KeepSnapshot(text, picture)) return;
  char name[32];
  std::snprintf(name, sizeof name, "snap-%03d", m.snapCount);
  const std::string base = m.snapDir + "/" + name;
  std::ofstream(base + ".txt", std::ios::binary) << text;
  if (!WritePicturePng(base + ".png", picture))
    std::fprintf(stderr, "cannot write %s.png\n", base.c_str());
}
