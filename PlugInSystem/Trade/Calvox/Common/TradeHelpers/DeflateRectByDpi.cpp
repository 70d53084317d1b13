/*
 * Widens a rectangle in place by a step taken from the plug-in's dpi.
 */
#include "Common/TradeHelpers/DeflateRectByDpi.h"

#include "Common/Utility/PluginGlobals.h"

void DeflateRectByDpi(RECT* rect)
{
    // The step is whole pixels: 144 dpi gives 1, 192 gives 2.
    DeflateRectByStep(rect, PluginDpi() / 96);
}

void DeflateRectByStep(RECT* rect, int step)
{
    if (rect == nullptr)
        return;
    if (rect->top >= step)
        rect->top -= step;
    if (rect->left >= step)
        rect->left -= step;
    rect->bottom += step;
    rect->right += step;
}
