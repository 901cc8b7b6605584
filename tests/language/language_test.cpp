// The language: chosen from the environment, and the texts it gives.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/headless_session.h"
#include "platform/language_choice.h"
#include "tests/support/run_program.h"

namespace {

// Checks which language the programs pick, what texts they then give, and how the choice shows in
// the help of the built programs. The choice is tested first as a plain function of four locale
// variables, then through whole runs of randtest and parksim with their own environment and
// arguments. The text tests call UseLanguage and then look texts up in the same process, so the
// chosen language is state that the lookups share. The last test compares the German and English
// help of one program with each other.
struct EnvironmentCase {
  // Filled in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG; a value in the wrong place tests
  // another variable.
  LocaleVariables variables;
  const char* code;
  // The deciding variable as NAME=value, with its whole value: "de:en" stays complete although
  // only "de" decides.
  const char* reason;
};

TEST(Language, ChosenFromTheEnvironmentAsTranslationLibrariesDo) {
  const EnvironmentCase cases[] = {
      // Nothing set, or the C locale: the programs' own language.
      {{"", "", "", ""}, "de", ""},
      {{"", "", "", "C"}, "de", "LANG=C"},
      {{"", "", "", "C.UTF-8"}, "de", "LANG=C.UTF-8"},
      {{"", "POSIX", "", "en_US.UTF-8"}, "de", "LC_ALL=POSIX"},
      // A German locale of any country.
      {{"", "", "", "de_DE.UTF-8"}, "de", "LANG=de_DE.UTF-8"},
      {{"", "", "", "de_AT@euro"}, "de", "LANG=de_AT@euro"},
      {{"", "", "de_CH.UTF-8", "en_GB.UTF-8"}, "de", "LC_MESSAGES=de_CH.UTF-8"},
      // Any other language.
      {{"", "", "", "en_GB.UTF-8"}, "en", "LANG=en_GB.UTF-8"},
      {{"", "", "", "fr_FR.UTF-8"}, "en", "LANG=fr_FR.UTF-8"},
      {{"", "", "", "dex"}, "de", "LANG=dex"},
      // The order: LANGUAGE, LC_ALL, LC_MESSAGES, LANG; of LANGUAGE only its
      // first entry.
      {{"", "en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8"}, "en", "LC_ALL=en_US.UTF-8"},
      {{"", "de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8"}, "de", "LC_ALL=de_DE.UTF-8"},
      {{"", "", "en_US.UTF-8", "de_DE.UTF-8"}, "en", "LC_MESSAGES=en_US.UTF-8"},
      {{"de:en", "en_US.UTF-8", "", ""}, "de", "LANGUAGE=de:en"},
      {{"en_GB:de", "de_DE.UTF-8", "", "de_DE.UTF-8"}, "en", "LANGUAGE=en_GB:de"},
      {{"sv:de", "", "", "de_DE.UTF-8"}, "en", "LANGUAGE=sv:de"},
      // An empty first entry of LANGUAGE counts as no LANGUAGE.
      {{":en", "", "", "de_DE.UTF-8"}, "de", "LANG=de_DE.UTF-8"},
  };
  for (const EnvironmentCase& c : cases) {
    const LanguageChoice choice = LanguageFromEnvironment(c.variables);
    EXPECT_EQ(choice.code, c.code) << c.reason;
    EXPECT_EQ(choice.reason, c.reason) << c.reason;
  }
}

// The language set by UseLanguage outlasts the call, so a session is started before and again
// after each test, and no test leans on what the one before it chose.
class Texts : public testing::Test {
 protected:
  void SetUp() override { StartHeadlessSession(); }
  void TearDown() override { StartHeadlessSession(); }
};

TEST_F(Texts, GermanIsTheTextItselfAsCp437) {
  UseLanguage("de");
  // In CP437 ü is the single byte 0x81, where the UTF-8 source has two. The escape must end its
  // literal: a following letter from a to f would be read as part of the number.
  EXPECT_EQ(Tr("Menü"), "Men\x81");
  EXPECT_EQ(TrCtx("key word", "Menü"), "Men\x81");
  // TrUtf8 keeps UTF-8, so even × passes, which CP437 lacks.
  EXPECT_EQ(TrUtf8("Das Fenster ist zu klein: 80 × 23 Zeichen nötig"),
            "Das Fenster ist zu klein: 80 × 23 Zeichen nötig");
  EXPECT_EQ(KeyOf(TrCtx("key word", "Versuch")), 'V');
}

TEST_F(Texts, EnglishComesFromTheCatalogueWithItsContexts) {
  UseLanguage("en");
  EXPECT_EQ(Tr("Tabelle"), "Table");
  // One German text, two translations: the table has room, the diagram not.
  EXPECT_EQ(Tr("drilling"), "three of a kind");
  EXPECT_EQ(TrCtx("diagram", "drilling"), "three alike");
  // The hot key follows the translated text: the same "Versuch" gives V in German and R here. That
  // is why the walks type v in one language and r in the other.
  EXPECT_EQ(KeyOf(TrCtx("key word", "Versuch")), 'R');
  EXPECT_EQ(KeyOf(TrCtx("key word", "Menü")), 'M');
  EXPECT_EQ(TrUtf8("Das Fenster ist zu klein: 80 × 23 Zeichen nötig"),
            "The window is too small: 80 x 23 characters needed");
  // A text that is not in the catalogue (made at run time) stays as it is.
  EXPECT_EQ(Tr("12.5"), "12.5");
}

// Each case runs the whole program, so the sentence found proves the language and its reason
// together. The last case sets a German LANG and still expects English, because the option
// outranks the environment.
TEST(LanguageOption, HelpSaysWhichLanguageAndWhy) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> args;
    const char* line;
  };
  const Case cases[] = {
      {{}, {}, "Die Bildschirme sind hier auf Deutsch (de), da keine Sprache eingestellt ist."},
      {{{"LANG", "en_AU.UTF-8"}}, {}, "The screens are in English (en) here, by LANG=en_AU.UTF-8."},
      {{{"LANGUAGE", "de"}, {"LANG", "en_AU.UTF-8"}},
       {},
       "Die Bildschirme sind hier auf Deutsch (de), nach LANGUAGE=de."},
      {{{"LANG", "de_DE.UTF-8"}},
       {"--lang=en"},
       "The screens are in English (en) here, by --lang=en."},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.keysGiven = false;
    o.snapAtExit = false;
    o.environment = c.environment;
    o.args = c.args;
    o.args.push_back("--help");
    const RunOutcome help = RunHeadless("randtest", o);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find(c.line), std::string::npos) << c.line << "\n" << help.out;
    EXPECT_NE(help.out.find("--lang=de|en"), std::string::npos);
  }
}

TEST(LanguageOption, AnUnknownLanguageIsAUsageError) {
  RunOptions o;
  o.keysGiven = false;
  o.args = {"--lang=fr"};
  const RunOutcome run = RunHeadless("parksim", o);
  // 64 is EX_USAGE in sysexits.h.
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.err.find("--lang takes de or en"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// What a --help names in its left column: the options with their values, the
// variables and the files; the words to their right are the language's.
std::vector<std::string> LeftColumns(const std::string& help) {
  std::vector<std::string> names;
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // An entry is indented by exactly two blanks; deeper lines continue a description. Reading
    // line[2] is valid even for a line of two characters, where it yields the terminating null.
    if (!line.starts_with("  ") || line[2] == ' ') continue;
    // The name ends at the next two blanks, so single blanks inside it survive. In "  --lang=de|en
    // ..." they are found at 14, giving 12 characters. With no second column the count stays huge
    // and substr stops at the line's end.
    const std::string name = line.substr(2, line.find("  ", 2) - 2);
    // Keys have names of their own in each language (Strg, Ctrl).
    if (!name.starts_with("Strg") && !name.starts_with("Ctrl") && !name.starts_with("F11") &&
        name != "Fenster schließen" && name != "closing the window")
      names.push_back(name);
  }
  return names;
}

}  // namespace

TEST(LanguageOption, HelpIsInTheLanguageWithTheSameOptionsVariablesAndFiles) {
  // Words that give away the other language.
  const std::vector<std::string> german = {
      "Aufruf:", "Tasten:", "Umgebung:", "Dateien:", "Strg+",        "Vorgabe",
      " und ",   " oder ",  " die ",     " für ",    "Fehler melden"};
  // The blanks around short words keep them from matching inside longer ones, as " or " would
  // otherwise be found in "for".
  const std::vector<std::string> english = {
      "Usage:", "Keys:", "Environment:", "Files:", "Ctrl+",      "default",
      " and ",  " or ",  " the ",        " for ",  "Report bugs"};
  for (const char* program : {"randtest", "parksim"}) {
    std::map<std::string, std::string> help;
    for (const char* language : {"de", "en"}) {
      RunOptions o;
      o.keysGiven = false;
      o.snapAtExit = false;
      o.args = {std::string("--lang=") + language, "--help"};
      const RunOutcome run = RunHeadless(program, o);
      EXPECT_EQ(run.exitCode, 0) << program << " " << language;
      help[language] = run.out;
    }
    // Each help is searched for the other language's words: the German text for the English list,
    // and the reverse.
    for (const auto& [language, leaked] : {std::pair{"de", english}, std::pair{"en", german}})
      for (const std::string& word : leaked)
        EXPECT_EQ(help[language].find(word), std::string::npos)
            << program << " --lang=" << language << " --help has \"" << word << "\"\n"
            << help[language];
    const std::vector<std::string> names = LeftColumns(help["de"]);
    // Equal means the same names in the same order, so an entry moved in one language fails too.
    EXPECT_EQ(names, LeftColumns(help["en"])) << program;
    // Two empty lists would also be equal; these names prove that entries were really read. Each
    // must match a whole left column, not a part of it.
    for (const char* name :
         {"--display=window|terminal|headless", "--keys=SCRIPT", "KOLVARIN_PICTURES", "NO_COLOR",
          "ESCDELAY", "XDG_PICTURES_DIR", "kolvarin-lektion-NNN.txt"})
      EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
          << program << ": " << name;
  }
}
