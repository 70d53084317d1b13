/*
 * Keeps a list of widgets with their tip texts and passes them on to Qt's own tooltips. The list
 * is the source: each setter stores its value and applies all entries again, so settings and tools
 * may come in either order.
 */
#include "Common/Controls/CToolTipCtrl.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"

#include <QFontMetrics>
#include <QToolTip>

void CToolTipCtrl::Create(QWidget* owner)
{
    m_owner = owner;
}

void CToolTipCtrl::Activate(bool active)
{
    m_active = active;
    for (const STool& tool : m_tools)
        Apply(tool);
}

void CToolTipCtrl::SetAutoPopDelay(int milliseconds)
{
    m_autoPopMs = milliseconds;
    for (const STool& tool : m_tools)
        Apply(tool);
}

void CToolTipCtrl::SetMaxTipWidth(int pixels)
{
    m_maxWidth = pixels;
    for (const STool& tool : m_tools)
        Apply(tool);
}

void CToolTipCtrl::AddTool(QWidget* tool, const QString& text)
{
    if (tool == nullptr)
        return;
    m_tools.push_back({tool, text});
    Apply(m_tools.back());
}

void CToolTipCtrl::UpdateTipText(QWidget* tool, const QString& text)
{
    // No early exit: a widget added twice gets the new text in both entries.
    for (STool& entry : m_tools) {
        if (entry.widget == tool) {
            entry.text = text;
            Apply(entry);
        }
    }
}

QString CToolTipCtrl::TipText(const QString& text) const
{
    const int width = ScaleByDpi(m_maxWidth, PluginDpi());
    if (QFontMetrics(QToolTip::font()).horizontalAdvance(text) <= width)
        return text;
    // A rich-text tip wraps at its table's width.
    return QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(width).arg(text.toHtmlEscaped());
}

void CToolTipCtrl::Apply(const STool& tool) const
{
    // The QPointer turns null when the widget is destroyed; its entry stays in the list and is
    // skipped.
    if (tool.widget == nullptr)
        return;
    // An empty tip shows nothing, while the stored text remains for the next Activate(true).
    tool.widget->setToolTip(m_active ? TipText(tool.text) : QString());
    tool.widget->setToolTipDuration(m_autoPopMs);
}
