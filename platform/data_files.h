// The published tables as files: data-NNN-NAME.csv in --data-dir as each is
// published, and the current screen's tables saved on the user's command
// (the window's and the terminal's Ctrl+F6) into the documents folder.
#pragma once

#include <string>

#include "platform/table_types.h"

// The highest NNN of the files data-NNN-... in the directory; 0 for none.
int HighestDataNumber(const std::string& directory);

// Writes the table as the next data-NNN-NAME.csv of --data-dir, when it is
// given; NNN counts on across the run, after the files already there.
void WriteDataDirFile(const DataTable& table, const std::string& csv);

// The documents folder (XDG_DOCUMENTS_DIR of the user-dirs file, else the
// home directory, else the current one) with Kolvarin-Daten in it.
std::string DataSaveDirectory();

// Saves the current screen's tables into the directory (made when missing)
// as data-NNN-NAME.csv, numbered on after the files there, each table's text
// document beside its CSV as data-NNN-NAME.txt. Returns the notice to show
// (UTF-8): the folder, or why nothing was saved.
std::string SaveCurrentTables(const std::string& directory);
// The same into DataSaveDirectory().
std::string SaveCurrentTables();

// The CSV form of the current language: German or English.
const CsvStyle& CurrentCsvStyle();
