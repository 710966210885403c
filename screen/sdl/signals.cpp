#include "signals.h"

#include <csignal>

namespace screen::sdl {
namespace {

volatile std::sig_atomic_t received = 0;

void record_signal(int number) {
  if (received == 0) received = number;
}

void install(int number) {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // The default comes back after one signal, so a second one is never swallowed.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigaction(number, &action, nullptr);
}

}  // namespace

void install_stop_signals() {
  install(SIGHUP);
  install(SIGINT);
  install(SIGTERM);
}

int received_stop_signal() {
  return received;
}

}  // namespace screen::sdl
