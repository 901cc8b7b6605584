/*
 * Translates a finished table, then passes it to the --data-dir file, the display and the
 * machine's list of current tables, in that order. The list lasts until WithdrawTables empties it,
 * and a table whose name is already there replaces that entry. The record count is a separate
 * value that withdrawing leaves alone.
 */
#include "platform/data_tables.h"

#include <algorithm>

#include "platform/data_files.h"
#include "platform/language.h"
#include "platform/machine.h"
#include "platform/table_csv.h"

void PublishTable(std::string_view name, std::span<const std::string_view> columns,
                  std::vector<TableRow> rows, std::string plainText) {
  Machine& m = M();
  // Names, headers and the words in cells are written in German and marked
  // for the catalogue (context "table"); other texts pass through unchanged.
  DataTable table{TrCtxUtf8("table", name), {}, std::move(rows), std::move(plainText)};
  for (std::string_view column : columns) table.columns.push_back(TrCtxUtf8("table", column));
  for (TableRow& row : table.rows) {
    // Pads a short row and cuts a long one, so each row matches the headings.
    row.resize(table.columns.size());
    for (TableValue& value : row)
      if (auto* text = std::get_if<std::string>(&value)) *text = TrCtxUtf8("table", *text);
  }
  const std::string csv = TableCsv(table, CurrentCsvStyle());
  WriteDataDirFile(table, csv);
  if (m.display) m.display->TablePublished(table, csv);
  const auto same = std::find_if(m.currentTables.begin(), m.currentTables.end(),
                                 [&](const DataTable& t) { return t.name == table.name; });
  // The table is moved only now, because the file and the display above still read it.
  if (same != m.currentTables.end())
    *same = std::move(table);
  else
    m.currentTables.push_back(std::move(table));
}

void PublishRecordsRead(int count) {
  M().recordsRead = count;
}

int RecordsRead() {
  return M().recordsRead;
}

void WithdrawTables() {
  Machine& m = M();
  if (m.currentTables.empty()) return;
  m.currentTables.clear();
  if (m.display) m.display->TablesWithdrawn();
}
