#pragma once

// A form too large for a small screen scrolls instead of running past the screen's edge: the
// area asks for its content's whole size, so the window opens at its natural size wherever that
// fits, and lets the window shrink below it, showing scroll bars only then. The controls kept
// outside it (a dialog's button row) stay in view whatever the screen.
#include <QScrollArea>

class CScreenFitArea final : public QScrollArea {
public:
    explicit CScreenFitArea(QWidget* parent);

    // The content, made here; lay the form out on it.
    [[nodiscard]] QWidget* Content() const { return widget(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
};
