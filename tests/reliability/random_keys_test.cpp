// Long random key sequences through every screen of the three programs, run
// headless: every run must end with exit code 0, 124 or 255, in time, and
// without a sanitizer report. A failure prints the seed and the script.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

namespace {

#ifdef KOLVARIN_SANITIZE_BUILD
constexpr int kDefaultRuns = 200;
#else
constexpr int kDefaultRuns = 40;
#endif
constexpr int kKeysPerRun = 2000;

// Any set value overrides the default, and one that atoi reads as 0, such as a word, still gives
// one run.
int RunsPerProgram() {
  if (const char* env = std::getenv("KOLVARIN_RANDOM_RUNS")) return std::max(1, std::atoi(env));
  return kDefaultRuns;
}

// Keys of every screen: menu hot letters, prompt letters, digits, editing
// and extended keys, umlauts.
const std::vector<std::string> kCommonKeys = {
    "R",       "P",       "r",       "p",        "W",      "E",     "A",     "G",      "V",
    "M",       "v",       "m",       "e",        "T",      "D",     "C",     "N",      "Z",
    "I",       "S",       "t",       "d",        "c",      "n",     "z",     "i",      "s",
    "x",       "0",       "1",       "2",        "3",      "4",     "5",     "6",      "7",
    "8",       "9",       ".",       "-",        " ",      "ä",     "ö",     "ü",      "Ä",
    "Ö",       "Ü",       "ß",       "{Esc}",    "{BS}",   "{Tab}", "{Up}",  "{Down}", "{Left}",
    "{Right}", "{Home}",  "{End}",   "{PgUp}",   "{PgDn}", "{Ins}", "{Del}", "{F1}",   "{F5}",
    "{F10}",   "{Alt-B}", "{Alt-X}", "{Ctrl-A}", "{c0}",   "{c255}"};

// Prefixes that lead into each menu item, so that every screen is visited.
const std::vector<std::string> kStatPrefixes = {
    "  ",  // the title screen, then random keys on the main menu
    "  RW{Enter} ", "  RE",           "  RA50{Enter}",   "  RA10000{Enter}",     "  RG",
    "  RQ",         "  P100{Enter}T", "  P1000{Enter}D", "  P30000{Enter}C",     "  P50{Enter}C",
    "  P7{Enter}N", "  P5{Enter}Z",   "  P99{Enter}Q",   "  {Down}{Down}{Enter}"};

const std::vector<std::string> kParkPrefixes = {"D", "S", "1", "2", "3", "4", "5", "x", "d", "s"};

// Appends exactly one key name or character per step, so the script is the prefix plus the given
// number of keys. It depends only on the generator's state and the prefix; adding or reordering a
// draw changes the script of every seed.
std::string RandomScript(std::mt19937& gen, const std::string& prefix, int keys) {
  std::string script = prefix;
  std::uniform_int_distribution<int> pick(0, 999);
  std::uniform_int_distribution<size_t> common(0, kCommonKeys.size() - 1);
  for (int i = 0; i < keys; ++i) {
    const int p = pick(gen);
    // A second draw of 100 or more falls through to the p < 250 branch, so that step gives
    // {Enter}. With {Enter} on about a quarter of the steps, prompts are often completed.
    if (p == 0 && pick(gen) < 100)
      script += "{Break}";  // rare: about one run in five
    else if (p == 1)
      script += pick(gen) < 500 ? "Q" : "q";  // rare, or every run would quit early
    else if (p < 250)
      script += "{Enter}";
    else
      script += kCommonKeys[common(gen)];
  }
  return script;
}

const char* kDemandFile =
    "10 20 30 40 0 5 3\r\n"
    "40 40 40 40 40 40 12\r\n"
    "1 2 3 4 5 6 7\r\n"
    "39 38 37 36 35 34 2\r\n"
    "$14 +5 -3 0 0 0 1\r\n";

struct Failure {
  std::string text;
};

// Worker threads share the run counter, the failures and the exit code counts; all else belongs to
// one run. Failures are collected and reported only after the threads have joined.
void RunMany(const std::string& program, bool park) {
  const int runs = RunsPerProgram();
  std::atomic<int> next{0};
  std::mutex lock;
  std::vector<Failure> failures;
  std::map<int, int> exitCodes;
  // hardware_concurrency may return 0 when the number is unknown; two threads are then used.
  const unsigned threads = std::max(2u, std::thread::hardware_concurrency() / 2);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      // The atomic increment hands each run number to one thread, whichever is free.
      for (int run = next++; run < runs; run = next++) {
        // The seed comes from the run number alone, so thread timing can't change a script: run 3
        // gives 23757, or 23774 for park. The two programs run without park get the same scripts.
        const unsigned seed = static_cast<unsigned>(run) * 7919u + (park ? 17u : 0u);
        std::mt19937 gen(seed);
        const auto& prefixes = park ? kParkPrefixes : kStatPrefixes;
        // Prefixes are taken in turn: the 15 of kStatPrefixes start again at run 15, so fewer runs
        // than that leave some out.
        const std::string prefix = prefixes[static_cast<size_t>(run) % prefixes.size()];
        RunOptions o;
        o.keys = RandomScript(gen, prefix, kKeysPerRun);
        o.snapAtExit = false;
        o.clock = "";
        // Run 7 gets --graphics=ega and --clock=07:11:37.47; the remainders keep every field a
        // valid time.
        o.args = {run % 2 ? "--graphics=ega" : "--graphics=vga",
                  "--clock=0" + std::to_string(run % 10) + ":1" + std::to_string(run % 6) + ":3" +
                      std::to_string(run % 10) + ".4" + std::to_string(run % 10)};
        if (park) {
          o.files["ka_lunt.dat"] = kDemandFile;
          o.args.push_back("--printer=-");
        }
        o.timeoutSeconds = 120;
        const RunOutcome r = RunHeadless(program, o);
        const bool codeOk = r.exitCode == 0 || r.exitCode == 124 || r.exitCode == 255;
        // The undefined behaviour sanitizer can report and let the program go on to a normal exit
        // code, so stderr is searched too. The program's own "Runtime error 21 at" does not match
        // the lower-case text with its colon.
        const bool sanitizerReport = r.err.find("Sanitizer") != std::string::npos ||
                                     r.err.find("runtime error:") != std::string::npos;
        std::filesystem::remove_all(r.workDir);
        {
          // This guard's block must close before the failure branch locks again, since a
          // std::mutex can't be locked twice by one thread.
          std::lock_guard<std::mutex> guard(lock);
          ++exitCodes[r.exitCode];
        }
        if (!codeOk || sanitizerReport || r.timedOut) {
          std::lock_guard<std::mutex> guard(lock);
          failures.push_back({program + " seed " + std::to_string(seed) + " exit " +
                              std::to_string(r.exitCode) + " signal " + std::to_string(r.signal) +
                              (r.timedOut ? " (timed out)" : "") + "\nargs: " + o.args[0] + " " +
                              o.args[1] + "\nscript: " + o.keys +
                              "\nstderr: " + r.err.substr(0, 4000)});
        }
      }
    });
  }
  // After the joins no worker is left, so the results are read without the lock.
  for (std::thread& t : pool) t.join();
  for (const Failure& f : failures) ADD_FAILURE() << f.text;
  std::printf("%s: %d runs of %d keys, %zu failed; exit codes:", program.c_str(), runs, kKeysPerRun,
              failures.size());
  for (const auto& [code, count] : exitCodes) std::printf(" %d (%d runs)", code, count);
  std::printf("\n");
}

}  // namespace

TEST(RandomKeys, Randtest) {
  RunMany("randtest", false);
}
TEST(RandomKeys, Randmono) {
  RunMany("randmono", false);
}
TEST(RandomKeys, Parksim) {
  // True selects the park prefixes, the demand file and the printer argument.
  RunMany("parksim", true);
}
