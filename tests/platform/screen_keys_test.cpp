// The keys a screen offers and the screen as text, read off the programs'
// real screens (their snapshots) and a few small fixtures.
#include "platform/screen_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/fonts.h"
#include "tests/support/run_program.h"

namespace {

ScreenView ViewOf(const Snapshot& snap) {
  ScreenView view;
  view.graphics = snap.mode == "graphics";
  if (view.graphics) {
    for (const SnapText& t : snap.texts)
      view.texts.push_back(
          {t.x, t.y, t.font, t.dir, t.size, t.horiz, t.vert, t.colour, Utf8ToCp437(t.text)});
    return view;
  }
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenColumns; ++col) {
      view.chars[CellIndex(col, row)] = snap.Char(col, row);
      view.attrs[CellIndex(col, row)] = snap.Attr(col, row);
    }
  view.cursorShown = !snap.cursorHidden;
  return view;
}

// The snapshots of a headless run; the stroked fonts loaded for the charts'
// text widths.
std::vector<Snapshot> Walk(const std::string& program, const std::string& keys,
                           const std::string& lang = "") {
  StrokeFontAvailable(2, BinDir());
  RunOptions options;
  options.keys = keys;
  options.snapAtExit = false;
  if (!lang.empty()) options.args.push_back("--lang=" + lang);
  if (program == "parksim")
    options.files["ka_lunt.dat"] = R"(3 10 20 30 40 20 10
5 40 40 40 40 40 40
)";
  return RunHeadless(program, options).snaps;
}

// Each offered key as "KEYS WORD", keys joined by "+".
std::vector<std::string> Labels(const ScreenKeys& offer) {
  std::vector<std::string> labels;
  for (const OfferedKey& key : offer.keys) {
    std::string label;
    for (const std::string& k : key.keys) label += (label.empty() ? "" : "+") + k;
    if (!key.word.empty()) label += " " + key.word;
    labels.push_back(label);
  }
  return labels;
}

const std::vector<std::string> kField = {"Enter", "Backspace", "0", "1", "2", "3",
                                         "4",     "5",         "6", "7", "8", "9"};

TEST(ScreenKeys, RandtestWalk) {
  // Title, main menu, the run test's menu, single experiments (twice), their
  // chart, the menu again, many experiments' field, its chart, the poker
  // test's field and its menu.
  const std::vector<Snapshot> snaps =
      Walk("randtest",
           "{wait 3000}{snap} {snap}r{snap}e{snap}v{snap}e{snap}{Enter}{snap}a{snap}"
           "10{Enter}{snap}mq{snap}p{snap}100{Enter}{snap}");
  ASSERT_EQ(snaps.size(), 12u);
  struct Case {
    size_t snap;
    std::vector<std::string> labels;
    bool anyKey;
  };
  const std::vector<Case> cases = {
      {0, {"Enter"}, true},
      {1, {"R Runtest", "P Pokertest", "Q Quit/Ende", "ArrowUp", "ArrowDown", "Enter"}, false},
      {2,
       {"W Worum geht's ?", "E Einzelne Versuche", "A Auswertung von mehreren Versuchen",
        "G Gesetz der großen Zahlen", "Q Quit", "ArrowUp", "ArrowDown", "Enter"},
       false},
      {3, {"V Versuch", "E Ende/Grafik"}, false},
      {4, {"V Versuch", "E Ende/Grafik"}, false},
      {5, {"Enter Weiter"}, true},
      {7, kField, false},  // the menu still stands under the field
      {8, {"V Versuch", "M Menü"}, false},
      {9, {"R Runtest", "P Pokertest", "Q Quit/Ende", "ArrowUp", "ArrowDown", "Enter"}, false},
      {10, kField, false},
  };
  for (const Case& c : cases) {
    const ScreenKeys offer = OfferedKeys(ViewOf(snaps[c.snap]));
    EXPECT_EQ(Labels(offer), c.labels) << "screen " << c.snap + 1;
    EXPECT_EQ(offer.anyKey, c.anyKey) << "screen " << c.snap + 1;
  }
  // The poker test's menu of its results.
  const ScreenKeys poker = OfferedKeys(ViewOf(snaps[11]));
  ASSERT_GE(poker.keys.size(), 5u);
  EXPECT_EQ(poker.keys[0].word, "Tabelle");
  EXPECT_EQ(poker.keys[0].keys, std::vector<std::string>{"T"});

  // Where a tap chooses: the menu item's row across the word and the menu's
  // margin (cells 35..45 of row 9 for " Runtest " in the bar), the chart's
  // prompt word in the bar at the bottom.
  const ScreenKeys menu = OfferedKeys(ViewOf(snaps[1]));
  EXPECT_EQ(menu.keys[0].area, (ScreenArea{34 * 9, 8 * 16, 9 * 9, 16}));
  const ScreenKeys chart = OfferedKeys(ViewOf(snaps[8]));
  for (const OfferedKey& key : chart.keys) {
    EXPECT_GT(key.area.w, 10) << key.word;
    EXPECT_GE(key.area.y, 440) << key.word;
    EXPECT_LE(key.area.y + key.area.h, 480) << key.word;
  }
  EXPECT_LE(chart.keys[0].area.x + chart.keys[0].area.w, chart.keys[1].area.x);
}

TEST(ScreenKeys, EnglishMenuAndPrompt) {
  const std::vector<Snapshot> snaps = Walk("randtest", "{wait 3000} r{snap}s{snap}", "en");
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(
      Labels(OfferedKeys(ViewOf(snaps[0]))),
      (std::vector<std::string>{"W What is it about ?", "S Single experiments",
                                "E Evaluation of several experiments", "L Law of large numbers",
                                "Q Quit", "ArrowUp", "ArrowDown", "Enter"}));
  EXPECT_EQ(Labels(OfferedKeys(ViewOf(snaps[1]))),
            (std::vector<std::string>{"R Rethrow", "E End (chart)"}));
}

TEST(ScreenKeys, ParksimMenuSpellsItsKeysAsCapitals) {
  const std::vector<Snapshot> snaps = Walk("parksim", "{snap}1{snap}");
  ASSERT_EQ(snaps.size(), 2u);
  const ScreenKeys menu = OfferedKeys(ViewOf(snaps[0]));
  EXPECT_EQ(Labels(menu),
            (std::vector<std::string>{"D am Drucker", "S am Bildschirm", "1 Einzelschritt",
                                      "2 langsamer Ablauf", "3 schneller Ablauf",
                                      "4 schneller Ablauf", "5 schneller Ablauf"}));
  EXPECT_FALSE(menu.anyKey);
  // "    S.....am Bildschirm" on row 5.
  EXPECT_EQ(menu.keys[1].area, (ScreenArea{4 * 9, 4 * 16, 19 * 9, 16}));
  // The year's animation, one step a key.
  const ScreenKeys year = OfferedKeys(ViewOf(snaps[1]));
  EXPECT_TRUE(year.anyKey);
  EXPECT_EQ(Labels(year), std::vector<std::string>{"Enter"});
}

TEST(ScreenKeys, ColouredDigitsAndLoneLettersAreNoHotLetters) {
  ScreenView view;
  view.chars.fill(U' ');
  view.attrs.fill(0x70);
  const auto put = [&](int col, int row, std::u32string_view text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
      view.chars[CellIndex(col + static_cast<int>(i), row)] = text[i];
      view.attrs[CellIndex(col + static_cast<int>(i), row)] = attr;
    }
  };
  put(2, 2, U"0011", 0x70);
  put(4, 2, U"1", 0x74);    // a digit in red among digits
  put(10, 3, U"X", 0x74);   // a red letter alone
  put(20, 4, U"ab", 0x70);  // a red letter between plain ones of two colours
  put(22, 4, U"c", 0x74);
  put(23, 4, U"d", 0x71);
  const ScreenKeys offer = OfferedKeys(view);
  EXPECT_EQ(Labels(offer), (std::vector<std::string>{"Enter", "Escape"}));
}

TEST(ScreenKeys, AsTextAndJson) {
  ScreenView view;
  view.chars.fill(U' ');
  view.chars[CellIndex(1, 1)] = U'Ä';
  view.chars[CellIndex(3, 2)] = U'x';
  std::string expected = "Ä\n  x\n";
  for (int row = 3; row <= kScreenRows; ++row) expected += "\n";
  EXPECT_EQ(ScreenAsText(view), expected);

  ScreenView chart;
  chart.graphics = true;
  chart.texts = {{5, 474, 2, 0, 6, 0, 0, 14, "V"},
                 {14, 474, 2, 0, 6, 0, 0, 7, "ersuch"},
                 {172, 23, 2, 0, 7, 0, 0, 1, "n = 2 \x8e"}};
  EXPECT_EQ(ScreenAsText(chart), "Versuch\nn = 2 Ä\n");

  ScreenKeys keys;
  keys.keys.push_back({{"\""}, "a\\b", {1, 2, 3, 4}});
  keys.keys.push_back({{"ArrowUp", "Enter"}, "", {}});
  EXPECT_EQ(ScreenKeysJson(keys),
            R"({"anyKey":false,"keys":[{"keys":["\""],"word":"a\\b","area":[1,2,3,4]},)"
            R"({"keys":["ArrowUp","Enter"],"word":"","area":[0,0,0,0]}]})");
}

}  // namespace
