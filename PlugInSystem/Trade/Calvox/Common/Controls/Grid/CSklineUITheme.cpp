/*
 * Answers a scroll bar's questions about its look from the application's current palette, read
 * again at each call, so no colour is kept here that a palette change could outdate. Both classes
 * hand out their interface as an untyped pointer, with id 0 for the owner.
 */
#include "Common/Controls/Grid/CSklineUITheme.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

namespace {

constexpr int kListFontPixels = 12;  // at 96 dpi

COLORREF SystemColor(QPalette::ColorRole role)
{
    const QColor c = QApplication::palette().color(role);
    return RgbRef(c.red(), c.green(), c.blue());
}

}  // namespace

void* CSklineFiller::QueryInterface(int id)
{
    // The cast comes first because a void pointer may only be turned back into the type it was
    // made from.
    if (id == kQueryFiller)
        return static_cast<IGradientFiller*>(this);
    return id == 0 ? m_owner : nullptr;
}

void CSklineFiller::Fill(QPainter& painter, const QRect& rect, bool)
{
    painter.fillRect(rect, ColorFromRef(SystemColor(QPalette::Mid)));
}

void* CSklineUITheme::QueryInterface(int id)
{
    if (id == kQueryTheme)
        return static_cast<IUITheme*>(this);
    return id == 0 ? m_owner : nullptr;  // no whole-bar painter either
}

COLORREF CSklineUITheme::GetColor(int id)
{
    if (id == kColorScrollBar)
        return SystemColor(QPalette::Mid);
    if (id == kColorButtonText)
        return SystemColor(QPalette::ButtonText);
    return SystemColor(QPalette::Button);
}

BOOL CSklineUITheme::GetFont(QFont* font)
{
    if (font != nullptr)
        *font = plat::SongFontPixels(ScaleByDpi(kListFontPixels, PluginDpi()));
    // TRUE even for a null font, when nothing was written.
    return TRUE;
}

BOOL CSklineUITheme::GetFlag(int id)
{
    return id == kFlagRaisedThumb || id == kFlagRoundedThumb ? FALSE : TRUE;
}

IGradientFiller* CSklineUITheme::GetGradientFiller(bool)
{
    // A member of the theme: it lives as long as the theme and is not the caller's to delete.
    return &m_filler;
}
