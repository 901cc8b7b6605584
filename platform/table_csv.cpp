#include "platform/table_csv.h"

#include <charconv>
#include <cmath>

namespace {

void AppendField(std::string& out, const TableValue& value, const CsvStyle& style) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    out.push_back('"');
    for (char c : *text) {
      if (c == '"') out.push_back('"');
      out.push_back(c);
    }
    out.push_back('"');
    return;
  }
  out += FormatTableValue(value, style);
}

void AppendRow(std::string& out, const TableRow& row, const CsvStyle& style) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out.push_back(style.separator);
    AppendField(out, row[i], style);
  }
  out += "\r\n";
}

}  // namespace

std::string FormatTableValue(const TableValue& value, const CsvStyle& style) {
  if (const auto* count = std::get_if<int64_t>(&value)) return std::to_string(*count);
  if (const auto* real = std::get_if<double>(&value)) {
    // No spreadsheet reads "inf" or "nan": such a cell stays empty.
    if (!std::isfinite(*real)) return {};
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *real).ptr;
    std::string text(buffer, end);
    for (char& c : text)
      if (c == '.') c = style.decimalSeparator;
    return text;
  }
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return {};
}

std::string TableCsv(const DataTable& table, const CsvStyle& style) {
  std::string out = style.byteOrderMark ? "\xEF\xBB\xBF" : "";
  TableRow header;
  for (const std::string& column : table.columns) header.emplace_back(column);
  AppendRow(out, header, style);
  for (const TableRow& row : table.rows) AppendRow(out, row, style);
  return out;
}
