/*
 * Turns a pointer press into a Space key or nothing.
 */
#include "pointer_mapping.h"

namespace screen {

std::optional<Key> pointer_action(std::optional<ReadInfo::Kind> read) {
  // The empty test must precede the dereference.
  if (!read || *read == ReadInfo::Kind::Keys) return key_for(NamedKey::Space);
  return std::nullopt;
}

}  // namespace screen
