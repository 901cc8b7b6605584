#include "platform/table_csv.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

#if defined(__EMSCRIPTEN__)
// The browser's C++ library has no std::to_chars for reals: the same
// shortest form made from printf. The fewest significant digits that read
// back to the same double, then fixed or scientific notation, whichever is
// shorter (fixed on a tie), as std::to_chars chooses.
std::string ShortestReal(double value) {
  char buffer[400];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
  const std::string scientific = buffer;
  const bool negative = scientific[0] == '-';
  const size_t e = scientific.find('e');
  std::string mantissa;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (scientific[i] != '.') mantissa.push_back(scientific[i]);
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  const int count = static_cast<int>(mantissa.size());
  std::string fixed = negative ? "-" : "";
  if (exponent >= count - 1) {
    // A whole number in fixed notation shows all its digits, exactly.
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    fixed = buffer;
  } else if (exponent >= 0) {
    fixed += mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
             mantissa.substr(static_cast<size_t>(exponent + 1));
  } else {
    fixed += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  return fixed.size() <= scientific.size() ? fixed : scientific;
}
#else
std::string ShortestReal(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}
#endif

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
    std::string text = ShortestReal(*real);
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
