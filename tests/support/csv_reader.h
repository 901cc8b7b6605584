// A small CSV reader for the tests (RFC 4180: quoted fields, doubled quotes,
// CR LF line ends), independent of the code that writes the files, and the
// data files of a run's --data-dir.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct CsvField {
  std::string text;
  bool quoted = false;
};
using CsvRecord = std::vector<CsvField>;

struct CsvFile {
  bool byteOrderMark = false;
  std::vector<CsvRecord> records;  // the header first
};

// Reads the text; a malformed file is a test failure.
inline CsvFile ReadCsv(std::string_view bytes, char separator) {
  CsvFile file;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    file.byteOrderMark = true;
    bytes.remove_prefix(3);
  }
  size_t i = 0;
  CsvRecord record;
  while (i < bytes.size()) {
    CsvField field;
    if (bytes[i] == '"') {
      field.quoted = true;
      ++i;
      for (;;) {
        if (i >= bytes.size()) {
          ADD_FAILURE() << "an unterminated quote";
          return file;
        }
        if (bytes[i] == '"') {
          if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
            field.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field.text.push_back(bytes[i++]);
      }
    } else {
      while (i < bytes.size() && bytes[i] != separator && bytes[i] != '\r' && bytes[i] != '\n') {
        if (bytes[i] == '"') ADD_FAILURE() << "a quote inside an unquoted field";
        field.text.push_back(bytes[i++]);
      }
    }
    record.push_back(std::move(field));
    if (i < bytes.size() && bytes[i] == separator) {
      ++i;
      continue;
    }
    if (bytes.substr(i, 2) != "\r\n") {
      ADD_FAILURE() << "a record that does not end with CR LF at byte " << i;
      return file;
    }
    i += 2;
    file.records.push_back(std::move(record));
    record.clear();
  }
  return file;
}

// A number field as a double; the decimal separator given.
inline double CsvNumber(const CsvField& field, char decimalSeparator) {
  EXPECT_FALSE(field.quoted) << field.text;
  std::string text = field.text;
  std::replace(text.begin(), text.end(), decimalSeparator, '.');
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << "not a number: " << text;
  return value;
}

inline long long CsvInteger(const CsvField& field) {
  EXPECT_FALSE(field.quoted) << field.text;
  long long value = 0;
  const auto [end, ec] =
      std::from_chars(field.text.data(), field.text.data() + field.text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == field.text.data() + field.text.size())
      << "not an integer: " << field.text;
  return value;
}

struct DataFile {
  std::string fileName;  // data-NNN-NAME.csv
  std::string name;      // NAME
  std::string bytes;
};

// The data-NNN-NAME.csv files of a directory, in the order of their numbers.
inline std::vector<DataFile> ReadDataFiles(const std::string& directory) {
  std::vector<DataFile> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("data-") || !name.ends_with(".csv")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const size_t dash = name.find('-', 5);
    files.push_back({name, name.substr(dash + 1, name.size() - dash - 5), bytes.str()});
  }
  // Three digits or more: order by the number, not the text.
  std::sort(files.begin(), files.end(), [](const DataFile& a, const DataFile& b) {
    return std::stoi(a.fileName.substr(5)) < std::stoi(b.fileName.substr(5));
  });
  return files;
}
