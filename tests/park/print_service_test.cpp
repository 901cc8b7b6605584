// parksim printing through a real print service: a private CUPS server,
// started by the test in its own directory and reached through its own local
// socket, with a raw queue as the default printer. The queue's device is an
// AppSocket printer on 127.0.0.1 that the test itself listens on.
#include <arpa/inet.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/park/park_reference.h"
#include "tests/support/run_program.h"

namespace fs = std::filesystem;

namespace {

std::string FindProgram(const std::string& name) {
  for (const char* dir : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const std::string path = std::string(dir) + "/" + name;
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return {};
}

// Runs a program with the current environment; its exit code.
int RunTool(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An AppSocket printer: takes one connection and keeps what arrives until the
// sender closes its side.
struct SocketPrinter {
  int listener = -1;
  int port = 0;
  std::string received;
  bool connected = false;
  std::thread thread;

  void Start() {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
  }

  void Serve() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto left = [&] {
      return static_cast<int>(std::max<int64_t>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                   std::chrono::steady_clock::now())
                 .count()));
    };
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, left()) <= 0) return;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    connected = true;
    char buffer[4096];
    for (;;) {
      pollfd c{connection, POLLIN, 0};
      if (poll(&c, 1, left()) <= 0) break;
      const ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      received.append(buffer, static_cast<size_t>(got));
    }
    close(connection);
  }

  // Waits until the job has arrived whole (or a minute has passed).
  void Finish() {
    if (thread.joinable()) thread.join();
    if (listener >= 0) close(listener);
    listener = -1;
  }
  ~SocketPrinter() { Finish(); }
};

class PrintService : public ::testing::Test {
 protected:
  void SetUp() override {
    cupsdPath = FindProgram("cupsd");
    lpadminPath = FindProgram("lpadmin");
    cupsrejectPath = FindProgram("cupsreject");
    if (cupsdPath.empty()) GTEST_SKIP() << "the CUPS server (cupsd) is not installed";
    ASSERT_FALSE(lpadminPath.empty() || cupsrejectPath.empty() || FindProgram("lp").empty())
        << "cupsd without lp, lpadmin or cupsreject";
    dir = MakeTempDir();
    // Run as the superuser, cupsd hands jobs to its backends as an
    // unprivileged user, who must reach the spool below this directory.
    chmod(dir.c_str(), 0755);
    for (const char* sub :
         {"server", "spool", "spool/tmp", "cache", "state", "log", "client", "home"})
      fs::create_directory(dir + "/" + sub);
    socketPath = dir + "/cups.sock";
    WriteConfiguration();
    StartServer();

    // The client sees this server alone: no client.conf or lpoptions of the
    // machine or the user, no printer named in the environment.
    Export("CUPS_SERVER", socketPath);
    Export("CUPS_SERVERROOT", dir + "/client");
    Export("HOME", dir + "/home");
    Export("PRINTER", std::nullopt);
    Export("LPDEST", std::nullopt);
  }

  void TearDown() override {
    if (server > 0) {
      kill(server, SIGTERM);
      int status = 0;
      waitpid(server, &status, 0);
      server = -1;
    }
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
    if (!dir.empty()) {
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
  }

  void Export(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value->c_str(), 1);
    else
      unsetenv(name.c_str());
  }

  void WriteConfiguration() {
    std::ofstream files(dir + "/server/cups-files.conf");
    const bool root = geteuid() == 0;
    const passwd* user = getpwuid(geteuid());
    const group* grp = getgrgid(getegid());
    if (!root && user && grp) {
      files << "User " << user->pw_name << "\nGroup " << grp->gr_name << "\n";
    }
    files << "SystemGroup " << (grp ? grp->gr_name : "root") << "\n"
          << "ServerRoot " << dir << "/server\n"
          << "RequestRoot " << dir << "/spool\n"
          << "TempDir " << dir << "/spool/tmp\n"
          << "CacheDir " << dir << "/cache\n"
          << "StateDir " << dir << "/state\n"
          << "AccessLog " << dir << "/log/access_log\n"
          << "ErrorLog " << dir << "/log/error_log\n"
          << "PageLog " << dir << "/log/page_log\n"
          << "ServerBin /usr/lib/cups\n"
          << "DataDir /usr/share/cups\n"
          << "DocumentRoot /usr/share/cups/doc-root\n"
          << "FileDevice No\n";
    std::ofstream conf(dir + "/server/cupsd.conf");
    conf << "LogLevel info\n"
         << "Listen " << socketPath << "\n"
         << "Browsing No\n"
         << "WebInterface No\n"
         << "DefaultAuthType None\n"
         << "ErrorPolicy abort-job\n"
         << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
         << "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
         << "</Policy>\n";
  }

  void StartServer() {
    const std::string conf = dir + "/server/cupsd.conf";
    const std::string files = dir + "/server/cups-files.conf";
    const std::string log = dir + "/log/cupsd.out";
    server = fork();
    if (server == 0) {
      freopen(log.c_str(), "w", stdout);
      freopen(log.c_str(), "a", stderr);
      execl(cupsdPath.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    // Ready when its socket takes a connection.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(server, &status, WNOHANG) == server) {
        server = -1;
        FAIL() << "cupsd ended at start:\n" << Log();
      }
      const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
      const bool up = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
      close(s);
      if (up) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    FAIL() << "cupsd did not open its socket:\n" << Log();
  }

  std::string Log() const {
    std::string text;
    for (const char* name : {"/log/cupsd.out", "/log/error_log"}) {
      std::ifstream in(dir + name);
      text += std::string(std::istreambuf_iterator<char>(in), {});
    }
    return text;
  }

  // A raw queue: what the program sends reaches the device unchanged.
  void AddDefaultQueue(int port) {
    ASSERT_EQ(RunTool({lpadminPath, "-p", "testq", "-E", "-v",
                       "socket://127.0.0.1:" + std::to_string(port), "-m", "raw"}),
              0)
        << Log();
    ASSERT_EQ(RunTool({lpadminPath, "-d", "testq"}), 0) << Log();
  }

  RunOptions Options() {
    RunOptions o;
    o.workDir = dir + "/work";
    std::filesystem::create_directories(o.workDir);
    o.keys = "D";
    o.clock = "07:45:12.34";
    o.files["ka_lunt.dat"] = ref::DemandFile(table);
    return o;
  }

  const ref::Table table = {{2, 40, 30, 20, 10, 5, 0},
                            {4, 20, 20, 20, 20, 20, 20},
                            {1, 0, 10, 40, 30, 40, 8},
                            {3, 35, 35, 35, 35, 35, 35}};
  const uint32_t seed = ref::ClockSeed(7, 45, 12, 34);
  std::string cupsdPath, lpadminPath, cupsrejectPath;
  std::string dir, socketPath;
  pid_t server = -1;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PrintService, TheListReachesTheDefaultPrinterAsOneRawJob) {
  SocketPrinter printer;
  printer.Start();
  AddDefaultQueue(printer.port);
  const RunOutcome r = RunHeadless("parksim", Options());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;  // lp -s: no request id on the terminal
  printer.Finish();
  EXPECT_TRUE(printer.connected) << Log();
  EXPECT_EQ(printer.received, ref::PrintedList(seed, table)) << Log();
}

TEST_F(PrintService, NoPrinterOrARefusingOneIsARuntimeError) {
  // The service runs but has no printer at all.
  {
    const RunOutcome r = RunHeadless("parksim", Options());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 152) << r.err;
    EXPECT_TRUE(r.err.starts_with("lp:")) << "the client's own message first: " << r.err;
    // Then the runtime's line and how the client ended.
    EXPECT_TRUE(r.err.ends_with("Runtime error 152 at PrintWeekList.\nlp: exit status 1\n"))
        << r.err;
    ASSERT_FALSE(r.snaps.empty());
    // The client's message stands on the screen too, above the runtime's.
    const std::string client = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(r.Last().Text(1, 13, static_cast<int>(client.size())), client);
    EXPECT_EQ(r.Last().Text(1, 14, 35), "Runtime error 152 at PrintWeekList.");
  }
  // A default printer that does not accept jobs.
  SocketPrinter printer;
  printer.Start();
  AddDefaultQueue(printer.port);
  ASSERT_EQ(RunTool({cupsrejectPath, "testq"}), 0) << Log();
  {
    const RunOutcome r = RunHeadless("parksim", Options());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exitCode, 152) << r.err;
    EXPECT_TRUE(r.err.ends_with("Runtime error 152 at PrintWeekList.\nlp: exit status 1\n"))
        << r.err;
  }
  // Nothing reached the device: close the listener without waiting a minute.
  shutdown(printer.listener, SHUT_RDWR);
  printer.Finish();
  EXPECT_FALSE(printer.connected);
}

}  // namespace
