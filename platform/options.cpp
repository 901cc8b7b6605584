#include "platform/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/clock.h"
#include "platform/keyscript.h"
#include "platform/language_choice.h"
#include "platform/lesson.h"
#include "platform/machine.h"

#if !defined(KOLVARIN_VERSION) || !defined(KOLVARIN_HOMEPAGE)
#error "KOLVARIN_VERSION and KOLVARIN_HOMEPAGE come from the project's settings"
#endif

namespace {

struct Context {
  const ProgramInfo& info;
  std::span<const DisplayKind> displays;
  StartRequest& request;
};

[[noreturn]] void UsageError(const ProgramInfo& info, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", info.name.c_str(), message.c_str(),
               info.name.c_str());
  std::exit(64);
}

std::string ReadScriptFile(const Context& c, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) UsageError(c.info, "cannot read " + path);
  // A lesson is read no further than its limit allows.
  std::string text(kLessonFileLimit + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  if (file && !IsLesson(text)) {
    std::ostringstream rest;
    rest << file.rdbuf();
    text += rest.str();
  }
  // An editor's final line end is not a key.
  if (text.ends_with("\r\n"))
    text.resize(text.size() - 2);
  else if (text.ends_with("\n"))
    text.pop_back();
  return text;
}

void UseScript(const Context& c, const std::string& text) {
  std::string error;
  if (IsLesson(text)) {
    auto lesson = ParseLesson(text, c.info.name, error);
    if (!lesson) UsageError(c.info, "bad lesson: " + error);
    c.request.lesson = lesson->header;
    M().lesson.replaying = true;
    M().script = std::make_unique<KeyScript>(std::move(lesson->script));
    M().scriptExhausted = false;
    return;
  }
  auto script = ParseKeyScript(text, error);
  if (!script) UsageError(c.info, "bad keyboard script: " + error);
  M().script = std::make_unique<KeyScript>(std::move(*script));
  M().scriptExhausted = false;
}

// "de|en", or "de or en" with the separator given.
std::string LanguageList(std::string_view last, std::string_view separator = ", ") {
  const std::vector<std::string> codes = Languages();
  std::string list;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) list += i + 1 == codes.size() ? last : separator;
    list += codes[i];
  }
  return list;
}

std::string DisplayNames(std::span<const DisplayKind> displays) {
  std::string names;
  for (const DisplayKind& d : displays) names += (names.empty() ? "" : "|") + std::string(d.name);
  return names;
}

struct Option {
  std::string_view shortName;  // "-h", or empty
  std::string_view name;       // "--keys"
  std::string_view value;      // "SCRIPT"; empty for a flag
  std::string_view help;       // lines for --help
  void (*apply)(const Context& c, const std::string& value);
};

constexpr Option kOptions[] = {
    {"", "--display", "NAME", "", /* help made from the display table */
     [](const Context& c, const std::string& v) {
       for (const DisplayKind& d : c.displays)
         if (d.name == v) {
           c.request.display = v;
           return;
         }
       std::string names = DisplayNames(c.displays);
       for (size_t i = names.find('|'); i != std::string::npos; i = names.find('|'))
         names.replace(i, 1, names.find('|', i + 1) == std::string::npos ? " or " : ", ");
       UsageError(c.info, "--display takes " + names);
     }},
    {"", "--keys", "SCRIPT",
     "keystrokes to type, e.g. --keys='%s'\n"
     "{Enter} {Esc} {BS} {Tab} {Up} {Down} {Left} {Right} {Home}\n"
     "{End} {PgUp} {PgDn} {Ins} {Del} {F1}..{F10} {Alt-A}..{Alt-Z}\n"
     "{Ctrl-A}..{Ctrl-Z} {Break} {c123} {s80} {{ {wait 500} {snap}\n"
     "recordings: {@N,MS} {clock HH:MM:SS.hh} {Close} {Signal N} {# ...}",
     [](const Context& c, const std::string& v) { UseScript(c, v); }},
    {"", "--keys-file", "FILE", "the same, read from a file (a final line end is dropped)",
     [](const Context& c, const std::string& v) { UseScript(c, ReadScriptFile(c, v)); }},
    {"", "--record", "FILE",
     "records the session's inputs into FILE, a script that\n"
     "--keys-file replays exactly (written at every end)",
     [](const Context& c, const std::string& v) {
       if (v.empty()) UsageError(c.info, "--record needs a file");
       c.request.recordPath = v;
     }},
    {"", "--snap-dir", "DIR", "where {snap} writes snap-NNN.txt and snap-NNN.png",
     [](const Context&, const std::string& v) { M().snapDir = v; }},
    {"", "--snap-at-exit", "", "one more snapshot when the program ends",
     [](const Context&, const std::string&) { M().snapAtExit = true; }},
    {"", "--snap-updates", "",
     "a snapshot whenever a notice is shown before a long\n"
     "computation (a busy notice)",
     [](const Context&, const std::string&) { M().snapUpdates = true; }},
    {"", "--data-dir", "DIR",
     "writes the data behind every result screen, table\n"
     "by table, as data-NNN-NAME.csv (CSV, see the README)",
     [](const Context&, const std::string& v) { M().dataDir = v; }},
    {"", "--clock", "HH:MM:SS.hh", "the clock stands still at that time",
     [](const Context& c, const std::string& v) {
       const auto t = ParseTimeOfDay(v);
       if (!t) UsageError(c.info, "--clock takes HH:MM:SS.hh");
       FreezeClock(*t);
       c.request.clockGiven = true;
     }},
    {"", "--graphics", "vga|ega|none", "the graphics adapter found (default: vga)",
     [](const Context& c, const std::string& v) {
       c.request.graphicsGiven = true;
       if (v == "vga")
         M().adapter = Adapter::Vga;
       else if (v == "ega")
         M().adapter = Adapter::Ega;
       else if (v == "none")
         M().adapter = Adapter::None;
       else
         UsageError(c.info, "--graphics takes vga, ega or none");
     }},
    {"", "--lang", "LANG", "", /* help made from the catalogues */
     [](const Context& c, const std::string& v) {
       if (!IsLanguage(v)) UsageError(c.info, "--lang takes " + LanguageList(" or "));
       M().language = v;
       M().languageReason = "--lang=" + v;
       c.request.languageGiven = true;
     }},
    {"", "--font-dir", "DIR", "where TRIP.CHR, LITT.CHR and SANS.CHR are read from",
     [](const Context&, const std::string& v) { M().fontDir = v; }},
};

constexpr Option kHelpOption{"-h", "--help", "", "this text",
                             [](const Context& c, const std::string&) { c.request.help = true; }};
constexpr Option kVersionOption{
    "-V", "--version", "", "the version",
    [](const Context& c, const std::string&) { c.request.version = true; }};

// "  --keys=SCRIPT              help", further lines indented to the help;
// a long option stands on a line of its own.
void PrintOption(const std::string& left, std::string_view help) {
  constexpr size_t kHelpColumn = 29;
  std::string text = "  " + left;
  if (text.size() + 2 > kHelpColumn) {
    std::printf("%s\n", text.c_str());
    text.clear();
  }
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(help.find('\n', start), help.size());
    text.resize(kHelpColumn, ' ');
    text += help.substr(start, end - start);
    std::printf("%s\n", text.c_str());
    text.clear();
    if (end >= help.size()) break;
    start = end + 1;
  }
}

std::string LeftColumn(const Option& o) {
  std::string left;
  if (!o.shortName.empty()) left = std::string(o.shortName) + ", ";
  left += o.name;
  if (!o.value.empty()) left += "=" + std::string(o.value);
  return left;
}

}  // namespace

void PrintHelp(const ProgramInfo& info, std::span<const DisplayKind> displays) {
  std::printf("Usage: %s [OPTION]...\n", info.name.c_str());
  std::printf("%s.\n\n", info.summary.c_str());
  std::printf(
      "A lesson file (made by --record or Ctrl+F7) given after the options is replayed\n"
      "as --keys-file replays it.\n\n");
  std::printf(
      "Without options the program runs in a window where a display server is\n"
      "reachable, else in the terminal, and talks only through the keyboard and the\n"
      "screen. The options serve automation:\n");
  for (const Option& o : kOptions) {
    if (o.name == "--display") {
      std::string help = "where the screen is shown:";
      for (const DisplayKind& d : displays) {
        std::string name(d.name);
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        help += "\n  " + name + std::string(d.help);
      }
      PrintOption("--display=" + DisplayNames(displays), help);
    } else if (o.name == "--lang") {
      PrintOption("--lang=" + LanguageList("|", "|"),
                  "the language of the screens (default: from LANGUAGE,\n"
                  "LC_ALL, LC_MESSAGES or LANG; C, POSIX or none: de)");
    } else if (o.name == "--keys") {
      std::string help(o.help);
      help.replace(help.find("%s"), 2, info.keysExample);
      PrintOption(LeftColumn(o), help);
    } else {
      PrintOption(LeftColumn(o), o.help);
    }
  }
  for (const ExtraOption& option : info.extraOptions)
    PrintOption("--" + option.name + "=" + option.value, option.help);
  PrintOption(LeftColumn(kHelpOption), kHelpOption.help);
  PrintOption(LeftColumn(kVersionOption), kVersionOption.help);
  std::printf(
      "\nIn the window: F11 or Alt+Enter toggles full screen, Ctrl+F5 saves a picture\n"
      "of the screen, Ctrl+F6 saves the data behind it (in the terminal too) into\n"
      "Kolvarin-Daten in the documents folder, Ctrl+F7 saves the session's recording\n"
      "so far into the documents folder, Ctrl+C or Ctrl+Pause breaks the\n"
      "program (exit code 255), and closing the window ends it (255). After the end\n"
      "the last screen stays until a key is pressed.\n");
  std::printf(
      "\nIn the terminal: NO_COLOR set to anything shows the screens without colours\n"
      "(reverse video, bold and underline instead); KOLVARIN_PICTURES=sixels, kitty\n"
      "or symbols chooses how graphics screens are drawn (by default the terminal is\n"
      "asked); ESCDELAY is how many milliseconds an Esc waits for the rest of a key\n"
      "(default 100); COLORTERM=truecolor gives the palette's exact colours. Where\n"
      "DISPLAY names no reachable display server, the terminal is used.\n");
  if (!info.helpNotes.empty()) std::printf("\n%s", info.helpNotes.c_str());
  const Machine& m = M();
  const std::string why =
      m.languageReason.empty() ? "as no language is set" : "by " + m.languageReason;
  std::printf("\nThe screens are in %s (%s) here, %s.\n", LanguageName(m.language).c_str(),
              m.language.c_str(), why.c_str());
  std::printf(
      "\nWhen a headless script is used up and the program waits for a key, it ends with\n"
      "exit code 124.\n\n"
      "Report bugs to: %s\n",
      KOLVARIN_HOMEPAGE);
}

namespace {

void ApplyLessonHeader(const LessonHeader& header, const StartRequest& request) {
  if (!request.graphicsGiven && !header.graphics.empty())
    M().adapter = header.graphics == "vga"   ? Adapter::Vga
                  : header.graphics == "ega" ? Adapter::Ega
                                             : Adapter::None;
  if (!request.clockGiven && header.clock) FreezeClock(*header.clock);
  // A lesson is written for the keys of one language.
  if (!request.languageGiven && !header.language.empty()) {
    M().language = header.language;
    M().languageReason = "the lesson";
  }
}

// Every session is recorded (Ctrl+F7 saves it so far); --record names the
// file written at its end.
void StartSessionRecording(const ProgramInfo& info, const StartRequest& request) {
  LessonHeader header;
  header.program = info.name;
  header.edition = info.edition;
  header.version = KOLVARIN_VERSION;
  const Adapter adapter = M().adapter;
  header.graphics = adapter == Adapter::Vga ? "vga" : adapter == Adapter::Ega ? "ega" : "none";
  header.clock = M().clock.frozen;
  header.language = M().language;
  StartRecording(request.recordPath, header);
}

}  // namespace

void PrintVersion(const ProgramInfo& info) {
  std::printf("%s %s\n", info.name.c_str(), KOLVARIN_VERSION);
}

StartRequest ParseOptions(int argc, char** argv, const ProgramInfo& info,
                          std::span<const DisplayKind> displays) {
  StartRequest request;
  const Context context{info, displays, request};
  const LanguageChoice language = LanguageFromEnvironment(ReadLocaleVariables());
  M().language = language.code;
  M().languageReason = language.reason;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A bare file is a lesson opened from the desktop (the entries take %f).
    if (!arg.empty() && arg[0] != '-') {
      const std::string text = ReadScriptFile(context, arg);
      if (!IsLesson(text)) UsageError(info, arg + " is no lesson");
      UseScript(context, text);
      continue;
    }
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? arg.substr(eq + 1) : std::string();
    const auto apply = [&](const Option& o) {
      if (o.value.empty() && hasValue) UsageError(info, "unknown option " + arg);
      if (!o.value.empty() && !hasValue) UsageError(info, "option " + name + " needs a value");
      o.apply(context, value);
    };
    const Option* found = nullptr;
    for (const Option* o : {&kHelpOption, &kVersionOption})
      if (name == o->name || (!o->shortName.empty() && arg == o->shortName)) found = o;
    for (const Option& o : kOptions)
      if (name == o.name) found = &o;
    if (found != nullptr) {
      apply(*found);
      if (request.help || request.version) return request;
      continue;
    }
    bool known = false;
    for (const ExtraOption& option : info.extraOptions) {
      if (name == "--" + option.name) {
        if (!hasValue) UsageError(info, "option " + name + " needs a value");
        M().programOptions[name.substr(2)] = value;
        known = true;
      }
    }
    if (!known) UsageError(info, "unknown option " + arg);
  }
  if (request.lesson) ApplyLessonHeader(*request.lesson, request);
  StartSessionRecording(info, request);
  return request;
}
