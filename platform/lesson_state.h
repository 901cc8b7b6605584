// The state of recording and replaying a session, part of the machine.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/time_of_day.h"

// What a lesson's header says besides its steps.
struct LessonHeader {
  std::string program;  // "randtest"
  std::string edition;  // "colour", "monochrome", "standard"
  std::string version;
  std::string language = "de";
  std::string graphics;            // "vga", "ega", "none"; empty: not said
  std::optional<TimeOfDay> clock;  // --clock of the session
};

struct LessonState {
  // The program's input points so far: KeyPressed, ReadKey, Delay and
  // ShowFrame calls. Their sequence depends only on the program's inputs, so a
  // replay meets the same points whatever the speed of the machine.
  int64_t points = 0;

  // Replaying: the input point of the last pin reached, and the times of day
  // delivered for the next Randomize.
  int64_t pinnedPoint = 0;
  // The drawing calls since the last input point that looked for a signal;
  // a signal noticed there is recorded with their number, and replayed at the
  // same call (replaySignalAt, -1: none), so that the last picture is the
  // live one.
  int64_t drawChecks = 0;
  bool endedInDrawing = false;
  int replaySignal = 0;
  int64_t replaySignalAt = -1;
  std::deque<TimeOfDay> times;
  // A lesson replayed where someone watches: paced by its recorded times,
  // the viewer's keys steer it (Space pauses, End jumps, Esc stops).
  bool replaying = false;
  bool paused = false;
  bool jumping = false;     // End: the rest on virtual time, at once
  int64_t deliveredMs = 0;  // program time of the last pin delivered
  std::string status;       // what the title says of the replay

  // Recording.
  bool recording = false;
  std::string path;  // --record; empty: only kept in memory
  LessonHeader header;
  std::string steps;  // the steps so far, in lines
  bool pinned = false;
  int64_t recordedPoint = 0;  // the input point of the last pin written
  int64_t startMs = 0;        // program time when the recording started
  int64_t recordedMs = 0;     // the last pin's time since then, as written
};
