/*
 * Checks the toolkit's drawing, cursor and keyboard routines on the headless text screen. A
 * typical test starts a fresh machine, lays down FillPattern, draws, and then compares cells,
 * cursor and current colours. The pattern gives neighbouring cells different letters in white on
 * blue, so untouched cells differ from blanks and a scrolled screen no longer has an a at (1, 1).
 * Remember and Unchanged serve the calls that must do nothing at all.
 */
#include "toolkit/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "tests/toolkit/toolkit_test_util.h"

namespace {

// CP437 codes of the double-line frame pieces; the last two close the title bar's lines at either
// end.
constexpr uint8_t kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr uint8_t kHorizontal = 205, kVertical = 186, kLineStart = 198, kLineEnd = 181;

// Holds its own copy of the cells, so drawing after Remember cannot change what Unchanged compares
// with.
struct Before {
  TextMemory cells;
  int x, y;
  uint8_t attr;
};
Before Remember() {
  return Before{ScreenCells(), WhereX(), WhereY(), TextAttr()};
}
// Covers cursor and colours as well as cells, so a routine that sets them before it refuses its
// arguments fails too.
bool Unchanged(const Before& b) {
  return SameCells(ScreenCells(), b.cells) && WhereX() == b.x && WhereY() == b.y &&
         TextAttr() == b.attr;
}

// The attribute expected of a cell whose pattern character was kept.
bool ShadowCell(int col, int row) {
  // Cells count row by row from 0. For (80, 6) i is 5 * 80 + 79 = 479, and 479 % 26 = 11 expects
  // the letter l.
  const size_t i = static_cast<size_t>((row - 1) * 80 + col - 1);
  return Code(col, row) == static_cast<uint8_t>('a' + i % 26) && At(col, row) == 0x08;
}

}  // namespace

TEST(PutCell, WritesOnlyOnTheScreen) {
  struct Case {
    int col, row;
  };
  // One step beyond each edge, then the ends of int16_t, where an unchecked cell index would lie
  // far outside the screen.
  for (const Case c : {Case{0, 5}, Case{81, 5}, Case{5, 0}, Case{5, 26}, Case{-1, -1},
                       Case{-32768, 1}, Case{32767, 25}}) {
    StartHeadless();
    FillPattern();
    const Before before = Remember();
    PutCell(static_cast<int16_t>(c.col), static_cast<int16_t>(c.row), 14, 1, 'X');
    EXPECT_TRUE(Unchanged(before)) << c.col << "," << c.row;
  }
  for (const Case c : {Case{1, 1}, Case{80, 25}, Case{80, 1}, Case{1, 25}}) {
    StartHeadless();
    GotoXY(40, 12);
    // Magenta differs from the yellow on blue passed to PutCell, so a colour change that leaks out
    // shows in TextAttr.
    TextColor(Magenta);
    const Before before = Remember();
    PutCell(static_cast<int16_t>(c.col), static_cast<int16_t>(c.row), Yellow, Blue, 'X');
    EXPECT_EQ(Ch(c.col, c.row), 'X');
    EXPECT_EQ(At(c.col, c.row), 0x1E);
    EXPECT_EQ(CellChar(static_cast<int16_t>(c.col), static_cast<int16_t>(c.row)), 'X');
    // No cursor move, no colour change, no scrolling at (80, 25).
    EXPECT_EQ(WhereX(), before.x);
    EXPECT_EQ(WhereY(), before.y);
    EXPECT_EQ(TextAttr(), before.attr);
    // If the screen scrolled after the write to (1, 25), the X would turn up in this cell.
    EXPECT_EQ(Ch(1, 24), ' ');
  }
}

TEST(PutCell, AttributeKeepsTheLowEightBits) {
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  // The expected value is bg * 16 + fg cut to 8 bits. 4 on 17 makes 276, and 276 - 256 = 20 is
  // 0x14; background 16 drops out entirely.
  for (const Case c : {Case{0, 7, 0x70}, Case{15, 15, 0xFF}, Case{8, 0, 0x08}, Case{0, 16, 0x00},
                       Case{4, 17, 0x14}}) {
    StartHeadless();
    PutCell(3, 3, static_cast<int16_t>(c.fg), static_cast<int16_t>(c.bg), 'q');
    EXPECT_EQ(At(3, 3), c.attr) << c.fg << "/" << c.bg;
  }
}

TEST(WriteAt, WritesOnlyWhenTheTextEndsBeforeColumn80) {
  // 80 characters from column 1 would reach the last column: nothing at all.
  StartHeadless();
  FillPattern();
  GotoXY(7, 7);
  TextColor(Cyan);
  Before before = Remember();
  // A text is accepted when col + length is at most 80. Here 1 + 80 is 81, so even cursor and
  // colours must stay as they were.
  WriteAt(1, 5, Yellow, Red, std::string(80, 'w'));
  EXPECT_TRUE(Unchanged(before));

  struct Case {
    int col, row;
    std::string text;
  };
  // An empty text does not excuse column 81, and abcdef from column 75 misses the limit by one, as
  // 75 + 6 is 81. Nothing is clipped to fit.
  for (const Case& c : {Case{0, 5, "x"}, Case{81, 5, ""}, Case{5, 0, "x"}, Case{5, 26, "x"},
                        Case{75, 3, "abcdef"}, Case{-3, 3, "abc"}}) {
    StartHeadless();
    FillPattern();
    before = Remember();
    WriteAt(static_cast<int16_t>(c.col), static_cast<int16_t>(c.row), Yellow, Red, c.text);
    EXPECT_TRUE(Unchanged(before)) << c.col << "," << c.row << " " << c.text;
  }

  // 79 characters fill columns 1..79; the last column and the next row stay.
  StartHeadless();
  FillPattern();
  WriteAt(1, 5, Yellow, Red, std::string(79, 'w'));
  EXPECT_EQ(RowText(5, 1, 79), std::string(79, 'w'));
  EXPECT_EQ(At(79, 5), 0x4E);
  EXPECT_NE(Ch(80, 5), 'w');
  EXPECT_EQ(At(80, 5), 0x1F);
  EXPECT_EQ(At(1, 6), 0x1F);
  // The cursor ends right after the text, at 1 + 79 = 80, which is still on the row, so no wrap to
  // row 6 takes place.
  EXPECT_EQ(WhereX(), 80);
  EXPECT_EQ(WhereY(), 5);
  // Unlike PutCell, WriteAt leaves its colours behind as the current ones.
  EXPECT_EQ(TextAttr(), 0x4E);

  // On the last row nothing scrolls.
  StartHeadless();
  FillPattern();
  // 2 + 78 is 80, the longest text allowed from column 2. PopupMenu writes just this when an item
  // has 76 characters.
  WriteAt(2, 25, Black, LightGray, std::string(78, 'z'));
  EXPECT_EQ(RowText(25, 2, 78), std::string(78, 'z'));
  EXPECT_EQ(Ch(1, 1), 'a');

  // An empty text at (80, 1) writes nothing but sets colours and cursor.
  StartHeadless();
  FillPattern();
  const TextMemory cells = ScreenCells();
  // 80 + 0 still meets the limit, so this call is valid although no cell is left for text.
  WriteAt(80, 1, White, Green, "");
  EXPECT_TRUE(SameCells(ScreenCells(), cells));
  EXPECT_EQ(WhereX(), 80);
  EXPECT_EQ(WhereY(), 1);
  EXPECT_EQ(TextAttr(), 0x2F);
}

TEST(ClearInColours, ClearsUnlessAColourExceeds255) {
  // 256 is the first refused value, tried in each colour alone before both are too large.
  for (const auto& [fg, bg] : {std::pair{0, 256}, std::pair{256, 0}, std::pair{300, 300}}) {
    StartHeadless();
    FillPattern();
    // Clearing sends the cursor to (1, 1), so starting elsewhere exposes a clear that should not
    // have happened.
    GotoXY(9, 9);
    const Before before = Remember();
    ClearInColours(static_cast<int16_t>(fg), static_cast<int16_t>(bg));
    EXPECT_TRUE(Unchanged(before)) << fg << "/" << bg;
  }
  StartHeadless();
  FillPattern();
  GotoXY(9, 9);
  ClearInColours(0, 15);  // background 15 shows as light grey
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    // Background 15 keeps its low three bits, 7, which gives 0x70 and not 0xF0.
    EXPECT_EQ(At(1, row), 0x70);
    EXPECT_EQ(At(80, row), 0x70);
  }
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST(DrawBox, FramedBoxWithItsCaptionCentredOrCut) {
  struct Case {
    std::string caption;
    // This is 11 + (10 - length) / 2 rounded down, with the length cut to 10 first. Five letters
    // give 11 + 2 = 13, and an empty caption gives 16.
    int firstColumn;
    std::string shown;
  };
  // Interior width 10 (columns 11..20).
  for (const Case& c : {Case{"ABCD", 14, "ABCD"}, Case{"ABCDE", 13, "ABCDE"},
                        Case{"ABCDEFGHIJKL", 11, "ABCDEFGHIJ"},
                        Case{"ABCDEFGHIJ", 11, "ABCDEFGHIJ"}, Case{"", 16, ""}}) {
    StartHeadless();
    FillPattern();
    DrawBox(10, 5, 21, 9, White, Blue, Yellow, Cyan, c.caption, '.');
    EXPECT_EQ(Code(10, 5), kTopLeft);
    EXPECT_EQ(Code(21, 5), kTopRight);
    EXPECT_EQ(Code(10, 9), kBottomLeft);
    EXPECT_EQ(Code(21, 9), kBottomRight);
    std::string top(10, static_cast<char>(kHorizontal));
    // Index 0 of top is column 11, the first one inside the corner.
    top.replace(static_cast<size_t>(c.firstColumn - 11), c.shown.size(), c.shown);
    EXPECT_EQ(RowText(5, 11, 10), top) << c.caption;
    EXPECT_EQ(RowText(9, 11, 10), std::string(10, static_cast<char>(kHorizontal)));
    for (int col = 10; col <= 21; ++col) {
      // The caption shares the frame's white on blue, so the whole edge has one attribute.
      EXPECT_EQ(At(col, 5), 0x1F);
      EXPECT_EQ(At(col, 9), 0x1F);
    }
    for (int row = 6; row <= 8; ++row) {
      EXPECT_EQ(Code(10, row), kVertical);
      EXPECT_EQ(Code(21, row), kVertical);
      EXPECT_EQ(RowText(row, 11, 10), std::string(10, '.'));
      EXPECT_EQ(At(11, row), 0x3E);
      EXPECT_EQ(At(20, row), 0x3E);
      EXPECT_EQ(At(22, row), 0x1F);  // no shadow asked for
    }
    // The cursor must end just after the caption, even when that is empty.
    EXPECT_EQ(WhereX(), c.firstColumn + static_cast<int>(c.shown.size()));
    EXPECT_EQ(WhereY(), 5);
  }
}

TEST(DrawBox, NothingForABadRectangle) {
  struct Case {
    int x1, y1, x2, y2;
    uint8_t fill;
  };
  // No width, no height, swapped edges, then corners off the screen. The last box would fit by
  // itself, but 's' asks for a shadow, which would need column 81.
  for (const Case c : {Case{10, 5, 10, 9, '.'}, Case{10, 5, 21, 5, '.'}, Case{21, 5, 10, 9, '.'},
                       Case{0, 5, 10, 9, '.'}, Case{70, 5, 81, 9, '.'}, Case{10, 0, 21, 9, '.'},
                       Case{10, 26, 21, 30, '.'}, Case{70, 5, 80, 9, 's'}}) {
    StartHeadless();
    FillPattern();
    GotoXY(3, 3);
    const Before before = Remember();
    DrawBox(static_cast<int16_t>(c.x1), static_cast<int16_t>(c.y1), static_cast<int16_t>(c.x2),
            static_cast<int16_t>(c.y2), White, Blue, Yellow, Cyan, "Cap", c.fill);
    EXPECT_TRUE(Unchanged(before)) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(DrawBox, ShadowBelowAndRightKeepsTheCharacters) {
  // Up to column 79: the shadow takes column 80.
  StartHeadless();
  FillPattern();
  DrawBox(70, 5, 79, 9, White, Blue, Yellow, Cyan, "", 's');
  // The right shadow starts one row below the top edge and the lower one a column right of the
  // left edge. For this box they meet at (80, 10).
  for (int row = 6; row <= 9; ++row) EXPECT_TRUE(ShadowCell(80, row)) << row;
  for (int col = 71; col <= 80; ++col) EXPECT_TRUE(ShadowCell(col, 10)) << col;
  EXPECT_EQ(At(80, 5), 0x1F);  // the row of the top edge has no shadow
  EXPECT_EQ(At(70, 10), 0x1F);
  EXPECT_EQ(At(80, 11), 0x1F);
  EXPECT_EQ(Ch(75, 7), ' ');  // in shadow mode the fill is blank
  EXPECT_EQ(At(75, 7), 0x3E);

  // A box down to row 25 has only the shadow column, rows 21..25.
  StartHeadless();
  FillPattern();
  DrawBox(10, 20, 30, 25, White, Blue, Yellow, Cyan, "", 's');
  for (int row = 21; row <= 25; ++row) EXPECT_TRUE(ShadowCell(31, row)) << row;
  EXPECT_EQ(At(31, 20), 0x1F);
  EXPECT_EQ(Code(10, 25), kBottomLeft);
  EXPECT_EQ(Ch(1, 1), 'a');  // nothing scrolled
}

TEST(DrawBox, BottomBelowTheScreenIsClipped) {
  StartHeadless();
  FillPattern();
  // A bottom edge below the screen is accepted, unlike a right edge beyond column 80. Rows 26 to
  // 30 are left out, so the sides run on through row 25 and no bottom line appears.
  DrawBox(10, 20, 20, 30, White, Blue, Yellow, Cyan, "", '.');
  EXPECT_EQ(Code(10, 20), kTopLeft);
  for (int row = 21; row <= 25; ++row) {
    EXPECT_EQ(Code(10, row), kVertical);
    EXPECT_EQ(Code(20, row), kVertical);
    EXPECT_EQ(Ch(15, row), '.');
  }
  EXPECT_EQ(Ch(1, 1), 'a');
}

TEST(DrawBox, FramelessFillsEverythingAndRewritesTheCaption) {
  StartHeadless();
  FillPattern();
  // Interior width 10, caption of 2: offset 4, columns 15..16.
  DrawBox(10, 5, 21, 9, -1, Cyan, Yellow, Blue, "Hi", '.');
  // A frame colour of -1 means no frame, and the fill takes the border cells too. Its 0x1E differs
  // from the pattern's 0x1F in the foreground, so cells that were missed still show.
  for (int row = 5; row <= 9; ++row) {
    for (int col = 10; col <= 21; ++col) {
      if (row == 5 && (col == 15 || col == 16)) continue;
      EXPECT_EQ(Ch(col, row), '.') << col << "," << row;
      EXPECT_EQ(At(col, row), 0x1E) << col << "," << row;
    }
  }
  EXPECT_EQ(RowText(5, 15, 2), "Hi");
  EXPECT_EQ(At(15, 5), 0x3E);  // fillFg on frameBg
  EXPECT_EQ(At(16, 5), 0x3E);
  EXPECT_EQ(At(22, 5), 0x1F);
  EXPECT_EQ(At(10, 10), 0x1F);
}

TEST(DrawBox, FrameColourWithoutBackgroundLeavesTheBorder) {
  StartHeadless();
  FillPattern();
  const TextMemory before = ScreenCells();
  // Here the frame background is -1 instead: the border cells keep their old content, while the
  // interior is filled as usual.
  DrawBox(10, 5, 21, 9, White, -1, Yellow, Cyan, "", '.');
  const auto same = [&before](int col, int row) {
    return ScreenCells()[static_cast<size_t>((row - 1) * 80 + col - 1)].ch ==
               before[static_cast<size_t>((row - 1) * 80 + col - 1)].ch &&
           At(col, row) == 0x1F;
  };
  for (int col = 10; col <= 21; ++col) {
    EXPECT_TRUE(same(col, 5)) << col;
    EXPECT_TRUE(same(col, 9)) << col;
  }
  for (int row = 6; row <= 8; ++row) {
    EXPECT_TRUE(same(10, row));
    EXPECT_TRUE(same(21, row));
    EXPECT_EQ(RowText(row, 11, 10), std::string(10, '.'));
  }
}

TEST(TitleBar, LinesOnRows1And25AndTheCentredCaption) {
  const std::string line = std::string(1, static_cast<char>(kLineStart)) +
                           std::string(78, static_cast<char>(kHorizontal)) +
                           std::string(1, static_cast<char>(kLineEnd));
  struct Case {
    std::string caption;
    // This is (80 - length) / 2 rounded down: 40 gives 20, 41 gives 19 and 77 gives 1. From 79
    // characters on the result is below 1 and the caption is left out.
    int firstColumn;  // 0: not written
  };
  const std::string menuCaption = " Kolvarin mit Zufallszahlen - HAUPTMENÜ "_cp;
  // The conversion makes Ü a single byte. As UTF-8 it would take two, and a size of 41 would move
  // the caption to column 19.
  ASSERT_EQ(menuCaption.size(), 40u);
  for (const Case& c :
       {Case{menuCaption, 20}, Case{std::string(41, 'x'), 19}, Case{std::string(78, 'x'), 1},
        Case{std::string(77, 'x'), 1}, Case{std::string(79, 'x'), 0}, Case{std::string(80, 'x'), 0},
        Case{std::string(82, 'x'), 0}, Case{"", 40}}) {
    StartHeadless();
    FillPattern();
    TitleBar(c.caption);
    std::string expected = line;
    // A caption starting in column 1 covers the line's first character, so it is laid over the
    // finished line.
    if (c.firstColumn > 0)
      expected.replace(static_cast<size_t>(c.firstColumn - 1), c.caption.size(), c.caption);
    EXPECT_EQ(RowText(1), expected) << c.caption.size();
    EXPECT_EQ(RowText(25), line) << c.caption.size();
    for (int col = 1; col <= 80; ++col) {
      EXPECT_EQ(At(col, 1), 0x70);
      EXPECT_EQ(At(col, 25), 0x70);
    }
    // Writing column 80 through the console could wrap, or scroll on row 25. 80 % 26 is 2, so c is
    // expected here, and 1840 % 26 is 20, so u in row 24.
    EXPECT_EQ(Ch(1, 2), 'a' + 80 % 26);  // nothing scrolled, row 2 untouched
    EXPECT_EQ(Ch(1, 24), 'a' + (23 * 80) % 26);
  }
}

TEST(ClearWorkArea, BlanksRows2To24Only) {
  StartHeadless();
  FillPattern();
  GotoXY(5, 5);
  TextColor(Yellow);
  const Before before = Remember();
  ClearWorkArea();
  for (int row = 2; row <= 24; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    for (int col = 1; col <= 80; ++col) ASSERT_EQ(At(col, row), 0x70) << col << "," << row;
  }
  for (int col = 1; col <= 80; ++col) {
    // Rows 1 and 25, where TitleBar draws, must keep both characters and colours.
    EXPECT_EQ(ScreenCells()[static_cast<size_t>(col - 1)].ch,
              before.cells[static_cast<size_t>(col - 1)].ch);
    EXPECT_EQ(At(col, 1), 0x1F);
    EXPECT_EQ(At(col, 25), 0x1F);
  }
  // The cleared cells are black on light grey, yet the caller's own colours and cursor column must
  // survive the call.
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(TextAttr(), before.attr);
}

TEST(Cursor, ShapesAndFlush) {
  StartHeadless();
  SetCursorShape(7, 8);
  EXPECT_EQ(ScreenCursorShape().startLine, 7);
  EXPECT_EQ(ScreenCursorShape().endLine, 8);
  HideCursor();
  // Bit 5 of the start line hides the cursor, and the test leaves the other bits open.
  EXPECT_NE(ScreenCursorShape().startLine & 0x20, 0);
  NormalCursor();
  EXPECT_EQ(ScreenCursorShape().startLine, 11);
  EXPECT_EQ(ScreenCursorShape().endLine, 12);

  StartHeadless("ab");
  // Without a waiting key the flush would have nothing to drop and the last check would prove
  // nothing.
  ASSERT_TRUE(KeyPressed());
  FlushKeyboard();
  EXPECT_TRUE(!KeysQueued());
  EXPECT_EQ(ReadKey(), 'b');  // only the waiting key was dropped
}
