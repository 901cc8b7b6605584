// The poker test seen through its screens: randtest and randmono run
// headless with a frozen clock (seed 0 on entering the poker test) and key
// scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/stat/poker/poker_reference.h"
#include "tests/support/run_program.h"

namespace {

// Past the title screen (the first key only ends its animation) into the
// poker test.
const std::string kToPoker = "{wait 3000} p";

// Characters (not bytes) of a UTF-8 text.
int Cells(const std::string& utf8) {
  int n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// The text as it stands on the screen from (col, row).
std::string At(const Snapshot& s, int col, int row, const std::string& like) {
  return s.Text(col, row, Cells(like));
}

std::string RightAligned(const std::string& s, int width) {
  return std::string(static_cast<size_t>(std::max(0, width - Cells(s))), ' ') + s;
}

std::string Fixed2(double v, int width) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%*.2f", width, v);
  return buffer;
}

// A whole row of blanks with the text from col.
std::string RowWith(int col, const std::string& text) {
  return std::string(static_cast<size_t>(col - 1), ' ') + text +
         std::string(static_cast<size_t>(81 - col - Cells(text)), ' ');
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

RunOutcome RunPoker(const std::string& program, const std::string& keys) {
  RunOptions o;
  o.keys = keys;
  return RunHeadless(program, o);
}

// Every cell of the range in the given foreground (or -1: any) and background.
void ExpectColours(const Snapshot& s, int col, int row, int len, int fg, int bg,
                   const std::string& what) {
  for (int c = col; c < col + len; ++c) {
    if (fg >= 0) {
      EXPECT_EQ(s.Fg(c, row), fg) << what << " at column " << c;
    }
    EXPECT_EQ(s.Bg(c, row), bg) << what << " at column " << c;
  }
}

// " Versuch   Menü " on red at (10, 24), the hot letters in hotColour.
void ExpectRepeatPrompt(const Snapshot& s, int hotColour) {
  EXPECT_EQ(s.Text(10, 24, 16), " Versuch   Menü ");
  ExpectColours(s, 10, 24, 16, -1, 4, "prompt");
  for (int col : {10, 11, 18, 19, 20, 21}) EXPECT_EQ(s.Fg(col, 24), hotColour) << col;
  for (int col : {12, 17, 22, 25}) EXPECT_EQ(s.Fg(col, 24), 7) << col;
}

const std::array<const char*, 7> kCaptions{"all different", "one pair", "two pairs", "drilling",
                                           "full house",    "poker",    "grande"};

struct TableCase {
  int n;
  std::array<int32_t, 11> counts;  // by pair count
};

void ExpectTable(const Snapshot& s, const TableCase& t, bool mono, bool internal) {
  SCOPED_TRACE("table for N = " + std::to_string(t.n));
  ASSERT_EQ(s.mode, "text");
  EXPECT_EQ(s.Text(17, 4, 47), "T A B E L L A R I S C H E   A U S W E R T U N G");
  EXPECT_EQ(s.Text(17, 5, 47), std::string(47, '*'));
  EXPECT_EQ(s.Text(31, 7, 18), "geworfen (Versuch)");
  EXPECT_EQ(s.Text(53, 7, 11), "theoretisch");
  const int decimals = t.n < 1000 ? 2 : t.n < 10000 ? 1 : 0;
  for (size_t i = 0; i < 7; ++i) {
    const int row = 9 + 2 * static_cast<int>(i);
    const std::string caption = kCaptions[i];
    EXPECT_EQ(s.Text(11, row, 19), " " + caption + std::string(18 - caption.size(), ' '));
    ExpectColours(s, 12, row, Cells(caption), 0, 7, caption);
    const std::string count =
        RightAligned(std::to_string(t.counts[static_cast<size_t>(ref::kPairCounts[i])]), 7);
    EXPECT_EQ(s.Text(31, row, 19), "     " + count + "       ") << caption;
    ExpectColours(s, 36, row, 7, mono ? 0 : 1, 7, caption + " count");
    const std::string expected = RightAligned(ref::Expected(t.n, ref::kPer100000[i], decimals), 7);
    EXPECT_EQ(s.Text(51, row, 19), "     " + expected + "       ") << caption;
    ExpectColours(s, 56, row, 7, mono ? 0 : 4, 7, caption + " expected");
  }
  int sum = 0;
  for (int32_t c : t.counts) sum += c;
  EXPECT_EQ(sum, t.n);
  const std::string generator = internal ? "interner Zufallsgen." : "2.Zufallsgenerator";
  EXPECT_EQ(s.Text(51, 23, 29), generator + std::string(29 - generator.size(), ' '));
  const std::string throws = "Wurfanzahl : " + std::to_string(t.n);
  EXPECT_EQ(s.Text(51, 24, 29), throws + std::string(29 - throws.size(), ' '));
  ExpectRepeatPrompt(s, mono ? 0 : 14);
  EXPECT_TRUE(s.cursorHidden);
  // The grid's corners and a crossing: the grid is drawn in full elsewhere.
  EXPECT_EQ(s.Text(10, 6, 1), "┌");
  EXPECT_EQ(s.Text(70, 22, 1), "┘");
  EXPECT_EQ(s.Text(50, 20, 1), "┼");
  EXPECT_EQ(s.Text(10, 21, 1), "│");
}

// The poker menu with its status line from column 5 of the footer.
void ExpectMenu(const Snapshot& s, const std::string& status) {
  ASSERT_EQ(s.mode, "text");
  EXPECT_EQ(s.Text(20, 1, 40), " Kolvarin mit Zufallszahlen - POKERTEST ");
  EXPECT_EQ(At(s, 5, 25, status), status);
  ExpectColours(s, 5, 25, Cells(status), 0, 7, "status line");
  EXPECT_EQ(s.Text(1, 25, 4), "╞═══");
  EXPECT_EQ(s.Text(5 + Cells(status), 25, 1), "═");
  EXPECT_EQ(s.Text(80, 25, 1), "╡");
  const std::string items[] = {
      "Tabelle", "Diagramm", "Chi-Quadrat-Test", "Neue Versuchszahl", "Zufallsgenerator wählen",
      "Quit"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(At(s, 29, 8 + static_cast<int>(i), items[i]), items[i]);
}

std::string InternalStatus(int n) {
  return " derzeit: Versuchsanzahl N=" + std::to_string(n) + " " + Repeat("═", 14) +
         " interner Zufallsgenerator";
}
std::string OwnStatus(int n) {
  return " derzeit: Versuchsanzahl N=" + std::to_string(n) + " " + Repeat("═", 16) +
         " 2. Zufallsgenerator";
}

}  // namespace

TEST(PokerProgram, ExplanationMenuNewThrowCountAndGeneratorChoice) {
  const RunOutcome r = RunPoker("randtest", kToPoker + "{snap}7{Enter}{snap}z{snap}s{snap}" +
                                                "n{snap}12{Enter}{snap}z{snap}iqq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_GE(r.snaps.size(), 7u);

  const Snapshot& explanation = r.snaps[0];
  const char* lines[] = {
      " Beim Pokertest wird mit fünf \"10-seitigen Würfel\" gleichzeitig gewürfelt",
      " und das Ergebnis gemäß den üblichen Pokerregeln ausgewertet:",
      "",
      "     \"all different\"... zB. 93056",
      "     \"one pair\"........ zB. 36537",
      "     \"two pairs\" ...... zB. 48422",
      "     \"drilling\"  ...... zB. 02922",
      "     \"poker\" .......... zB. 77577",
      "     \"grande\" ......... zB. 66666",
      "",
      " Die in N Versuchen mittels eines Zufallgenerators ermittelten Häufigkeiten",
      " werden mit den theoretischen Wahrscheinlichkeiten verglichen !",
  };
  for (int i = 0; i < 12; ++i) {
    const std::string line = lines[i];
    EXPECT_EQ(explanation.Row(6 + i),
              line + std::string(static_cast<size_t>(80 - Cells(line)), ' '));
  }
  for (int row : {2, 5, 18, 19, 21, 24})
    EXPECT_EQ(explanation.Row(row), std::string(80, ' ')) << row;
  const std::string prompt = "Wurfanzahl N (1<=N<=30000) = ";
  EXPECT_EQ(explanation.Text(1, 20, 34), "    " + prompt + " ");
  EXPECT_EQ(explanation.cursorX, 34);
  EXPECT_EQ(explanation.cursorY, 20);
  ExpectColours(explanation, 1, 6, 80, 0, 7, "explanation");
  EXPECT_EQ(explanation.Text(20, 1, 40), " Kolvarin mit Zufallszahlen - POKERTEST ");

  const std::string status7 = InternalStatus(7);
  EXPECT_EQ(Cells(status7), 69);
  ExpectMenu(r.snaps[1], status7);

  const Snapshot& choice = r.snaps[2];
  EXPECT_EQ(choice.Text(20, 1, 40), " POKERTEST - Wahl des Zufallsgenerators ");
  const std::string current = " Derzeit : Interner Zufallsgenerator ";
  EXPECT_EQ(At(choice, 20, 25, current), current);
  ExpectColours(choice, 20, 25, Cells(current), 0, 7, "current generator");
  EXPECT_EQ(At(choice, 21, 10, "Interner Zufallsgenerator"), "Interner Zufallsgenerator");
  EXPECT_EQ(At(choice, 21, 11, "Selbstdefinierter (schlechter) Generator"),
            "Selbstdefinierter (schlechter) Generator");

  const std::string own7 = OwnStatus(7);
  EXPECT_EQ(Cells(own7), 65);
  ExpectMenu(r.snaps[3], own7);

  const Snapshot& newN = r.snaps[4];
  EXPECT_EQ(newN.Text(60, 13, 12), "(N <= 30000)");
  EXPECT_EQ(newN.Text(60, 11, 4), "N = ");
  EXPECT_EQ(newN.cursorX, 64);
  EXPECT_EQ(newN.cursorY, 11);
  EXPECT_FALSE(newN.cursorHidden);
  ExpectMenu(r.snaps[5], OwnStatus(12));

  const std::string currentOwn = " Derzeit : Selbstdefinierter Zufallsgenerator ";
  EXPECT_EQ(At(r.snaps[6], 20, 25, currentOwn), currentOwn);
}

TEST(PokerProgram, TableCellByCell) {
  // One visit: each new N and each V continues the internal generator.
  const std::vector<int> sizes{999, 1000, 10000, 30000, 1500, 10500, 11000, 15000};
  std::string keys = kToPoker + "999{Enter}t{snap}x{Right}{snap}v{snap}m";
  for (size_t i = 1; i < sizes.size(); ++i)
    keys += "n" + std::to_string(sizes[i]) + "{Enter}t{snap}" + (i % 2 ? "{Esc}" : "M");
  keys += "{snap}qq";
  const RunOutcome r = RunPoker("randtest", keys);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), sizes.size() + 4);

  ref::Internal g;
  const TableCase first{999, ref::Simulate(g, 999)};
  ExpectTable(r.snaps[0], first, false, true);
  // Another key draws the same numbers again; a cursor key is one key
  // (Right is not "M").
  ExpectTable(r.snaps[1], first, false, true);
  EXPECT_EQ(r.snaps[1].rows, r.snaps[0].rows);
  // V throws anew: new observed counts, the same expected ones; the notice is gone.
  const TableCase again{999, ref::Simulate(g, 999)};
  EXPECT_NE(again.counts, first.counts);
  ExpectTable(r.snaps[2], again, false, true);
  EXPECT_EQ(r.snaps[2].Text(60, 25, 15), std::string(15, ' '));
  ExpectColours(r.snaps[2], 60, 25, 15, 0, 7, "erased notice");

  for (size_t i = 1; i < sizes.size(); ++i)
    ExpectTable(r.snaps[2 + i], TableCase{sizes[i], ref::Simulate(g, sizes[i])}, false, true);
  // Values on a half of the last decimal round away from zero.
  EXPECT_EQ(r.snaps[2 + 4].Text(56, 21, 7), "    0.2");  // 1500 x 0.0001 = 0.15
  EXPECT_EQ(r.snaps[2 + 5].Text(56, 17, 7), "     95");  // 10500 x 0.009 = 94.5
  EXPECT_EQ(r.snaps[2 + 6].Text(56, 19, 7), "     50");  // 11000 x 0.0045 = 49.5
  EXPECT_EQ(r.snaps[2 + 7].Text(56, 21, 7), "      2");  // 15000 x 0.0001 = 1.5
  EXPECT_EQ(r.snaps[2 + 3].Text(56, 11, 7), "  15120");  // 30000, one pair
  ExpectMenu(r.snaps[sizes.size() + 2], InternalStatus(15000));
}

TEST(PokerProgram, GeneratorChoiceContinuesTheOwnSequence) {
  // Internal, internal again, own, internal, own: a table after each but the fourth.
  const RunOutcome r =
      RunPoker("randtest", kToPoker + "1000{Enter}t{snap}mzit{snap}mzst{snap}mzizst{snap}mqq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);
  ref::Internal internal;
  ref::Own own;
  const auto first = ref::Simulate(internal, 1000);
  ExpectTable(r.snaps[0], {1000, first}, false, true);
  const auto second = ref::Simulate(internal, 1000);  // the same generator chosen again
  EXPECT_NE(second, first);
  ExpectTable(r.snaps[1], {1000, second}, false, true);
  const auto ownFirst = ref::Simulate(own, 1000);
  EXPECT_EQ(ownFirst[4], 23);  // 23 full houses where 9 are expected
  ExpectTable(r.snaps[2], {1000, ownFirst}, false, false);
  ref::Simulate(internal, 1000);
  ExpectTable(r.snaps[3], {1000, ref::Simulate(own, 1000)}, false, false);
}

TEST(PokerProgram, ChiSquareScreen) {
  const std::string toPokerAgain = "mq" + kToPoker;
  const RunOutcome r =
      RunPoker("randtest", kToPoker + "1000{Enter}c{snap}x{Right}{snap}mzsc{snap}" + toPokerAgain +
                               "100{Enter}zsc{snap}" + toPokerAgain + "30000{Enter}zsc{snap}" +
                               toPokerAgain + "4740{Enter}c{snap}v{snap}m{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 9u);

  auto expectFrame = [](const Snapshot& s, int n, bool internal) {
    EXPECT_EQ(s.Text(15, 4, 50),
              "Rechnerische Auswertung des Pokertests für n=" + std::to_string(n) +
                  std::string(static_cast<size_t>(5 - std::to_string(n).size()), ' '));
    EXPECT_EQ(s.Text(15, 5, 30), "            (CHI-QUADRAT-TEST)");
    const bool four = n < 1000;
    EXPECT_EQ(s.Text(13, 8, 17), std::string("Freiheitsgrad = ") + (four ? "4" : "5"));
    EXPECT_EQ(s.Text(11, 10, 59), "  Niveau │Chi-Quadrat-Tabellenwert│ Chi-Quadrat-Prüfwert   ");
    const char* levels[] = {"95%  ", "99%  ", "99,9%"};
    const char* values4[] = {" 9.49", "13.28", "18.47"};
    const char* values5[] = {"11.07", "15.09", "20.52"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.Text(13, 12 + 2 * i, 5), levels[i]);
      EXPECT_EQ(s.Text(30, 12 + 2 * i, 7),
                std::string(" ") + (four ? values4[i] : values5[i]) + " ");
    }
    const std::string generator = internal ? "interner Zufallsgenerator" : "2.Zufallsgenerator";
    EXPECT_EQ(At(s, 50, 24, generator), generator);
    EXPECT_EQ(s.Text(9, 9, 63),
              " ┌" + Repeat("─", 9) + "┬" + Repeat("─", 24) + "┬" + Repeat("─", 24) + "┐ ");
    EXPECT_EQ(s.Text(45, 13, 1), "┤");
    EXPECT_EQ(s.Text(70, 17, 1), "┘");
    ExpectRepeatPrompt(s, 14);
    EXPECT_TRUE(s.cursorHidden);
  };
  // The value in white on the verdict's colour, the rest of its cell blank.
  auto expectValue = [](const Snapshot& s, const std::string& value, int bg) {
    EXPECT_EQ(s.Text(46, 14, 8), std::string(8, ' '));
    EXPECT_EQ(At(s, 54, 14, value), value);
    ExpectColours(s, 54, 14, Cells(value), 15, bg, "test value");
    EXPECT_EQ(s.Text(54 + Cells(value), 14, 16 - Cells(value)),
              std::string(16 - Cells(value), ' '));
    EXPECT_EQ(s.Bg(54 + Cells(value), 14), 7);
  };
  const std::string green1 = "Folgerung : Es gibt keinen ersichtlichen Grund, an der";
  const std::string green2 = "            Qualität der \"Zufallszahlen\" zu zweifeln !";
  const std::string red1 =
      "Folgerung : Diese \"Zufallszahlen\" sind als unbrauchbar zu bezeichen !!";
  const std::string red2 = "            Die Irrtumswahrscheinlichkeit α ist ≤ 0,1%                ";
  auto expectGreen = [&](const Snapshot& s) {
    EXPECT_EQ(s.Row(19), RowWith(12, green1));
    EXPECT_EQ(s.Row(20), RowWith(12, green2));
    ExpectColours(s, 12, 19, Cells(green1), 15, 2, "green line 1");
    ExpectColours(s, 12, 20, Cells(green2), 15, 2, "green line 2");
    ExpectColours(s, 1, 19, 11, -1, 7, "left of the verdict");
    EXPECT_EQ(s.Row(21), std::string(80, ' '));
    ExpectColours(s, 1, 21, 80, -1, 7, "row 21");
  };

  // Internal generator from seed 0, N = 1000: 5.02, no doubt.
  expectFrame(r.snaps[0], 1000, true);
  expectValue(r.snaps[0], "  5.02", 2);
  expectGreen(r.snaps[0]);
  // Another key (Right is not "M") computes and draws the same again.
  EXPECT_EQ(r.snaps[1].rows, r.snaps[0].rows);
  EXPECT_EQ(r.snaps[1].attributes, r.snaps[0].attributes);

  // Own generator chosen first, N = 1000: 33.40, unusable at 0.1 %.
  expectFrame(r.snaps[2], 1000, false);
  expectValue(r.snaps[2], " 33.40", 4);
  EXPECT_EQ(At(r.snaps[2], 5, 19, red1), red1);
  EXPECT_EQ(At(r.snaps[2], 5, 20, red2), red2);
  ExpectColours(r.snaps[2], 5, 19, Cells(red1), 15, 4, "red line 1");
  ExpectColours(r.snaps[2], 5, 20, Cells(red2), 15, 4, "red line 2");

  // Own generator, N = 100: four degrees of freedom, 4.17 after two blanks.
  expectFrame(r.snaps[3], 100, false);
  expectValue(r.snaps[3], "  4.17", 2);
  expectGreen(r.snaps[3]);

  // Own generator, N = 30000: 1044.65 needs seven places, columns 54 to 60.
  expectFrame(r.snaps[4], 30000, false);
  expectValue(r.snaps[4], "1044.65", 4);
  EXPECT_EQ(At(r.snaps[4], 5, 20, red2), red2);

  // Internal generator, N = 4740: a suspicion, then V throws anew (worked
  // out here) and clears the three conclusion rows first.
  ref::Internal g;
  const auto firstCounts = ref::Simulate(g, 4740);
  const auto secondCounts = ref::Simulate(g, 4740);
  const double firstChi = ref::ChiSquare(firstCounts, 4740);
  const double secondChi = ref::ChiSquare(secondCounts, 4740);
  ASSERT_GE(firstChi, 11.07);
  ASSERT_LT(firstChi, 15.09);
  ASSERT_LT(secondChi, 11.07);
  const Snapshot& suspicion = r.snaps[5];
  expectValue(suspicion, Fixed2(firstChi, 6), 5);
  const std::string lines[] = {"Folgerung : Es besteht ein Verdacht, daß die \"Zufallszahlen\"  ",
                               "            nicht den Gesetzen des Zufalls entsprechen könnten",
                               "Empfehlung: Führen Sie den Versuch nochmals durch !           "};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(At(suspicion, 10, 19 + i, lines[i]), lines[i]);
    ExpectColours(suspicion, 10, 19 + i, Cells(lines[i]), 15, 5, lines[i]);
  }
  const Snapshot& repeated = r.snaps[6];
  expectFrame(repeated, 4740, true);
  expectValue(repeated, Fixed2(secondChi, 6), 2);
  expectGreen(repeated);
  EXPECT_EQ(repeated.Text(60, 25, 15), std::string(15, ' '));
  ExpectColours(repeated, 60, 25, 15, 15, 7, "erased notice");
  ExpectMenu(r.snaps[7], InternalStatus(4740));
}

TEST(PokerProgram, ChiSquareRefusesBelowOneHundredThrows) {
  const RunOutcome r = RunPoker("randtest", kToPoker + "99{Enter}c{snap}ab{Enter}{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 3u);
  const Snapshot& warning = r.snaps[0];
  const std::string line1 = "Voraussetzungen für Chi-Quadrat-Test beachten -  ";
  const std::string line2 = "Anzahl der Versuche sollte mindestens 100 sein !!";
  EXPECT_EQ(warning.Row(10), RowWith(15, line1));
  EXPECT_EQ(warning.Row(11), RowWith(15, line2));
  ExpectColours(warning, 15, 10, Cells(line1), 0, 4, "warning 1");
  ExpectColours(warning, 15, 11, Cells(line2), 0, 4, "warning 2");
  for (int row = 1; row <= 25; ++row) {
    if (row == 10 || row == 11) continue;
    EXPECT_EQ(warning.Row(row), std::string(80, ' ')) << row;  // no grid, no texts
    ExpectColours(warning, 1, row, 80, -1, 7, "light grey");
  }
  EXPECT_EQ(warning.cursorX, 1);
  EXPECT_EQ(warning.cursorY, 12);
  // Enter (after typed characters) goes back to the menu.
  ExpectMenu(r.snaps[1], InternalStatus(99));
}

TEST(PokerProgram, ChiSquareLeavesTheCountsAsTheyWere) {
  // Below 1000 throws the last three classes are merged for the test only.
  const RunOutcome r = RunPoker("randtest", kToPoker + "999{Enter}cmt{snap}mqq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ref::Internal g;
  const auto counts = ref::Simulate(g, 999);
  ASSERT_GT(counts[6], 0);  // a poker to merge
  ExpectTable(r.snaps.at(0), {999, counts}, false, true);
}

TEST(PokerProgram, MonochromeScreens) {
  const RunOutcome r = RunPoker("randmono", kToPoker + "1000{Enter}t{snap}mc{snap}md{snap}mqq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 4u);
  ref::Internal g;
  const auto counts = ref::Simulate(g, 1000);
  ExpectTable(r.snaps[0], {1000, counts}, true, true);

  const Snapshot& chi = r.snaps[1];
  EXPECT_EQ(chi.Text(46, 14, 24), "    " + std::string("      5.02") + std::string(10, ' '));
  EXPECT_EQ(chi.Text(50, 14, 10), "      5.02");
  ExpectColours(chi, 46, 14, 24, -1, 7, "test value");
  ExpectColours(chi, 50, 14, 10, 0, 7, "test value");
  const std::string green1 = "Folgerung : Es gibt keinen ersichtlichen Grund, an der";
  EXPECT_EQ(At(chi, 12, 19, green1), green1);
  ExpectColours(chi, 12, 19, Cells(green1), 0, 7, "verdict");
  ExpectColours(chi, 12, 20, 50, 0, 7, "verdict");
  ExpectRepeatPrompt(chi, 0);

  const Snapshot& diagram = r.snaps[2];
  ASSERT_EQ(diagram.mode, "graphics");
  // Bars, outlines, legend boxes and legend texts in blue.
  const int yObs = 384 - static_cast<int>(std::lround(counts[0] * 287.4 / 504));
  EXPECT_EQ(diagram.Pixel(53 + 4, yObs), 1);
  EXPECT_EQ(diagram.Pixel(53 + 23 + 4, 212), 1);
  EXPECT_EQ(diagram.Pixel(480, 205), 1);
  EXPECT_EQ(diagram.Pixel(505, 307), 1);
  for (const char* text : {"geworfen", "theoretisch"}) {
    const auto found = diagram.TextsEqual(text);
    ASSERT_EQ(found.size(), 1u) << text;
    EXPECT_EQ(found[0].colour, 1) << text;
  }
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 480; ++y)
      if (diagram.Pixel(x, y) == 2 || diagram.Pixel(x, y) == 4) {
        // Only the red prompt bar at the bottom left may use red.
        ASSERT_TRUE(diagram.Pixel(x, y) == 4 && y > 440 && x < 200) << x << "," << y;
      }
  EXPECT_EQ(diagram.TextsEqual(" V").at(0).colour, 0);
  EXPECT_EQ(diagram.TextsEqual("   M").at(0).colour, 0);
}

namespace {

// The diagram at 639 x 479: slots of 76 pixels from x = 53, the baseline at
// y = 384; bars half a slot less 15 wide, 15 pixels deep.
constexpr int kLeft = 53, kSlot = 76, kBaseline = 384;
int SlotX(size_t i) {
  return static_cast<int>(i) * kSlot + kLeft;
}
// A pixel on the top edge of a bar's front, clear of its 3-D faces.
int ObservedX(size_t i) {
  return SlotX(i) + 4;
}
int ExpectedX(size_t i) {
  return SlotX(i) + 38 - 15 + 4;
}

int ObservedTop(int32_t count, double scale) {
  return kBaseline - static_cast<int>(std::lround(count * scale));
}

int CountTexts(const Snapshot& s, const std::string& text) {
  return static_cast<int>(s.TextsEqual(text).size());
}

void ExpectTextAt(const Snapshot& s, const std::string& text, int x, int y, int colour) {
  const auto found = s.TextsEqual(text);
  ASSERT_EQ(found.size(), 1u) << text;
  EXPECT_EQ(found[0].x, x) << text;
  EXPECT_EQ(found[0].y, y) << text;
  EXPECT_EQ(found[0].colour, colour) << text;
}

}  // namespace

TEST(PokerProgram, DiagramForAThousandThrows) {
  const RunOutcome r =
      RunPoker("randtest", kToPoker + "1000{Enter}d{snap}x{Up}{Right}7{snap}v{snap}{Esc}{snap}qq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(r.snaps.size(), 5u);
  const Snapshot& first = r.snaps[0];
  ASSERT_EQ(first.mode, "graphics");
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  EXPECT_EQ(first.background, 15);

  // Title, vertical class names below the baseline, the 50 % mark, the texts
  // and the legend.
  ExpectTextAt(first, "Vergleich der Häufigkeiten", 127, 3, 1);
  const char* names[] = {"all diff.",  "one pair", "two pairs", "drilling",
                         "full house", "poker",    "grande"};
  for (size_t i = 0; i < 7; ++i) {
    ExpectTextAt(first, names[i], SlotX(i) + kSlot / 4, kBaseline + 5, 1);
    const SnapText t = first.TextsEqual(names[i]).at(0);
    EXPECT_EQ(t.dir, 1);
    EXPECT_EQ(t.font, 3);
    EXPECT_EQ(t.horiz, 1);
    EXPECT_EQ(t.vert, 2);
  }
  ExpectTextAt(first, "50%", 1, 91, 1);
  ExpectTextAt(first, "interner Zufallsgen.", 480, 129, 1);
  ExpectTextAt(first, "Wurfanzahl : 1000", 480, 161, 1);
  ExpectTextAt(first, "geworfen", 526, 222, 2);
  ExpectTextAt(first, "theoretisch", 526, 273, 4);
  EXPECT_EQ(first.TextsEqual(" V").at(0).colour, 14);
  EXPECT_EQ(first.TextsEqual("   M").at(0).colour, 14);

  // Expected bars up to these lines; the grande bar has no height.
  const int expectedTops[] = {212, 97, 322, 343, 379, 381, 384};
  for (size_t i = 0; i < 7; ++i) {
    if (expectedTops[i] < kBaseline) {
      EXPECT_EQ(first.Pixel(ExpectedX(i), expectedTops[i]), 4) << i;
    }
    EXPECT_NE(first.Pixel(ExpectedX(i), expectedTops[i] - 1), 4) << i;
  }
  // Observed bars from the counts of 1000 throws from seed 0.
  ref::Internal g;
  const auto counts = ref::Simulate(g, 1000);
  const double scale = (3 * 479 / 5.0) / 504;
  std::array<int, 7> oldTops{};
  for (size_t i = 0; i < 7; ++i) {
    oldTops[i] = ObservedTop(counts[static_cast<size_t>(ref::kPairCounts[i])], scale);
    if (oldTops[i] < kBaseline) {
      EXPECT_EQ(first.Pixel(ObservedX(i), oldTops[i]), 2) << i;
    }
    EXPECT_NE(first.Pixel(ObservedX(i), oldTops[i] - 1), 2) << i;
  }
  // The axis from the baseline up to y = 69 and the tick at y = 99.
  for (int y = 69; y <= kBaseline; ++y) EXPECT_EQ(first.Pixel(kLeft, y), 1) << y;
  EXPECT_EQ(first.Pixel(kLeft, 68), 0);
  for (int x = kLeft - 5; x <= kLeft + 5; ++x) EXPECT_EQ(first.Pixel(x, 99), 1) << x;
  // Legend boxes.
  EXPECT_EQ(first.Pixel(480, 205), 2);
  EXPECT_EQ(first.Pixel(505, 239), 2);
  EXPECT_EQ(first.Pixel(480, 273), 4);
  EXPECT_EQ(first.Pixel(505, 307), 4);

  // Other keys change nothing at all (Right is not "M").
  EXPECT_EQ(r.snaps[1].pixels, first.pixels);
  EXPECT_EQ(r.snaps[1].texts.size(), first.texts.size());

  // V: new observed bars drawn over the old ones, nothing else again.
  const Snapshot& again = r.snaps[2];
  const auto newCounts = ref::Simulate(g, 1000);
  bool anyMoved = false;
  for (size_t i = 0; i < 7; ++i) {
    const int top = ObservedTop(newCounts[static_cast<size_t>(ref::kPairCounts[i])], scale);
    anyMoved |= top != oldTops[i];
    if (top < kBaseline) {
      EXPECT_EQ(again.Pixel(ObservedX(i), top), 2) << i;
    }
    if (oldTops[i] < kBaseline) {
      EXPECT_EQ(again.Pixel(ObservedX(i), oldTops[i]), 2) << i;
    }
    if (expectedTops[i] < kBaseline) {
      EXPECT_EQ(again.Pixel(ExpectedX(i), expectedTops[i]), 4) << i;
    }
    EXPECT_EQ(CountTexts(again, names[i]), 1) << names[i];
  }
  EXPECT_TRUE(anyMoved);
  for (const char* once : {"50%", "geworfen", "theoretisch", "interner Zufallsgen.", " V"})
    EXPECT_EQ(CountTexts(again, once), 1) << once;
  EXPECT_EQ(CountTexts(again, "Vergleich der Häufigkeiten"), 2);
  // The busy notice was shown at the lower right and left no trace there.
  ExpectTextAt(again, " Ich rechne ...", 479, 477, 15);
  for (int y = 430; y < 480; ++y)
    for (int x = 470; x < 640; ++x)
      ASSERT_EQ(again.Pixel(x, y), first.Pixel(x, y)) << x << "," << y;

  // Esc goes back to the menu in text mode.
  ExpectMenu(r.snaps[3], InternalStatus(1000));
}

TEST(PokerProgram, DiagramBelowOneHundredThrows) {
  const RunOutcome r = RunPoker("randtest", kToPoker + "50{Enter}d{snap}mqq");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Snapshot& s = r.snaps.at(0);
  ASSERT_EQ(s.mode, "graphics");
  // round(50 x 0.504) = 25 throws for 2/5 of 3 x 479: 7.664 pixels a throw.
  const double scale = (3 * 479 / 7.5) / 25;
  for (int x = kLeft - 5; x <= kLeft + 5; ++x) EXPECT_EQ(s.Pixel(x, 192), 1) << x;
  ExpectTextAt(s, "50%", 1, 184, 1);
  ExpectTextAt(s, "Wurfanzahl : 50", 480, 161, 1);
  for (size_t i = 0; i < 7; ++i) {
    const int top =
        kBaseline - static_cast<int>(std::lround(50 * scale * ref::kPer100000[i] / 100000.0));
    if (top < kBaseline) {
      EXPECT_EQ(s.Pixel(ExpectedX(i), top), 4) << i;
    }
    EXPECT_NE(s.Pixel(ExpectedX(i), top - 1), 4) << i;
  }
  EXPECT_EQ(s.Pixel(ExpectedX(1), 191), 4);  // one pair: 193 pixels
}
