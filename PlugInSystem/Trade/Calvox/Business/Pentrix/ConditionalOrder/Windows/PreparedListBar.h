#pragma once

// The button row over a prepared group list: its title, the group buttons, an optional note
// after them (on a line of its own under the row when the row cannot hold it whole), a stretch
// and the one-key and settings buttons at the right end. Each button is a control of the list's
// window under its id; on a narrow window a button shrinks to its text, never below. UI thread.
#include <span>

class CWidgetWnd;
class QBoxLayout;
class QHBoxLayout;
class QLabel;

struct SListBarButton {
    int id;
    const char* text;
};

struct SListBarForm {
    const char* title;
    std::span<const SListBarButton> left;
    std::span<const SListBarButton> right;
    int spacing;              // between the row's items, at 96 dpi
    bool autoDefault = true;  // false: a click leaves no default button behind
    QLabel* note = nullptr;   // placed after the left buttons; null: none
};

[[nodiscard]] QHBoxLayout* MakePreparedListBar(CWidgetWnd& window, const SListBarForm& bar, int dpi);

// Puts the bar's note after the bar's left buttons while the bar, width wide, holds it whole, and
// otherwise on a line of its own under the bar in column (the layout that holds the bar).
void PlaceListBarNote(QBoxLayout& column, QHBoxLayout& bar, QLabel& note, int width);
