// The English text screens laid over the German ones: every screen of the
// three programs is walked in both languages with the same clock, and each
// English text screen is compared cell by cell with its German one. Only the
// letters may differ: the colours of every cell, the boxes' frames, and the
// centring of a text that German centres in its row or box stay the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/language/walks.h"
#include "tests/support/run_program.h"

namespace {

using walks::Same;
using walks::Step;

bool Blank(char32_t c) {
  return c == U' ' || c == 0;
}
bool BoxDrawing(char32_t c) {
  return c >= 0x2500 && c <= 0x257F;
}
// A frame's horizontal line belongs to the row it runs along (a title line's
// caption stands on it); every other frame character closes a field.
bool HorizontalLine(char32_t c) {
  return c == U'═' || c == U'─';
}

// A stretch of one row, columns first..last (1-based), between two frame
// characters or changes of background.
struct Field {
  int row = 0, first = 0, last = 0;
};

std::vector<Field> FieldsOf(const Snapshot& s, int row) {
  std::vector<Field> fields;
  int start = 0;
  for (int col = 1; col <= 81; ++col) {
    const bool end =
        col == 81 || (BoxDrawing(s.Char(col, row)) && !HorizontalLine(s.Char(col, row)));
    if (start != 0 && (end || s.Bg(col, row) != s.Bg(start, row))) {
      fields.push_back({row, start, col - 1});
      start = 0;
    }
    if (start == 0 && !end) start = col;
  }
  return fields;
}

// The columns of a field's text (neither blank nor a horizontal line); 0 when
// it has none.
std::pair<int, int> TextExtent(const Snapshot& s, const Field& f) {
  int first = 0, last = 0;
  for (int col = f.first; col <= f.last; ++col) {
    const char32_t c = s.Char(col, f.row);
    if (Blank(c) || HorizontalLine(c)) continue;
    if (first == 0) first = col;
    last = col;
  }
  return {first, last};
}

// Centred: a margin on both sides, equal to within one column.
bool Centred(const Field& f, std::pair<int, int> text) {
  const int left = text.first - f.first, right = f.last - text.second;
  return text.first != 0 && left > 0 && right > 0 && std::abs(left - right) <= 1;
}

// The columns of the stretch around col that a horizontal line does not
// cross (the whole text standing on a title line, blanks included); 0 when
// col is on the line.
std::pair<int, int> OffTheLine(const Snapshot& s, int col, int row) {
  if (HorizontalLine(s.Char(col, row)) || BoxDrawing(s.Char(col, row))) return {0, 0};
  int first = col, last = col;
  while (first > 1 && !BoxDrawing(s.Char(first - 1, row))) --first;
  while (last < 80 && !BoxDrawing(s.Char(last + 1, row))) ++last;
  return {first, last};
}

// Frames stay: every corner and vertical line in its cell. A horizontal line
// may give way only to a longer or shorter text that stands on it in both
// languages (a title line's caption, a box's centred caption), never to a
// text that the other language does not write there.
bool FrameKept(const Snapshot& de, const Snapshot& en, int col, int row) {
  const char32_t g = de.Char(col, row), e = en.Char(col, row);
  if (g == e || (!BoxDrawing(g) && !BoxDrawing(e))) return true;
  if (!(HorizontalLine(g) || HorizontalLine(e)) || (BoxDrawing(g) && BoxDrawing(e))) return false;
  const Snapshot& text = HorizontalLine(g) ? en : de;
  const Snapshot& line = HorizontalLine(g) ? de : en;
  const std::pair<int, int> stretch = OffTheLine(text, col, row);
  for (int c = stretch.first; c != 0 && c <= stretch.second; ++c)
    if (!BoxDrawing(line.Char(c, row)) && !Blank(line.Char(c, row))) return true;
  return false;
}

// A text that begins where the text of the same field in the row above or
// below begins is one of a left-aligned column (a menu's items), centred only
// when it happens to be the longest.
bool LeftAligned(const Snapshot& s, const Field& f) {
  const int first = TextExtent(s, f).first;
  for (const int row : {f.row - 1, f.row + 1}) {
    if (row < 1 || row > 25) continue;
    const Field same{row, f.first, f.last};
    const std::vector<Field> fields = FieldsOf(s, row);
    const bool sameField = std::any_of(fields.begin(), fields.end(), [&](const Field& g) {
      return g.first == f.first && g.last == f.last;
    });
    if (sameField && TextExtent(s, same).first == first) return true;
  }
  return false;
}

std::string Describe(const Snapshot& s, int row) {
  return "\"" + s.Row(row) + "\"";
}

// The faults of one English text screen against its German one, one line each.
std::vector<std::string> LayoutFaults(const Snapshot& de, const Snapshot& en) {
  std::vector<std::string> faults;
  for (int row = 1; row <= 25; ++row) {
    std::ostringstream cells;
    for (int col = 1; col <= 80; ++col) {
      const char32_t g = de.Char(col, row), e = en.Char(col, row);
      // Every cell's background; the foreground where both languages show a
      // character in it (a blank's is not seen, and a shorter or longer text
      // on the same ground changes nothing but letters).
      const bool colours = de.Bg(col, row) == en.Bg(col, row) &&
                           (Blank(g) || Blank(e) || de.Fg(col, row) == en.Fg(col, row));
      const bool frame = FrameKept(de, en, col, row);
      if (!colours || !frame)
        cells << " " << col << (colours ? "" : "(colour)") << (frame ? "" : "(frame)");
    }
    if (!cells.str().empty())
      faults.push_back("row " + std::to_string(row) + ", columns" + cells.str() + ":\n  de " +
                       Describe(de, row) + "\n  en " + Describe(en, row));
    for (const Field& f : FieldsOf(de, row)) {
      if (!Centred(f, TextExtent(de, f)) || LeftAligned(de, f) || Centred(f, TextExtent(en, f)))
        continue;
      faults.push_back("row " + std::to_string(row) + ": not centred in columns " +
                       std::to_string(f.first) + ".." + std::to_string(f.last) + ":\n  de " +
                       Describe(de, row) + "\n  en " + Describe(en, row));
    }
  }
  return faults;
}

// Every text snapshot of the English run against the German one at the same
// place of the walk.
void CompareTextScreens(const RunOutcome& de, const RunOutcome& en, size_t atLeast) {
  ASSERT_EQ(de.exitCode, en.exitCode) << en.err;
  ASSERT_EQ(de.snaps.size(), en.snaps.size());
  size_t compared = 0;
  for (size_t i = 0; i < de.snaps.size(); ++i) {
    ASSERT_EQ(de.snaps[i].mode, en.snaps[i].mode) << "snapshot " << i + 1;
    if (de.snaps[i].mode != "text") continue;
    ++compared;
    for (const std::string& fault : LayoutFaults(de.snaps[i], en.snaps[i]))
      ADD_FAILURE() << "snapshot " << i + 1 << ", " << fault;
  }
  // The walk did reach its text screens.
  EXPECT_GE(compared, atLeast);
}

// The comparison itself, on screens made up for it: it must see a changed
// colour, a changed frame and a text moved off the centre, and nothing in a
// longer or shorter text on the same ground.
Snapshot Screen(const std::vector<std::u32string>& rows, uint8_t attribute) {
  Snapshot s;
  s.mode = "text";
  for (int row = 0; row < 25; ++row) {
    std::u32string r = row < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(row)] : U"";
    r.resize(80, U' ');
    s.rows.push_back(r);
    s.attributes.emplace_back(80, attribute);
  }
  return s;
}

TEST(TextLayout, TheComparisonSeesColoursFramesAndCentring) {
  const std::u32string box = U"          ╔══════════╗";
  const Snapshot german = Screen({box, U"          ║  Zahlen  ║", U"  Ende"}, 0x70);

  // Letters only: the same screen in other words, of other lengths.
  const Snapshot same = Screen({box, U"          ║  Digits  ║", U"  Finish it"}, 0x70);
  EXPECT_TRUE(LayoutFaults(german, same).empty());

  struct Case {
    const char* what;
    Snapshot english;
  };
  std::vector<Case> cases = {
      {"off the centre", Screen({box, U"          ║ Digits   ║", U"  End"}, 0x70)},
      {"a frame overwritten", Screen({box, U"          ║ Long numbers", U"  End"}, 0x70)},
      {"a frame changed", Screen({box, U"          ║  Numbers ═", U"  End"}, 0x70)},
      {"a text on the line", Screen({U"          ╔════ A ═══╗", U"          ║  Digits  ║"}, 0x70)},
  };
  Case colour{"another colour", Screen({box, U"          ║  Digits  ║", U"  End"}, 0x70)};
  colour.english.attributes[2][3] = 0x74;  // a red letter
  cases.push_back(colour);
  Case background{"another background", Screen({box, U"          ║  Digits  ║", U"  End"}, 0x70)};
  background.english.attributes[2][20] = 0x40;  // a red blank
  cases.push_back(background);
  for (const Case& c : cases) EXPECT_FALSE(LayoutFaults(german, c.english).empty()) << c.what;

  // A blank's foreground is not seen, nor where a shorter coloured text
  // ends; a caption on the line may be longer or shorter.
  Snapshot invisible = same;
  invisible.attributes[2][40] = 0x74;
  EXPECT_TRUE(LayoutFaults(german, invisible).empty());
  const Snapshot titled = Screen({U"═══ Zahlen ═══", U"  Ende"}, 0x74);
  EXPECT_TRUE(LayoutFaults(titled, Screen({U"═ Long digits ", U"  End"}, 0x74)).empty());
  Snapshot red = Screen({U"", U"  Ende"}, 0x70), shorter = Screen({U"", U"  End"}, 0x70);
  for (size_t col = 2; col < 6; ++col) red.attributes[1][col] = 0x74;
  for (size_t col = 2; col < 5; ++col) shorter.attributes[1][col] = 0x74;
  EXPECT_TRUE(LayoutFaults(red, shorter).empty());
}

struct Edition {
  const char* program;
};

class StatTextLayout : public testing::TestWithParam<Edition> {};

TEST_P(StatTextLayout, EveryEnglishTextScreenHasTheGermanLayout) {
  const std::vector<std::string> args{"--snap-updates"};
  const RunOutcome de = walks::Walk(GetParam().program, walks::kStatWalk, false, args);
  const RunOutcome en = walks::Walk(GetParam().program, walks::kStatWalk, true, args);
  ASSERT_EQ(de.exitCode, 0) << de.err;
  CompareTextScreens(de, en, 15);
}

INSTANTIATE_TEST_SUITE_P(Editions, StatTextLayout,
                         testing::Values(Edition{"randtest"}, Edition{"randmono"}),
                         [](const testing::TestParamInfo<Edition>& p) {
                           return std::string(p.param.program);
                         });

// The two chi-square verdicts the walk does not meet, each at a time of day
// whose seed gives it: a suspicion, and unusable at 1 %.
TEST_P(StatTextLayout, TheOtherChiSquareVerdictsHaveTheGermanLayout) {
  const std::vector<Step> walk = {Same("{wait 3000} p1000{Enter}c{snap}{Esc}qq")};
  for (const char* clock : {"10:42:11.31", "10:40:21.31"}) {
    SCOPED_TRACE(clock);
    const RunOutcome de = walks::Walk(GetParam().program, walk, false, {}, clock);
    const RunOutcome en = walks::Walk(GetParam().program, walk, true, {}, clock);
    ASSERT_EQ(de.exitCode, 0) << de.err;
    ASSERT_GE(de.snaps.size(), 1u);
    const std::string verdict = de.snaps[0].Row(19) + de.snaps[0].Row(20) + de.snaps[0].Row(21);
    EXPECT_TRUE(verdict.find("Verdacht") != std::string::npos ||
                verdict.find("≤ 1%") != std::string::npos)
        << verdict;
    CompareTextScreens(de, en, 1);
  }
}

TEST(ParkTextLayout, TheMenuAndTheWeeklyListHaveTheGermanLayout) {
  const RunOutcome de = walks::Walk("parksim", walks::kParkScreenWalk, false);
  const RunOutcome en = walks::Walk("parksim", walks::kParkScreenWalk, true);
  ASSERT_EQ(de.exitCode, 0) << de.err;
  CompareTextScreens(de, en, 2);
}

// The columns of a line's numbers: where each run of digits begins and ends.
std::vector<std::pair<size_t, size_t>> NumberColumns(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> columns;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(line[i]))) continue;
    const size_t start = i;
    while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
    columns.emplace_back(start, i);
  }
  return columns;
}

TEST(ParkTextLayout, ThePrintedListKeepsTheGermanColumns) {
  const RunOutcome de =
      walks::Walk("parksim", walks::kParkPrinterWalk, false, {"--printer=list.txt"});
  const RunOutcome en =
      walks::Walk("parksim", walks::kParkPrinterWalk, true, {"--printer=list.txt"});
  ASSERT_EQ(de.exitCode, 0) << de.err;
  ASSERT_EQ(en.exitCode, 0) << en.err;
  const std::vector<std::string> gl = walks::FileLines(de.workDir + "/list.txt");
  const std::vector<std::string> el = walks::FileLines(en.workDir + "/list.txt");
  ASSERT_EQ(gl.size(), el.size());
  ASSERT_GE(gl.size(), 12u);
  for (size_t i = 0; i < gl.size(); ++i) {
    EXPECT_EQ(NumberColumns(gl[i]), NumberColumns(el[i]))
        << "line " << i + 1 << ":\n  de \"" << gl[i] << "\"\n  en \"" << el[i] << "\"";
    // A line no wider than the German one: the list fits the same paper.
    EXPECT_LE(el[i].size(), std::max<size_t>(gl[i].size(), 80)) << el[i];
  }
}

}  // namespace
