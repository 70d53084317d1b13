#pragma once

// Labels and controls of a business form that let the form's painted ground show through and
// write in the plug-in's font (the current plug-in object's, else one made for dpi). UI thread.
#include "Common/Controls/ColorRef.h"

#include <optional>

class QLabel;
class QWidget;

// The control paints its text only, in the plug-in's font.
void MakeTransparentInPluginFont(QWidget* control, int dpi);

// A label of parent with text (UTF-8), transparent in the plug-in's font, in colour when given.
[[nodiscard]] QLabel* MakeFormLabel(QWidget* parent, const char* text, std::optional<COLORREF> colour, int dpi);
