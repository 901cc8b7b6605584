/*
 * Feeds scripted keys to EditLine and ReadNumber and checks the value they return together with
 * the traces on the screen: cells, attributes, cursor and bells. The screen is first filled with a
 * known letter pattern in attribute 0x1F, so a cell written outside the field shows up. A code of
 * -1 means that the call returned, 124 that it was still waiting for a key when the script ran
 * out, and 0 that it ended the program itself.
 */
#include "toolkit/input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "tests/toolkit/toolkit_test_util.h"

namespace {

struct EditOutcome {
  int code = -1;
  std::string text;
};

// The text starts empty and is filled by reference inside the body, so it can be checked even when
// the run ends early. Yellow on blue is attribute 0x1E, which sets the field apart from the
// pattern's 0x1F.
EditOutcome Edit(int col, int row, int maxLen, char mode, const std::string& keys) {
  EditOutcome outcome;
  outcome.code = RunWithKeys(keys, [&] {
    FillPattern();
    EditLine(static_cast<int16_t>(col), static_cast<int16_t>(row), Yellow, Blue,
             static_cast<int16_t>(maxLen), mode, outcome.text);
  });
  return outcome;
}

}  // namespace

// Each mode accepts its own set of characters and drops the others without ending the input. In
// "-1 -2.3.4" with mode Z the space, the second minus and the second point are dropped, which
// leaves "-12.34".
TEST(EditLine, InputClasses) {
  struct Case {
    char mode;
    std::string keys;  // UTF-8, as typed
    std::string text;  // UTF-8, as kept
  };
  for (const Case& c : {
           Case{'G', "abcABCÄÖÜß äöü1.-", "ABCÄÖÜß "},
           Case{'G', "{Up}{Down}{Left}{Right}", "HPKM"},  // arrows type their scan codes
           Case{'K', "aZ üäÄöÖÜß1.-()é", "aZ üäÄöÖÜß"},
           Case{'K', "{Left}x{Right}", "KxM"},
           Case{'Z', "-1 -2.3.4", "-12.34"},
           Case{'Z', "1.2.3", "1.23"},
           Case{'Z', "--5", "-5"},
           Case{'Z', "{Alt-B}7", "07"},
           Case{'Z', "{Up}a+", ""},
           Case{'I', "-1.2-3 x", "-123 "},
           Case{'I', "5-", "5"},
           Case{'D', "-1.2.3 a", "1.23 "},
           Case{'F', "sin(x)*2+1/3-e!gl.5.bd", "sin(x)*2+1/3-e!gl.5"},
           Case{'F', "tan(c)o S5-", "tan(c)o 5-"},
           Case{'Q', "ab 1-.", " "},
           Case{'Z', "1{Esc}{Tab}{F1}2", "12"},  // only Enter ends the input
           Case{'Z', "1.{BS}2.3", "12.3"},       // removing the "." allows a new one
           Case{'Z', "{BS}{BS}1", "1"},
           Case{'Z', "-{BS}-", "-"},  // after the text is emptied "-" is first again
       }) {
    const EditOutcome outcome = Edit(10, 5, 20, c.mode, c.keys + "{Enter}");
    // The screen holds one CP437 byte per cell, while an umlaut takes two bytes in UTF-8. Only the
    // converted text has a size that equals its width in cells.
    const std::string expected = Utf8ToCp437(c.text);
    EXPECT_EQ(outcome.code, -1) << c.mode << " " << c.keys;
    EXPECT_EQ(outcome.text, expected) << c.mode << " " << c.keys;
    EXPECT_EQ(RowText(5, 10, static_cast<int>(expected.size())), expected) << c.keys;
    const int end = 10 + static_cast<int>(expected.size());
    EXPECT_EQ(WhereX(), end) << c.keys;
    EXPECT_EQ(WhereY(), 5);
    // The unused rest of the field must be blank in the field's colours: after "-12.34" the cursor
    // is at column 16, and columns 16 to 29 are checked.
    for (int col = end; col < 30; ++col) {
      EXPECT_EQ(Ch(col, 5), ' ') << c.keys << " col " << col;
      EXPECT_EQ(At(col, 5), 0x1E) << c.keys << " col " << col;
    }
    EXPECT_EQ(At(30, 5), 0x1F);  // the field is 20 cells wide
    EXPECT_EQ(TextAttr(), 0x1E);
  }
}

// In a field of three, a fourth character is dropped, be it a digit or a point, until a backspace
// makes room. Backspaces on an empty text do nothing, so "12{BS}{BS}{BS}34" gives "34".
TEST(EditLine, FullFieldAndBackspace) {
  struct Case {
    std::string keys, text;
  };
  for (const Case& c : {Case{"1234", "123"}, Case{"123.", "123"}, Case{"123{BS}.", "12."},
                        Case{"1.2{BS}{BS}{BS}{BS}", ""}, Case{"12{BS}{BS}{BS}34", "34"}}) {
    const EditOutcome outcome = Edit(10, 5, 3, 'Z', c.keys + "{Enter}");
    EXPECT_EQ(outcome.text, c.text) << c.keys;
    EXPECT_EQ(RowText(5, 10, 3), (c.text + "   ").substr(0, 3)) << c.keys;
    EXPECT_EQ(At(13, 5), 0x1F) << c.keys;  // nothing past the field
  }
}

// The last column, col + maxLen - 1, may be at most 80: 76 with 5 cells ends at 80 and is
// accepted, with 6 it ends at 81 and is refused. Column 81 is refused even with length 0. Colours
// are accepted up to 255.
TEST(EditLine, FieldCheck) {
  struct Case {
    int col, maxLen, fg, bg;
    bool accepted;
  };
  for (const Case c :
       {Case{76, 5, 14, 1, true}, Case{76, 6, 14, 1, false}, Case{1, 80, 14, 1, true},
        Case{81, 0, 14, 1, false}, Case{10, 5, 256, 1, false}, Case{10, 5, 14, 256, false},
        Case{10, 5, 255, 255, true}}) {
    std::string text;
    const int code = RunWithKeys("7{Enter}", [&] {
      FillPattern();
      // A refusal prints its message at the current cursor in the current colours, so both are set
      // to known values: light red (12) on green (2) is 0x2C, and 14 characters from column 3
      // leave the cursor at 17.
      GotoXY(3, 20);
      TextColor(LightRed);
      TextBackground(Green);
      EditLine(static_cast<int16_t>(c.col), 5, static_cast<int16_t>(c.fg),
               static_cast<int16_t>(c.bg), static_cast<int16_t>(c.maxLen), 'Z', text);
    });
    if (c.accepted) {
      EXPECT_EQ(code, -1) << c.col << " " << c.maxLen;
      EXPECT_EQ(text, "7");
    } else {
      EXPECT_EQ(code, 0) << c.col << " " << c.maxLen;
      EXPECT_EQ(RowText(20, 3, 14), "Falsche Maße !"_cp);
      EXPECT_EQ(At(3, 20), 0x2C);
      EXPECT_EQ(WhereX(), 17);  // no line end
      EXPECT_EQ(WhereY(), 20);
      EXPECT_EQ(At(10, 5), 0x1F);  // no field drawn
    }
  }
}

TEST(EditLine, FieldAtTheRightEdgeNeitherWrapsNorScrolls) {
  // Row 25 is the critical one: writing its last cell in the ordinary way would move the cursor on
  // and scroll the whole screen.
  for (const int row : {10, 25}) {
    std::string text;
    // The backspace comes when the field is full, so the cell in column 80 is written, cleared and
    // written again. With no Enter in the script, the input stays open.
    int code = RunWithKeys("12345{BS}6", [&] {
      FillPattern();
      EditLine(76, static_cast<int16_t>(row), Black, LightGray, 5, 'Z', text);
    });
    EXPECT_EQ(code, 124);  // waiting for Enter after the script
    EXPECT_EQ(RowText(row, 76, 5), "12346");
    EXPECT_EQ(At(80, row), 0x70);
    EXPECT_EQ(WhereY(), row);
    // Nothing wrapped or scrolled: every other cell keeps the pattern.
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col)
        if (r != row || col < 76) {
          // The pattern runs through the alphabet across row ends: column 1 of row 2 is cell 80,
          // and 80 % 26 = 2 gives 'c'. A shift by one row would therefore change the letters.
          ASSERT_EQ(Code(col, r), 'a' + ((r - 1) * 80 + col - 1) % 26) << col << "," << r;
        }
    // The same variable is passed again, and nothing from the first run may remain in the result.
    code = RunWithKeys("12345{Enter}", [&] {
      EditLine(76, static_cast<int16_t>(row), Black, LightGray, 5, 'Z', text);
    });
    EXPECT_EQ(text, "12345");
  }
}

// Both limits belong to the range, and leading zeros do not count: "007" is 7, too small for
// 10..10000 but valid for 1..30000. An empty entry, a lone sign or point, and anything with a
// point are refused, even 12.5, which lies between the limits.
TEST(ReadNumber, AsksAgainWithTheBellUntilTheNumberIsInRange) {
  struct Case {
    int low, high;
    std::string entry;
    bool accepted;
    int value;
  };
  for (const Case& c : {
           Case{10, 10000, "5", false, 0},        Case{10, 10000, "10", true, 10},
           Case{10, 10000, "10000", true, 10000}, Case{10, 10000, "10001", false, 0},
           Case{10, 10000, "99999", false, 0},    Case{10, 10000, "12.5", false, 0},
           Case{10, 10000, "", false, 0},         Case{10, 10000, "007", false, 0},
           Case{10, 10000, "0010", true, 10},     Case{10, 10000, "-5", false, 0},
           Case{1, 30000, "-5", false, 0},        Case{1, 30000, "30000", true, 30000},
           Case{1, 30000, "007", true, 7},        Case{1, 30000, "1", true, 1},
           Case{1, 30000, "0", false, 0},         Case{1, 30000, "30001", false, 0},
           Case{1, 30000, "-", false, 0},         Case{1, 30000, ".", false, 0},
           Case{1, 30000, "1.", false, 0},        Case{-9999, 5, "-9999", true, -9999},
           Case{-9999, 5, "-0", true, 0},
       }) {
    // A refused entry is followed by a valid one.
    const std::string keys = c.entry + "{Enter}" + (c.accepted ? "" : "20{Enter}");
    // No case expects -1, so a value that was never assigned fails the check. The 20 that follows
    // a refused entry lies within the range of every refused case.
    int16_t value = -1;
    const int code = RunWithKeys(keys, [&] {
      FillPattern();
      GotoXY(30, 12);
      ReadNumber(value, static_cast<int16_t>(c.low), static_cast<int16_t>(c.high));
    });
    const std::string label = std::to_string(c.low) + ".." + std::to_string(c.high) + " " + c.entry;
    EXPECT_EQ(code, -1) << label;
    EXPECT_EQ(value, c.accepted ? c.value : 20) << label;
    // The bell rings once for each attempt, the first included: one for an accepted entry, two
    // when a second is needed.
    EXPECT_EQ(BellsRung(), c.accepted ? 1 : 2) << label;
    // The field: five cells from the remembered cursor, black on light grey,
    // emptied before each attempt.
    const std::string shown = c.accepted ? c.entry : "20";
    EXPECT_EQ(RowText(12, 30, 5), (shown + "     ").substr(0, 5)) << label;
    for (int col = 30; col <= 34; ++col) EXPECT_EQ(At(col, 12), 0x70) << label;
    EXPECT_EQ(At(35, 12), 0x1F);
    EXPECT_EQ(WhereX(), 30 + static_cast<int>(shown.size()));
  }

  int16_t value = 0;
  // Four refusals in a row, too small, empty, too large and not whole, then a valid entry: five
  // attempts and five bells.
  RunWithKeys("5{Enter}{Enter}99999{Enter}12.5{Enter}500{Enter}",
              [&] { ReadNumber(value, 10, 10000); });
  EXPECT_EQ(value, 500);
  EXPECT_EQ(BellsRung(), 5);
}
