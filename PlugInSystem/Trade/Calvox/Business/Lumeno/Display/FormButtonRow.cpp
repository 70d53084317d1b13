/*
 * Closes a form's two-column grid: the buttons take the next free row across both columns, and row
 * is left pointing at the row beneath them.
 */
#include "Business/Lumeno/Display/FormButtonRow.h"

#include <QGridLayout>
#include <QHBoxLayout>

namespace lumeno {

namespace {

constexpr int kButtonGap = 10;
constexpr int kFieldWidth = 170;  // pixels, room for a shareholder account with its market

}  // namespace

void AddFormButtons(QGridLayout* grid, int& row, QWidget* left, QWidget* clear, QWidget* submit)
{
    auto* buttons = new QHBoxLayout;
    if (left != nullptr)
        buttons->addWidget(left);
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addSpacing(kButtonGap);
    buttons->addWidget(submit);
    grid->addLayout(buttons, row++, 0, 1, 2);
    // row has already moved on, so with 8 on entry the buttons sit in row 8 and row 9 takes the
    // spare height.
    grid->setRowStretch(row, 1);
    grid->setColumnMinimumWidth(1, kFieldWidth);
}

}  // namespace lumeno
