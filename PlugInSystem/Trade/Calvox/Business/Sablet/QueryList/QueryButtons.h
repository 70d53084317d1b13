#pragma once

// The buttons of the query plug-in's windows: a plain push button, or the owner-drawn image
// button (a light face with a frame, pressed a shade darker, sized to its face, black caption).
class QAbstractButton;

[[nodiscard]] QAbstractButton* MakeQueryButton(bool ownerDrawn, const char* text);
