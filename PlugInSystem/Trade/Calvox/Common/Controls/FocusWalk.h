#pragma once

// The Tab walk of a window that is not a top-level one (a business window inside the trading
// screen) or that walks on other keys than Tab: the focus never leaves the window. UI thread.
class QWidget;

// Moves the focus from the focused control inside window to the next control of the focus
// chain inside it that takes Tab and is enabled and visible. False when the focus is not inside
// window or no other control takes it.
bool FocusNextTabStop(QWidget* window);
