/*
 * Stacks two auto-repeating arrow buttons whose clicks go through Step to the owner's handler, so
 * an arrow held down keeps stepping.
 */
#include "Common/Controls/COrderSpin.h"

#include <QToolButton>
#include <QVBoxLayout>

COrderSpin::COrderSpin(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const int direction : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(16, 10);
        // A click on an arrow leaves the keyboard focus where it was.
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        layout->addWidget(arrow);
    }
}

void COrderSpin::Step(int direction)
{
    // Without a handler a step does nothing.
    if (m_handler)
        m_handler(direction);
}
