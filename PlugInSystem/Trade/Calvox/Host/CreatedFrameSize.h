#pragma once

// The main frame's size when it is created. UI thread.
#include <QSize>

// Three quarters of the screen's work area, as a new overlapped window gets, but not less than
// the trading view needs to show a business window whole beside its function tree (1024 × 720
// at 96 dpi, growing with the dpi), and never more than the work area: on a 1024×768 screen
// the frame takes the screen's width instead of opening 768 pixels wide.
[[nodiscard]] QSize CreatedFrameSize(const QSize& workArea, int dpi);
