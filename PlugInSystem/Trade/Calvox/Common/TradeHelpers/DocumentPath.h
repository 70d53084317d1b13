#pragma once

// The path of a fund document as the document services name it: taken only in a safe relative
// form, so the document always comes from the configured document host.
#include <string_view>

// A relative document path without a scheme, "//", a leading '/' or '\', "..", back slashes,
// control or quote characters.
[[nodiscard]] bool IsSafeDocumentPath(std::string_view path);
