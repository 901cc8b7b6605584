#include "park/demand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/cp437.h"
#include "platform/random.h"
#include "platform/runtime.h"

namespace {

constexpr std::string_view kLocation = "ReadDemandFile";
constexpr int kInvalidNumber = 106;
constexpr int kCtrlZ = 0x1A;
constexpr size_t kFileBufferSize = 65536;
// A message shows this much of a number that does not convert: a file of
// garbage may hold one "number" of a hundred megabytes.
constexpr size_t kShownTextLength = 40;

// The parser's source of bytes, one piece at a time: a file's reads into one
// buffer, so that memory stays the same whatever the file's size, or bytes in
// memory. A Ctrl-Z ends the text as the physical end does.
struct TextReader {
  std::span<const uint8_t> piece;  // the bytes at hand
  size_t pos = 0;                  // the next of them to take
  bool physicalEnd = false;
  // A file (fd >= 0) is read into buffer.
  int fd = -1;
  std::span<uint8_t> buffer;
  // Bytes in memory not yet handed out, pieceSize at a time.
  std::span<const uint8_t> rest;
  size_t pieceSize = 1;
  // For messages: the path as given (a name for bytes in memory) and the line
  // of the next byte.
  std::string_view path;
  bool isFile = false;
  int line = 1;
  int previous = -1;
};

// The file's name, what failed, and the directory it was looked for in: a
// file in the wrong place is the usual fault, so the message shows where.
std::string FileMessage(const TextReader& r, const std::string& what) {
  if (r.isFile) {
    std::error_code error;
    const std::filesystem::path full =
        std::filesystem::absolute(std::filesystem::path(r.path), error).lexically_normal();
    if (!error && full.has_filename() && full.has_parent_path())
      return full.filename().string() + what + " (in " + full.parent_path().string() + ")";
  }
  return std::string(r.path) + what;
}

[[noreturn]] void FileFault(const TextReader& r, int error) {
  RunError(error, kLocation, FileMessage(r, std::string(": ") + std::strerror(error)));
}

// A directory, FIFO, device or socket ends the program as a directory always
// has: with the system's error number for a directory, and a line that says
// what the name is.
void RefuseUnlessRegular(const TextReader& r, const struct stat& info) {
  if (S_ISREG(info.st_mode)) return;
  if (S_ISDIR(info.st_mode)) FileFault(r, EISDIR);
  std::string what = "Is not a regular file";
  if (S_ISFIFO(info.st_mode))
    what = "Is a FIFO";
  else if (S_ISSOCK(info.st_mode))
    what = "Is a socket";
  else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
    what = "Is a device";
  RunError(EISDIR, kLocation, FileMessage(r, ": " + what));
}

// Closes the file however reading ends (a runtime error throws).
struct OpenFile {
  int fd = -1;

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// Hands the parser its next piece; false at the physical end.
bool Refill(TextReader& r) {
  if (r.physicalEnd) return false;
  if (r.fd >= 0) {
    ssize_t got;
    do {
      // A huge file takes seconds: SIGTERM or Ctrl-Break ends it between
      // two buffers, not only when the menu reads its first key.
      CheckForEnd();
      got = read(r.fd, r.buffer.data(), r.buffer.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0) FileFault(r, errno);
    r.piece = r.buffer.first(static_cast<size_t>(got));
  } else {
    const size_t size = std::min(r.pieceSize, r.rest.size());
    r.piece = r.rest.first(size);
    r.rest = r.rest.subspan(size);
  }
  r.pos = 0;
  r.physicalEnd = r.piece.empty();
  return !r.physicalEnd;
}

// The next character without taking it, or -1 at the physical end.
int Peek(TextReader& r) {
  if (r.pos < r.piece.size() || Refill(r)) return r.piece[r.pos];
  return -1;
}

// A DOS text file holds no NUL byte; one that does is most likely UTF-16 (a
// text editor's "Unicode"), whose every other byte is NUL. Taking the NULs for
// blanks would read "10" as 1 and 0, a different table without a word.
[[noreturn]] void NotPlainText(const TextReader& r) {
  RunError(kInvalidNumber, kLocation,
           FileMessage(r, ", line " + std::to_string(r.line) +
                              ": a NUL byte; this is not a plain text file (perhaps UTF-16): "
                              "save it as plain text"));
}

// Takes the character Peek has shown. Lines are counted for messages the way
// they end for the reader: CR LF, a carriage return alone, a line feed alone.
void Take(TextReader& r) {
  const int c = r.piece[r.pos++];
  if (c == 0) NotPlainText(r);
  if (c == '\r' || (c == '\n' && r.previous != '\r')) ++r.line;
  r.previous = c;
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

// Takes a character of a number, keeping of its text what a message shows.
void TakeShown(TextReader& r, int c, std::string& text) {
  if (text.size() <= kShownTextLength) text += static_cast<char>(c);
  Take(r);
}

// Ends the program with 106 and a line that shows the number's text as far as
// it goes (text holds what has been taken of it) and where it stands.
[[noreturn]] void NotANumber(TextReader& r, std::string text, int line, std::string_view why) {
  for (int c = Peek(r); c >= 0 && !IsBlank(c) && text.size() <= kShownTextLength; c = Peek(r))
    TakeShown(r, c, text);
  // UTF-16 with a byte-order mark: the mark does not convert, a NUL follows.
  if (Peek(r) == 0) NotPlainText(r);
  std::string shown = Cp437ToUtf8(text.substr(0, kShownTextLength));
  if (text.size() > kShownTextLength) shown += "...";
  RunError(
      kInvalidNumber, kLocation,
      FileMessage(r, ", line " + std::to_string(line) + ": \"" + shown + "\" " + std::string(why)));
}

// Takes the characters above 20h as a number: an optional sign, then decimal
// digits or "$" and hexadecimal digits, nothing else, within the signed 32-bit
// range; anything else does not convert (106). Converted as it is read, so a
// long run of leading zeros costs no memory.
int32_t ReadNumberText(TextReader& r) {
  constexpr std::string_view kNotANumber = "is not a whole number";
  constexpr std::string_view kOutOfRange = "is out of range (-2147483648 to 2147483647)";
  const int line = r.line;
  std::string text;  // for a message
  bool negative = false;
  int c = Peek(r);
  if (c == '+' || c == '-') {
    negative = c == '-';
    TakeShown(r, c, text);
    c = Peek(r);
  }
  int base = 10;
  if (c == '$') {
    base = 16;
    TakeShown(r, c, text);
    c = Peek(r);
  }
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t value = 0;
  bool anyDigit = false;
  for (; c >= 0 && !IsBlank(c); c = Peek(r)) {
    const int digit = DigitValue(c, base);
    if (digit < 0) NotANumber(r, text, line, kNotANumber);
    value = value * base + digit;
    if (value > kLimit) NotANumber(r, text, line, kOutOfRange);
    anyDigit = true;
    TakeShown(r, c, text);
  }
  if (!anyDigit) NotANumber(r, text, line, kNotANumber);
  if (negative) return static_cast<int32_t>(-value);
  if (value == kLimit) NotANumber(r, text, line, kOutOfRange);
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

// Up to and including the next line end: a carriage return with a line feed
// right after it, a carriage return alone or a line feed alone (the files
// written on Linux and macOS).
void SkipLine(TextReader& r) {
  while (!AtEnd(r)) {
    const int c = Peek(r);
    Take(r);
    if (c == '\n') return;
    if (c == '\r') {
      if (Peek(r) == '\n') Take(r);
      return;
    }
  }
}

// The reading itself, whatever the bytes come from.
void ReadRecords(DemandTable& table, int16_t& n, TextReader& reader) {
  table = DemandTable{};
  n = 0;
  while (!AtEnd(reader) && n < kMaxRecords) {
    ++n;
    DemandRecord& record = Record(table, n);
    for (int entry = 1; entry <= kWeekdays; ++entry)
      record[static_cast<size_t>(entry)] = ReadInteger(reader);
    record[0] = ReadInteger(reader);
    SkipLine(reader);
  }
}

}  // namespace

void ReadDemandFile(DemandTable& table, int16_t& n, const std::string& path) {
  TextReader reader;
  reader.path = path;
  reader.isFile = true;
  // Only a regular file is read. Looked at before it is opened: opening a FIFO
  // waits for a writer, and a device (/dev/zero) never ends.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) FileFault(reader, errno);
  RefuseUnlessRegular(reader, info);
  OpenFile file;
  // Without blocking, should the name have become a FIFO since.
  file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file.fd < 0) FileFault(reader, errno);
  if (fstat(file.fd, &info) != 0) FileFault(reader, errno);
  RefuseUnlessRegular(reader, info);
  std::vector<uint8_t> buffer(kFileBufferSize);
  reader.fd = file.fd;
  reader.buffer = buffer;
  ReadRecords(table, n, reader);
}

void ReadDemandBytes(DemandTable& table, int16_t& n, std::span<const uint8_t> bytes,
                     std::string_view name, size_t pieceSize) {
  TextReader reader;
  reader.rest = bytes;
  reader.pieceSize = std::max<size_t>(pieceSize, 1);
  reader.path = name;
  ReadRecords(table, n, reader);
}

int16_t SimulateDay(int day, const DemandTable& table, int16_t n) {
  int16_t count = 0;
  for (int k = 1; k <= n && k <= kMaxRecords; ++k) {
    const double u = Random();
    if (40.0 * u <= static_cast<double>(Record(table, k)[static_cast<size_t>(day)])) ++count;
  }
  return count;
}
