/*
 * Drives the text console without a display: StartHeadless takes a script of keys, the console
 * calls act on the cursor, the cells and the waiting keys, and Ch, At and RowText read back a
 * cell's character, its colours and a piece of a row. Screen, keys and program time are shared by
 * the whole process, so the tests that use them begin with StartHeadless, and some call it again
 * midway for a fresh start. The end of the program arrives as a ProgramEnd exception, with code
 * 255 after a break and 124 when the script has run out.
 */
#include "platform/console.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/cp437.h"
#include "tests/platform/frame_counter.h"
#include "tests/platform/headless_machine.h"

// The colour byte holds the background in its high half and the foreground in its low half, so
// 0x07 is light gray on black. Columns and rows count from 1.
TEST(Console, StartsWithTheColoursOfTheCellUnderTheCursor) {
  StartHeadless();
  EXPECT_EQ(TextAttr(), 0x07);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 1);
}

TEST(Console, WrapsAfterColumn80AndScrollsBelowRow25) {
  StartHeadless();
  GotoXY(79, 3);
  Write("abc");
  EXPECT_EQ(Ch(79, 3), 'a');
  EXPECT_EQ(Ch(80, 3), 'b');
  EXPECT_EQ(Ch(1, 4), 'c');
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 4);

  // Exactly 80 characters leave the cursor at the start of the next row.
  StartHeadless();
  GotoXY(1, 10);
  Write(std::string(80, 'x'));
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 11);

  StartHeadless();
  GotoXY(1, 1);
  Write("top");
  // On the bottom row WriteLn has no row to go to, so the picture moves up by one and the cursor
  // stays on row 25. The blue background is set before that, which makes the new row 0x17:
  // background 1, foreground 7.
  GotoXY(1, 25);
  TextBackground(Blue);
  Write("last");
  WriteLn();
  EXPECT_EQ(RowText(24, 1, 4), "last");  // moved up a row
  EXPECT_EQ(RowText(1, 1, 3), "   ");    // "top" scrolled away
  EXPECT_EQ(WhereY(), 25);
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(At(1, 25), 0x17);  // the new row is blank in the current colours
}

TEST(Console, ClrScrAndClrEol) {
  StartHeadless();
  TextColor(Yellow);
  TextBackground(Red);
  ClrScr();
  // Red is 4 and yellow 14, so the cleared cells hold 0x4E.
  EXPECT_EQ(At(1, 1), 0x4E);
  EXPECT_EQ(At(80, 25), 0x4E);
  EXPECT_EQ(WhereX(), 1);
  // 160 characters fill rows 1 and 2 exactly, so row 3 is still blank when it is checked below.
  Write(std::string(80 * 2, 'z'));
  GotoXY(5, 2);
  TextBackground(Green);
  // Clears from the cursor to column 80 in the current colours (green 2, yellow 14: 0x2E) and
  // leaves the cursor where it was.
  ClrEol();
  EXPECT_EQ(Ch(4, 2), 'z');
  EXPECT_EQ(Ch(5, 2), ' ');
  EXPECT_EQ(At(80, 2), 0x2E);
  EXPECT_EQ(Ch(1, 3), ' ');
  EXPECT_EQ(WhereX(), 5);
  EXPECT_EQ(WhereY(), 2);
}

TEST(Console, ColoursBackgroundKeepsLowThreeBits) {
  struct Case {
    int background;
    uint8_t expectedBg;
  };
  // A background above 7 loses its upper bits: 15 & 7 is 7 and 8 & 7 is 0. The check masks the
  // same three bits and so says nothing about the top bit of the colour byte.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{4, 4}, Case{7, 7}, Case{15, 7}, Case{8, 0}}) {
    StartHeadless();
    TextBackground(c.background);
    EXPECT_EQ((TextAttr() >> 4) & 7, c.expectedBg) << c.background;
  }
  StartHeadless();
  TextColor(LightGray);
  // HighVideo turns colour 7 into 15, and LowVideo takes it back to 7.
  HighVideo();
  EXPECT_EQ(TextAttr() & 15, White);
  LowVideo();
  EXPECT_EQ(TextAttr() & 15, LightGray);
}

TEST(Console, GotoOffTheScreenIsIgnored) {
  StartHeadless();
  GotoXY(10, 10);
  // Each pair is wrong in one coordinate only, so this also shows that the valid half is not taken
  // over: (0, 5) must not move the cursor to row 5.
  for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}}) GotoXY(x, y);
  EXPECT_EQ(WhereX(), 10);
  EXPECT_EQ(WhereY(), 10);
}

TEST(Console, NumberFieldsRightAlignAndNeverCut) {
  struct Case {
    std::string got, want;
  };
  // The width is a minimum: shorter numbers get spaces on the left, longer ones keep all their
  // digits. The double nearest to 0.15 lies just below it, so rounding its exact binary value
  // would give 0.1 and not the expected 0.2. A negative value that rounds to zero loses its sign.
  const Case cases[] = {
      {IntStr(7), "7"},
      {IntStr(7, 4), "   7"},
      {IntStr(-12345, 3), "-12345"},
      {IntStr(30000, 7), "  30000"},
      {RealStr(302.4, 7, 1), "  302.4"},
      {RealStr(3024.0, 7, 0), "   3024"},
      {RealStr(25.4812, 5, 2), "25.48"},
      {RealStr(1044.654, 6, 2), "1044.65"},
      {RealStr(0.15, 0, 1), "0.2"},  // a half rounds away from zero
      {RealStr(1500 * 0.0001, 0, 1), "0.2"},
      {RealStr(-2.5, 0, 0), "-3"},
      {RealStr(0.1, 7, 2), "   0.10"},
      {RealStr(-0.001, 0, 2), "0.00"},
      {RealStr(74.7, 6, 2), " 74.70"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

  StartHeadless();
  GotoXY(1, 1);
  WriteInt(42, 5);
  WriteReal(3.14159, 6, 3);
  // Fields of 5 and 6 characters, one after the other, make the 11 read here.
  EXPECT_EQ(RowText(1, 1, 11), "   42 3.142");
}

TEST(Console, ReadKeyDeliversScriptKeysAndExtendedKeysAsTwoCodes) {
  StartHeadless("a{Up}ü{Enter}");
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 72);
  EXPECT_EQ(ReadKey(), 129);  // ü in CP437
  EXPECT_EQ(ReadKey(), 13);
  // Used up: a headless program that waits for a key ends with 124.
  try {
    ReadKey();
    FAIL() << "ReadKey returned after the script";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 124);
  }
}

TEST(Console, FlushDropsWaitingKeysButNotTheScript) {
  StartHeadless("ab");
  EXPECT_TRUE(KeyPressed());  // 'a' is delivered and waits
  // KeyPressed has moved 'a' from the script into the queue, while 'b' is still in the script, so
  // emptying the queue leaves 'b' to be read.
  DosFlushKeyboard();
  EXPECT_EQ(ReadKey(), 'b');
}

TEST(Console, ScriptWaitsInProgramTime) {
  StartHeadless("a{wait 500}b");
  EXPECT_EQ(ReadKey(), 'a');
  const int64_t before = ProgramTimeMs();
  EXPECT_FALSE(KeyPressed());
  // The first 300 ms end inside the wait of 500, the second 300 end after it.
  Delay(300);
  EXPECT_FALSE(KeyPressed());
  Delay(300);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_GE(ProgramTimeMs() - before, 500);
  // ReadKey itself waits out a pending wait.
  StartHeadless("{wait 1200}x");
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_GE(ProgramTimeMs(), 1200);
}

TEST(Console, KeyPressedLoopEndsTenSecondsAfterTheScript) {
  StartHeadless("");
  int polls = 0;
  try {
    while (!KeyPressed()) ++polls;
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.code, 124);
  }
  // The loop calls no Delay, so the ten seconds have to pass through KeyPressed alone.
  EXPECT_GE(ProgramTimeMs(), 10'000);
  EXPECT_LT(ProgramTimeMs(), 10'100);
}

TEST(Console, ReadLnEchoesWithBackspaceUntilEnter) {
  // The backspace takes back 'b', {Up} leaves no character, and Enter ends the line, giving "acd".
  // The 'z' after Enter must stay for the next ReadKey.
  StartHeadless("ab{BS}c{Up}d{Enter}z");
  GotoXY(3, 4);
  ReadLn();
  EXPECT_EQ(RowText(4, 3, 4), "acd ");
  EXPECT_EQ(WhereX(), 1);
  EXPECT_EQ(WhereY(), 5);
  EXPECT_EQ(ReadKey(), 'z');
}

TEST(Console, BreakWritesCaretCAndEndsWith255) {
  for (const char* script : {"{Break}", "x{Ctrl-C}"}) {
    StartHeadless(script);
    GotoXY(1, 3);
    try {
      // Left only by the exception. ReadKey does not echo, so "^C" starts at column 1 in the
      // second script too, although an 'x' was read before it.
      for (;;) ReadKey();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.code, 255);
    }
    EXPECT_EQ(RowText(3, 1, 2), "^C");
    EXPECT_EQ(WhereY(), 4);
  }
}

TEST(Console, ABreakIsABreakOnlyWhenItCameAsOne) {
  // Ctrl+2 is the extended key 0, 3: its scan code is no Ctrl+C, whether
  // KeyPressed or ReadKey meets it at the front of the queue. The character 3
  // is one, as are Ctrl+C and {Break}.
  struct Case {
    const char* script;
    bool ctrl2FromDisplay;  // the display reports Ctrl+2 before the script starts
    std::vector<int> codes;
    int endCode;  // 124: the script was used up
  };
  const Case cases[] = {
      {"{s3}x", false, {0, 3, 'x'}, 124},
      {"x", true, {0, 3, 'x'}, 124},
      {"a{s3}{c3}z", false, {'a', 0, 3}, 255},
      {"{c3}", false, {}, 255},
      {"\x03", false, {}, 255},
      {"b{Ctrl-C}", false, {'b'}, 255},
      {"{s3}{Break}", false, {0, 3}, 255},
  };
  for (const Case& c : cases) {
    StartHeadless(c.script);
    // Queued before any key of the script is fetched, so 0 and 3 come out ahead of 'x'.
    if (c.ctrl2FromDisplay) M().input.ExtendedKey(3);
    std::vector<int> codes;
    int endCode = -1;
    try {
      for (;;) {
        // The result is not needed. The call lets KeyPressed look at the front of the queue before
        // each ReadKey, also between the 0 and the 3 of an extended key.
        KeyPressed();
        codes.push_back(ReadKey());
      }
    } catch (const ProgramEnd& end) {
      endCode = end.code;
    }
    EXPECT_EQ(codes, c.codes) << c.script;
    EXPECT_EQ(endCode, c.endCode) << c.script;
  }
}

TEST(Console, BellIsCountedNotPrinted) {
  StartHeadless();
  // Two literals, because a hex escape takes in all hex digits that follow: "\x07b" would be the
  // single character 0x7B.
  Write(
      "a\x07"
      "b");
  EXPECT_EQ(M().bells, 1);
  EXPECT_EQ(RowText(1, 1, 2), "ab");
}

TEST(Cp437, Utf8LiteralsBecomeCp437) {
  EXPECT_EQ("ä"_cp, "\x84");
  EXPECT_EQ("Ü"_cp, "\x9A");
  EXPECT_EQ("ß"_cp, "\xE1");
  EXPECT_EQ("≥"_cp, "\xF2");
  EXPECT_EQ("α"_cp, "\xE0");
  EXPECT_EQ("═"_cp, "\xCD");
  // One byte per character: the umlaut takes two bytes in UTF-8, which would make 41.
  EXPECT_EQ(" Kolvarin mit Zufallszahlen - HAUPTMENÜ "_cp.size(), 40u);
  EXPECT_EQ(Cp437ToUtf8("Men\x81"), "Menü");
  // Built with a length, since a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Console, WritesThroughVideoMemoryAreShownByAKeyPressedLoop) {
  StartHeadless();
  const FrameCounter& counter = UseFrameCounter();
  // Presents what StartHeadless left to show, so that the count taken next is the starting point
  // for the cell written below.
  UpdateScreen();
  const int before = counter.frames;
  VideoMemory()[CellIndex(1, 1)] = Cell{'X', 0x1F};
  // A loop that waits for a key and writes only through the cells must still
  // see them: within a few frames' time the picture is presented.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (counter.frames == before && std::chrono::steady_clock::now() < until) KeyPressed();
  EXPECT_GT(counter.frames, before);
}
