// Tables as CSV text (RFC 4180): UTF-8, a header row, CR LF line ends. Text
// is always quoted (a quote doubled), numbers never, so that a spreadsheet
// keeps text such as "0110..." as text. Pure.
#pragma once

#include <string>

#include "platform/table_types.h"

// A value as the file writes it, without quotes: a real in its shortest form
// that reads back to the same double, with the style's decimal separator.
std::string FormatTableValue(const TableValue& value, const CsvStyle& style);

std::string TableCsv(const DataTable& table, const CsvStyle& style);
