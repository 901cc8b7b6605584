/*
 * Saves data tables as numbered files, either one at a time into the machine's data directory or
 * all current tables at once into a directory for the user. Both continue after the highest number
 * found there. The first way scans once and then counts in the machine, the second scans at each
 * save.
 */
#include "platform/data_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/language.h"
#include "platform/machine.h"
#include "platform/table_csv.h"
#include "platform/user_dirs.h"

namespace fs = std::filesystem;

namespace {

// data-NNN-NAME.EXT, at least three digits as the snapshots have.
std::string DataFileName(int number, const std::string& name, const char* extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return "data-" + std::string(digits) + "-" + name + extension;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file << bytes;
  // Closing before the test brings out buffered bytes, so a late write error counts too; a failed
  // open also ends up here.
  file.close();
  return !file.fail();
}

}  // namespace

// Gives 0 for a missing or unreadable directory, so numbering starts at 1. "data-007-x.csv" counts
// as 7, "data-12.csv" doesn't count, as no "-" follows its digits.
int HighestDataNumber(const std::string& directory) {
  int highest = 0;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with("data-")) continue;
    size_t i = 5;
    int number = 0;
    // The bound stops number at 9999999 at most, well within int.
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && number < 1000000)
      number = number * 10 + (name[i++] - '0');
    if (i > 5 && i < name.size() && name[i] == '-') highest = std::max(highest, number);
  }
  return highest;
}

void WriteDataDirFile(const DataTable& table, const std::string& csv) {
  Machine& m = M();
  if (m.dataDir.empty()) return;
  std::error_code ec;
  // A negative count means that the directory hasn't been scanned yet.
  if (m.dataCount < 0) {
    fs::create_directories(m.dataDir, ec);
    m.dataCount = HighestDataNumber(m.dataDir);
  }
  ++m.dataCount;
  const fs::path path = fs::path(m.dataDir) / DataFileName(m.dataCount, table.name, ".csv");
  if (!WriteFile(path, csv)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}

std::string DataSaveDirectory() {
  return (fs::path(DocumentsDirectory()) / "Kolvarin-Daten").string();
}

std::string SaveCurrentTables(const std::string& directory) {
  const Machine& m = M();
  if (m.currentTables.empty()) return TrUtf8("Keine Daten zu diesem Bildschirm");
  std::error_code ec;
  const std::string shown = fs::absolute(directory, ec).lexically_normal().string();
  const std::string refused =
      TrUtf8("Daten nicht gespeichert: ") + shown + TrUtf8(" ist nicht beschreibbar");
  fs::create_directories(directory, ec);
  // What decides is whether the directory exists now, whatever create_directories reported.
  if (!fs::is_directory(directory, ec)) return refused;
  int number = HighestDataNumber(directory);
  for (const DataTable& table : m.currentTables) {
    // A table's .csv and .txt share one number. When a write fails, the files already written
    // stay.
    ++number;
    if (!WriteFile(fs::path(directory) / DataFileName(number, table.name, ".csv"),
                   TableCsv(table, CurrentCsvStyle())))
      return refused;
    if (!table.plainText.empty() &&
        !WriteFile(fs::path(directory) / DataFileName(number, table.name, ".txt"), table.plainText))
      return refused;
  }
  return TrUtf8("Daten gespeichert: ") + shown;
}

std::string SaveCurrentTables() {
  return SaveCurrentTables(DataSaveDirectory());
}

const CsvStyle& CurrentCsvStyle() {
  return LanguageIsGerman() ? kGermanCsv : kEnglishCsv;
}
