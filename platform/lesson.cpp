/*
 * Turns a live session into a keyboard script and plays such a script back, with inputs tied to
 * counted input points instead of to the clock. Recording appends to one growing text in the
 * machine's LessonState: a pin gives the distance from the pin before, then come the inputs that
 * arrived at that point. Replay walks the parsed steps with scriptPos and delivers those whose pin
 * the point counter has reached. A lesson can record while it replays, since delivered keys,
 * snapshots and arriving keys pass through the same Record. StartRecording has to come first, and
 * FinishRecording adds the cause of the end before it writes the file.
 */
#include "platform/lesson.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/breaks.h"
#include "platform/clock.h"
#include "platform/language_choice.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "platform/snapshot.h"
#include "platform/user_dirs.h"

namespace {

// The trailing space belongs to the mark: the format number follows it directly. RecordingText
// writes it, IsLesson looks for it and ParseLesson cuts it off by its length, so all three change
// together.
constexpr std::string_view kFirstLine = "kolvarin lesson ";

// Takes 0 to 99; a larger n would give a character beyond '9' in the first place.
std::string TwoDigits(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// Hours 8, minutes 5, seconds 3 and hundredths 7 give "08:05:03.07", the HH:MM:SS.hh form that
// ParseLesson asks of the header's clock.
std::string ClockText(const TimeOfDay& t) {
  return TwoDigits(t.hours) + ":" + TwoDigits(t.minutes) + ":" + TwoDigits(t.seconds) + "." +
         TwoDigits(t.hundredths);
}

// The real time between inputs only paces a replay: a tenth of a second is
// as fine as a viewer sees, and it is most of what a recording holds, so a
// coarser time keeps a long session's link short. The times are rounded on
// the recording's own clock, not each gap alone, so that they add up to the
// session's time without drifting.
constexpr int64_t kPaceGrainMs = 100;

// Starts a new line with a pin unless the last pin is this input point.
void Pin() {
  LessonState& l = M().lesson;
  if (l.pinned && l.recordedPoint == l.points) return;
  // Adding half a grain before the division rounds to the nearest tenth: 1260 ms after the start
  // becomes 1310 / 100 * 100 = 1300. With the last pin at 1000 ms and four points back, the pin
  // reads "{@4,300}".
  const int64_t at = (ProgramTimeMs() - l.startMs + kPaceGrainMs / 2) / kPaceGrainMs * kPaceGrainMs;
  const int64_t ms = std::clamp<int64_t>(at - l.recordedMs, 0, 100'000'000);
  l.steps += "{@" + std::to_string(l.points - l.recordedPoint) + "," + std::to_string(ms) + "}";
  l.pinned = true;
  l.recordedPoint = l.points;
  // Keeps the rounded time, not the real one, so the next gap is measured from what the replay
  // will have added up to.
  l.recordedMs = at;
}

// Inputs at the same point share one line and one pin; the first input at a new point opens a new
// line. Does nothing while no recording runs, so callers need not ask first.
void Record(std::string_view text) {
  LessonState& l = M().lesson;
  if (!l.recording) return;
  // Worked out before Pin, which sets the very fields this looks at.
  const bool newLine = !(l.pinned && l.recordedPoint == l.points);
  if (newLine) l.steps += "\n";
  Pin();
  l.steps += text;
}

// Splits at the first space, so a value may hold further spaces. An empty name or an empty value
// gives false and leaves both outputs untouched.
bool SplitField(const std::string& text, std::string& name, std::string& value) {
  const size_t space = text.find(' ');
  if (space == std::string::npos || space == 0 || space + 1 >= text.size()) return false;
  name = text.substr(0, space);
  value = text.substr(space + 1);
  return true;
}

std::string AtLine(int line) {
  return "line " + std::to_string(line) + ": ";
}

}  // namespace

// --- Input points -------------------------------------------------------------

void CountInputPoint() {
  // ReachInputPoint counts points as well. One input point must go through only one of the two, or
  // later pins would fall due a point too early.
  ++M().lesson.points;
  DeliverDuePins();
}

// Pins are relative: with pinnedPoint at 4, a pin of 3 falls due when points reaches 7. Several
// due pins are delivered in one call, including a pin of 0. A Wait step stops both loops and stays
// at scriptPos.
void DeliverDuePins() {
  Machine& m = M();
  if (!m.script) return;
  const auto& steps = m.script->steps;
  while (m.scriptPos < steps.size() && steps[m.scriptPos].kind == ScriptStep::Kind::Point &&
         m.lesson.pinnedPoint + steps[m.scriptPos].points <= m.lesson.points) {
    m.lesson.pinnedPoint += steps[m.scriptPos].points;
    m.lesson.deliveredMs = ProgramTimeMs();
    ++m.scriptPos;
    while (m.scriptPos < steps.size() && steps[m.scriptPos].kind != ScriptStep::Kind::Point &&
           steps[m.scriptPos].kind != ScriptStep::Kind::Wait) {
      const ScriptStep& step = steps[m.scriptPos];
      // Moves on before the delivery, so that whatever the step sets off finds the script already
      // past it.
      ++m.scriptPos;
      DeliverScriptStep(step);
    }
  }
}

// True also means that scriptPos is a valid index, which ReplayCatchingUp and Pace rely on when
// they read the next step. It turns false with the last step delivered, while replaying stays set
// until EndReplay.
bool WatchedReplay() {
  const Machine& m = M();
  return m.lesson.replaying && m.traits.ownKeyboard && m.script &&
         m.scriptPos < m.script->steps.size();
}

bool ReplayInProgress() {
  return M().lesson.replaying;
}

// With the last pin at point 40, delivered at 2000 ms, and a next pin of 5 points and 300 ms, this
// is true from 2300 ms on for as long as the program is still short of point 45.
bool ReplayCatchingUp() {
  const Machine& m = M();
  if (!WatchedReplay()) return false;
  const LessonState& l = m.lesson;
  const ScriptStep& next = m.script->steps[m.scriptPos];
  return !l.paused && next.kind == ScriptStep::Kind::Point &&
         l.pinnedPoint + next.points > l.points && ProgramTimeMs() >= l.deliveredMs + next.waitMs;
}

// Moving scriptPos to the end drops the steps not yet delivered. A second call changes nothing
// more, as the flags and the status are cleared by then.
void EndReplay() {
  Machine& m = M();
  LessonState& l = m.lesson;
  if (m.script) m.scriptPos = m.script->steps.size();
  if (l.jumping) {
    // Back on the clock: the next frame is due at once.
    m.traits.realTime = true;
    // Has to precede the next line, so that lastPresentMs is set back from real program time and
    // not from the virtual time of the jump.
    UseVirtualTime(false);
    m.lastPresentMs = ProgramTimeMs() - 1000;
    m.scriptWaitUntil = -1;
  }
  l.replaying = l.paused = l.jumping = false;
  if (!l.status.empty() && m.display) m.display->ShowStatus("");
  l.status.clear();
}

// In a watched replay the new codes are copied out and cut from the queue before they are looked
// at, so neither the program nor the recording gets them. Otherwise they stay queued and are only
// recorded.
void TakeArrivedKeys(size_t before) {
  Machine& m = M();
  auto& keys = m.input.keys;
  if (!WatchedReplay() || keys.size() <= before) {
    RecordArrivedKeys(before);
    return;
  }
  const std::vector<uint8_t> arrived(keys.begin() + static_cast<std::ptrdiff_t>(before),
                                     keys.end());
  keys.resize(before);
  LessonState& l = m.lesson;
  for (size_t i = 0; i < arrived.size(); ++i) {
    if (arrived[i] == ' ') {
      l.paused = !l.paused;
    } else if (arrived[i] == 27) {
      EndReplay();  // the rest of the recording is dropped
      // A 0 announces a key of two codes. The second is consumed here whatever it is, or a second
      // code of 32 or 27 would be taken for Space or Esc in the next round.
      return;
    } else if (arrived[i] == 0 && i + 1 < arrived.size()) {
      if (arrived[++i] == 79 && !l.jumping) {  // End: the rest at once
        l.paused = false;
        l.jumping = true;
        // Read before the switch, so that virtual time carries on from the present program time
        // and the recorded deadlines still fit.
        const int64_t now = ProgramTimeMs();
        m.traits.realTime = false;
        UseVirtualTime(true);
        SetVirtualTime(now);
      }
    }
  }
}

void DeliverScriptStep(const ScriptStep& step) {
  Machine& m = M();
  switch (step.kind) {
    case ScriptStep::Kind::Key:
      m.input.keys.insert(m.input.keys.end(), step.codes.begin(), step.codes.end());
      // Delivered keys are recorded too, so a lesson saved during a replay also holds the part
      // that was replayed.
      RecordKeys(step.codes);
      break;
    case ScriptStep::Kind::Snap:
      Record("{snap}");
      TakeSnapshot();
      break;
    case ScriptStep::Kind::Break:
      BreakProgram();
    case ScriptStep::Kind::Clock:
      m.lesson.times.push_back(step.time);
      break;
    case ScriptStep::Kind::Close:
    case ScriptStep::Kind::Signal:
      // How the recorded session ended. Where someone can type, the replay
      // hands over the keyboard there instead of ending the program.
      if (m.traits.ownKeyboard) break;
      if (step.kind == ScriptStep::Kind::Close) {
        m.input.closeRequested = true;
      } else if (step.signalChecks > 0) {
        // Noticed by a drawing call: at the same call again.
        m.lesson.replaySignal = step.signal;
        // Only notes the signal and the number of the drawing call; nothing is requested yet, and
        // the step leaves without ActOnPendingSignals.
        m.lesson.replaySignalAt = step.signalChecks;
        break;
      } else {
        RequestTermination(step.signal);
      }
      ActOnPendingSignals();
      break;
    case ScriptStep::Kind::Point:
    case ScriptStep::Kind::Wait:
    case ScriptStep::Kind::Comment:
      break;
  }
}

// Delivers due pins first, because a time read before the first input point is pinned with
// {@0,...} and no counted point has delivered it yet. A clock step that stands at scriptPos
// without a pin is then taken directly. Times are handed out in script order, each once; nullopt
// means the script has none to give now.
std::optional<TimeOfDay> ReplayedTimeOfDay() {
  Machine& m = M();
  DeliverDuePins();
  if (m.script && m.lesson.times.empty() && m.scriptPos < m.script->steps.size() &&
      m.script->steps[m.scriptPos].kind == ScriptStep::Kind::Clock)
    m.lesson.times.push_back(m.script->steps[m.scriptPos++].time);
  if (m.lesson.times.empty()) return std::nullopt;
  const TimeOfDay t = m.lesson.times.front();
  m.lesson.times.pop_front();
  return t;
}

// --- Recording ----------------------------------------------------------------

void StartRecording(const std::string& path, const LessonHeader& header) {
  LessonState& l = M().lesson;
  l.recording = true;
  l.path = path;
  l.header = header;
  l.steps.clear();
  // Makes the first input write a pin even at the point where recording starts. The point counter
  // itself runs on, so that first pin counts from here and not from the program's start.
  l.pinned = false;
  l.recordedPoint = l.points;
  l.startMs = ProgramTimeMs();
  l.recordedMs = 0;
}

bool Recording() {
  return M().lesson.recording;
}

void RecordKeys(std::span<const uint8_t> codes) {
  if (!codes.empty()) Record(ScriptTextOfKeys(codes));
}

void RecordArrivedKeys(size_t before) {
  const auto& keys = M().input.keys;
  if (!M().lesson.recording || keys.size() <= before) return;
  // Copied into one vector because RecordKeys takes a contiguous span.
  const std::vector<uint8_t> arrived(keys.begin() + static_cast<std::ptrdiff_t>(before),
                                     keys.end());
  RecordKeys(arrived);
}

void RecordTimeOfDay(const TimeOfDay& t) {
  Record("{clock " + ClockText(t) + "}");
}

// Only reads the state and adds the end line itself, so it can be called in mid-session and
// recording goes on. The header's program, version and language must not be empty, since
// ParseLesson requires them and SplitField refuses a name without a value.
std::string RecordingText() {
  const LessonState& l = M().lesson;
  const LessonHeader& h = l.header;
  std::string text = "{# " + std::string(kFirstLine) + std::to_string(kLessonFormat) + "}\n";
  text += "{# program " + h.program + "}\n";
  text += "{# edition " + (h.edition.empty() ? std::string("standard") : h.edition) + "}\n";
  text += "{# version " + h.version + "}\n";
  text += "{# language " + h.language + "}\n";
  if (!h.graphics.empty()) text += "{# graphics " + h.graphics + "}\n";
  if (h.clock) text += "{# clock " + ClockText(*h.clock) + "}\n";
  // The first recorded line begins with the line break that Record puts before each pin; it is
  // dropped here, or an empty line would follow the header.
  if (!l.steps.empty()) text += l.steps.substr(l.steps.front() == '\n' ? 1 : 0) + "\n";
  text += "{# end}\n";
  return text;
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
  // Lies beside the target, so the rename stays within one directory, and carries the process
  // number, so two processes do not write the same temporary file.
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Brings a write error, such as a full disk, to light before the rename. The block then closes
    // the file; on failure the old file at path is left as it was.
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::remove(temporary.c_str());
  return !ec;
}

void FinishRecording(const ProgramEnd& end) {
  Machine& m = M();
  LessonState& l = m.lesson;
  if (!l.recording) return;
  // The causes in the order CheckPendingSignals acts on them.
  if (const int signal = TerminationSignal(); signal != 0)
    Record("{Signal " + std::to_string(signal) +
           (l.endedInDrawing ? "," + std::to_string(l.drawChecks) : std::string()) + "}");
  else if (m.input.closeRequested)
    Record("{Close}");
  else if (!end.normal && !end.showsMessage && end.code == 255)
    Record("{Break}");
  if (!l.path.empty() && !WriteFileAtomically(l.path, RecordingText()))
    std::fprintf(stderr, "cannot write the recording %s\n", l.path.c_str());
  // Comes last because Record ignores everything once this is false. It also makes a second call
  // return at once, and it is reached even when the file could not be written.
  l.recording = false;
}

// Files numbered 001 and 007 lead to 008: gaps are not filled. The recording goes on afterwards,
// so a later save holds the earlier one's steps and more.
std::optional<std::string> SaveLessonSoFar(const std::string& directory) {
  constexpr std::string_view kPrefix = "kolvarin-lektion-";
  int highest = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kPrefix) || !name.ends_with(".txt")) continue;
    const std::string_view digits =
        std::string_view(name).substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
    int n = 0;
    auto [ptr, err] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The whole middle part must be a number: "12a", an empty part or one too large for an int is
    // passed over.
    if (err == std::errc() && ptr == digits.data() + digits.size() && n > highest) highest = n;
  }
  if (highest >= 999'999) return std::nullopt;
  std::string digits = std::to_string(highest + 1);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  const std::string path = directory + "/" + std::string(kPrefix) + digits + ".txt";
  if (!WriteFileAtomically(path, RecordingText())) return std::nullopt;
  return path;
}

// --- Reading ------------------------------------------------------------------

bool IsLesson(std::string_view text) {
  return text.starts_with("{# " + std::string(kFirstLine));
}

// Checks in stages, from size and first line through script syntax, format and header to the
// steps, and stops at the first fault. A lesson is returned from one place only, the end line, so
// an incomplete one never gets out.
std::optional<Lesson> ParseLesson(std::string_view text, std::string_view program,
                                  std::string& error) {
  if (text.size() > kLessonFileLimit) {
    error = "the lesson is larger than 1 MB";
    return std::nullopt;
  }
  if (!IsLesson(text)) {
    error = AtLine(1) + "a lesson begins with '{# " + std::string(kFirstLine) + "N}'";
    return std::nullopt;
  }
  std::string scriptError;
  auto script = ParseKeyScript(text, scriptError);
  if (!script) {
    error = scriptError;
    return std::nullopt;
  }
  const auto& steps = script->steps;
  Lesson lesson;
  // The first line: the format.
  const std::string formatText = steps[0].text.substr(kFirstLine.size());
  int format = 0;
  auto [ptr, ec] =
      std::from_chars(formatText.data(), formatText.data() + formatText.size(), format);
  // Refuses trailing characters as in "1x", numbers too large for an int, and 0 or less.
  if (ec != std::errc() || ptr != formatText.data() + formatText.size() || format < 1) {
    error = AtLine(1) + "'" + formatText + "' is no lesson format";
    return std::nullopt;
  }
  if (format > kLessonFormat) {
    error = AtLine(1) + "the lesson has format " + formatText +
            ", newer than this program reads (" + std::to_string(kLessonFormat) +
            "); a newer version of the program plays it";
    return std::nullopt;
  }
  // The header: one field a line until the first step.
  size_t i = 1;
  // Catches repeated fields and afterwards tells which required ones are there. The struct cannot
  // tell that, since its language is "de" from the start.
  std::set<std::string> seen;
  for (; i < steps.size() && steps[i].kind == ScriptStep::Kind::Comment && steps[i].text != "end";
       ++i) {
    const ScriptStep& step = steps[i];
    std::string name, value;
    if (!SplitField(step.text, name, value)) {
      error = AtLine(step.line) + "'{# " + step.text + "}' is no header field (NAME VALUE)";
      return std::nullopt;
    }
    if (!seen.insert(name).second) {
      error = AtLine(step.line) + "the header says '" + name + "' twice";
      return std::nullopt;
    }
    LessonHeader& h = lesson.header;
    if (name == "program") {
      if (value != program) {
        error = AtLine(step.line) + "the lesson was recorded with " + value + ", not with " +
                std::string(program);
        return std::nullopt;
      }
      h.program = value;
    } else if (name == "edition") {
      h.edition = value;
    } else if (name == "version") {
      h.version = value;
    } else if (name == "language") {
      if (!IsLanguage(value)) {
        error =
            AtLine(step.line) + "the lesson's language '" + value + "' is not one of this program";
        return std::nullopt;
      }
      h.language = value;
    } else if (name == "graphics") {
      if (value != "vga" && value != "ega" && value != "none") {
        error = AtLine(step.line) + "graphics must be vga, ega or none, not '" + value + "'";
        return std::nullopt;
      }
      h.graphics = value;
    } else if (name == "clock") {
      auto t = ParseTimeOfDay(value);
      if (!t) {
        error = AtLine(step.line) + "clock must be HH:MM:SS.hh, not '" + value + "'";
        return std::nullopt;
      }
      h.clock = t;
    } else {
      error = AtLine(step.line) + "unknown header field '" + name + "'";
      return std::nullopt;
    }
  }
  for (std::string_view required : {"program", "version", "language"}) {
    if (!seen.contains(std::string(required))) {
      // When the header runs to the end of the text there is no step at i, so the last step's line
      // is named instead.
      error = AtLine(i < steps.size() ? steps[i].line : steps.back().line) +
              "the header lacks the field '" + std::string(required) + "'";
      return std::nullopt;
    }
  }
  // The steps, then the end line, which shows that nothing was cut off.
  for (; i < steps.size(); ++i) {
    const ScriptStep& step = steps[i];
    if (step.kind != ScriptStep::Kind::Comment) {
      lesson.script.steps.push_back(step);
      continue;
    }
    // Comments are allowed only in the header; among the steps the end line is the sole exception,
    // and it must be the last step.
    if (step.text != "end") {
      error = AtLine(step.line) + "'{# " + step.text + "}' stands among the steps";
      return std::nullopt;
    }
    if (i + 1 != steps.size()) {
      error = AtLine(steps[i + 1].line) + "steps after the end line '{# end}'";
      return std::nullopt;
    }
    lesson.script.inLines = true;
    return lesson;
  }
  error = AtLine(steps.back().line) + "the lesson is cut off: its last line '{# end}' is missing";
  return std::nullopt;
}
