// The walks through every screen of the three programs that the language
// tests run once in German and once in English with the same clock.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace walks {

// One key of a walk in each language: a menu's hot letter or a prompt's key
// differs, the rest ("1000{Enter}", "{snap}") is the same.
struct Step {
  std::string german;
  std::string english;
};
inline Step Same(const std::string& keys) {
  return {keys, keys};
}

inline std::string Script(const std::vector<Step>& steps, bool english) {
  std::string keys;
  for (const Step& s : steps) keys += english ? s.english : s.german;
  return keys;
}

// Every screen of randtest and randmono: the title, the main menu, the run
// test (menu, explanation, single experiments and their chart, many
// experiments, the law of large numbers) and the poker test (explanation,
// menu, table, diagram, chi-square test with both warnings, a new number of
// throws, the generator choice), each repeated once with its repeat key.
inline const std::vector<Step> kStatWalk = {
    Same("{wait 3000}{snap} {snap}"),
    Same("r{snap}"),
    Same("w{snap}x"),
    {"e{snap}v{snap}e{snap}", "s{snap}r{snap}e{snap}"},
    Same("{Enter}"),
    {"a{snap}100{Enter}{snap}v{snap}m", "e{snap}100{Enter}{snap}r{snap}m"},
    {"g{snap}v{snap}m", "l{snap}r{snap}m"},
    Same("q{snap}"),
    Same("p{snap}1000{Enter}{snap}"),
    {"t{snap}v{snap}m", "t{snap}r{snap}m"},
    {"d{snap}v{snap}m", "d{snap}r{snap}m"},
    {"c{snap}v{snap}{Esc}", "c{snap}r{snap}{Esc}"},
    Same("n{snap}50{Enter}{snap}c{snap}{Enter}"),
    {"z{snap}s{snap}", "r{snap}s{snap}"},
    Same("n12000{Enter}{snap}c{snap}m"),
    Same("qq"),
};

// parksim: the menu with the list on the screen; the year animation in
// single steps; the list on the printer (a file).
inline const std::vector<Step> kParkScreenWalk = {Same("{snap}S{snap}")};
inline const std::vector<Step> kParkAnimationWalk = {Same("1{snap}xxxxxx{snap}")};
inline const std::vector<Step> kParkPrinterWalk = {{"D", "P"}};

inline std::string ReadSource(const std::string& path) {
  std::ifstream in(SourceDir() + "/" + path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One walk in one language, headless, at a fixed time of day (the seed).
inline RunOutcome Walk(const std::string& program, const std::vector<Step>& steps, bool english,
                       std::vector<std::string> args = {},
                       const std::string& clock = "10:42:17.31") {
  RunOptions o;
  o.keys = Script(steps, english);
  o.clock = clock;
  o.args = std::move(args);
  o.args.push_back(english ? "--lang=en" : "--lang=de");
  if (program == "parksim") o.files["ka_lunt.dat"] = ReadSource("park/ka_lunt.dat");
  return RunHeadless(program, o);
}

// The lines of a file the program wrote into its directory.
inline std::vector<std::string> FileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace walks
