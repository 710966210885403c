#include "watched_run.h"

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "demo/lesson.h"
#include "demo/texts.h"
#include "screen/cp932.h"
#include "screen/headless/headless_frontend.h"
#include "screen/program_exit.h"
#include "screen/tracer.h"

namespace kikaku_test {
namespace {

using screen::TextLayer;

// Thrown from the watchers' hooks to stop a run, through the lesson, as ProgramExit would.
struct Fault {
  std::string what;
};

// Where the lesson writes: the rules and the title, the credit, the message line.
bool lesson_writes_at(int column, int row) {
  switch (row) {
    case 0:
      return (column >= 2 && column <= 14) || (column >= 70 && column <= 79);
    case 1:
      return column >= 3 && column <= 13;
    case 2:
      return (column >= 2 && column <= 14) || (column >= 30 && column <= 69);
    default:
      return false;
  }
}

// A row of the text layer in UTF-8, for the messages.
std::string readable_row(const TextLayer& text, int row) {
  std::string out;
  for (int column = 0; column < screen::kColumns; ++column) {
    const TextLayer::Cell& cell = text.cell(column, row);
    if (cell.kind == TextLayer::CellKind::Trail) continue;  // shown with its lead
    std::optional<char32_t> character = U' ';
    if (cell.kind == TextLayer::CellKind::Single) {
      character = screen::cp932::decode_single(cell.byte);
    } else if (cell.kind == TextLayer::CellKind::Lead && column + 1 < screen::kColumns) {
      character = screen::cp932::decode_double(cell.byte, text.cell(column + 1, row).byte);
    }
    screen::cp932::append_utf8(out, character.value_or(U'?'));
  }
  return out;
}

void check_text(const TextLayer& text, std::string_view when) {
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      const TextLayer::Cell& cell = text.cell(column, row);
      const bool blank = cell.kind == TextLayer::CellKind::Blank ||
                         (cell.kind == TextLayer::CellKind::Single && cell.byte == ' ');
      if (blank || lesson_writes_at(column, row)) continue;
      throw Fault{"text at column " + std::to_string(column) + ", row " + std::to_string(row) +
                  " " + std::string(when) + ": \"" + readable_row(text, row) + "\""};
    }
  }
}

// Counts the lessons started and the reads, and stops a run whose reads outgrow its keys.
class CountingTracer final : public screen::Tracer {
 public:
  explicit CountingTracer(std::size_t keys) : keys_(keys) {}

  void services(std::uint64_t) override {}
  void op(std::string_view name, std::span<const screen::TraceArg> args) override {
    if (name != "print") return;
    if (std::get<screen::TraceText>(args[0]).bytes == demo::texts().half_of_sheet) ++lessons;
  }
  void read_begin(std::string_view, std::span<const screen::TraceArg>) override {
    // A key answers one read at most. The other reads are the drains, at most two for each
    // read that waits (see WatchingFrontend::read_started).
    if (++reads > 4 * keys_ + 3) throw Fault{"more reads than the keys can answer"};
  }
  void read_end(std::string_view) override {}

  int lessons = 0;
  std::size_t reads = 0;

 private:
  std::size_t keys_;
};

// The recorder's frontend, with the text checked at every frame point and read and at the
// end, and the event services bounded by the lessons started.
class WatchingFrontend final : public screen::Frontend {
 public:
  WatchingFrontend(screen::headless::HeadlessFrontend::Options options, std::size_t keys,
                   const CountingTracer& tracer)
      : inner_(std::move(options)), keys_(keys), tracer_(tracer) {}

  void watch(screen::Runtime& runtime) { runtime_ = &runtime; }

  void poll(screen::InputSink& sink) override {
    const std::uint64_t bound =
        static_cast<std::uint64_t>(tracer_.lessons + 1) * kServicesPerRunBound;
    if (runtime_->clock().services() > bound) {
      throw Fault{"more than " + std::to_string(bound) + " event services for " +
                  std::to_string(tracer_.lessons) + " lessons"};
    }
    check_text(runtime_->screen().text(), "at a frame point");
    inner_.poll(sink);
  }
  void wait(screen::InputSink& sink, const screen::ReadInfo& read) override {
    inner_.wait(sink, read);
  }
  void present(const screen::FrameUpdate& update) override {
    presented_ = &update.frame;
    inner_.present(update);
  }
  void read_started(const screen::ReadInfo& read) override {
    // A read that waits takes a key from the script, or ends the run when there is none.
    if (++waiting_reads_ > keys_ + 1) throw Fault{"more key waits and line inputs than keys"};
    check_text(runtime_->screen().text(), "as a read began");
    check_presented("as a read began");
    inner_.read_started(read);
  }
  void program_ended(const screen::Frame& last, double virtual_seconds) override {
    check_text(runtime_->screen().text(), "as the program ended");
    check_presented("as the program ended");
    inner_.program_ended(last, virtual_seconds);
  }
  screen::TimeSource* time_source() override { return inner_.time_source(); }

 private:
  // What a frontend last got must be the screen itself: a change that was never marked
  // would leave an old picture in the window while the recorder's shots looked right.
  void check_presented(const char* when) {
    if (presented_ == nullptr) throw Fault{std::string("no frame presented ") + when};
    runtime_->screen().compose(*composed_);
    if (composed_->rgba != presented_->rgba) {
      throw Fault{std::string("the frame presented differs from the screen ") + when};
    }
  }

  const screen::Frame* presented_ = nullptr;
  std::unique_ptr<screen::Frame> composed_ = std::make_unique<screen::Frame>();
  screen::headless::HeadlessFrontend inner_;
  std::size_t keys_;
  std::size_t waiting_reads_ = 0;
  const CountingTracer& tracer_;
  screen::Runtime* runtime_ = nullptr;
};

std::size_t count_keys(const std::vector<screen::headless::ScriptItem>& items) {
  std::size_t keys = 0;
  for (const auto& item : items) keys += item.keys.size();
  return keys;
}

}  // namespace

WatchedRun run_watched(std::string_view script) {
  WatchedRun run;
  screen::headless::HeadlessFrontend::Options options;
  try {
    options.keys = screen::headless::parse_key_script(script);
  } catch (const screen::headless::KeyScriptError& error) {
    run.fault = std::string("the script does not parse: ") + error.what();
    return run;
  }
  const std::size_t keys = count_keys(options.keys);
  CountingTracer tracer(keys);
  WatchingFrontend frontend(std::move(options), keys, tracer);
  // The screen takes a quarter of a megabyte: the runtime lives on the heap.
  const auto runtime = std::make_unique<screen::Runtime>(frontend, &tracer);
  frontend.watch(*runtime);
  demo::Lesson lesson(*runtime);
  try {
    lesson.bas_main();
  } catch (const screen::ProgramExit& exit) {
    run.status = exit.status;
    const bool keys_ran_out = exit.status == 3 && exit.message.starts_with("keys ran out at ");
    if (exit.status != 0 && !keys_ran_out) {
      run.fault = "ended with status " + std::to_string(exit.status) + ": " + exit.message;
    }
  } catch (const Fault& fault) {
    run.fault = fault.what;
  } catch (const std::exception& error) {
    run.fault = std::string("threw ") + error.what();
  } catch (...) {
    run.fault = "threw something that is no std::exception";
  }
  run.services = runtime->clock().services();
  run.lessons = tracer.lessons;
  run.reads = tracer.reads;
  if (run.fault.empty()) {
    try {
      check_text(runtime->screen().text(), "after the run");
    } catch (const Fault& fault) {
      run.fault = fault.what;
    }
  }
  return run;
}

}  // namespace kikaku_test
