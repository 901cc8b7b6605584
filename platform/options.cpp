/*
 * Turns the command line into settings of the machine and a StartRequest for the caller, and
 * prints --help from the same option table. ParseOptions takes the language from the environment
 * first, then hands each argument to the apply function of its table entry, which writes to M()
 * or, through Context, to the request. A lesson's header is kept until the arguments are read,
 * since it fills in just what they left open, and the recording's header is taken last, from the
 * settings that result. Bad input ends the process in UsageError, so the code after a check can
 * rely on it.
 */
#include "platform/options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/keyscript.h"
#include "platform/language.h"
#include "platform/language_choice.h"
#include "platform/lesson.h"
#include "platform/machine.h"

#if !defined(KOLVARIN_VERSION) || !defined(KOLVARIN_HOMEPAGE)
#error "KOLVARIN_VERSION and KOLVARIN_HOMEPAGE come from the project's settings"
#endif

namespace {

// The language's reason when a lesson's header chose it.
constexpr std::string_view kLessonReason = "the lesson";

// What an option's apply function works with. The table's lambdas capture nothing, as they must
// convert to plain function pointers, so the program's data and the request reach them through
// here. It holds references and lives no longer than the ParseOptions call.
struct Context {
  const ProgramInfo& info;
  std::span<const DisplayKind> displays;
  StartRequest& request;
};

// Does not return, so callers dereference a parse result right after testing it, with no else
// branch. Since std::exit leaves without unwinding the stack, destructors of the callers' local
// objects do not run.
[[noreturn]] void UsageError(const ProgramInfo& info, const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", info.name.c_str(), message.c_str(),
               info.name.c_str());
  std::exit(64);
}

// Gives the text of a script or lesson file, without one final line end. The first read stops one
// byte past the lesson limit, so an oversized lesson comes back longer than the limit but not in
// full, while a plain key script has no such limit and is read to its end.
std::string ReadScriptFile(const Context& c, const std::string& path) {
  // Binary mode keeps the bytes as they are; the two forms of line end are told apart below.
  std::ifstream file(path, std::ios::binary);
  if (!file) UsageError(c.info, "cannot read " + path);
  // A lesson is read no further than its limit allows.
  std::string text(kLessonFileLimit + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets eofbit and failbit; gcount then gives the true length and
  // the NUL filling is cut off.
  text.resize(static_cast<size_t>(file.gcount()));
  // The stream is still good here if the buffer was filled, so more may follow.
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
  // Just one line end was removed: a text that ends in two keeps the first as part of the script.
  return text;
}

// Makes the text the session's keyboard script. The content decides its form, so --keys and
// --keys-file take a lesson as well as a plain script.
void UseScript(const Context& c, const std::string& text) {
  std::string error;
  if (IsLesson(text)) {
    auto lesson = ParseLesson(text, c.info.name, error);
    if (!lesson) UsageError(c.info, "bad lesson: " + error);
    // The header waits in the request: options further along the command line may still override
    // parts of it.
    c.request.lesson = lesson->header;
    M().lesson.replaying = true;
    M().script = std::make_unique<KeyScript>(std::move(lesson->script));
    // A fresh machine starts with scriptExhausted true, as it has no script; without this line the
    // new one would count as used up.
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
  // The last separator stands before the final code alone: codes a, b, c with " or " as last give
  // "a, b or c". With a single code neither separator is used.
  const std::vector<std::string> codes = Languages();
  std::string list;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) list += i + 1 == codes.size() ? last : separator;
    list += codes[i];
  }
  return list;
}

// The names joined by "|", as --help shows them; the error message of --display turns the same
// string into a sentence.
std::string DisplayNames(std::span<const DisplayKind> displays) {
  std::string names;
  for (const DisplayKind& d : displays) names += (names.empty() ? "" : "|") + std::string(d.name);
  return names;
}

// One row of the option table. An empty value marks a flag: ParseOptions refuses a flag given with
// "=" and any other option given without it. An empty help means that PrintHelp composes the text
// itself. The views point at string literals, so the rows can be constexpr.
struct Option {
  std::string_view shortName;  // "-h", or empty
  std::string_view name;       // "--keys"
  std::string_view value;      // "SCRIPT"; empty for a flag
  std::string_view help;       // lines for --help
  void (*apply)(const Context& c, const std::string& value);
};

// The rows are matched by full name and printed in this order. Their texts are German and merely
// marked by TrCtxLater, because the table is fixed at compile time, before the language is known;
// PrintHelp translates them when it prints. It also finds --display, --lang and --keys by name to
// treat them specially, so renaming one of these means changing both places.
constexpr Option kOptions[] = {
    {"", "--display", "NAME", "", /* help made from the display table */
     [](const Context& c, const std::string& v) {
       // The name is checked against the displays this program offers, so the request holds one of
       // them or stays empty.
       for (const DisplayKind& d : c.displays)
         if (d.name == v) {
           c.request.display = v;
           return;
         }
       std::string names = DisplayNames(c.displays);
       // Turns "a|b|c" into "a, b or c": the first "|" has another behind it and becomes a comma,
       // the second has none and becomes "or". Each round removes one "|", so the loop ends.
       for (size_t i = names.find('|'); i != std::string::npos; i = names.find('|'))
         names.replace(i, 1, names.find('|', i + 1) == std::string::npos ? " or " : ", ");
       UsageError(c.info, "--display takes " + names);
     }},
    {"", "--keys", "SCRIPT",
     TrCtxLater("help",
                "Tastenanschläge, die getippt werden, z. B. --keys='%s'\n"
                "{Enter} {Esc} {BS} {Tab} {Up} {Down} {Left}\n"
                "{Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}\n"
                "{F1}..{F10} {Alt-A}..{Alt-Z} {Ctrl-A}..{Ctrl-Z}\n"
                "{Break} {c123} {s80} {{ {wait 500} {snap}\n"
                "Aufzeichnungen: {@N,MS} {clock HH:MM:SS.hh}\n"
                "{Close} {Signal N} {# ...}"),
     [](const Context& c, const std::string& v) { UseScript(c, v); }},
    {"", "--keys-file", "FILE",
     TrCtxLater("help", "dasselbe, aus einer Datei gelesen (ein letztes Zeilenende entfällt)"),
     [](const Context& c, const std::string& v) { UseScript(c, ReadScriptFile(c, v)); }},
    {"", "--record", "FILE",
     TrCtxLater("help",
                "zeichnet die Eingaben der Sitzung in FILE auf, ein Skript, das --keys-file genau "
                "wiederholt (bei jedem Ende geschrieben)"),
     [](const Context& c, const std::string& v) {
       // "--record=" passes the general check for a value, yet an empty path in the request is
       // what a session without --record has.
       if (v.empty()) UsageError(c.info, "--record needs a file");
       c.request.recordPath = v;
     }},
    {"", "--snap-dir", "DIR",
     TrCtxLater("help",
                "wohin {snap} snap-NNN.txt und snap-NNN.png schreibt, nach der höchsten Nummer "
                "dort weiter nummeriert"),
     [](const Context&, const std::string& v) { M().snapDir = v; }},
    {"", "--snap-at-exit", "",
     TrCtxLater("help", "ein Schnappschuss mehr, wenn das Programm endet"),
     [](const Context&, const std::string&) { M().snapAtExit = true; }},
    {"", "--snap-updates", "",
     TrCtxLater("help",
                "ein Schnappschuss, sobald vor einer langen Rechnung ein Hinweis erscheint (ein "
                "Bitte-warten-Hinweis)"),
     [](const Context&, const std::string&) { M().snapUpdates = true; }},
    {"", "--data-dir", "DIR",
     TrCtxLater("help",
                "schreibt die Daten hinter jedem Ergebnisbildschirm, Tabelle für Tabelle, als "
                "data-NNN-NAME.csv (CSV, siehe README)"),
     [](const Context&, const std::string& v) { M().dataDir = v; }},
    {"", "--clock", "HH:MM:SS.hh", TrCtxLater("help", "die Uhr steht zu dieser Zeit still"),
     [](const Context& c, const std::string& v) {
       const auto t = ParseTimeOfDay(v);
       if (!t) UsageError(c.info, "--clock takes HH:MM:SS.hh");
       FreezeClock(*t);
       // Keeps a lesson's header from setting another time, whichever of the two comes first on
       // the command line.
       c.request.clockGiven = true;
     }},
    {"", "--graphics", "vga|ega|none",
     TrCtxLater("help", "die gefundene Grafikkarte (Vorgabe: vga)"),
     [](const Context& c, const std::string& v) {
       // Marks the adapter as chosen, so that ApplyLessonHeader leaves it alone even when the
       // default, vga, was named.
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
       // PrintHelp quotes this reason when it says why the texts are in this language.
       M().languageReason = "--lang=" + v;
       c.request.languageGiven = true;
     }},
    {"", "--font-dir", "DIR",
     TrCtxLater("help", "woher TRIP.CHR, LITT.CHR und SANS.CHR gelesen werden"),
     [](const Context&, const std::string& v) { M().fontDir = v; }},
};

// Help and version stay out of kOptions so that PrintHelp can list them last, after the program's
// own options. ParseOptions compares short names for these two alone; one given to a row of
// kOptions would be printed but not recognized.
constexpr Option kHelpOption{"-h", "--help", "", TrCtxLater("help", "dieser Text"),
                             [](const Context& c, const std::string&) { c.request.help = true; }};
constexpr Option kVersionOption{
    "-V", "--version", "", TrCtxLater("help", "die Version"),
    [](const Context& c, const std::string&) { c.request.version = true; }};

// "  --keys=SCRIPT              help", further lines indented to the help;
// a long option stands on a line of its own. A line of the help longer than
// the terminal's 80 columns is wrapped at its blanks, keeping its indentation.
void PrintOption(const std::string& left, std::string_view help) {
  // The help begins after 29 columns, which leaves 50 of the 79 for a help line without
  // indentation.
  constexpr size_t kHelpColumn = 29;
  constexpr size_t kWidth = 79;
  // Columns, not bytes: the texts are UTF-8 ("schließen").
  const auto columns = [](std::string_view utf8) {
    // A UTF-8 continuation byte has 10 as its top bits; counting the other bytes counts
    // characters, so "ß" is two bytes but one column.
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  std::string text = "  " + left;
  // At least two blanks must part the option from its help. "--clock=HH:MM:SS.hh" takes 2 + 19 =
  // 21 columns, 23 with the gap, and shares the line; an option of 26 columns or more gets a line
  // of its own.
  if (columns(text) + 2 > kHelpColumn) {
    std::printf("%s\n", text.c_str());
    text.clear();
  }
  // Prints one line and empties text, so the option appears on the first line and those after it
  // are padded with blanks.
  const auto put = [&](std::string_view line) {
    // The min keeps the unsigned subtraction from wrapping around when text already reaches past
    // the help column, as it does on a wrapped line with an indentation.
    text.append(kHelpColumn - std::min(kHelpColumn, columns(text)), ' ');
    text += line;
    std::printf("%s\n", text.c_str());
    text.clear();
  };
  // The "<=" lets an empty help through once, so that the option itself is still printed.
  for (size_t start = 0; start <= help.size();) {
    const size_t end = std::min(help.find('\n', start), help.size());
    std::string_view line = help.substr(start, end - start);
    // A wrapped line goes on under its text: past the leading blanks, and
    // past a name set off by two blanks ("  window    a window ...").
    size_t hanging = std::min(line.find_first_not_of(' '), line.size());
    if (const size_t gap = line.find("  ", hanging); gap != std::string_view::npos)
      hanging = std::min(line.find_first_not_of(' ', gap), line.size());
    // In "  window    a window" the gap begins at 8 and the text at 12, which gives 12 blanks. The
    // search for a cut also starts at this position, so a name is not torn from its text.
    const std::string indent(hanging, ' ');
    while (kHelpColumn + columns(line) > kWidth) {
      // The full length stands for "no usable blank found".
      size_t cut = line.size();
      // The last blank that leaves the line within the width.
      for (size_t blank = line.find(' ', indent.size()); blank != std::string_view::npos;
           blank = line.find(' ', blank + 1)) {
        // The blanks come in rising order, so the first one past the width ends the search and cut
        // keeps the last that fitted.
        if (kHelpColumn + columns(line.substr(0, blank)) > kWidth) break;
        // A lone "-" is a value ("or - for stdout"): it stays with its words.
        if (line.substr(0, blank).ends_with(" -")) continue;
        cut = blank;
      }
      if (cut == line.size()) break;  // one word longer than the line
      put(line.substr(0, cut));
      // The blank at the cut is dropped, as the line break takes its place.
      line.remove_prefix(cut + 1);
      text = std::string(kHelpColumn, ' ') + indent;
    }
    put(line);
    // Past the line feed; at the end of the help this is size() + 1, which ends the loop.
    start = end + 1;
  }
}

// The text with each "%s" replaced by the next of the values.
std::string Filled(std::string text, std::initializer_list<std::string_view> values) {
  size_t at = 0;
  for (const std::string_view value : values) {
    at = text.find("%s", at);
    // More values than places is no error: the remaining values are ignored.
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    // Going on behind the inserted value keeps a "%s" inside it from being taken for the next
    // place.
    at += value.size();
  }
  return text;
}

// The language's name in the current language, for --help.
std::string LanguageNameInHelp(std::string_view code) {
  // These two names are translated; any other code falls back to LanguageName.
  if (code == "de") return TrCtxUtf8("help", "Deutsch");
  if (code == "en") return TrCtxUtf8("help", "Englisch");
  return LanguageName(code);
}

// Builds the option as --help shows it, such as "-h, --help" or "--keys=SCRIPT".
std::string LeftColumn(const Option& o) {
  std::string left;
  if (!o.shortName.empty()) left = std::string(o.shortName) + ", ";
  left += o.name;
  if (!o.value.empty()) left += "=" + std::string(o.value);
  return left;
}

}  // namespace

// --help, in the current language. Its headed lists (keys, environment,
// files) are what the man pages say of them too: help2man makes sections of
// them.
void PrintHelp(const ProgramInfo& info, std::span<const DisplayKind> displays) {
  // The German wording is itself the lookup key, so a text edited in a table has to be edited in
  // the catalogues too.
  const auto help = [](std::string_view german) { return TrCtxUtf8("help", german); };
  const auto heading = [](const std::string& text) { std::printf("\n%s\n", text.c_str()); };
  std::printf("%s", Filled(TrCtxUtf8("help", "Aufruf: %s [OPTION]...\n"), {info.name}).c_str());
  std::printf("%s.\n\n", help(info.summary).c_str());
  std::printf("%s", TrCtxUtf8("help",
                              "Eine Lektionsdatei (von --record oder Strg+F7) nach den Optionen\n"
                              "wird abgespielt, wie --keys-file sie abspielt.\n\n")
                        .c_str());
  std::printf("%s",
              TrCtxUtf8("help",
                        "Ohne Optionen läuft das Programm in einem Fenster, wo ein Display-Server\n"
                        "erreichbar ist, sonst im Terminal, und verkehrt nur über Tastatur und\n"
                        "Bildschirm. Die Optionen dienen der Automatisierung.\n")
                  .c_str());
  heading(TrCtxUtf8("help", "Optionen:"));
  for (const Option& o : kOptions) {
    if (o.name == "--display") {
      std::string text = TrCtxUtf8("help", "wo der Bildschirm gezeigt wird:");
      for (const DisplayKind& d : displays) {
        std::string name(d.name);
        // A name of up to eight bytes is followed by two blanks or more, the gap on which
        // PrintOption aligns wrapped lines; a longer one gets a single blank and no such
        // alignment. The max keeps resize from cutting a name short.
        name.resize(std::max<size_t>(name.size() + 1, 10), ' ');
        text += "\n  " + name + help(d.help);
      }
      PrintOption("--display=" + DisplayNames(displays), text);
    } else if (o.name == "--lang") {
      PrintOption("--lang=" + LanguageList("|", "|"),
                  TrCtxUtf8("help",
                            "die Sprache der Bildschirme (Vorgabe: aus LANGUAGE, LC_ALL, "
                            "LC_MESSAGES oder LANG; C, POSIX oder keine: de)"));
    } else if (o.name == "--keys") {
      // The "%s" is filled after the lookup, so the catalogues hold one text for all programs,
      // without their examples.
      PrintOption(LeftColumn(o), Filled(help(o.help), {info.keysExample}));
    } else {
      PrintOption(LeftColumn(o), help(o.help));
    }
  }
  for (const ExtraOption& option : info.extraOptions)
    PrintOption("--" + option.name + "=" + option.value, help(option.help));
  PrintOption(LeftColumn(kHelpOption), help(kHelpOption.help));
  PrintOption(LeftColumn(kVersionOption), help(kVersionOption.help));
  std::printf("\n%s",
              TrCtxUtf8("help",
                        "Ist ein Skript ohne Anzeige (headless) aufgebraucht und wartet das\n"
                        "Programm auf eine Taste, endet es mit dem Exit-Code 124.\n")
                  .c_str());

  const Machine& m = M();
  // Three cases: no reason recorded, a lesson, or a source such as "--lang=en", which goes into
  // the sentence unchanged. The lesson is told by comparing with kLessonReason, an internal mark
  // that is replaced by a translated phrase and not shown.
  const std::string why = m.languageReason.empty()
                              ? TrCtxUtf8("help", "da keine Sprache eingestellt ist")
                          : m.languageReason == kLessonReason
                              ? TrCtxUtf8("help", "nach der Lektion")
                              : Filled(TrCtxUtf8("help", "nach %s"), {m.languageReason});
  std::printf("\n%s", Filled(TrCtxUtf8("help", "Die Bildschirme sind hier auf %s (%s), %s.\n"),
                             {LanguageNameInHelp(m.language), m.language, why})
                          .c_str());

  heading(TrCtxUtf8("help", "Tasten:"));
  // The notes are printed as they come, without PrintOption's wrapping, so they have to bring
  // their own line ends.
  if (!info.helpNotes.empty()) std::printf("%s", help(info.helpNotes).c_str());
  const std::pair<const char*, const char*> keys[] = {
      {TrCtxLater("help", "F11, Alt+Enter"),
       TrCtxLater("help", "Vollbild ein und aus (im Fenster)")},
      {TrCtxLater("help", "Strg+F5"),
       TrCtxLater("help",
                  "speichert ein Bild des Bildschirms als kolvarin-NNN.png im Bilderordner "
                  "(XDG_PICTURES_DIR, sonst im aktuellen Verzeichnis); im Fenster")},
      {TrCtxLater("help", "Strg+F6"),
       TrCtxLater("help",
                  "speichert die Daten hinter dem Bildschirm in Kolvarin-Daten im Dokumentenordner "
                  "(im Fenster und im Terminal)")},
      {TrCtxLater("help", "Strg+F7"),
       TrCtxLater("help",
                  "speichert die Aufzeichnung der Sitzung bis hierher als kolvarin-lektion-NNN.txt "
                  "im Dokumentenordner (im Fenster und im Terminal)")},
      {TrCtxLater("help", "Strg+C, Strg+Pause"),
       TrCtxLater("help", "brechen das Programm ab (Exit-Code 255)")},
      {TrCtxLater("help", "Fenster schließen"),
       TrCtxLater("help", "beendet das Programm (Exit-Code 255)")},
      {TrCtxLater("help", "Strg+Z"),
       TrCtxLater("help", "im Terminal: hält das Programm an; fg setzt es fort")},
  };
  // The key names are translated as well ("Strg"), unlike the names of the environment variables
  // further down.
  for (const auto& [key, text] : keys) PrintOption(help(key), help(text));
  std::printf(
      "%s",
      TrCtxUtf8("help",
                "Im Terminal braucht der Bildschirm 80 x 25 Zeichen. Bei 80 x 24 und 80 x 23\n"
                "bleibt jeder Bildschirm bedienbar: eine Zeile, die wegfallen muss, wird\n"
                "ausgeblendet (nie die Zeile des Cursors, nie die Zeilen 24 und 25), und eine\n"
                "Marke am Rand zeigt, wo. In einem kleineren Terminal nennt ein Hinweis die\n"
                "nötige Größe und dass Strg+C das Programm beendet. Nach dem Ende bleibt der\n"
                "letzte Bildschirm stehen, bis eine Taste gedrückt wird.\n")
          .c_str());

  heading(TrCtxUtf8("help", "Umgebung:"));
  const std::pair<const char*, const char*> environment[] = {
      {"KOLVARIN_PICTURES",
       TrCtxLater("help",
                  "wie das Terminal Bilder zeigt: sixels, kitty oder symbols (Blockzeichen). Ohne "
                  "die Variable entscheiden die Antwort des Terminals auf die Abfrage seiner "
                  "Geräteattribute (Sixel, wo es sie meldet) und sein Name; sonst symbols")},
      {"NO_COLOR",
       TrCtxLater(
           "help",
           "gesetzt und nicht leer: keine Farben im Terminal; die Attribute des Bildschirms "
           "erscheinen als Umkehrung (farbige Flächen: Menüs, Balken, Eingabefelder), "
           "Fettschrift (helle Zeichen) und Unterstreichung (farbige Zeichen, die Buchstaben der "
           "Tasten); Bilder in Blockzeichen in den zwei Farben des Terminals")},
      {"ESCDELAY", TrCtxLater("help",
                              "Millisekunden, die das Terminal nach Esc auf den Rest einer "
                              "Tastenfolge wartet (Vorgabe: 100)")},
      {"COLORTERM", TrCtxLater("help",
                               "truecolor oder 24bit: genau die Farben der Palette; sonst 256 oder "
                               "16 Farben, wie terminfo sie dem Terminal gibt")},
      {"DISPLAY, WAYLAND_DISPLAY",
       TrCtxLater("help",
                  "der Display-Server des Fensters; ist keiner erreichbar und sind Standardein- "
                  "und -ausgabe ein Terminal, wird das Terminal genommen")},
      {"XDG_PICTURES_DIR",
       TrCtxLater(
           "help",
           "der Bilderordner für Strg+F5 (aus user-dirs.dirs; sonst das aktuelle Verzeichnis)")},
      {"XDG_DOCUMENTS_DIR", TrCtxLater("help",
                                       "der Dokumentenordner für Strg+F6 und Strg+F7 (aus "
                                       "user-dirs.dirs; sonst das Home-Verzeichnis)")},
      {"LANGUAGE, LC_ALL, LC_MESSAGES, LANG",
       TrCtxLater("help", "die Sprache, wo --lang sie nicht wählt")},
  };
  for (const auto& [name, text] : environment) PrintOption(name, help(text));

  heading(TrCtxUtf8("help", "Dateien:"));
  // A vector, where the lists above are arrays, because the program's own files are appended to
  // it.
  std::vector<HelpFile> files = {
      {"kolvarin-NNN.png",
       TrCtxLater("help", "die Bilder von Strg+F5 im Bilderordner (die erste freie Nummer)")},
      {"kolvarin-lektion-NNN.txt", TrCtxLater("help",
                                              "die Lektionen von Strg+F7 im Dokumentenordner, nach "
                                              "der höchsten Nummer dort weiter nummeriert")},
      {"Kolvarin-Daten/",
       TrCtxLater("help", "die Daten von Strg+F6 (data-NNN-NAME.csv) im Dokumentenordner")},
      {"snap-NNN.txt, snap-NNN.png",
       TrCtxLater("help",
                  "die Schnappschüsse von {snap} und --snap-at-exit im --snap-dir (Vorgabe: das "
                  "aktuelle Verzeichnis)")},
  };
  files.insert(files.end(), info.helpFiles.begin(), info.helpFiles.end());
  for (const HelpFile& file : files) PrintOption(file.name, help(file.help));

  std::printf("\n%s",
              Filled(TrCtxUtf8("help", "Fehler melden an: %s\n"), {KOLVARIN_HOMEPAGE}).c_str());
}

namespace {

// Fills in from a lesson's header what the command line left open, each setting for itself: with
// --graphics=ega and a lesson for vga the adapter stays Ega, while the lesson's clock and language
// can still apply. An empty field changes nothing.
void ApplyLessonHeader(const LessonHeader& header, const StartRequest& request) {
  if (!request.graphicsGiven && !header.graphics.empty())
    M().adapter = header.graphics == "vga"   ? Adapter::Vga
                  : header.graphics == "ega" ? Adapter::Ega
                                             : Adapter::None;
  if (!request.clockGiven && header.clock) FreezeClock(*header.clock);
  // A lesson is written for the keys of one language.
  if (!request.languageGiven && !header.language.empty()) {
    M().language = header.language;
    M().languageReason = kLessonReason;
  }
}

// Every session is recorded (Ctrl+F7 saves it so far); --record names the
// file written at its end.
void StartSessionRecording(const ProgramInfo& info, const StartRequest& request) {
  // The header uses the words that ApplyLessonHeader reads back on a replay, so the names of the
  // adapters must agree in both functions.
  LessonHeader header;
  header.program = info.name;
  header.edition = info.edition;
  header.version = KOLVARIN_VERSION;
  const Adapter adapter = M().adapter;
  header.graphics = adapter == Adapter::Vga ? "vga" : adapter == Adapter::Ega ? "ega" : "none";
  // Stays empty when the clock is not frozen; a replay then freezes nothing either.
  header.clock = M().clock.frozen;
  header.language = M().language;
  StartRecording(request.recordPath, header);
}

}  // namespace

void PrintVersion(const ProgramInfo& info) {
  std::printf("%s %s\n", info.name.c_str(), KOLVARIN_VERSION);
}

// Reads the arguments from left to right, so a later option replaces the setting of an earlier one
// with the same name.
StartRequest ParseOptions(int argc, char** argv, const ProgramInfo& info,
                          std::span<const DisplayKind> displays) {
  StartRequest request;
  const Context context{info, displays, request};
  // The environment goes first so that --lang or a lesson can overwrite it, and so that --help has
  // a language when no option sets one.
  const LanguageChoice language = LanguageFromEnvironment(ReadLocaleVariables());
  M().language = language.code;
  M().languageReason = language.reason;
  for (int i = 1; i < argc; ++i) {
    // An empty argument and a lone "-" go the way of the options and end as unknown ones.
    const std::string arg = argv[i];
    // A bare file is a lesson opened from the desktop (the entries take %f).
    if (!arg.empty() && arg[0] != '-') {
      const std::string text = ReadScriptFile(context, arg);
      // UseScript would accept a plain key script too, so the test for a lesson has to come before
      // it.
      if (!IsLesson(text)) UsageError(info, arg + " is no lesson");
      UseScript(context, text);
      continue;
    }
    // The first "=" divides the argument, so a value may contain more of them: "--keys=a=b" gives
    // "--keys" and "a=b". Without one, eq is npos and substr takes the entire argument as the
    // name.
    const auto eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    // Tells "--data-dir=", an empty value, from "--data-dir", no value at all.
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? arg.substr(eq + 1) : std::string();
    // The next argument is not taken as a value: "--keys abc" ends with the message that --keys
    // needs one. "--snap-at-exit=1" is reported as unknown.
    const auto apply = [&](const Option& o) {
      if (o.value.empty() && hasValue) UsageError(info, "unknown option " + arg);
      if (!o.value.empty() && !hasValue) UsageError(info, "option " + name + " needs a value");
      o.apply(context, value);
    };
    const Option* found = nullptr;
    // A short name is compared with the entire argument, so "-h=1" does not match and is reported
    // as unknown.
    for (const Option* o : {&kHelpOption, &kVersionOption})
      if (name == o->name || (!o->shortName.empty() && arg == o->shortName)) found = o;
    for (const Option& o : kOptions)
      if (name == o.name) found = &o;
    if (found != nullptr) {
      apply(*found);
      // Leaves at once, without reading further arguments or starting a recording. So "--lang=en
      // --help" prints English, while "--help --lang=en" prints in the language of the
      // environment.
      if (request.help || request.version) return request;
      continue;
    }
    bool known = false;
    // The shared options were tried first, so a program's option with the name of a shared one
    // would not be reached here.
    for (const ExtraOption& option : info.extraOptions) {
      if (name == "--" + option.name) {
        if (!hasValue) UsageError(info, "option " + name + " needs a value");
        // Stored without the dashes: "--printer=PATH" goes under "printer". Given twice, the later
        // value stays.
        M().programOptions[name.substr(2)] = value;
        known = true;
      }
    }
    if (!known) UsageError(info, "unknown option " + arg);
  }
  // Has to wait for the end of the loop, as a --lang or --clock that stands after the lesson must
  // still count.
  if (request.lesson) ApplyLessonHeader(*request.lesson, request);
  // Comes after the lesson's header, so that the recording names the adapter, clock and language
  // really in force.
  StartSessionRecording(info, request);
  return request;
}
