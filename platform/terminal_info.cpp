#include "platform/terminal_info.h"

// terminfo's header defines the names of its capabilities as macros: it is
// kept to this file.
#include <term.h>

#include <algorithm>
#include <cstdlib>
#include <string>

ColourDepth ColourDepthFor(std::string_view colorterm, int terminfoColours, bool terminfoRgb) {
  if (colorterm == "truecolor" || colorterm == "24bit" || terminfoRgb ||
      terminfoColours >= (1 << 24))
    return ColourDepth::Direct;
  if (terminfoColours >= 256) return ColourDepth::Indexed256;
  return ColourDepth::Ansi16;
}

bool NoColourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && *noColour != 0;
}

ColourDepth DetectColourDepth(int fd) {
  if (NoColourWanted()) return ColourDepth::None;
  const char* colorterm = std::getenv("COLORTERM");
  int colours = -1;
  bool rgb = false;
  int status = 0;
  // TERM names the entry; without one (or an unknown name) the 16 colours
  // that every colour terminal has.
  if (setupterm(nullptr, fd, &status) == 0) {
    colours = tigetnum(const_cast<char*>("colors"));
    rgb = tigetflag(const_cast<char*>("RGB")) > 0 || tigetflag(const_cast<char*>("Tc")) > 0;
    del_curterm(cur_term);
  }
  return ColourDepthFor(colorterm != nullptr ? colorterm : "", colours, rgb);
}

CursorStyle CursorStyleFor(std::string_view term) {
  return term.starts_with("linux") ? CursorStyle::LinuxConsole : CursorStyle::Decscusr;
}

bool CursorAddressable(std::string_view term) {
  if (term.empty() || term == "dumb") return false;
  const std::string name(term);
  int status = 0;
  // Written to no terminal: only the entry is read.
  if (setupterm(name.c_str(), -1, &status) != 0) return true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addressable;
}

std::string TerminalQueries(bool withKitty) {
  std::string queries;
  if (withKitty) queries += "\x1B_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1B\\";
  queries += "\x1B[c";
  return queries;
}

TerminalAnswers ReadAnswers(std::string_view bytes) {
  TerminalAnswers answers;
  // kitty: ESC _ G i=31 ; OK ESC \ (an error in place of OK: no pictures).
  for (size_t at = bytes.find("\x1B_G"); at != std::string_view::npos;
       at = bytes.find("\x1B_G", at + 1)) {
    const size_t end = bytes.find("\x1B\\", at);
    if (end == std::string_view::npos) break;
    const std::string_view reply = bytes.substr(at + 3, end - at - 3);
    if (reply.starts_with("i=31;") && reply.substr(5) == "OK") answers.kitty = true;
  }
  // ESC [ ? Ps ; ... c
  for (size_t at = bytes.find("\x1B[?"); at != std::string_view::npos;
       at = bytes.find("\x1B[?", at + 1)) {
    size_t end = at + 3;
    while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
      ++end;
    if (end >= bytes.size() || bytes[end] != 'c') continue;
    answers.answered = true;
    const std::string_view parameters = bytes.substr(at + 3, end - at - 3);
    size_t from = 0;
    while (from <= parameters.size()) {
      const size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      if (parameters.substr(from, semicolon - from) == "4") answers.sixels = true;
      from = semicolon + 1;
    }
  }
  return answers;
}
