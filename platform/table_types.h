// The types of the data tables a program publishes beside its screens: what
// the machine's state, the displays and the CSV files share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A cell: empty, a count, a real (written at full precision) or text (UTF-8).
using TableValue = std::variant<std::monostate, int64_t, double, std::string>;
using TableRow = std::vector<TableValue>;

// A table's name (part of its file name) and its column headers, UTF-8. Each
// table has one heading, so that an edition in another language translates
// it in one place.
template <size_t N>
struct TableHeading {
  std::string_view name;
  std::array<std::string_view, N> columns;
};

// A published table.
struct DataTable {
  std::string name;
  std::vector<std::string> columns;
  std::vector<TableRow> rows;
  // The same data as a text document (the weekly list as the printer gets
  // it), saved beside the CSV when the user saves the screen's data; empty:
  // none.
  std::string plainText;
};

// How a CSV file is written: the separator, the decimal separator of reals
// and whether the file starts with a byte-order mark (German spreadsheets
// take a double-clicked file as UTF-8 only then).
struct CsvStyle {
  char separator;
  char decimalSeparator;
  bool byteOrderMark;
};
inline constexpr CsvStyle kGermanCsv{';', ',', true};
inline constexpr CsvStyle kEnglishCsv{',', '.', false};
