/*
 * Signal handlers and SignalWatch meet in file-level state, because a handler is passed nothing
 * but the signal number. A handler sets its flag and then writes a byte to a pipe; ordinary code
 * waits on the read end, drains it and takes the flags. The restore state for crashes is separate:
 * ArmCrashRestore fills it, and EmergencyRestore uses it from the crash handlers or on a second
 * termination signal. The constructor saves each action it replaces, and the destructor puts those
 * back before it closes the pipe.
 */
#include "platform/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

namespace talvorx {

namespace {

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};

volatile sig_atomic_t g_termination_signal = 0;
volatile sig_atomic_t g_stop_requested = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;
// Both ends are -1 while there is no pipe; Wake and Drain then do nothing, but the flags still
// work.
int g_wake_pipe[2] = {-1, -1};

// Crash restore state, written before the handlers can see it.
termios g_original_mode;
char g_display_reset[kMaxDisplayReset];
size_t g_display_reset_size = 0;
// Each descriptor doubles as the armed flag for its half of the restore: -1 means there is nothing
// to undo.
volatile sig_atomic_t g_restore_tty_fd = -1;
volatile sig_atomic_t g_restore_display_fd = -1;

struct sigaction g_old_termination[std::size(kTerminationSignals)];
struct sigaction g_old_crash[std::size(kCrashSignals)];
struct sigaction g_old_stop;
struct sigaction g_old_continue;
struct sigaction g_old_resize;
bool g_installed_termination[std::size(kTerminationSignals)];
bool g_installed_stop = false;

void Wake() {
  // A handler can run between a failed call and the check of its errno, as in a loop that retries
  // on EINTR, so errno must come out unchanged.
  const int saved_errno = errno;
  const char byte = 1;
  if (g_wake_pipe[1] >= 0) {
    // The write end does not block. When the pipe is full the byte is lost harmlessly, since the
    // unread ones already keep the read end readable.
    const ssize_t ignored = write(g_wake_pipe[1], &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

void EmergencyRestore() {
  if (g_restore_display_fd >= 0) {
    const ssize_t ignored = write(g_restore_display_fd, g_display_reset, g_display_reset_size);
    (void)ignored;
    g_restore_display_fd = -1;
  }
  if (g_restore_tty_fd >= 0) {
    tcsetattr(g_restore_tty_fd, TCSANOW, &g_original_mode);
    g_restore_tty_fd = -1;
  }
}

void OnTermination(int signal_number) {
  if (g_termination_signal != 0) {
    // The run did not stop after the first signal: end now.
    EmergencyRestore();
    // The signal is blocked while its own handler runs, so the raised one stays pending and the
    // default action ends the program when this handler returns.
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    return;
  }
  g_termination_signal = signal_number;
  Wake();
}

void OnStop(int) {
  g_stop_requested = 1;
  Wake();
}

void OnContinue(int) {
  g_continued = 1;
  Wake();
}

void OnResize(int) {
  g_resized = 1;
  Wake();
}

// Installed with SA_RESETHAND: raising the signal again after the restore ends the program with
// the default action once the handler returns.
void OnCrash(int signal_number) {
  EmergencyRestore();
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int), int flags, struct sigaction* old_action) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, old_action);
}

// Also fills old_action, even for an ignored signal; StopProcess needs g_old_stop in that case
// too.
bool IsIgnored(int signal_number, struct sigaction* old_action) {
  sigaction(signal_number, nullptr, old_action);
  return old_action->sa_handler == SIG_IGN;
}

}  // namespace

SignalWatch::SignalWatch() {
  g_termination_signal = 0;
  g_stop_requested = 0;
  g_continued = 0;
  g_resized = 0;
  if (pipe(g_wake_pipe) == 0) {
    for (const int fd : g_wake_pipe) {
      // Without O_NONBLOCK the loop in Drain would hang on the emptied pipe, and a handler could
      // hang on a full one.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  for (size_t k = 0; k < std::size(kTerminationSignals); ++k) {
    g_installed_termination[k] = !IsIgnored(kTerminationSignals[k], &g_old_termination[k]);
    if (g_installed_termination[k]) {
      Install(kTerminationSignals[k], OnTermination, SA_RESTART, &g_old_termination[k]);
    }
  }
  g_installed_stop = !IsIgnored(SIGTSTP, &g_old_stop);
  if (g_installed_stop) Install(SIGTSTP, OnStop, SA_RESTART, &g_old_stop);
  Install(SIGCONT, OnContinue, SA_RESTART, &g_old_continue);
  Install(SIGWINCH, OnResize, SA_RESTART, &g_old_resize);
  for (size_t k = 0; k < std::size(kCrashSignals); ++k) {
    // SA_RESETHAND restores the default action before OnCrash runs, so the same fault during the
    // restore ends the program instead of looping.
    Install(kCrashSignals[k], OnCrash, SA_RESETHAND | SA_NODEFER, &g_old_crash[k]);
  }
}

SignalWatch::~SignalWatch() {
  for (size_t k = 0; k < std::size(kCrashSignals); ++k) {
    sigaction(kCrashSignals[k], &g_old_crash[k], nullptr);
  }
  sigaction(SIGWINCH, &g_old_resize, nullptr);
  sigaction(SIGCONT, &g_old_continue, nullptr);
  if (g_installed_stop) sigaction(SIGTSTP, &g_old_stop, nullptr);
  for (size_t k = 0; k < std::size(kTerminationSignals); ++k) {
    if (g_installed_termination[k]) {
      sigaction(kTerminationSignals[k], &g_old_termination[k], nullptr);
    }
  }
  // The handlers are gone by now, so none can write to a descriptor number that has been closed
  // and reused.
  for (int& fd : g_wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SignalWatch::wake_fd() const { return g_wake_pipe[0]; }

// Drain before taking the flags: draining afterwards could swallow the byte of a signal that came
// in between.
void SignalWatch::Drain() {
  if (g_wake_pipe[0] < 0) return;
  char bytes[64];
  while (read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int SignalWatch::termination_signal() const { return g_termination_signal; }

bool SignalWatch::TakeStopRequest() {
  if (!g_stop_requested) return false;
  g_stop_requested = 0;
  return true;
}

bool SignalWatch::TakeContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

// Several size changes before a call count as one; the new size is not kept here.
bool SignalWatch::TakeResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

void SignalWatch::StopProcess() {
  // Stopping goes through the action the program found for SIGTSTP: normally the default, which
  // stops; nothing happens when the program was started with it ignored.
  struct sigaction own;
  // With OnStop still installed, the raise would only set the flag again and stop nothing.
  sigaction(SIGTSTP, &g_old_stop, &own);
  raise(SIGTSTP);
  if (g_installed_stop) sigaction(SIGTSTP, &own, nullptr);
}

bool SignalWatch::StopForTerminal() {
  struct sigaction current;
  sigaction(SIGTTOU, nullptr, &current);
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  // An ignored SIGTTOU would do nothing and a blocked one would stay pending, so true would report
  // a stop that never took place.
  if (current.sa_handler == SIG_IGN || sigismember(&blocked, SIGTTOU)) return false;
  raise(SIGTTOU);
  return true;
}

void ArmCrashRestore(int tty_fd, const termios& original_mode, int display_fd,
                     std::string_view display_reset) {
  // Disarmed while the state changes, so that a crash meanwhile restores nothing half-written.
  g_restore_tty_fd = -1;
  g_restore_display_fd = -1;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_original_mode = original_mode;
  g_display_reset_size = std::min(display_reset.size(), kMaxDisplayReset);
  std::memcpy(g_display_reset, display_reset.data(), g_display_reset_size);
  // Keeps the compiler from moving the copies past the descriptors, whose assignment makes the
  // state visible to a handler.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_restore_display_fd = display_fd;
  g_restore_tty_fd = tty_fd;
}

void DisarmCrashRestore() {
  g_restore_tty_fd = -1;
  g_restore_display_fd = -1;
}

}  // namespace talvorx
