// The data behind a result screen as named tables: a screen publishes them
// when it shows its result, and the platform writes them as CSV files
// (--data-dir), saves them on the user's command or hands them to the
// browser page. Nothing of the screen changes.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/table_types.h"

// Publishes a table of the current screen. It replaces a table of the same
// name that the screen published before (a repeated experiment), otherwise
// it joins them. Every row has a value for every column.
void PublishTable(std::string_view name, std::span<const std::string_view> columns,
                  std::vector<TableRow> rows, std::string plainText = {});

template <size_t N>
void PublishTable(const TableHeading<N>& heading, std::vector<TableRow> rows,
                  std::string plainText = {}) {
  PublishTable(heading.name, heading.columns, std::move(rows), std::move(plainText));
}

// How many records the program read from its input file (parksim's users
// from the demand file): for a display that says so beside the screen (the
// browser page); nothing of the screen changes.
void PublishRecordsRead(int count);
int RecordsRead();  // -1 until a program publishes it

// The screen that published its tables has been left: they are no longer
// the current screen's (the files written stay).
void WithdrawTables();
