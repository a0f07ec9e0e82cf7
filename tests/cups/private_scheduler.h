// PrivateScheduler runs a CUPS scheduler of its own in a temporary folder for the printer
// tests: private configuration, spool, state and logs, a fake printer backend, and the
// process's CUPS client settings pointed at it. Stopped and removed when it goes out of scope.
#ifndef TALVORX_TESTS_CUPS_PRIVATE_SCHEDULER_H_
#define TALVORX_TESTS_CUPS_PRIVATE_SCHEDULER_H_

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace talvorx::testing_cups {

inline const char kCupsd[] = "/usr/sbin/cupsd";
inline const char kCupsExec[] = "/usr/lib/cups/daemon/cups-exec";

inline bool CupsdInstalled() { return access(kCupsd, X_OK) == 0 && access(kCupsExec, X_OK) == 0; }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Starts a program with the process's environment and the signals as a shell gives them (every
// disposition at its default, nothing blocked); returns its process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& output_path = "") {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0) pid = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a child up to timeout; kills it when it does not end. Returns its wait status.
inline int WaitForChild(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || done < 0) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Points the CUPS client of this process (and of the programs it starts) at server.
inline void UseScheduler(const std::string& server, const std::string& home) {
  setenv("CUPS_SERVER", server.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  cupsSetServer(nullptr);  // read CUPS_SERVER again
}

class PrivateScheduler {
 public:
  PrivateScheduler() {
    char pattern[] = "/tmp/talvorx-cups.XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    root_ = pattern;
    chmod(root_.c_str(), 0755);  // the scheduler's own user must get in
    for (const char* folder : {"conf", "spool/tmp", "cache", "state", "log", "bin/backend",
                               "bin/filter", "bin/daemon"}) {
      std::filesystem::create_directories(root_ + "/" + folder);
    }
    std::filesystem::create_symlink(kCupsExec, root_ + "/bin/daemon/cups-exec");
    const std::string backend = root_ + "/bin/backend/fake";
    std::filesystem::copy_file(TALVORX_SOURCE_DIR "/tests/cups/fake_backend", backend);
    chmod(backend.c_str(), 0700);  // mode 0700: the backend runs as root
    WriteFile(root_ + "/conf/cups-files.conf", FilesConf());
    WriteFile(root_ + "/conf/cupsd.conf", DaemonConf());
    UseScheduler(socket_path(), root_);
    pid_ = Spawn(
        {kCupsd, "-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"},
        root_ + "/log/stdout");
    if (pid_ > 0) ready_ = WaitUntilListening();
  }

  ~PrivateScheduler() {
    Stop();
    if (!root_.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(root_, ignored);
    }
  }

  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  // Stops the scheduler by its process id; safe to call twice.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    WaitForChild(pid_, std::chrono::seconds(10));
    pid_ = -1;
  }

  bool ready() const { return ready_; }
  const std::string& root() const { return root_; }
  std::string socket_path() const { return root_ + "/cups.sock"; }
  std::string output_path() const { return root_ + "/printer.out"; }
  std::string log() const { return ReadFile(root_ + "/log/error_log"); }

  // Runs a CUPS command (lpadmin, cupsdisable, ...) against this scheduler; true when it
  // succeeds.
  bool Command(const std::vector<std::string>& argv) const {
    const pid_t pid = Spawn(argv, root_ + "/log/commands");
    if (pid <= 0) return false;
    const int status = WaitForChild(pid, std::chrono::seconds(10));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Adds the fake printer as the scheduler's default destination.
  bool AddDefaultPrinter(const std::string& name = "Lab") const {
    return Command({"lpadmin", "-p", name, "-E", "-v", "fake:" + output_path()}) &&
           Command({"lpadmin", "-d", name});
  }

  // How the fake printer treats the next job: "ok", "busy", "media-empty" or "offline"; busy
  // and offline keep the job until Release.
  void SetPrinterMode(const std::string& mode) const {
    WriteFile(output_path() + ".mode", mode + "\n");
    if (mode == "busy" || mode == "offline") WriteFile(output_path() + ".hold", "");
  }
  void Release() const {
    std::filesystem::remove(output_path() + ".hold");
    std::filesystem::remove(output_path() + ".mode");
  }

  std::string Printed() const { return ReadFile(output_path()); }
  // Waits until the printer's output is want (up to 10 s); returns what it was last.
  std::string WaitForPrinted(const std::string& want) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string printed = Printed();
    while (printed != want && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      printed = Printed();
    }
    return printed;
  }

 private:
  std::string FilesConf() const {
    const std::string& t = root_;
    return "ServerRoot " + t + "/conf\nRequestRoot " + t + "/spool\nTempDir " + t +
           "/spool/tmp\nCacheDir " + t + "/cache\nStateDir " + t + "/state\nServerBin " + t +
           "/bin\nDataDir /usr/share/cups\nAccessLog " + t + "/log/access_log\nErrorLog " + t +
           "/log/error_log\nPageLog " + t + "/log/page_log\nPrintcap " + t +
           "/state/printcap\nServerKeychain " + t + "/ssl\nSystemGroup root\nUser lp\nGroup lp\n";
  }

  std::string DaemonConf() const {
    return "LogLevel info\nListen " + socket_path() +
           "\nBrowsing No\nWebInterface No\nDefaultAuthType None\nIdleExitTimeout 0\n"
           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
           "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n"
           "</Policy>\n";
  }

  bool WaitUntilListening() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {  // it gave up; see log/stdout
        pid_ = -1;
        return false;
      }
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, socket_path().c_str(), sizeof(address.sun_path) - 1);
      const bool listening =
          connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      close(fd);
      if (listening) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string root_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

}  // namespace talvorx::testing_cups

#endif  // TALVORX_TESTS_CUPS_PRIVATE_SCHEDULER_H_
