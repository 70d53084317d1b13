#pragma once

// The plug-in's dialog font as the shared windows use it (the help balloon's title and body).
// The plug-in object sets it when it makes its fonts; until then the windows use "宋体" of 12
// pixels at 96 dpi, scaled with the host's dpi. UI thread.
#include <QFont>

#include <optional>

void SetPluginDialogFont(std::optional<QFont> font);
[[nodiscard]] QFont PluginDialogFont();
