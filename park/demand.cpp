#include "demand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "random.h"
#include "runtime.h"

namespace {

constexpr std::string_view kLocation = "ReadDemandFile";
constexpr int kInvalidNumber = 106;
constexpr char kCtrlZ = 0x1A;

// Closes the file however reading ends (a runtime error throws).
struct FileHandle {
  int fd = -1;
  ~FileHandle() {
    if (fd >= 0) close(fd);
  }
};

std::string ReadWholeFile(const std::string& path) {
  FileHandle file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) RunError(errno, kLocation);
  // A directory opens on this system; reading it is what fails.
  struct stat info {};
  if (fstat(file.fd, &info) == 0 && S_ISDIR(info.st_mode)) RunError(EISDIR, kLocation);
  std::string content;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t got = read(file.fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      RunError(errno, kLocation);
    }
    if (got == 0) break;
    content.append(buffer.data(), static_cast<size_t>(got));
  }
  return content;
}

// A text file read the DOS way: a Ctrl-Z ends it as the physical end does.
struct TextReader {
  std::string_view data;
  size_t pos = 0;
};

bool AtEnd(const TextReader& r) {
  return r.pos >= r.data.size() || r.data[r.pos] == kCtrlZ;
}

bool IsBlank(char c) {
  return static_cast<uint8_t>(c) <= 0x20;
}

int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

// An optional sign, then decimal digits or "$" and hexadecimal digits; nothing
// else. Empty when the text is no number or lies outside the signed 32-bit range.
std::optional<int32_t> ConvertNumber(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return std::nullopt;
    value = value * base + digit;
    if (value > kLimit) return std::nullopt;
  }
  if (negative) return static_cast<int32_t>(-value);
  if (value == kLimit) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Skips blanks and control characters, then takes the characters above 20h
// as a number; at the end of the file the value is 0. Only the low 16 bits of
// the number are kept.
int16_t ReadInteger(TextReader& r) {
  while (!AtEnd(r) && IsBlank(r.data[r.pos])) ++r.pos;
  if (AtEnd(r)) return 0;
  const size_t start = r.pos;
  while (r.pos < r.data.size() && !IsBlank(r.data[r.pos])) ++r.pos;
  const std::optional<int32_t> value = ConvertNumber(r.data.substr(start, r.pos - start));
  if (!value) RunError(kInvalidNumber, kLocation);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(*value) & 0xFFFFu));
}

// Up to and including the next carriage return and a line feed right after
// it: a line feed alone ends no line.
void SkipLine(TextReader& r) {
  while (!AtEnd(r)) {
    if (r.data[r.pos++] == '\r') {
      if (r.pos < r.data.size() && r.data[r.pos] == '\n') ++r.pos;
      return;
    }
  }
}

}  // namespace

void ReadDemandFile(DemandTable& table, int16_t& n, const std::string& path) {
  table = DemandTable{};
  n = 0;
  const std::string content = ReadWholeFile(path);
  TextReader reader{content};
  while (!AtEnd(reader) && n < kMaxRecords) {
    ++n;
    DemandRecord& record = Record(table, n);
    for (int entry = 1; entry <= kWeekdays; ++entry)
      record[static_cast<size_t>(entry)] = ReadInteger(reader);
    record[0] = ReadInteger(reader);
    SkipLine(reader);
  }
}

int16_t SimulateDay(int day, const DemandTable& table, int16_t n) {
  int16_t count = 0;
  for (int k = 1; k <= n && k <= kMaxRecords; ++k) {
    const double u = Random();
    if (40.0 * u <= static_cast<double>(Record(table, k)[static_cast<size_t>(day)])) ++count;
  }
  return count;
}
