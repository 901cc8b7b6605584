#include "platform/data_tables.h"

#include <algorithm>

#include "platform/data_files.h"
#include "platform/machine.h"
#include "platform/table_csv.h"

void PublishTable(std::string_view name, std::span<const std::string_view> columns,
                  std::vector<TableRow> rows, std::string plainText) {
  Machine& m = M();
  DataTable table{
      std::string(name), {columns.begin(), columns.end()}, std::move(rows), std::move(plainText)};
  for (TableRow& row : table.rows) row.resize(table.columns.size());
  const std::string csv = TableCsv(table, m.csvStyle);
  WriteDataDirFile(table, csv);
  if (m.display) m.display->TablePublished(table, csv);
  const auto same = std::find_if(m.currentTables.begin(), m.currentTables.end(),
                                 [&](const DataTable& t) { return t.name == table.name; });
  if (same != m.currentTables.end())
    *same = std::move(table);
  else
    m.currentTables.push_back(std::move(table));
}

void WithdrawTables() {
  Machine& m = M();
  if (m.currentTables.empty()) return;
  m.currentTables.clear();
  if (m.display) m.display->TablesWithdrawn();
}
