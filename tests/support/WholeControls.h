#pragma once

// What a user would see cut or covered in a window: its visible texts and input controls checked
// against their own needs and against each other. UI thread.
#include <string>
#include <vector>

class QWidget;

// One line for each visible label, button, check box, radio button, combo box or date editor
// among ground's descendants that is cut (a text narrower than the text with the style's margins,
// lower than a line) or that runs out of its parent or over a visible sibling of those kinds;
// empty when every control shows whole. The parts of a combo box or a date editor are its own.
[[nodiscard]] std::vector<std::string> CutOrCoveredControls(const QWidget& ground);

// One line for each visible button among ground's descendants that the investor cannot reach
// whole: a part of it outside ground or outside a parent on the way (but inside a scroll area,
// which scrolls to it), or under a visible widget stacked above it (a list laid over it).
[[nodiscard]] std::vector<std::string> HiddenButtons(const QWidget& ground);
