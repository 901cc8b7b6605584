// Published tables: their CSV forms read back, the files of --data-dir and
// the tables saved on the user's command.
#include "platform/data_tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/data_files.h"
#include "platform/table_csv.h"
#include "tests/support/csv_reader.h"
#include "tests/support/headless.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

// Values that a careless writer would damage: separators of both forms, quotes and a line break
// inside texts, characters beyond ASCII, and 9007199254740993, which is 2^53 + 1 and has no exact
// double. The last column is empty in each row.
DataTable Sample() {
  return DataTable{"probe",
                   {"Nr", "Wert", "Text; \"zitiert\"", "leer"},
                   {{int64_t{1}, 0.1, std::string("a,b;c"), {}},
                    {int64_t{-30000}, 1.0 / 3.0, std::string("Zeile\r\nzwei \"x\""), {}},
                    {int64_t{9007199254740993}, 2.5e-300, std::string("Ärger ≤ α"), {}}},
                   {}};
}

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, so a comparison with expected text fails.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

TEST(TableCsv, BothFormsReadBackToTheValues) {
  struct Form {
    CsvStyle style;
    bool bom;
  };
  const DataTable table = Sample();
  for (const Form& form : {Form{kGermanCsv, true}, Form{kEnglishCsv, false}}) {
    const char decimal = form.style.decimalSeparator;
    const CsvFile file = ReadCsv(TableCsv(table, form.style), form.style.separator);
    EXPECT_EQ(file.byteOrderMark, form.bom);
    // The header and three rows: the line break inside the quoted text of the second row must not
    // start a record of its own.
    ASSERT_EQ(file.records.size(), 4u);
    const CsvRecord& header = file.records[0];
    ASSERT_EQ(header.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(header[i].text, table.columns[i]);
      EXPECT_TRUE(header[i].quoted);
    }
    for (size_t r = 0; r < 3; ++r) {
      const CsvRecord& row = file.records[r + 1];
      ASSERT_EQ(row.size(), 4u);
      // Compared as an integer, since a way through double would change the last digit of 2^53 +
      // 1.
      EXPECT_EQ(CsvInteger(row[0]), std::get<int64_t>(table.rows[r][0]));
      // Full precision: the real reads back to the same double.
      EXPECT_EQ(CsvNumber(row[1], decimal), std::get<double>(table.rows[r][1]));
      EXPECT_TRUE(row[2].quoted);
      EXPECT_EQ(row[2].text, std::get<std::string>(table.rows[r][2]));
      EXPECT_EQ(row[3].text, "");
      // Quotes tell a text from an empty cell, which is written as nothing at all.
      EXPECT_FALSE(row[3].quoted);
    }
  }
}

TEST(TableCsv, TheExactBytesOfEachForm) {
  // The German form has a byte order mark, semicolons and decimal commas; the English one has no
  // mark, commas and decimal points. Both end each record, the last one included, with CR LF.
  const DataTable table{"t", {"a", "b"}, {{int64_t{7}, 25.48}, {std::string("x"), 0.5}}, {}};
  EXPECT_EQ(TableCsv(table, kGermanCsv), "\xEF\xBB\xBF\"a\";\"b\"\r\n7;25,48\r\n\"x\";0,5\r\n");
  EXPECT_EQ(TableCsv(table, kEnglishCsv), "\"a\",\"b\"\r\n7,25.48\r\n\"x\",0.5\r\n");
}

TEST(TableCsv, RealsInTheirShortestRoundTripForm) {
  struct Case {
    double value;
    const char* german;
  };
  // As many digits as are needed to get the same double back: 25.5 stays short, while 0.1 + 0.2
  // needs 17 digits to differ from 0.3. Infinity has no number form and becomes an empty cell.
  const Case cases[] = {
      {25.5, "25,5"},     {0.1 + 0.2, "0,30000000000000004"},
      {30000.0, "30000"}, {-0.0045, "-0,0045"},
      {1e-300, "1e-300"}, {std::numeric_limits<double>::infinity(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatTableValue(c.value, kGermanCsv), c.german);
  EXPECT_EQ(FormatTableValue(0.30000000000000004, kEnglishCsv), "0.30000000000000004");
}

TEST(PublishedTables, ARepeatReplacesTheTableOfTheSameName) {
  StartHeadless();
  constexpr TableHeading<1> kFirst{"erste", {"x"}};
  constexpr TableHeading<2> kSecond{"zweite", {"x", "y"}};
  PublishTable(kFirst, {{int64_t{1}}});
  PublishTable(kSecond, {{int64_t{2}}});  // a short row is filled with empty cells
  // Replaces the rows and does not add to them, and the table keeps its place: "erste" stays ahead
  // of "zweite" although it was published last.
  PublishTable(kFirst, {{int64_t{3}}, {int64_t{4}}});
  const std::vector<DataTable>& current = PublishedTables();
  ASSERT_EQ(current.size(), 2u);
  EXPECT_EQ(current[0].name, "erste");
  EXPECT_EQ(current[0].rows.size(), 2u);
  EXPECT_EQ(current[1].name, "zweite");
  ASSERT_EQ(current[1].rows[0].size(), 2u);
  // std::monostate is the empty cell that filled up the short row.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(current[1].rows[0][1]));
  WithdrawTables();
  EXPECT_TRUE(PublishedTables().empty());
}

TEST(PublishedTables, DataDirNumbersOnAfterTheFilesThere) {
  const std::string dir = MakeTempDir();
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the directory is searched.
  std::ofstream(dir + "/data-007-alt.csv") << "old";
  std::ofstream(dir + "/data-9-x.txt") << "other";  // a text beside a table counts too
  std::ofstream(dir + "/snap-020.txt") << "snapshot";
  StartHeadless();
  UseDataDirectory(dir);
  constexpr TableHeading<1> kHeading{"runs-verteilung", {"Runs"}};
  PublishTable(kHeading, {{int64_t{1}}});
  // With a data directory each publication writes a file of its own, also under a repeated name.
  // The highest number there is 9, from the text file, so these become 010 and 011; the 020 of the
  // snapshot does not count.
  PublishTable(kHeading, {{int64_t{2}}});
  const std::vector<DataFile> files = ReadDataFiles(dir);
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].fileName, "data-007-alt.csv");
  EXPECT_EQ(files[1].fileName, "data-010-runs-verteilung.csv");
  EXPECT_EQ(files[2].fileName, "data-011-runs-verteilung.csv");
  EXPECT_EQ(files[2].bytes, "\xEF\xBB\xBF\"Runs\"\r\n2\r\n");
  fs::remove_all(dir);
}

TEST(PublishedTables, SavedIntoTheFolderWithTheTextBeside) {
  // The folder itself does not exist yet. Without tables nothing may create it; the first real
  // save has to.
  const std::string dir = MakeTempDir() + "/Kolvarin-Daten";
  StartHeadless();
  EXPECT_EQ(SaveCurrentTables(dir), "Keine Daten zu diesem Bildschirm");
  EXPECT_FALSE(fs::exists(dir));

  constexpr TableHeading<1> kList{"wochenliste", {"Woche"}};
  constexpr TableHeading<1> kOther{"jahr", {"Tag"}};
  // The third argument is the table's text form, saved as a .txt under the same number as its CSV.
  // The other table has none and gets no .txt.
  PublishTable(kList, {{int64_t{1}}}, "liste\r\n");
  PublishTable(kOther, {{int64_t{2}}});
  EXPECT_EQ(SaveCurrentTables(dir), "Daten gespeichert: " + dir);
  // A second save writes the same tables again under new numbers, 003 and 004, and leaves the
  // first files alone.
  EXPECT_EQ(SaveCurrentTables(dir), "Daten gespeichert: " + dir);
  for (const char* name : {"data-001-wochenliste.csv", "data-002-jahr.csv",
                           "data-003-wochenliste.csv", "data-004-jahr.csv"})
    EXPECT_TRUE(fs::exists(dir + "/" + name)) << name;
  EXPECT_EQ(ReadAll(dir + "/data-003-wochenliste.txt"), "liste\r\n");
  EXPECT_FALSE(fs::exists(dir + "/data-002-jahr.txt"));
  EXPECT_EQ(ReadAll(dir + "/data-004-jahr.csv"), "\xEF\xBB\xBF\"Tag\"\r\n2\r\n");

  const std::string blocked = MakeTempDir() + "/datei";
  std::ofstream(blocked) << "a file where the folder would be";
  // The path is taken by a plain file, so no folder can be made there, and the failure comes back
  // as a message.
  EXPECT_EQ(SaveCurrentTables(blocked),
            "Daten nicht gespeichert: " + blocked + " ist nicht beschreibbar");
  // MakeTempDir made the parent directory, so removing that clears the folder inside it too.
  fs::remove_all(fs::path(dir).parent_path());
  fs::remove_all(fs::path(blocked).parent_path());
}

TEST(PublishedTables, TheDocumentsFolderFromTheUserDirs) {
  const std::string config = MakeTempDir();
  const std::string documents = config + "/Dokumente";
  fs::create_directories(documents);
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied at once, because setenv below may invalidate what getenv returned. Afterwards the old
  // pointer only tells whether the variable was set, as an empty value and no value are restored
  // differently.
  const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  // "$HOME" in the file is replaced by this variable, so it must point to the directory that holds
  // Dokumente.
  setenv("HOME", config.c_str(), 1);

  std::ofstream(config + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                                            << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(DataSaveDirectory(), documents + "/Kolvarin-Daten");
  // A documents folder that does not exist: the home directory.
  std::ofstream(config + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Fehlt\"\n";
  EXPECT_EQ(DataSaveDirectory(), config + "/Kolvarin-Daten");

  // The environment belongs to the whole process and has to be put back for later tests. The
  // checks above are EXPECTs, which carry on after a failure, so this point is still reached.
  if (oldConfig != nullptr)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
  if (oldHome != nullptr)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
  fs::remove_all(config);
}

TEST(PublishedTables, InEnglishTheirNamesHeadersAndWordsAreEnglishAndTheCsvItsForm) {
  const std::string dir = MakeTempDir();
  StartHeadless();
  // Chosen before the table is published: the list below already holds the English name, not just
  // the file.
  UseLanguage("en");
  UseDataDirectory(dir);
  // German texts as the screens publish them; an unknown text stays as it is.
  constexpr TableHeading<3> kHeading{"runs-kennzahlen", {"N", "Mittelwert", "Ketten ≥ 5"}};
  PublishTable(kHeading, {{int64_t{10}, 25.5, std::string("drilling")},
                          {int64_t{20}, 0.25, std::string("0110")}});
  ASSERT_EQ(PublishedTables().size(), 1u);
  EXPECT_EQ(PublishedTables()[0].name, "runs-figures");
  const std::vector<DataFile> files = ReadDataFiles(dir);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].fileName, "data-001-runs-figures.csv");
  // The headers and the word "drilling" are translated, while "0110" passes unchanged. The file
  // has commas, decimal points and no byte order mark.
  EXPECT_EQ(files[0].bytes,
            "\"N\",\"mean\",\"runs of 5 or more\"\r\n"
            "10,25.5,\"three of a kind\"\r\n"
            "20,0.25,\"0110\"\r\n");
  StartHeadless();
}
