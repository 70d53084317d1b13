#pragma once

// Small window and folder helpers the order windows share. Each does nothing (or answers
// false) when a window it needs does not exist.
#include "Platform/Win32Types.h"

#include <span>
#include <string>

class CWidgetWnd;
class CWnd;
class QWidget;

[[nodiscard]] bool IsWindowCreated(const CWnd* window);
// printf into a text; at most 255 bytes are kept (the windows' texts are short).
[[nodiscard]] std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The refusals of the order windows: a box titled "提示" with the information icon,
// or titled "错误" with the error icon.
void ShowTipMessage(HWND owner, const std::string& text);
void ShowErrorMessage(HWND owner, const std::string& text);
// The control's text in the windows' warning red.
void SetRedText(QWidget* control);
// Controls with an id of 0 or below, and ids the dialog lacks, are passed over.
void ShowDlgItems(CWidgetWnd* dialog, std::span<const int> ids, bool show);
// A null text leaves the control's text. The control is repainted with its background either
// way, so a transparent control does not keep the old text under the new one. False when the
// dialog has no such control.
bool SetDlgItemTextRedraw(CWidgetWnd* dialog, int id, const char* text);
// Restores or shows, raises and activates the window; always 1.
int BringWindowToForeground(HWND hwnd);
// Creates every missing folder of a path; '\' and '/' both separate. Failures are ignored:
// the caller finds out when it writes.
void CreateFolderPath(const std::string& path);
