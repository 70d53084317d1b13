#pragma once

// Where the central plug-in's dialogs go, as a plain function.
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window of size goes to be centred over area, kept inside bounds when bounds is
// not empty.
[[nodiscard]] QPoint CentredTopLeft(const QSize& size, const QRect& area, const QRect& bounds);
