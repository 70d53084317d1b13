#pragma once

// The end of a bond order form's grid, which every bond form shares. UI thread.
class QGridLayout;
class QWidget;

namespace lumeno {

// The row of the form's buttons (left, when given, at the left edge; clear and submit at the
// right), a stretch below it so the form keeps its height, and the fields' least width. row:
// the grid's next row, moved on.
void AddFormButtons(QGridLayout* grid, int& row, QWidget* left, QWidget* clear, QWidget* submit);

}  // namespace lumeno
