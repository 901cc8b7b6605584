// Lessons: a live session recorded as a keyboard script of its real inputs
// (where among the program's input points each key arrived, the time of day
// each Randomize read), and such a recording read back, strictly, since a
// lesson file comes from anyone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/keyscript.h"
#include "platform/lesson_state.h"

struct ProgramEnd;

inline constexpr int kLessonFormat = 1;
inline constexpr size_t kLessonFileLimit = 1 << 20;
inline constexpr size_t kLessonLinkLimit = 64 << 10;

// --- Input points -------------------------------------------------------------

// Called where the program may meet input (KeyPressed, ReadKey, Delay,
// ShowFrame): counts the point and delivers the script's steps pinned to it.
void CountInputPoint();
// Delivers the pins the current input point has reached, with their steps.
void DeliverDuePins();
// The keys the display appended to the queue after its first `before`
// codes: recorded, or during a replay that someone watches taken as its
// controls and kept from the program.
void TakeArrivedKeys(size_t before);
// Whether a lesson is being replayed where someone watches.
bool WatchedReplay();
// Whether a replay has not ended yet: it ends at the input point after its
// last step, when the screen that step led to is drawn.
bool ReplayInProgress();
// A watched replay whose next key is due by its recorded time but pinned to
// an input point the program has not reached yet: the program's idle polls
// must not sleep then, or a polling loop takes far longer to reach the point
// than the live session did.
bool ReplayCatchingUp();
// The replay is over (used up or stopped): the keyboard takes over.
void EndReplay();
// Delivers one step of the script (not a pin or a wait): keys into the queue
// (recorded), a snapshot, a break, a time of day for the next Randomize, the
// close button or a signal that ended the recorded session.
void DeliverScriptStep(const ScriptStep& step);
// The time of day a replayed Randomize reads, when the script gives one.
std::optional<TimeOfDay> ReplayedTimeOfDay();

// --- Recording ----------------------------------------------------------------

// Records from now on; path empty: the recording is only kept in memory.
void StartRecording(const std::string& path, const LessonHeader& header);
bool Recording();
// Keys that reached the queue at the current input point.
void RecordKeys(std::span<const uint8_t> codes);
// The keys the display appended to the queue after its first `before` codes.
void RecordArrivedKeys(size_t before);
void RecordTimeOfDay(const TimeOfDay& t);
// The recording so far, a complete lesson.
std::string RecordingText();
// Writes the text into path through a temporary file renamed, so that a
// reader never sees half a lesson. False when it could not be written.
bool WriteFileAtomically(const std::string& path, std::string_view text);
// The end of the session: records what ended it (a break, the close button,
// a signal), writes the --record file and stops recording.
void FinishRecording(const ProgramEnd& end);

// Saves the recording so far as kolvarin-lektion-NNN.txt (the number after
// the highest there) in the directory; the file's path, or nullopt.
std::optional<std::string> SaveLessonSoFar(const std::string& directory);

// --- Reading ------------------------------------------------------------------

struct Lesson {
  LessonHeader header;
  KeyScript script;  // the steps, without the header and the end line
};

// Whether a keyboard script is a lesson (it begins with a lesson's first line).
bool IsLesson(std::string_view text);
// Reads a lesson for the program. Any damage gives nullopt and an error that
// names the line and what is wrong.
std::optional<Lesson> ParseLesson(std::string_view text, std::string_view program,
                                  std::string& error);
