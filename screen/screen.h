#pragma once
// What the user sees: the drawing and the text layer over it, composed into a Frame.

#include <cstdint>
#include <vector>

#include "frame.h"
#include "framebuffer.h"
#include "text_layer.h"

namespace screen {

class Screen {
 public:
  Framebuffer& drawing() { return drawing_; }
  const Framebuffer& drawing() const { return drawing_; }
  TextLayer& text() { return text_; }
  const TextLayer& text() const { return text_; }

  // The screen as shown: the palette's colour of every pixel of the drawing, with the glyphs
  // of the text layer (and the caret) over it in their cells' colours. The runtime itself
  // composes only what changed (compose_changes); this whole composition is the tests'
  // oracle for it, and for what every frontend is handed.
  void compose(Frame& frame) const;

  // Whether anything changed since the changes were last taken.
  bool changed() const { return drawing_.changes().any() || text_.changes().any(); }
  // Composes only the cells that changed into `frame`, which holds the screen as it was
  // when the changes were last taken (or all of it was composed), and forgets the changes.
  // The rectangles of the cells whose pixels now differ from what `frame` held: a cell drawn
  // over and back again, or written with the same text, is composed but not reported, so
  // that a frontend compares and sends only what really changed.
  std::vector<Rect> compose_changes(Frame& frame);
  // Forgets the changes without composing them (nothing is shown), and marks everything as
  // changed (what is shown next is composed whole).
  void forget_changes() {
    drawing_.clear_changes();
    text_.clear_changes();
  }
  void mark_all_changed() { drawing_.mark_all_changed(); }

 private:
  void keep_cells(const Frame& frame, int first, int last, int row);
  void mark_differing_cells(const Frame& frame, int first, int last, int row,
                            ChangeMap& differing) const;

  Framebuffer drawing_;
  TextLayer text_;
  // One text row of a frame's pixels, as they were before compose_changes() wrote them.
  std::vector<std::uint8_t> before_ =
      std::vector<std::uint8_t>(static_cast<std::size_t>(Frame::kPitch) * kCellHeight);
};

}  // namespace screen
