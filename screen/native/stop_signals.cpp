#include "stop_signals.h"

#include <csignal>

#include "screen/program_exit.h"

namespace screen {
namespace {

volatile std::sig_atomic_t received = 0;

void record_signal(int number) {
  if (received == 0) received = number;
}

void install(int number) {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // The default comes back after one signal, so a second one is never swallowed; a write
  // or a sleep that the signal interrupts goes on (a wait for events returns early all the
  // same, and the frontend then looks at what was received).
  action.sa_flags = static_cast<int>(SA_RESETHAND | SA_RESTART);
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

void stop_if_signalled() {
  if (const int number = received; number != 0) throw ProgramExit{128 + number, ""};
}

}  // namespace screen
