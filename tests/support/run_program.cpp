/*
 * Starts a program as a child process, waits for it under a deadline and turns the files it leaves
 * into values a test can compare. RunHeadless fills the working directory, forks, and only after
 * the child has ended reads its output and its numbered snapshots. ReadSnapshot parses one text
 * file and passes the same Snapshot to ReadPng for the picture beside it. The directories made by
 * MakeTempDir are kept in one list for the whole process and deleted when it exits.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"

namespace fs = std::filesystem;

namespace {

// One code point per cell, so that a column can index the string directly. DecodeUtf8 moves i
// forward itself; a sequence it cannot decode becomes U+FFFD.
std::u32string DecodeText(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out.push_back(DecodeUtf8(s, i).value_or(U'\uFFFD'));
  return out;
}

std::string EncodeText(const std::u32string& s) {
  std::string out;
  for (char32_t cp : s) AppendUtf8(cp, out);
  return out;
}

// A missing picture is no error: the sizes stay 0 and pixels stays empty. The rows are read
// without any conversion into one byte per pixel, which fits an image of 8-bit palette indexes.
void ReadPng(const std::string& path, Snapshot& snap) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler given, libpng reports an error by jumping back here, so this must stand
  // before the first call that reads.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  snap.pngWidth = static_cast<int>(png_get_image_width(png, info));
  snap.pngHeight = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // Packed as 0xRRGGBB: red 0xAA, green 0x55, blue 0 gives 0xAA5500. Entries past the sixteenth
  // are ignored.
  for (int i = 0; i < count && i < 16; ++i)
    snap.palette[static_cast<size_t>(i)] =
        (uint32_t{colours[i].red} << 16) | (uint32_t{colours[i].green} << 8) | colours[i].blue;
  snap.pixels.resize(static_cast<size_t>(snap.pngWidth) * static_cast<size_t>(snap.pngHeight));
  for (int y = 0; y < snap.pngHeight; ++y)
    png_read_row(png, &snap.pixels[static_cast<size_t>(y) * static_cast<size_t>(snap.pngWidth)],
                 nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
}

}  // namespace

// A row outside the snapshot throws, row 0 too, since it wraps to a huge index. A len that runs
// past the end of the row is cut short.
std::string Snapshot::Text(int col, int row, int len) const {
  const std::u32string& r = rows.at(static_cast<size_t>(row - 1));
  return EncodeText(r.substr(static_cast<size_t>(col - 1), static_cast<size_t>(len)));
}

std::vector<SnapText> Snapshot::TextsEqual(const std::string& utf8) const {
  std::vector<SnapText> found;
  for (const SnapText& t : texts)
    if (t.text == utf8) found.push_back(t);
  return found;
}

// The lines are read strictly in order. Text mode has the mode, the cursor, the bells, 25 rows of
// characters and 25 of attributes; graphics mode has the mode with its size, the bells, the
// background and then the texts.
Snapshot ReadSnapshot(const std::string& txtPath) {
  Snapshot snap;
  std::ifstream in(txtPath, std::ios::binary);
  if (!in) throw std::runtime_error("no snapshot " + txtPath);
  std::string line;
  std::getline(in, line);
  std::istringstream head(line);
  std::string word;
  head >> word >> snap.mode;
  if (snap.mode == "text") {
    std::getline(in, line);
    std::istringstream cursor(line);
    std::string state;
    cursor >> word >> snap.cursorX >> snap.cursorY >> state;
    if (state == "hidden") {
      snap.cursorHidden = true;
    } else {
      cursor >> snap.cursorStart >> snap.cursorEnd;
    }
    std::getline(in, line);
    snap.bells = std::stoi(line.substr(6));
    for (int r = 0; r < 25; ++r) {
      std::getline(in, line);
      snap.rows.push_back(DecodeText(line));
    }
    for (int r = 0; r < 25; ++r) {
      std::getline(in, line);
      std::vector<uint8_t> attrs;
      // Two hex digits make one cell: "1E" becomes 30, yellow on blue. A single character left at
      // the end is ignored.
      for (size_t i = 0; i + 1 < line.size(); i += 2)
        attrs.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
      snap.attributes.push_back(std::move(attrs));
    }
  } else {
    head >> snap.width >> snap.height;
    std::getline(in, line);
    snap.bells = std::stoi(line.substr(6));
    std::getline(in, line);
    snap.background = std::stoi(line.substr(11));
    while (std::getline(in, line)) {
      if (!line.starts_with("text ")) continue;
      SnapText t;
      // The values stand between label words, which w takes up and drops; horiz and vert share one
      // label.
      std::istringstream fields(line.substr(5));
      std::string w;
      fields >> t.x >> t.y >> w >> t.font >> w >> t.dir >> w >> t.size >> w >> t.horiz >> t.vert >>
          w >> t.colour;
      // The string runs from the first quote to the last, so quotes inside it are kept. A
      // backslash makes the next character literal: a\"b is read as a"b.
      const size_t open = line.find('"');
      const size_t close = line.rfind('"');
      for (size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) ++i;
        t.text.push_back(line[i]);
      }
      snap.texts.push_back(std::move(t));
    }
  }
  std::string png = txtPath.substr(0, txtPath.size() - 4) + ".png";
  ReadPng(png, snap);
  return snap;
}

// The environment names them for the scripts; the build's own directories
// stand in where it does not (a test run on its own).
std::string BinDir() {
  const char* dir = std::getenv("KOLVARIN_BIN_DIR");
  return dir ? dir : KOLVARIN_BUILD_BIN_DIR;
}

std::string SourceDir() {
  const char* dir = std::getenv("KOLVARIN_SOURCE_DIR");
  return dir ? dir : KOLVARIN_BUILD_SOURCE_DIR;
}

namespace {
// The temporary directories of this test process, removed when it ends.
std::vector<std::string>& TempDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}
void RemoveTempDirs() {
  std::error_code ec;
  // The error code overload keeps a directory that cannot be removed from throwing during exit.
  for (const std::string& dir : TempDirs()) fs::remove_all(dir, ec);
}
}  // namespace

std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "kolvarin-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's, so pattern holds the real path afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  // Registered once, with the first directory. The call to TempDirs before it matters: the list is
  // then constructed before the handler is registered, and so is destroyed only after the handler
  // has run.
  if (TempDirs().empty()) std::atexit(RemoveTempDirs);
  TempDirs().push_back(pattern);
  return pattern;
}

RunOutcome RunHeadless(const std::string& program, const RunOptions& options) {
  RunOutcome outcome;
  outcome.workDir = options.workDir.empty() ? MakeTempDir() : options.workDir;
  for (const auto& [name, content] : options.files)
    std::ofstream(outcome.workDir + "/" + name, std::ios::binary) << content;
  // The snapshots are numbered on after those of an earlier run in the same
  // directory: each run gets an empty one, so that its first is snap-001.
  const std::string snapDir = outcome.workDir + "/snaps";
  fs::remove_all(snapDir);
  fs::create_directories(snapDir);

  std::vector<std::string> args{BinDir() + "/" + program, "--display=headless",
                                "--snap-dir=" + snapDir};
  // Empty keys are still passed as "--keys=", which differs from leaving the option out.
  if (options.keysGiven) args.push_back("--keys=" + options.keys);
  if (options.snapAtExit) args.push_back("--snap-at-exit");
  if (!options.clock.empty()) args.push_back("--clock=" + options.clock);
  for (const std::string& a : options.args) args.push_back(a);

  // Output goes to files, not pipes, so a child that writes a lot cannot block while the parent
  // only waits.
  std::string outFile = outcome.workDir + "/.stdout", errFile = outcome.workDir + "/.stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves by _exit, never exit: the exit handlers it inherited would delete the
    // parent's temporary directories. 126 means the directory could not be entered, 127 that the
    // program could not be started.
    if (chdir(outcome.workDir.c_str()) != 0) _exit(126);
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nul = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(nul, 0);
    // The program's language comes from the locale variables: none is set,
    // so it speaks German, unless the test gives them.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    // Set after the unsetting, so a language variable given by the test wins.
    for (const auto& [name, value] : options.environment) setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this wait ends soon and leaves no zombie. The status then
      // normally reports signal 9, and exitCode stays -1.
      waitpid(pid, &status, 0);
      outcome.timedOut = true;
      break;
    }
    usleep(2000);
  }
  if (WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  {
    std::ifstream o(outFile, std::ios::binary), e(errFile, std::ios::binary);
    std::ostringstream os, es;
    os << o.rdbuf();
    es << e.rdbuf();
    outcome.out = os.str();
    outcome.err = es.str();
  }
  // The numbers start at 1 without gaps; the first one missing ends the list. Snapshots of a run
  // that timed out are read as well.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/snap-%03d.txt", n);
    const std::string path = snapDir + name;
    if (!fs::exists(path)) break;
    outcome.snaps.push_back(ReadSnapshot(path));
  }
  return outcome;
}
