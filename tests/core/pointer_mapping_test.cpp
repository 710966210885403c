// What a click or a tap on the picture means at each kind of read, for the window and the
// page alike.

#include "screen/pointer_mapping.h"

#include <gtest/gtest.h>

#include <optional>

namespace screen {
namespace {

TEST(PointerAction, ASpaceWhileRunningAndAtKeyWaitsNothingAtALineReadOrThePause) {
  struct Case {
    std::optional<ReadInfo::Kind> read;
    std::optional<Key> key;
    const char* what;
  };
  const Case cases[] = {
      {std::nullopt, key_for(NamedKey::Space), "an animation: drained like a typed Space"},
      {ReadInfo::Kind::Keys, key_for(NamedKey::Space), "a key wait"},
      {ReadInfo::Kind::Line, std::nullopt, "a menu: no blank in its answer"},
      {ReadInfo::Kind::Pause, std::nullopt, "the pause: only its own keys end it"},
  };
  for (const Case& c : cases) EXPECT_EQ(pointer_action(c.read), c.key) << c.what;
}

}  // namespace
}  // namespace screen
