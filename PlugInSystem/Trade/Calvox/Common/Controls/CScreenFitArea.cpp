#include "Common/Controls/CScreenFitArea.h"

#include <QScrollBar>

#include <algorithm>

namespace {
// How small the area may get: room for a few lines of the form and its scroll bars.
constexpr int kMinimumLines = 6;
}  // namespace

CScreenFitArea::CScreenFitArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(new QWidget);
    widget()->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

// QScrollArea caps its hint at a few dozen lines of its font; the form asks for all of it.
QSize CScreenFitArea::sizeHint() const
{
    const QMargins frame = contentsMargins();
    return widget()->sizeHint().grownBy(frame);
}

QSize CScreenFitArea::minimumSizeHint() const
{
    const int line = fontMetrics().height();
    const int bars = verticalScrollBar()->sizeHint().width();
    return QSize(std::min(sizeHint().width(), 12 * line + bars),
                 std::min(sizeHint().height(), kMinimumLines * line + bars));
}
