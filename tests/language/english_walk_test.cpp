// The English edition seen from outside: every screen of the three programs
// walked once in German and once in English with the same clock, and each
// English screen compared with its German one. No German word may be left,
// and every number must be the same, in the same row or the same drawn text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/language/walks.h"
#include "tests/support/run_program.h"

namespace {

using walks::kParkAnimationWalk;
using walks::kParkPrinterWalk;
using walks::kParkScreenWalk;
using walks::kStatWalk;
using walks::ReadSource;
using walks::Same;
using walks::Step;

// The words of a UTF-8 text, lower-cased: runs of letters, umlauts included.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (word.size() >= 2) words.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (std::isalpha(c)) {
      word += static_cast<char>(std::tolower(c));
    } else if (c >= 0xC3 && c <= 0xC3 && i + 1 < text.size()) {  // ä ö ü ß and their capitals
      word += text.substr(i, 2);
      ++i;
    } else {
      flush();
    }
  }
  flush();
  return words;
}

// The msgids and msgstrs of the English catalogue, each as one text.
void CatalogueTexts(std::vector<std::string>& german, std::vector<std::string>& english) {
  std::istringstream in(ReadSource("po/en.po"));
  std::vector<std::string>* into = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("msgid ")) {
      german.emplace_back();
      into = &german;
    } else if (line.starts_with("msgstr ")) {
      english.emplace_back();
      into = &english;
    } else if (!line.starts_with("\"")) {
      into = nullptr;
      continue;
    }
    if (into != nullptr) {
      const size_t open = line.find('"');
      into->back() += line.substr(open + 1, line.rfind('"') - open - 1);
    }
  }
}

// The numbers of a text, in order: its runs of digits ("25.50" is 25 and
// 50, "99,9" 99 and 9).
std::vector<std::string> Numbers(const std::string& text) {
  std::vector<std::string> numbers;
  std::string run;
  for (const char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      run += c;
    } else if (!run.empty()) {
      numbers.push_back(run);
      run.clear();
    }
  }
  if (!run.empty()) numbers.push_back(run);
  return numbers;
}

bool OnlyANumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '%' || c == ' ' ||
           c == '-';
  });
}

// Letters that are not ASCII (umlauts, ß, α) and the signs ≤ ≥.
bool HasNonAsciiLetter(const std::u32string& row) {
  return std::any_of(row.begin(), row.end(), [](char32_t c) {
    return (c >= 0xC0 && c <= 0x24F) || (c >= 0x370 && c <= 0x3FF) || c == U'≤' || c == U'≥';
  });
}

// What a screen shows as text: its rows, or the texts drawn on it.
std::vector<std::string> ScreenTexts(const Snapshot& s) {
  std::vector<std::string> texts;
  if (s.mode == "text")
    for (int row = 1; row <= 25; ++row) texts.push_back(s.Row(row));
  else
    for (const SnapText& t : s.texts) texts.push_back(t.text);
  return texts;
}

class EnglishWalk : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> german, english;
    CatalogueTexts(german, english);
    std::set<std::string> englishWords;
    for (const std::string& text : english)
      for (const std::string& w : Words(text)) englishWords.insert(w);
    for (const std::string& text : german)
      for (const std::string& w : Words(text))
        if (!englishWords.contains(w)) germanWords_.insert(w);
    englishWords_ = englishWords;
  }

  // The words the German walk's screens show that English does not use are
  // German too (a text the catalogue does not have).
  static void AddGermanWordsOf(const std::vector<Snapshot>& snaps) {
    for (const Snapshot& s : snaps)
      for (const std::string& text : ScreenTexts(s))
        for (const std::string& w : Words(text))
          if (!englishWords_.contains(w)) germanWords_.insert(w);
  }

  static RunOutcome Walk(const std::string& program, const std::vector<Step>& steps, bool english,
                         std::vector<std::string> args = {}) {
    return walks::Walk(program, steps, english, std::move(args));
  }

  // The English screens against the German ones, snapshot by snapshot.
  static void Compare(const RunOutcome& de, const RunOutcome& en) {
    ASSERT_EQ(de.exitCode, en.exitCode) << en.err;
    ASSERT_EQ(de.snaps.size(), en.snaps.size());
    ASSERT_GT(de.snaps.size(), 1u);
    AddGermanWordsOf(de.snaps);
    for (size_t i = 0; i < de.snaps.size(); ++i) {
      const Snapshot& g = de.snaps[i];
      const Snapshot& e = en.snaps[i];
      SCOPED_TRACE(testing::Message() << "snapshot " << i + 1 << " (" << g.mode << ")");
      ASSERT_EQ(g.mode, e.mode);
      const std::vector<std::string> gt = ScreenTexts(g), et = ScreenTexts(e);
      ASSERT_EQ(gt.size(), et.size());
      for (size_t k = 0; k < et.size(); ++k) {
        for (const std::string& w : Words(et[k]))
          EXPECT_FALSE(germanWords_.contains(w)) << "German \"" << w << "\" in \"" << et[k] << "\"";
        EXPECT_EQ(Numbers(gt[k]), Numbers(et[k])) << "\"" << gt[k] << "\" / \"" << et[k] << "\"";
        if (e.mode == "graphics" && OnlyANumber(gt[k])) {
          EXPECT_EQ(g.texts[k].x, e.texts[k].x) << gt[k];
          EXPECT_EQ(g.texts[k].y, e.texts[k].y) << gt[k];
        }
        // A text screen's row is blank in English where it is in German: no
        // text wrapped onto a row of its own.
        if (e.mode == "text") {
          const bool blankDe = gt[k].find_first_not_of(' ') == std::string::npos;
          const bool blankEn = et[k].find_first_not_of(' ') == std::string::npos;
          EXPECT_EQ(blankDe, blankEn) << "row " << k + 1 << ": \"" << et[k] << "\"";
        }
      }
      if (e.mode == "text") {
        for (int row = 1; row <= 25; ++row)
          EXPECT_FALSE(HasNonAsciiLetter(e.rows[static_cast<size_t>(row - 1)])) << e.Row(row);
      }
    }
  }

  static std::set<std::string> germanWords_, englishWords_;
};
std::set<std::string> EnglishWalk::germanWords_, EnglishWalk::englishWords_;

TEST_F(EnglishWalk, TheWordListKnowsTheProgramsGerman) {
  // The check below is only as good as its list.
  for (const char* w : {"versuch", "menü", "zufallsgenerator", "häufigkeiten", "weiter", "woche"})
    EXPECT_TRUE(germanWords_.contains(w)) << w;
  for (const char* w : {"runs", "quit", "kolvarin", "chi"})
    EXPECT_FALSE(germanWords_.contains(w)) << w;
}

struct StatCase {
  const char* program;
  const char* graphics;
};

class EnglishStatWalk : public EnglishWalk, public testing::WithParamInterface<StatCase> {};

TEST_P(EnglishStatWalk, EveryScreenInEnglishWithTheGermanNumbers) {
  const std::vector<std::string> args{std::string("--graphics=") + GetParam().graphics,
                                      "--snap-updates"};
  const RunOutcome de = Walk(GetParam().program, kStatWalk, false, args);
  const RunOutcome en = Walk(GetParam().program, kStatWalk, true, args);
  ASSERT_EQ(de.exitCode, 0) << de.err;
  Compare(de, en);
  // Past the chi-square test: the walk did reach its last screens.
  EXPECT_GE(en.snaps.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(Editions, EnglishStatWalk,
                         testing::Values(StatCase{"randtest", "vga"}, StatCase{"randtest", "ega"},
                                         StatCase{"randmono", "vga"}, StatCase{"randmono", "ega"}),
                         [](const testing::TestParamInfo<StatCase>& p) {
                           return std::string(p.param.program) + "_" + p.param.graphics;
                         });

TEST_F(EnglishWalk, ParksimMenuListAndAnimation) {
  for (const std::vector<Step>* walk : {&kParkScreenWalk, &kParkAnimationWalk}) {
    const RunOutcome de = Walk("parksim", *walk, false);
    const RunOutcome en = Walk("parksim", *walk, true);
    Compare(de, en);
  }
}

TEST_F(EnglishWalk, ParksimPrintsTheListInEnglishWithP) {
  const RunOutcome de = Walk("parksim", kParkPrinterWalk, false, {"--printer=list.txt"});
  const RunOutcome en = Walk("parksim", kParkPrinterWalk, true, {"--printer=list.txt"});
  ASSERT_EQ(de.exitCode, 0) << de.err;
  ASSERT_EQ(en.exitCode, 0) << en.err;
  std::ifstream gf(de.workDir + "/list.txt"), ef(en.workDir + "/list.txt");
  std::vector<std::string> gl, el;
  for (std::string line; std::getline(gf, line);) gl.push_back(line);
  for (std::string line; std::getline(ef, line);) el.push_back(line);
  ASSERT_EQ(gl.size(), el.size());
  ASSERT_GE(gl.size(), 12u);
  EXPECT_NE(gl[1].find("Anzahl="), std::string::npos) << gl[1];
  EXPECT_NE(el[1].find("Users="), std::string::npos) << el[1];
  for (size_t i = 0; i < el.size(); ++i) {
    EXPECT_EQ(Numbers(gl[i]), Numbers(el[i])) << el[i];
    for (const std::string& w : Words(el[i])) EXPECT_FALSE(germanWords_.contains(w)) << el[i];
  }
  // In English D is no key: the program ends without a list.
  const RunOutcome d = Walk("parksim", {Same("D")}, true, {"--printer=list.txt"});
  EXPECT_EQ(d.exitCode, 0);
  std::ifstream none(d.workDir + "/list.txt");
  EXPECT_FALSE(none.good());
}

}  // namespace
