// Which language a program speaks: --lang, else the environment as
// translation libraries read it. Internal to platform/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The languages there are: "de" and one for each catalogue.
std::vector<std::string> Languages();
bool IsLanguage(std::string_view code);

struct LocaleVariables {
  std::string language;  // LANGUAGE, a colon-separated list
  std::string lcAll, lcMessages, lang;
};

struct LanguageChoice {
  std::string code;    // "de", "en"
  std::string reason;  // "LANG=en_GB.UTF-8"; empty when nothing is set
};

// The first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG: a value that
// begins with "de", "C" or "POSIX", or nothing set, gives German; another
// language with a catalogue gives that one, any other English.
LanguageChoice LanguageFromEnvironment(const LocaleVariables& variables);
LocaleVariables ReadLocaleVariables();

// "German", "English" (for --help).
std::string LanguageName(std::string_view code);
