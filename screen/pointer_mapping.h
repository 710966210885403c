#pragma once
// What a click or a tap on the picture means, the same in the window and on the page: the
// key that a pointer stands for where the program reads keys one at a time.
//
// While the program runs (an animation: no read at all) and at a key wait, a press on the
// picture is a Space, queued as a typed one would be, so that an animation's keys are
// drained like any others. At a line read it is nothing: a menu wants a typed answer (the
// page's answer buttons give one), and a Space in it would only be an answer's blank. In the
// pause it is nothing too: only the pause's own keys end it.

#include <optional>

#include "frontend.h"
#include "key.h"

namespace screen {

// The key of one press on the picture while the program reads `read` (nothing while it
// runs), or nothing.
std::optional<Key> pointer_action(std::optional<ReadInfo::Kind> read);

}  // namespace screen
