// The demand file reader under files no user writes: very large ones,
// binary garbage, and names that are no file at all. It reads at most 60
// records, in constant memory, quickly, ends either with a table or with a
// runtime error, and never holds up the program's end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "park/demand.h"
#include "platform/program_end.h"
#include "tests/support/run_program.h"

namespace {

#ifdef KOLVARIN_SANITIZE_BUILD
constexpr double kSecondsLimit = 5.0;  // the sanitizers slow every byte down
#else
constexpr double kSecondsLimit = 1.0;
#endif

long PeakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Writes about 100 MB made of repeats of chunk, returns the path.
std::string WriteLargeFile(const std::string& dir, const std::string& name,
                           const std::string& chunk) {
  const std::string path = dir + "/" + name;
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < (1u << 20)) block += chunk;
  for (int i = 0; i < 100; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  return path;
}

struct Outcome {
  int errorCode = 0;  // 0 when a table was read
  int16_t n = -1;
  double seconds = 0;
};

Outcome Read(const std::string& path, DemandTable& table) {
  Outcome o;
  const auto start = std::chrono::steady_clock::now();
  try {
    ReadDemandFile(table, o.n, path);
  } catch (const ProgramEnd& end) {
    o.errorCode = end.code;
  }
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return o;
}

}  // namespace

TEST(DemandFileLimits, HundredMegabyteFilesReadInConstantMemoryAndQuickly) {
  const std::string dir = MakeTempDir();
  struct Case {
    const char* name;
    std::string chunk;
    int errorCode;
    int16_t n;
  };
  const Case cases[] = {
      // Millions of records: reading stops after the 60th.
      {"records", "40 40 40 40 40 40 12\r\n", 0, 60},
      // No line end at all: one record, the rest is skipped as its line.
      {"one-line", "1 2 3 4 5 6 7 8 9 10 ", 0, 1},
      // One number of a hundred million leading zeros.
      {"zeros", "0000000000000000", 0, 1},
      // Nothing but blanks and line ends: the first number's search for
      // something above 20h runs to the end, so one record of zeros.
      {"blanks", " \t \r\n", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteLargeFile(dir, c.name, c.chunk);
    const long rssBefore = PeakRssKb();
    DemandTable table;
    const Outcome o = Read(path, table);
    EXPECT_EQ(o.errorCode, c.errorCode);
    if (c.errorCode == 0) {
      EXPECT_EQ(o.n, c.n);
    }
    EXPECT_LT(o.seconds, kSecondsLimit);
    EXPECT_LT(PeakRssKb() - rssBefore, 4 * 1024) << "KB more memory at the peak";
    std::filesystem::remove(path);
  }
}

TEST(DemandFileLimits, BinaryGarbageGivesATableOrError106) {
  const std::string dir = MakeTempDir();
  std::minstd_rand gen(20261223u);
  int tables = 0, refused = 0;
  for (int run = 0; run < 300; ++run) {
    std::string bytes(static_cast<size_t>(gen() % 4096), '\0');
    for (char& b : bytes) {
      // Mostly digits, blanks and line ends, so that some files convert.
      const auto r = gen() % 100;
      b = r < 50   ? static_cast<char>('0' + gen() % 10)
          : r < 75 ? " \r\n\t$+-\x1a"[gen() % 8]
                   : static_cast<char>(gen() % 256);
    }
    const std::string path = dir + "/garbage.dat";
    std::ofstream(path, std::ios::binary) << bytes;
    DemandTable table;
    const Outcome o = Read(path, table);
    ASSERT_TRUE(o.errorCode == 0 || o.errorCode == 106) << "run " << run << " code " << o.errorCode;
    if (o.errorCode == 0) {
      ++tables;
      ASSERT_GE(o.n, 0);
      ASSERT_LE(o.n, 60);
    } else {
      ++refused;
    }
  }
  EXPECT_GT(tables, 0);
  EXPECT_GT(refused, 0);
}

TEST(DemandFileLimits, NamesThatAreNoRegularFileAreRefusedAtOnce) {
  // Opening a FIFO without a writer would wait for ever, /dev/zero would be
  // read for ever, /dev/null would give an empty table without a word.
  struct Case {
    const char* what;
    std::string detail;  // after "ka_lunt.dat: "
  };
  const Case cases[] = {
      {"/dev/zero", "Is a device"},
      {"/dev/null", "Is a device"},
      {"a FIFO without a writer", "Is a FIFO"},
      {"a socket", "Is a socket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions o;
    o.keys = "S";
    o.workDir = MakeTempDir();
    o.timeoutSeconds = 10;
    const std::string path = o.workDir + "/ka_lunt.dat";
    const std::string what = c.what;
    int socketFd = -1;
    if (what.starts_with("/dev/")) {
      std::filesystem::create_symlink(what, path);
    } else if (what.find("FIFO") != std::string::npos) {
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << std::strerror(errno);
    } else {
      socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      ASSERT_LT(path.size(), sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      ASSERT_EQ(bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
          << std::strerror(errno);
    }
    const auto start = std::chrono::steady_clock::now();
    const RunOutcome r = RunHeadless("parksim", o);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (socketFd >= 0) close(socketFd);
    EXPECT_FALSE(r.timedOut);
    EXPECT_LT(seconds, kSecondsLimit + 1.0);
    EXPECT_EQ(r.exitCode, 21) << r.err;
    const std::string dir = std::filesystem::canonical(o.workDir).string();
    EXPECT_EQ(r.err, "Runtime error 21 at ReadDemandFile.\nka_lunt.dat: " + c.detail + " (in " +
                         dir + ")\n");
    std::filesystem::remove_all(o.workDir);
  }
}

TEST(DemandFileLimits, SigtermEndsTheReadingOfAHugeFileAtOnce) {
  // 768 MB of blanks take seconds to read; the end must not wait for them.
  const std::string dir = MakeTempDir();
  {
    std::ofstream out(dir + "/ka_lunt.dat", std::ios::binary);
    const std::string block(1u << 20, ' ');
    for (int i = 0; i < 768; ++i)
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  const std::string program = BinDir() + "/parksim";
  const pid_t pid = fork();
  if (pid == 0) {
    const int nul = open("/dev/null", O_RDWR);
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(nul, 0);
    dup2(nul, 1);
    dup2(nul, 2);
    execl(program.c_str(), program.c_str(), "--display=headless", "--keys=S",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Signalled once the reading has begun: the file is open in the program.
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  const auto opened = [&] {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
      std::error_code ignored;
      if (std::filesystem::read_symlink(entry.path(), ignored).filename() == "ka_lunt.dat")
        return true;
    }
    return false;
  };
  const auto begun = std::chrono::steady_clock::now();
  while (!opened() && std::chrono::steady_clock::now() - begun < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(pid, SIGTERM);
  const auto signalled = std::chrono::steady_clock::now();
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - signalled > std::chrono::seconds(30)) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "still reading 30 s after SIGTERM";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 143);
  // A buffer of 64 KB takes well under a millisecond.
  EXPECT_LT(seconds, 0.25);
  std::filesystem::remove_all(dir);
}
