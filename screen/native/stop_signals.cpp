#include "stop_signals.h"

#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "screen/program_exit.h"

namespace screen {
namespace {

// Lock-free, so that a signal handler may store it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void record_signal(int number) {
  int none = 0;
  received.compare_exchange_strong(none, number);
}

void install(int number) {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // The default comes back after one signal, so a second one is never swallowed; a write
  // or a sleep that the signal interrupts goes on (the frontend looks at what was received
  // at its next check).
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
  sigaction(number, &action, nullptr);
}

sigset_t stop_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

std::mutex waker_mutex;
StopWaker waker = nullptr;  // guarded by waker_mutex
int wake_fd = -1;
bool taken = false;

[[noreturn]] void take_signals(sigset_t set) {
  for (;;) {
    int number = 0;
    if (sigwait(&set, &number) != 0) continue;
    const std::lock_guard lock(waker_mutex);
    if (waker == nullptr || received.load() != 0) std::_Exit(128 + number);
    received.store(number);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_fd, &one, sizeof one);
    waker();
  }
}

}  // namespace

void install_stop_signals() {
  install(SIGHUP);
  install(SIGINT);
  install(SIGTERM);
}

void take_stop_signals() {
  if (std::exchange(taken, true)) return;
  wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  const sigset_t set = stop_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread(take_signals, set).detach();
}

void set_stop_waker(StopWaker new_waker) {
  const std::lock_guard lock(waker_mutex);
  waker = new_waker;
}

int stop_signal_fd() {
  return wake_fd;
}

int received_stop_signal() {
  return received.load();
}

void stop_if_signalled() {
  if (const int number = received.load(); number != 0) throw ProgramExit{128 + number, ""};
}

}  // namespace screen
