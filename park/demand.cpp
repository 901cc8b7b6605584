#include "park/demand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/random.h"
#include "platform/runtime.h"

namespace {

constexpr std::string_view kLocation = "ReadDemandFile";
constexpr int kInvalidNumber = 106;
constexpr char kCtrlZ = 0x1A;

// The demand file read the DOS way, a buffer at a time so that memory stays
// the same whatever the file's size: a Ctrl-Z ends it as the physical end does.
struct TextReader {
  int fd = -1;
  std::array<char, 65536> buffer{};
  size_t pos = 0;
  size_t length = 0;
  bool physicalEnd = false;

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  // Closes the file however reading ends (a runtime error throws).
  ~TextReader() {
    if (fd >= 0) close(fd);
  }
};

void OpenReader(TextReader& r, const std::string& path) {
  r.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (r.fd < 0) RunError(errno, kLocation);
  // A directory opens on this system; reading it is what fails.
  struct stat info {};
  if (fstat(r.fd, &info) == 0 && S_ISDIR(info.st_mode)) RunError(EISDIR, kLocation);
}

// The next character without taking it, or -1 at the physical end.
int Peek(TextReader& r) {
  while (r.pos >= r.length) {
    if (r.physicalEnd) return -1;
    const ssize_t got = read(r.fd, r.buffer.data(), r.buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      RunError(errno, kLocation);
    }
    r.pos = 0;
    r.length = static_cast<size_t>(got);
    if (got == 0) r.physicalEnd = true;
  }
  return static_cast<uint8_t>(r.buffer[r.pos]);
}

void Take(TextReader& r) {
  ++r.pos;
}

bool AtEnd(TextReader& r) {
  const int c = Peek(r);
  return c < 0 || c == kCtrlZ;
}

bool IsBlank(int c) {
  return c <= 0x20;
}

int DigitValue(int c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  return v < base ? v : -1;
}

// Takes the characters above 20h as a number: an optional sign, then decimal
// digits or "$" and hexadecimal digits, nothing else, within the signed 32-bit
// range; anything else does not convert (106). Converted as it is read, so a
// long run of leading zeros costs no memory.
int32_t ReadNumberText(TextReader& r) {
  bool negative = false;
  int c = Peek(r);
  if (c == '+' || c == '-') {
    negative = c == '-';
    Take(r);
    c = Peek(r);
  }
  int base = 10;
  if (c == '$') {
    base = 16;
    Take(r);
    c = Peek(r);
  }
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t value = 0;
  bool anyDigit = false;
  for (; c >= 0 && !IsBlank(c); c = Peek(r)) {
    const int digit = DigitValue(c, base);
    if (digit < 0) RunError(kInvalidNumber, kLocation);
    value = value * base + digit;
    if (value > kLimit) RunError(kInvalidNumber, kLocation);
    anyDigit = true;
    Take(r);
  }
  if (!anyDigit) RunError(kInvalidNumber, kLocation);
  if (negative) return static_cast<int32_t>(-value);
  if (value == kLimit) RunError(kInvalidNumber, kLocation);
  return static_cast<int32_t>(value);
}

// Skips blanks and control characters, then reads a number; at the end of
// the file the value is 0. Only the low 16 bits of the number are kept.
int16_t ReadInteger(TextReader& r) {
  while (!AtEnd(r) && IsBlank(Peek(r))) Take(r);
  if (AtEnd(r)) return 0;
  const int32_t value = ReadNumberText(r);
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

// Up to and including the next carriage return and a line feed right after
// it: a line feed alone ends no line.
void SkipLine(TextReader& r) {
  while (!AtEnd(r)) {
    const int c = Peek(r);
    Take(r);
    if (c == '\r') {
      if (Peek(r) == '\n') Take(r);
      return;
    }
  }
}

}  // namespace

void ReadDemandFile(DemandTable& table, int16_t& n, const std::string& path) {
  table = DemandTable{};
  n = 0;
  TextReader reader;
  OpenReader(reader, path);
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
