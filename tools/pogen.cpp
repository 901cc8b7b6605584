// Compiles the translation catalogues (po/LANG.po) into a C++ table for the
// programs, and checks them against the texts the sources ask for:
//
//   kolvarin_pogen OUTPUT.cpp PO_FILE... -- SOURCE_FILE...
//
// The sources' texts are the literals of Tr("..."), TrUtf8("..."),
// TrCtx("context", "..."),
// TrLater("...") and TrCtxLater("context", "..."). The build fails (exit code 1, one line per
// fault) when a catalogue lacks one of them, leaves it untranslated or fuzzy, keeps a message no
// source uses, or has a translation longer than the width its translators' comment gives ("#.
// width: 20") or with a character the text screen does not have (CP437).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace {

using Key = std::pair<std::string, std::string>;  // context, German text (UTF-8)

struct Message {
  std::string context, msgid, msgstr;
  std::optional<size_t> width;
  bool fuzzy = false;
  int line = 0;
};

std::vector<std::string> faults;

void Fault(const std::string& where, int line, const std::string& what) {
  faults.push_back(where + ":" + std::to_string(line) + ": " + what);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", path.c_str());
    std::exit(2);
  }
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The C or PO escape at text[i] (just after the backslash); moves i past it.
std::string Unescape(std::string_view text, size_t& i) {
  const char c = text[i++];
  switch (c) {
    case 'n':
      return "\n";
    case 't':
      return "\t";
    case 'r':
      return "\r";
    case 'x': {
      int value = 0;
      while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
        value = value * 16 + std::stoi(std::string(1, text[i]), nullptr, 16);
        ++i;
      }
      return std::string(1, static_cast<char>(value));
    }
    default:
      return std::string(1, c);  // \" \\ \'
  }
}

// A quoted literal at text[i] (on the opening quote); moves i past it.
std::string Literal(std::string_view text, size_t& i) {
  std::string value;
  ++i;
  while (i < text.size() && text[i] != '"') {
    if (text[i] == '\\') {
      ++i;
      value += Unescape(text, i);
    } else {
      value += text[i++];
    }
  }
  ++i;
  return value;
}

void SkipSpace(std::string_view text, size_t& i) {
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
}

// One or more adjacent literals ("a" "b"), or nothing when text[i] is none.
std::optional<std::string> Literals(std::string_view text, size_t& i) {
  SkipSpace(text, i);
  if (i >= text.size() || text[i] != '"') return std::nullopt;
  std::string value;
  while (i < text.size() && text[i] == '"') {
    value += Literal(text, i);
    SkipSpace(text, i);
  }
  return value;
}

bool IdentifierChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The texts one source asks for. A call whose argument is no literal (the
// translation of a text marked with TrLater) asks for nothing itself.
void ExtractMessages(const std::string& path, std::map<Key, std::string>& wanted) {
  const std::string text = ReadFile(path);
  for (std::string_view name : {"Tr", "TrUtf8", "TrCtx", "TrCtxUtf8", "TrLater", "TrCtxLater"}) {
    const std::string call = std::string(name) + "(";
    for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
      if (at > 0 && IdentifierChar(text[at - 1])) continue;
      size_t i = at + call.size();
      const std::optional<std::string> first = Literals(text, i);
      if (!first) continue;
      Key key{"", *first};
      if (name.starts_with("TrCtx")) {
        if (i >= text.size() || text[i] != ',') continue;
        ++i;
        const std::optional<std::string> second = Literals(text, i);
        if (!second) continue;
        key = Key{*first, *second};
      }
      const int line = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
      wanted.emplace(key, path + ":" + std::to_string(line));
    }
  }
}

// The PO file's messages; the header (msgid "") is left out.
std::vector<Message> ReadCatalogue(const std::string& path) {
  std::vector<Message> messages;
  std::istringstream in(ReadFile(path));
  Message current;
  std::string* field = nullptr;
  bool any = false;
  auto finish = [&] {
    if (any && !current.msgid.empty()) messages.push_back(current);
    current = Message{};
    field = nullptr;
    any = false;
  };
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      finish();
      continue;
    }
    if (line.starts_with("#~")) continue;  // obsolete, kept by the tools
    if (current.line == 0) current.line = number;
    if (line.starts_with("#.")) {
      const size_t at = line.find("width:");
      if (at != std::string::npos) current.width = std::stoul(line.substr(at + 6));
      continue;
    }
    if (line.starts_with("#,")) {
      if (line.find("fuzzy") != std::string::npos) current.fuzzy = true;
      continue;
    }
    if (line.starts_with("#")) continue;
    size_t i = 0;
    if (line.starts_with("msgctxt ")) {
      field = &current.context;
      i = 8;
    } else if (line.starts_with("msgid ")) {
      field = &current.msgid;
      i = 6;
    } else if (line.starts_with("msgstr ")) {
      field = &current.msgstr;
      i = 7;
    } else if (!line.starts_with("\"") || field == nullptr) {
      Fault(path, number, "not a line of a PO file");
      continue;
    }
    SkipSpace(line, i);
    if (i >= line.size() || line[i] != '"') {
      Fault(path, number, "a quoted text expected");
      continue;
    }
    *field += Literal(line, i);
    any = true;
  }
  finish();
  return messages;
}

// The text as C++ source: printable ASCII as it is, every other byte octal.
std::string CxxLiteral(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u >= 0x20 && u < 0x7F) {
      out += c;
    } else {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", u);
      out += octal;
    }
  }
  return out + "\"";
}

bool AllCp437(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
    if (!cp || UnicodeToCp437(*cp) < 0) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT.cpp PO_FILE... -- SOURCE_FILE...\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  std::vector<std::string> poFiles, sources;
  bool inSources = false;
  for (int a = 2; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--")
      inSources = true;
    else
      (inSources ? sources : poFiles).push_back(arg);
  }
  std::sort(poFiles.begin(), poFiles.end());

  std::map<Key, std::string> wanted;  // where each text is first asked for
  for (const std::string& source : sources) ExtractMessages(source, wanted);

  std::ostringstream code;
  code << "// Generated from po/*.po by kolvarin_pogen; do not edit.\n"
          "#include \"platform/catalogue.h\"\n\n"
          "namespace {\n\n";
  std::vector<std::string> languages;
  for (const std::string& po : poFiles) {
    const std::string language = std::filesystem::path(po).stem().string();
    std::map<Key, Message> translated;
    for (const Message& m : ReadCatalogue(po)) {
      const Key key{m.context, m.msgid};
      if (!translated.emplace(key, m).second) Fault(po, m.line, "the message is there twice");
    }
    for (const auto& [key, where] : wanted) {
      const auto found = translated.find(key);
      if (found == translated.end()) {
        Fault(po, 1,
              "no translation of \"" + key.second + "\"" +
                  (key.first.empty() ? "" : " (context \"" + key.first + "\")") +
                  ", asked for at " + where);
        continue;
      }
      const Message& m = found->second;
      if (m.msgstr.empty()) Fault(po, m.line, "\"" + m.msgid + "\" is not translated");
      if (m.fuzzy) Fault(po, m.line, "\"" + m.msgid + "\" is marked fuzzy");
      if (!AllCp437(m.msgstr))
        Fault(po, m.line, "\"" + m.msgstr + "\" has a character the text screen does not have");
      const size_t length = Utf8ToCp437(m.msgstr).size();
      if (m.width && length > *m.width)
        Fault(po, m.line,
              "\"" + m.msgstr + "\" has " + std::to_string(length) + " characters, the field " +
                  std::to_string(*m.width));
    }
    for (const auto& [key, m] : translated)
      if (!wanted.contains(key))
        Fault(po, m.line, "\"" + m.msgid + "\" is used nowhere in the programs");

    const std::string table = "k_" + language;
    code << "constexpr CatalogueEntry " << table << "[] = {\n";
    for (const auto& [key, m] : translated) {
      if (!wanted.contains(key)) continue;
      code << "    {" << CxxLiteral(key.first) << ", " << CxxLiteral(key.second) << ", "
           << CxxLiteral(Utf8ToCp437(m.msgstr)) << "},\n";
    }
    code << "};\n\n";
    languages.push_back(language);
  }
  if (languages.empty()) {
    code << "}  // namespace\n\n"
            "std::span<const CatalogueLanguage> CatalogueLanguages() {\n"
            "  return {};\n"
            "}\n";
  } else {
    code << "constexpr CatalogueLanguage kLanguages[] = {\n";
    for (const std::string& language : languages)
      code << "    {\"" << language << "\", k_" << language << "},\n";
    code << "};\n\n}  // namespace\n\n"
            "std::span<const CatalogueLanguage> CatalogueLanguages() {\n"
            "  return kLanguages;\n"
            "}\n";
  }

  if (!faults.empty()) {
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  std::ofstream out(output, std::ios::binary);
  out << code.str();
  return out ? 0 : 2;
}
