/*
 * Runs a program as a child and measures it from outside: the constructor spawns it, the counters
 * read its entries in /proc, and wait() reaps it and decodes its status. The destructor falls back
 * on terminate() when nothing has reaped the child. Read the counters before wait() or
 * terminate(), as the entries go with the process.
 */
#include "child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace kikaku_bench {
namespace {

int spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // These pointers borrow the strings of `argv`, which outlive the call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    throw std::runtime_error("cannot start " + argv.front());
  }
  return pid;
}

int exit_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  // A child ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

std::string proc_file(int pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv) : started_(Clock::now()) {
  pid_ = spawn(argv);
}

ChildProcess::~ChildProcess() {
  if (!reaped_) terminate();
}

double ChildProcess::cpu_seconds() const {
  // The scheduler's own count, in nanoseconds, summed over the threads: /proc/PID/stat's
  // clock ticks come 10 ms at a time and are sampled, too coarse for a lesson's 0.1 s.
  double total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long ns = 0;
    // The first number is the time on the CPU; a file that cannot be read adds nothing.
    if (schedstat >> ns) total += static_cast<double>(ns) * 1e-9;
  }
  return total;
}

long ChildProcess::wakeups() const {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);) {
      constexpr std::string_view kName = "voluntary_ctxt_switches:";
      // Matching at the line's start keeps out "nonvoluntary_ctxt_switches:", which ends in the
      // same words.
      if (line.rfind(kName, 0) == 0) total += std::stol(line.substr(kName.size()));
    }
  }
  return total;
}

long ChildProcess::peak_kb() const {
  std::istringstream status(proc_file(pid_, "status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

int ChildProcess::terminate() {
  kill(pid_, SIGTERM);
  return wait();
}

int ChildProcess::wait() {
  int raw = 0;
  // A signal handled here can interrupt the call while the child still runs, so it is made again.
  while (waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  // Keeps the destructor from signalling a pid the system may have given to another process.
  reaped_ = true;
  return exit_status(raw);
}

int run_command(const std::vector<std::string>& argv) {
  return ChildProcess(argv).wait();
}

}  // namespace kikaku_bench
