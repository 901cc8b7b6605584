/*
 * Runs PopupMenu in process on a headless 80 by 25 text screen and checks the cells it leaves, the
 * number it returns and the cursor shape. Menu starts a new machine with a key script, fills the
 * screen with a letter pattern and then opens the menu. An empty script ends the run at the first
 * wait for a key, so the menu is still on the screen and can be read cell by cell. Expected
 * positions come from LayoutOf or are written out as numbers, and both must follow the same
 * centring as PopupMenu.
 */
#include "toolkit/menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp437.h"
#include "tests/toolkit/toolkit_test_util.h"

namespace {

// The colours of every menu of the statistics program.
constexpr uint8_t kItem = 0x20;     // black on green
// An attribute is background times 16 plus foreground, so red 4 on green 2 is 0x24. These values
// must match the colour arguments that Menu passes to PopupMenu.
constexpr uint8_t kHot = 0x24;      // red on green
constexpr uint8_t kBar = 0x70;      // black on light grey
constexpr uint8_t kBarHot = 0x74;   // red on light grey
constexpr uint8_t kShadow = 0x08;   // dark grey on black
constexpr uint8_t kPattern = 0x1F;  // FillPattern's attribute

struct MenuOutcome {
  int code = -1;  // exit code, or -1 when the menu returned
  // Stays 0 when the program ends inside the menu, because no number comes back to be stored.
  int choice = 0;
};

// Leaves the screen and cursor as they were when the body ended, so the caller can inspect them
// until the next run starts a new machine.
MenuOutcome Menu(const std::string& list, const std::string& keys, int dx = 0, int dy = 0) {
  MenuOutcome outcome;
  outcome.code = RunWithKeys(keys, [&] {
    FillPattern();
    outcome.choice =
        PopupMenu(static_cast<int16_t>(dx), static_cast<int16_t>(dy), 0, 4, 4, 2, 0, 7, list);
  });
  return outcome;
}

// Mirrors the menu's padding: a blank on each side, then blanks up to the common width. A width
// below item.size() + 2 would cut the text.
std::string Padded(const std::string& item, size_t width) {
  std::string text = " " + item + " ";
  text.resize(width, ' ');
  return text;
}

// Where a menu of these items stands, from the centring rule.
struct Layout {
  size_t width;
  // Row and column of the box's top left corner; the first item cell is one further right and one
  // further down.
  int colOff, rowOff;
};
// Repeats the integer arithmetic of PopupMenu for zero offsets. With Runtest, Pokertest and
// Quit/Ende the longest text has 9 characters, so width is 11, colOff is (80 - 11) / 2 = 34 and
// rowOff is (20 - 3) / 2 = 8.
Layout LayoutOf(const std::vector<std::string>& items) {
  size_t width = 0;
  for (const std::string& item : items) width = std::max(width, item.size() + 2);
  return Layout{width, (80 - static_cast<int>(width)) / 2,
                (20 - static_cast<int>(items.size())) / 2};
}

}  // namespace

TEST(PopupMenu, MainMenuScreenCellByCell) {
  const MenuOutcome outcome = Menu("Runtest#Pokertest#Quit/Ende", "");
  EXPECT_EQ(outcome.code, 124);                        // waiting for a key when the script ran out
  EXPECT_NE(ScreenCursorShape().startLine & 0x20, 0);  // hidden while the menu is shown
  EXPECT_EQ(ScreenCursorShape().startLine, 34);
  EXPECT_EQ(ScreenCursorShape().endLine, 31);

  const std::vector<std::string> items{" Runtest   ", " Pokertest ", " Quit/Ende "};
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const bool box = col >= 34 && col <= 46 && row >= 8 && row <= 12;
      // The shadow is the box moved one cell right and one down, less what the box covers, so
      // column 47 starts at row 9 and row 13 at column 35.
      const bool shadow =
          (row == 13 && col >= 35 && col <= 47) || (col == 47 && row >= 9 && row <= 12);
      const bool itemCell = row >= 9 && row <= 11 && col >= 35 && col <= 45;
      uint8_t attr = kPattern;
      if (box) attr = kItem;
      if (shadow) attr = kShadow;
      // Item 1 has the bar from the start. Its hot letter is in column 36 because column 35 holds
      // the padding blank.
      if (itemCell && row == 9) attr = col == 36 ? kBarHot : kBar;
      if (itemCell && row != 9 && col == 36) attr = kHot;
      ASSERT_EQ(At(col, row), attr) << col << "," << row;
      if (itemCell) {
        ASSERT_EQ(Ch(col, row), items[static_cast<size_t>(row - 9)][static_cast<size_t>(col - 35)]);
      } else if (box) {
        ASSERT_EQ(Ch(col, row), ' ') << col << "," << row;
      } else {
        // Outside the box every character stays, the shadow's too.
        const size_t i = static_cast<size_t>((row - 1) * 80 + col - 1);
        ASSERT_EQ(Code(col, row), 'a' + i % 26) << col << "," << row;
      }
    }
  }
  // WriteAt moves the cursor, while the hot letters and the bar are painted later with PutCell,
  // which does not. It therefore stays at 35 + 11 = 46.
  EXPECT_EQ(WhereX(), 46);  // just after the last item
  EXPECT_EQ(WhereY(), 11);
}

TEST(PopupMenu, SplitsItemsAtTheHashes) {
  struct Case {
    std::string list;
    std::vector<std::string> items;
  };
  // In "A##B" the first # cuts and the second begins the item "#B". In "###" the middle one cuts,
  // which leaves two items.
  for (const Case& c :
       {Case{"A#B", {"A", "B"}}, Case{"A##B", {"A", "#B"}}, Case{"#A", {"#A"}}, Case{"", {""}},
        Case{"A#", {"A"}}, Case{"A##", {"A", "#"}}, Case{"###", {"#", "#"}},
        Case{"Eins#zwei#drei#vier#fünf#sechs"_cp,
             {"Eins", "zwei", "drei", "vier", "fünf"_cp, "sechs"}}}) {
    Menu(c.list, "");
    // Built from the expected items, so a wrong count or length can also move the menu and fail
    // the row comparison.
    const Layout layout = LayoutOf(c.items);
    for (size_t k = 0; k < c.items.size(); ++k) {
      EXPECT_EQ(RowText(layout.rowOff + 1 + static_cast<int>(k), layout.colOff + 1,
                        static_cast<int>(layout.width)),
                Padded(c.items[k], layout.width))
          << c.list << " item " << k + 1;
    }
    // The row after the last item is the box's bottom row: blank green.
    const int below = layout.rowOff + 1 + static_cast<int>(c.items.size());
    EXPECT_EQ(Ch(layout.colOff + 1, below), ' ') << c.list;
    EXPECT_EQ(At(layout.colOff + 1, below), kItem) << c.list;
    EXPECT_EQ(At(layout.colOff + 1, below + 1), kShadow) << c.list;
  }
}

TEST(PopupMenu, BoxRowsForEvenAndOddCounts) {
  struct Case {
    std::string list;
    int top, bottom;
  };
  // Six items give rowOff 14 / 2 = 7 and a bottom row of 7 + 6 + 1 = 14. With five, 15 / 2 rounds
  // down to 7 as well, so just the bottom moves, to 13.
  for (const Case& c : {Case{"a#b#c#d#e#f", 7, 14}, Case{"a#b#c#d#e", 7, 13}, Case{"a", 9, 11}}) {
    Menu(c.list, "");
    EXPECT_EQ(At(38, c.top - 1), kPattern) << c.list;
    EXPECT_EQ(At(38, c.top), kItem) << c.list;
    EXPECT_EQ(At(38, c.bottom), kItem) << c.list;
    // Width 3 puts the box's left edge in column 38, and the lower shadow starts one column
    // further right.
    EXPECT_EQ(At(39, c.bottom + 1), kShadow) << c.list;
  }
}

// The hot letter is the first non-blank character that no earlier item has taken, compared through
// UpCase. In Eins#eins#zwei the second item finds e taken and falls back to i; in ab#ba#ab the
// third finds both letters taken and gets none. Ä and ä count as different letters.
TEST(PopupMenu, HotLetters) {
  struct Case {
    std::string list;
    std::vector<std::string> items;
    std::string hots;  // per item, '_' for none
  };
  for (const Case& c : {
           Case{"Anfang#Abbruch", {"Anfang", "Abbruch"}, "Ab"},
           Case{"a#A", {"a", "A"}, "a_"},
           Case{"Runtest#Pokertest#Quit/Ende", {"Runtest", "Pokertest", "Quit/Ende"}, "RPQ"},
           Case{"Ä#ä"_cp, {"Ä"_cp, "ä"_cp}, "Ää"_cp},
           Case{"  x#y y", {"  x", "y y"}, "xy"},
           Case{"ab#ba#ab", {"ab", "ba", "ab"}, "ab_"},
           Case{"", {""}, "_"},
           Case{"A##B", {"A", "#B"}, "A#"},
           Case{"Eins#eins#zwei", {"Eins", "eins", "zwei"}, "Eiz"},
       }) {
    Menu(c.list, "");
    const Layout l = LayoutOf(c.items);
    for (size_t k = 0; k < c.items.size(); ++k) {
      const int row = l.rowOff + 1 + static_cast<int>(k);
      const uint8_t plain = k == 0 ? kBar : kItem;
      const uint8_t hot = k == 0 ? kBarHot : kHot;
      // The hot letter is the first cell of the text that shows it, spelt as in the text.
      const size_t at = c.hots[k] == '_' ? 0 : (" " + c.items[k]).find(c.hots[k]) + 1;
      for (int col = l.colOff + 1; col <= l.colOff + static_cast<int>(l.width); ++col) {
        // at counts from 1 in the padded text, so it equals the distance from colOff; 0 means that
        // no cell of the row may have the hot colour.
        const bool isHot = at != 0 && static_cast<size_t>(col - l.colOff) == at;
        EXPECT_EQ(At(col, row), isHot ? hot : plain)
            << c.list << " item " << k + 1 << " col " << col;
        if (isHot) {
          EXPECT_EQ(Ch(col, row), c.hots[k]) << c.list;
        }
      }
    }
  }
}

TEST(PopupMenu, KeysChooseItems) {
  struct Case {
    std::string list, keys;
    int choice;
    int highlighted;  // the row that shows the bar afterwards
  };
  const std::string four = "Eins#Zwei#Drei#Vier";
  // The hot letters here are E, Z, D and V, so x, 1 and the special keys of the long script choose
  // nothing. Alt-Z arrives as 0 and a scan code and must not count as Z.
  for (const Case& c : {
           Case{four, "{Enter}", 1, 1},
           Case{four, "{Down}{Enter}", 2, 2},
           Case{four, "{Up}{Enter}", 4, 4},
           Case{four, "{Down}{Down}{Down}{Down}{Enter}", 1, 1},
           Case{four, "{Up}{Up}{Enter}", 3, 3},
           Case{four, "{Down}{Up}{Enter}", 1, 1},
           Case{four, "v", 4, 1},
           Case{four, "V", 4, 1},
           Case{four, "e", 1, 1},
           Case{four, "{Down}{Down}e", 1, 3},  // a hot letter returns at once
           Case{four, "{Down}{Down}D", 3, 3},
           Case{four, "x{Esc}{BS}{Tab}{F1}{Left}{Right}{Home}{PgDn}{Alt-Z}1{Enter}", 1, 1},
           Case{"Anfang#Abbruch", "b", 2, 1},
           Case{"Anfang#Abbruch", "B", 2, 1},
           Case{"Anfang#Abbruch", "a", 1, 1},
           Case{"a#A", "A", 1, 1},
           Case{"a#A", "{Down}{Enter}", 2, 2},
           Case{"Ä#ä"_cp, "ä", 2, 1},
           Case{"A##B", "#", 2, 1},
           Case{"", "{Down}{Up}{Enter}", 1, 1},
       }) {
    const MenuOutcome outcome = Menu(c.list, c.keys);
    EXPECT_EQ(outcome.code, -1) << c.list << " " << c.keys;
    EXPECT_EQ(outcome.choice, c.choice) << c.list << " " << c.keys;
    EXPECT_EQ(ScreenCursorShape().startLine, 7) << c.keys;
    EXPECT_EQ(ScreenCursorShape().endLine, 8) << c.keys;
    // The bar is checked apart from the choice, since a hot letter returns without moving it: v
    // gives 4 while row 9 stays highlighted.
    if (c.list == four) {
      // Items stand in rows 9..12 from column 38; the bar starts there too.
      for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(At(38, 8 + k), k == c.highlighted ? kBar : kItem) << c.keys << " item " << k;
    }
  }
}

TEST(PopupMenu, CursorShapeIsSetOnReturnWhateverItWas) {
  RunWithKeys("{Enter}", [] {
    // Starting from another shape shows that the menu sets fixed lines on return and does not
    // restore the earlier ones.
    BiosSetCursorShape(11, 12);
    PopupMenu(0, 0, 0, 4, 4, 2, 0, 7, "a#b");
  });
  EXPECT_EQ(ScreenCursorShape().startLine, 7);
  EXPECT_EQ(ScreenCursorShape().endLine, 8);
}

TEST(PopupMenu, OffsetsMoveTheMenu) {
  // Without offsets the box corner is (34, 8). With -3 and 2 it moves to (31, 10), the items to
  // column 32 from row 11, and the shadow's lower right corner to (44, 15).
  const MenuOutcome outcome = Menu("Runtest#Pokertest#Quit/Ende", "p", -3, 2);
  EXPECT_EQ(outcome.choice, 2);
  EXPECT_EQ(At(31, 10), kItem);
  EXPECT_EQ(At(30, 10), kPattern);
  EXPECT_EQ(RowText(11, 32, 11), " Runtest   ");
  EXPECT_EQ(At(33, 12), kHot);
  EXPECT_EQ(At(44, 15), kShadow);
}

TEST(PopupMenu, WidthLimit) {
  // 76 characters are accepted: the box would reach column 80, so only the
  // items are written, from column 2 to 79.
  const std::string item76(76, 'x');
  // Width 78 gives colOff 1 and a right box edge at 1 + 78 + 1 = 80, which leaves no column for
  // the shadow.
  MenuOutcome outcome = Menu(item76, "{Enter}");
  EXPECT_EQ(outcome.code, -1);
  EXPECT_EQ(outcome.choice, 1);
  EXPECT_EQ(RowText(10, 2, 78), " " + item76 + " ");
  EXPECT_EQ(At(1, 10), kPattern);
  EXPECT_EQ(At(80, 10), kPattern);
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(At(col, 9), kPattern) << col;  // no box row above
    EXPECT_EQ(At(col, 11), kPattern) << col;
  }

  // 77 characters stop the program, with the message at the cursor.
  for (const std::string& list :
       {std::string(77, 'x'), "a#" + std::string(77, 'y') + "#b",
        std::string(77, 'x') + "#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p#q#r#s#t#u"}) {
    // The third list breaks both limits, with 77 characters and 21 items. The width is tested
    // first, so its message is the one expected.
    const int code = RunWithKeys("{Enter}", [&] {
      FillPattern();
      GotoXY(5, 3);
      TextColor(Yellow);
      TextBackground(Blue);
      PopupMenu(0, 0, 0, 4, 4, 2, 0, 7, list);
    });
    EXPECT_EQ(code, 0) << list;
    EXPECT_EQ(RowText(3, 5, 16), "Zu langes Wort !") << list;
    // The message has the caller's yellow on blue, because the limits are tested before any
    // drawing sets other colours.
    EXPECT_EQ(At(5, 3), 0x1E);
    EXPECT_EQ(WhereX(), 21);  // no line end
    EXPECT_EQ(WhereY(), 3);
    EXPECT_EQ(At(40, 10), kPattern);  // no menu drawn
  }
}

TEST(PopupMenu, ItemCountLimit) {
  const auto listOf = [](int n) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "#" : "") + std::string(1, static_cast<char>('A' + i));
    return list;
  };
  // 19 and 20 items start on row 1; the box is not drawn.
  for (const int n : {19, 20}) {
    // (20 - 19) / 2 and (20 - 20) / 2 are both 0, so the box would start in row 0 and DrawBox
    // refuses it. Up from item 1 wraps to item n.
    const MenuOutcome outcome = Menu(listOf(n), "{Up}{Enter}");
    EXPECT_EQ(outcome.code, -1);
    EXPECT_EQ(outcome.choice, n);
    for (int k = 1; k <= n; ++k)
      EXPECT_EQ(RowText(k, 39, 3), " " + std::string(1, static_cast<char>('A' + k - 1)) + " ");
    EXPECT_EQ(At(38, 1), kPattern);
    EXPECT_EQ(At(42, 2), kPattern);      // no shadow
    EXPECT_EQ(At(39, n + 1), kPattern);  // no bottom row
    EXPECT_EQ(At(39, n), kBar);          // the last item is highlighted
  }
  const MenuOutcome twenty = Menu(listOf(20), "t");
  EXPECT_EQ(twenty.choice, 20);

  const int code = RunWithKeys("{Enter}", [&] {
    GotoXY(1, 24);
    PopupMenu(0, 0, 0, 4, 4, 2, 0, 7, listOf(21));
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(RowText(24, 1, 16), "Zuviele Punkte !");
}
