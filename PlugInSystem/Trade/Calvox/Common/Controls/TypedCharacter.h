#pragma once

// What a key press types into a number edit: one printable character without the Control or
// Meta key, or nothing (backspace, delete, arrows and the editing shortcuts, which the edit
// handles as it always does).
#include <optional>

class QKeyEvent;

// The character typed; '\0' for a character outside ASCII (no number edit accepts one); none
// when the key types nothing.
[[nodiscard]] std::optional<char> TypedCharacter(const QKeyEvent& event);
