#pragma once
// The web page's frontend: it shows the runtime's frames on the page's canvas and takes the
// page's keys and text input. WebAssembly build only.
//
// One WebFrontend serves one run of the program. Frames are drawn at the browser's animation
// frames, and at once before every wait; the pacing clock's sleeps and every wait yield to
// the browser (page.h), so the page stays responsive. At the program's end the canvas keeps
// its last screen and the page says how to start again; wait_for_restart() returns when the
// user asks to. Full screen is the page's business; every other key and typed text goes to
// the runtime. The page also captions the message line (each message once, with what the
// picture shows in words) and offers a line read's answers as buttons, as the PageGuide of
// the program says; what the picture shows follows the step it is shown at. Each read's step goes
// to the page (its address names it); a step chosen on the page and autoplay turned on or off reach
// the runtime with the page's other input, the page's autoplay button shows autoplay as the runtime
// says it is, and autoplay's time limit on a wait is kept by the page's timers. A character
// that no glyph covers is named to the page once while it is open, over every run. A language
// chosen on the page ends the run at its next poll or wait (ProgramExit, as a normal end): the
// entry point starts the next one in that language, where this one was (resume_point()). While the
// lesson is paused at a frame of an animation, the page's status names the step and the frame.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "browser_time_source.h"
#include "message_line.h"
#include "page_events.h"
#include "page_guide.h"
#include "screen/frontend.h"
#include "step_trail.h"

namespace screen::web {

class WebFrontend final : public Frontend {
 public:
  // Connects the page's listeners to this run.
  explicit WebFrontend(PageGuide guide);
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  void poll(InputSink& sink) override;
  void wait(InputSink& sink, const ReadInfo& read) override;
  bool wait_for(InputSink& sink, const ReadInfo& read, double real_seconds) override;
  void present(const FrameUpdate& update) override;
  void read_started(const ReadInfo& read) override;
  void program_ended(const Frame& last, double virtual_seconds) override;
  TimeSource* time_source() override { return &time_; }
  void show_pace(bool paused, double pace) override;
  void show_autoplay(bool on) override;
  void show_frame(const FramePosition& position) override;

  // The run begins as `restart` asks: at its step, with autoplay, at its pace (the session
  // must start at that pace).
  void begin_with(const PageEvents::Restart& restart);
  // After the program's end: yields until the user asks to start again (Enter, a step
  // chosen, autoplay turned on), and says how.
  PageEvents::Restart wait_for_restart();
  // The run failed; the page says so with `message`.
  void fail(const char* message);
  // Whether the run ended because a language was chosen on the page, rather than by its own
  // end.
  bool left_for_language() const { return left_for_language_; }
  // The language chosen on the page since the last call, if any (a catalog's name).
  std::optional<std::string> take_language() { return events_.take_language(); }
  // Where a run that starts again in another language begins: at the step of the read begun
  // last (the start where there was none), with autoplay and the pace as they are.
  PageEvents::Restart resume_point() const { return {step_, autoplay_, pace_, {}}; }

 private:
  // Tells the page a message, its English and what the picture shows at `place`.
  void tell(const std::string& message, const StepTrail::Place& place);
  // Tells the page the timeline's moments and steps.
  void tell_timeline();
  // Measures the timeline (PageGuide::measure_timeline) once the program has yielded after
  // its first picture, and tells the page.
  void measure_timeline_if_due();
  // Tells the page's timeline the moment shown (the step of the read begun last, the frame
  // after it), when it changed.
  void show_moment(std::string_view step, std::size_t frame);
  // Tells the message presented last, if it is not told yet, as shown while the program runs.
  void tell_untold();
  // A wait begins and ends.
  void begin_wait(const ReadInfo& read);
  void end_wait();
  // Ends the run when a language was chosen on the page.
  void leave_if_language_chosen();

  PageGuide guide_;
  PageEvents events_;
  BrowserTimeSource time_;
  MessageLine message_line_;
  StepTrail trail_;
  // A message presented and not told yet: told with the read that follows at once (the
  // message it asks with), else as the program runs on.
  std::optional<std::string> untold_;
  bool presented_ = false;  // a frame has been handed to the page
  std::size_t yields_at_first_picture_ = 0;
  std::shared_ptr<const Timeline> timeline_;  // the guide's, or measured since
  std::string shown_step_;                    // the step and frame presented last
  std::size_t shown_frame_ = 0;
  std::string step_;  // the step of the read begun last
  bool autoplay_ = false;
  double pace_ = 1;
  bool left_for_language_ = false;
  std::optional<std::size_t> moment_;  // the timeline's moment the page shows
};

}  // namespace screen::web
