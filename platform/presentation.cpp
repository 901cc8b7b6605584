/*
 * Builds frames from the shared machine state and limits how often drawing shows them: Touch sets
 * the dirty flag and PresentNow clears it, so changes within one frame's time wait for a later
 * call.
 */
#include "platform/presentation.h"

#include "platform/clock.h"
#include "platform/machine.h"

Frame CurrentFrame() {
  const Machine& m = M();
  Frame frame;
  frame.graphics = m.graphicsShown;
  frame.text.cells = &m.cells;
  // Off the screen there is no cell to read; the 0 passed instead goes unused, as DecodeCursor
  // then returns no cursor.
  const bool onScreen =
      m.cursorX >= 1 && m.cursorX <= kScreenColumns && m.cursorY >= 1 && m.cursorY <= kScreenRows;
  frame.text.cursor =
      DecodeCursor(m.cursorX, m.cursorY, m.cursorStart, m.cursorEnd,
                   onScreen ? m.cells[CellIndex(m.cursorX, m.cursorY)].attr : uint8_t{0});
  frame.image.pixels = std::span<const uint8_t>(m.framebuffer);
  frame.image.width = m.width;
  frame.image.height = m.height;
  frame.image.palette = kStandardPalette;
  frame.image.palette[0] = kStandardPalette[static_cast<size_t>(m.bkColor & 15)];
  return frame;
}

void PresentNow() {
  Machine& m = M();
  if (!m.display || !m.traits.showsFrames) return;
  m.display->Present(CurrentFrame());
  m.lastPresentMs = ProgramTimeMs();
  m.dirty = false;
}

void PresentIfChanged() {
  if (M().dirty) PresentNow();
}

void Touch() {
  Machine& m = M();
  m.dirty = true;
  if (!m.display || !m.traits.showsFrames) return;
  // With the last present at 100 ms, a change at 110 only stays marked and one at 116 is shown.
  if (ProgramTimeMs() - m.lastPresentMs >= kFrameMs) PresentNow();
}

void ResetTextMode() {
  Machine& m = M();
  m.cells.fill(Cell{' ', 0x07});
  m.cursorX = 1;
  m.cursorY = 1;
  m.cursorStart = 13;
  m.cursorEnd = 14;
  Touch();
}
