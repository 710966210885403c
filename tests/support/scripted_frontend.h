#pragma once
// A frontend for tests: each wait() delivers the next scripted key text, and a run whose
// script is exhausted ends with status 3. It counts polls and presents, and records the
// tracer's lines, so that tests can check what the runtime asked of it.

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "screen/frontend.h"
#include "screen/program_exit.h"
#include "screen/tracer.h"

namespace kikaku_test {

class ScriptedFrontend : public screen::Frontend {
 public:
  explicit ScriptedFrontend(std::vector<std::string> keys = {}) : keys_(keys.begin(), keys.end()) {}

  void poll(screen::InputSink& sink) override {
    ++polls;
    for (const std::string& key : busy_keys) sink.press(screen::Key(key));
    busy_keys.clear();
  }
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    ++waits;
    last_read = read.kind;
    if (keys_.empty()) throw screen::ProgramExit{3, "keys ran out"};
    sink.press(screen::Key(keys_.front()));
    keys_.pop_front();
  }
  void present(const screen::FrameUpdate&) override { ++presents; }
  void read_started(const screen::ReadInfo&) override { ++reads; }

  int polls = 0, waits = 0, presents = 0, reads = 0;
  screen::ReadInfo::Kind last_read{};
  std::vector<std::string> busy_keys;  // pressed at the next poll

 private:
  std::deque<std::string> keys_;
};

// Records the trace as lines, in the recorder's format but with texts as raw bytes, and
// passes every operation (reads included, as they begin) to `on_op`.
class LineTracer : public screen::Tracer {
 public:
  struct Op {
    std::string_view name;
    std::span<const screen::TraceArg> args;
    float number(std::size_t i) const { return std::get<float>(args[i]); }
    int whole(std::size_t i) const { return std::get<int>(args[i]); }
  };

  void services(std::uint64_t count) override {
    total_services += count;
    lines.push_back("check_events " + std::to_string(count));
  }
  void op(std::string_view name, std::span<const screen::TraceArg> args) override {
    if (on_op) on_op(Op{name, args});
    lines.push_back(format(name, args));
  }
  void read_begin(std::string_view name, std::span<const screen::TraceArg> args) override {
    if (on_op) on_op(Op{name, args});
    lines.push_back(format(name, args));
  }
  void read_end(std::string_view result) override { lines.back() += " -> " + std::string(result); }

  std::vector<std::string> lines;
  std::uint64_t total_services = 0;
  std::function<void(const Op&)> on_op;

 private:
  static std::string format(std::string_view name, std::span<const screen::TraceArg> args) {
    std::string line(name);
    for (const auto& arg : args) {
      line += ' ';
      if (const float* f = std::get_if<float>(&arg)) {
        std::string number = std::to_string(*f);
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
        line += number;
      } else if (const int* i = std::get_if<int>(&arg)) {
        line += std::to_string(*i);
      } else {
        line += std::get<screen::TraceText>(arg).bytes;
      }
    }
    return line;
  }
};

}  // namespace kikaku_test
