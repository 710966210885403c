#pragma once
// A program started for a measurement: its start time, the CPU time, wake-ups and peak memory
// it has used so far (from /proc), and its end. The process is sent SIGTERM and reaped when the
// object goes, if it has not been ended before.

#include <chrono>
#include <string>
#include <vector>

namespace kikaku_bench {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `argv` (searched in PATH) with this process's environment; throws
  // std::runtime_error when it cannot. started() is taken just before the process is made.
  explicit ChildProcess(const std::vector<std::string>& argv);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }
  Clock::time_point started() const { return started_; }
  // CPU time of all its threads so far, in seconds, as the scheduler counts it.
  double cpu_seconds() const;
  // Its wake-ups so far: the times any of its threads went to sleep of its own accord
  // (voluntary context switches), summed over the threads.
  long wakeups() const;
  // Its peak resident memory so far (VmHWM), in kB.
  long peak_kb() const;
  // Sends SIGTERM and waits; returns the exit status (128 + n after signal n).
  int terminate();
  // Waits for its end; returns the exit status as terminate() does.
  int wait();

 private:
  int pid_ = 0;
  Clock::time_point started_;
  bool reaped_ = false;
};

// Runs `argv` to its end; returns its exit status.
int run_command(const std::vector<std::string>& argv);

}  // namespace kikaku_bench
