#pragma once
// The recorder's frontend: it runs the program at full speed (or at the window's pace with
// `realtime`), types the keys of a script as the program reads input, and takes a shot at
// the start of every key wait and line input, at every frame a frame step shows, and when the
// program ends. When the script is
// used up at a read, the run ends with status 3 and a line that names the read.
//
// It takes the frames the runtime presents, as a window does, and shoots the last one; it
// takes no events of its own: the key script is its only input.
//
// With a GIF, every present is a picture of the animation at its virtual time. Reads take
// no virtual time here, so the GIF holds the screen of every key wait and line input for
// `hold` seconds, and the last screen as long: later pictures come that much later. The GIF
// is put in place when the program ends, and also when the keys run out (it then ends with
// the read where they did); a run that fails otherwise leaves none.
//
// A character that no glyph covers is named once, on a line of `notices` (standard error).
//
// A stop signal (see screen/native/stop_signals.h) ends the run at the next poll, wait or file to
// put in place with ProgramExit{128 + n}, and no GIF.

#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gif_writer.h"
#include "key_player.h"
#include "key_script.h"
#include "screen/frontend.h"
#include "screen/glyph_notice.h"
#include "screen/native/steady_time_source.h"
#include "shot_writer.h"

namespace screen::headless {

// How the message "keys ran out at ..." names a read: "a key wait", "a line input".
std::string describe_read(const ReadInfo& read);

class HeadlessFrontend final : public Frontend {
 public:
  struct Options {
    std::vector<ScriptItem> keys;
    std::optional<std::filesystem::path> shots;  // the shots directory, if shots are taken
    std::optional<std::filesystem::path> gif;    // the animated GIF, if one is written
    double hold = 2;                             // seconds the GIF shows each read and the end
    bool realtime = false;                       // keep the window's pace
    // Names a read in the message when the keys run out; the program can name its menus.
    std::function<std::string(const ReadInfo&)> describe = describe_read;
    std::ostream* notices = &std::cerr;  // where characters without a glyph are named
  };

  // Starts the GIF and creates the shots directory, without the shots of an earlier run.
  // Throws ProgramExit (status 1) when it cannot.
  explicit HeadlessFrontend(Options options);

  void poll(InputSink& sink) override;
  void wait(InputSink& sink, const ReadInfo& read) override;

  void present(const FrameUpdate& update) override;
  void read_started(const ReadInfo& read) override;
  // A frame a frame step showed: a shot of its own, named by its place in its animation.
  void show_frame(const FramePosition& position) override;
  void program_ended(const Frame& last, double virtual_seconds) override;

  TimeSource* time_source() override { return realtime_ ? &steady_ : nullptr; }

 private:
  // Runs a step of the GIF; throws ProgramExit (status 1) when it fails.
  template <class Step>
  void write_gif(Step step);
  void finish_gif(double virtual_seconds);

  KeyPlayer keys_;
  std::optional<ShotWriter> shots_;
  std::optional<std::filesystem::path> gif_path_;
  std::optional<GifWriter> gif_;
  double hold_;
  double held_ = 0;  // seconds of holds so far: how far the GIF is behind virtual time
  std::function<std::string(const ReadInfo&)> describe_;
  bool realtime_;
  SteadyTimeSource steady_;
  const Frame* last_frame_ = nullptr;  // the frame last presented
  std::ostream* notices_;
  GlyphNotice glyph_notice_;
};

}  // namespace screen::headless
