// The language the programs speak: German, their own, or one of the
// translations of po/. Every text a user reads is written in German in the
// sources (UTF-8) and goes through Tr, which gives it as CP437 text in the
// current language; in German that is the text itself.
#pragma once

#include <string>
#include <string_view>

// The text in the current language, as CP437.
std::string Tr(std::string_view german);
// The same for a German text that needs a translation of its own at this
// place (a key word, a narrower field).
std::string TrCtx(std::string_view context, std::string_view german);
// The text in the current language as UTF-8, for what is shown outside the
// text screen (a window's title, a terminal's notice).
std::string TrUtf8(std::string_view german);
// The same with a context, as TrCtx.
std::string TrCtxUtf8(std::string_view context, std::string_view german);
// Marks a text of a table for the catalogue; it is translated where it is
// shown, with Tr(text).
constexpr const char* TrLater(const char* german) {
  return german;
}
// The same for a text translated with TrCtx(context, text).
constexpr const char* TrCtxLater(const char* /*context*/, const char* german) {
  return german;
}

// The first letter of a key word ("Versuch", "Menü") is the key that the
// screen takes for it, upper-cased.
char KeyOf(const std::string& word);

// "de", "en", ...
std::string_view LanguageCode();
bool LanguageIsGerman();
