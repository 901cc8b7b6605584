// The demand table of the parking simulation: read once from "ka_lunt.dat",
// and the simulation of one weekday of one week.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

inline constexpr int kMaxRecords = 60;
inline constexpr int kWeekdays = 6;  // Monday to Saturday
inline constexpr std::string_view kDemandFileName = "ka_lunt.dat";

// One user's demand: entries 1 to 6 are Monday to Saturday in fortieths (the
// user takes a place with probability v/40); entry 0 is the week limit, the
// seventh number of the record's line.
using DemandRecord = std::array<int16_t, 7>;

// Records 1 to 60; records above the record count stay zero.
struct DemandTable {
  std::array<DemandRecord, kMaxRecords> records{};
};

// Record k, 1-based.
inline const DemandRecord& Record(const DemandTable& table, int k) {
  return table.records.at(static_cast<size_t>(k - 1));
}
inline DemandRecord& Record(DemandTable& table, int k) {
  return table.records.at(static_cast<size_t>(k - 1));
}

// Fills the table and the record count n from the demand file. A file that
// cannot be opened or read ends the program with the system's error number (2
// when it is missing; 21 for anything but a regular file: a directory, FIFO,
// device or socket), a number that does not convert or a NUL byte (not a text
// file) with 106; a further line on standard error names the file and says
// what failed. Reading stops after the 60th record: further lines are not
// looked at. A pending end (SIGTERM, Ctrl-Break) is acted on between reads.
void ReadDemandFile(DemandTable& table, int16_t& n,
                    const std::string& path = std::string(kDemandFileName));

// The same reading of a demand file's bytes held in memory; name stands for the
// file in messages. The parser takes the bytes pieceSize at a time, as it takes
// a file's reads, so that the joins between two reads can be tried in memory.
void ReadDemandBytes(DemandTable& table, int16_t& n, std::span<const uint8_t> bytes,
                     std::string_view name = kDemandFileName,
                     size_t pieceSize = std::numeric_limits<size_t>::max());

// The number of users (0 to n) who take a place on weekday day (1 Monday to 6
// Saturday) in one simulated week; one draw of the runtime generator per user.
int16_t SimulateDay(int day, const DemandTable& table, int16_t n);
