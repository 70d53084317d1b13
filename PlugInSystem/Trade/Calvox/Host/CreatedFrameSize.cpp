/*
 * Computes a new frame's size from the work area and dpi, applying a scaled minimum and then the
 * work area as the limit.
 */
#include "Host/CreatedFrameSize.h"

#include "Common/Controls/DpiScale.h"

namespace {

constexpr int kQuarters = 3;
constexpr QSize kLeastAt96(1024, 720);

}  // namespace

QSize CreatedFrameSize(const QSize& workArea, int dpi)
{
    const QSize quarters(workArea.width() * kQuarters / 4, workArea.height() * kQuarters / 4);
    const QSize least(ScaleByDpi(kLeastAt96.width(), dpi), ScaleByDpi(kLeastAt96.height(), dpi));
    // The limit must come last so that it wins over the minimum: a 1024 by 768 area at 96 dpi
    // gives 768 by 576, raised to 1024 by 720, which fits.
    return quarters.expandedTo(least).boundedTo(workArea);
}
