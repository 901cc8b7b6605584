#include "platform/language.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/catalogue.h"
#include "platform/cp437.h"
#include "platform/language_choice.h"
#include "platform/machine.h"
#include "platform/standard.h"

namespace {

std::string Lookup(std::string_view context, std::string_view german) {
  for (const CatalogueLanguage& language : CatalogueLanguages()) {
    if (language.code != M().language) continue;
    const auto less = [](const CatalogueEntry& a, const CatalogueEntry& b) {
      return std::tie(a.context, a.german) < std::tie(b.context, b.german);
    };
    const CatalogueEntry wanted{context, german, {}};
    const auto found =
        std::lower_bound(language.entries.begin(), language.entries.end(), wanted, less);
    // The build checks that every text has its translation; a text made at
    // run time that is not in the catalogue stays as it is.
    if (found != language.entries.end() && found->context == context && found->german == german)
      return std::string(found->text);
  }
  return Utf8ToCp437(german);
}

// A value of LANGUAGE, LC_ALL, LC_MESSAGES or LANG as a language: "de_AT.UTF-8"
// is German, "C" and "POSIX" too (the programs' own language), any other
// language English where it exists.
std::string FromLocale(std::string_view value) {
  if (value.starts_with("de") || value == "C" || value == "POSIX" || value.starts_with("C.") ||
      value.starts_with("POSIX."))
    return "de";
  const std::string code(value.substr(0, value.find_first_of("_.@")));
  if (IsLanguage(code)) return code;
  return IsLanguage("en") ? "en" : "de";
}

// A translation as UTF-8 for what is shown outside the text screen: a line
// end stays a line end (--help's texts have them), not the code page's glyph.
std::string OutsideTheScreen(std::string_view cp437) {
  std::string utf8;
  for (size_t start = 0;;) {
    const size_t end = cp437.find('\n', start);
    utf8 += Cp437ToUtf8(cp437.substr(start, end - start));
    if (end == std::string_view::npos) return utf8;
    utf8 += '\n';
    start = end + 1;
  }
}

}  // namespace

std::string Tr(std::string_view german) {
  if (M().language == "de") return Utf8ToCp437(german);
  return Lookup({}, german);
}

std::string TrCtx(std::string_view context, std::string_view german) {
  if (M().language == "de") return Utf8ToCp437(german);
  return Lookup(context, german);
}

std::string TrUtf8(std::string_view german) {
  if (M().language == "de") return std::string(german);
  return OutsideTheScreen(Lookup({}, german));
}

std::string TrCtxUtf8(std::string_view context, std::string_view german) {
  if (M().language == "de") return std::string(german);
  return OutsideTheScreen(Lookup(context, german));
}

char KeyOf(const std::string& word) {
  return word.empty() ? '\0' : static_cast<char>(UpCase(static_cast<uint8_t>(word[0])));
}

std::string_view LanguageCode() {
  return M().language;
}

bool LanguageIsGerman() {
  return M().language == "de";
}

std::vector<std::string> Languages() {
  std::vector<std::string> codes{"de"};
  for (const CatalogueLanguage& language : CatalogueLanguages()) codes.emplace_back(language.code);
  return codes;
}

bool IsLanguage(std::string_view code) {
  const std::vector<std::string> codes = Languages();
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

LanguageChoice LanguageFromEnvironment(const LocaleVariables& v) {
  // LANGUAGE is a list; its first entry counts.
  const std::string_view first = std::string_view(v.language).substr(0, v.language.find(':'));
  if (!first.empty()) return {FromLocale(first), "LANGUAGE=" + v.language};
  const std::pair<const char*, const std::string*> variables[] = {
      {"LC_ALL", &v.lcAll}, {"LC_MESSAGES", &v.lcMessages}, {"LANG", &v.lang}};
  for (const auto& [name, value] : variables)
    if (!value->empty()) return {FromLocale(*value), std::string(name) + "=" + *value};
  return {"de", ""};
}

LocaleVariables ReadLocaleVariables() {
  const auto get = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value == nullptr ? "" : value);
  };
  return {get("LANGUAGE"), get("LC_ALL"), get("LC_MESSAGES"), get("LANG")};
}

std::string LanguageName(std::string_view code) {
  if (code == "de") return "German";
  if (code == "en") return "English";
  return std::string(code);
}
