/*
 * Gives order windows their tooltips, gradient background and the tag beside a security's name.
 * The three functions are independent of each other and keep no state of their own; what lasts
 * lies in the tip control, the label and the name passed in.
 */
#include "Common/Controls/TradeDrawing.h"

#include "Common/Controls/CCustomizeStatic.h"
#include "Common/Controls/CMemDC.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/PluginGlobals.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>

namespace {

// Tips of the order forms explain rules; they stay until read.
constexpr int kTipShowMs = 30'000;
constexpr int kTipMaxWidth = 320;
constexpr int kGradientBand = 30;  // 96-dpi pixels
const QColor kLightGrey(0xFA, 0xFA, 0xFA);
const QColor kDarkGrey(0xDF, 0xDF, 0xDF);

}  // namespace

void AddToolTip(QWidget* owner, CToolTipCtrl* tip, QWidget* tool, const QString& text)
{
    if (owner == nullptr || tip == nullptr)
        return;
    // The owner and the time and width settings take effect just at this first creation; later
    // calls add their tool to the same control.
    if (!tip->IsCreated()) {
        tip->Create(owner);
        tip->Activate(true);
        tip->SetAutoPopDelay(kTipShowMs);
        tip->SetMaxTipWidth(kTipMaxWidth);
    }
    tip->AddTool(tool, text);
}

void PaintGradientBackground(QPainter& painter, const QRect& client)
{
    CMemDC memory(painter, client);
    QPainter& p = memory.Painter();
    p.fillRect(client, QApplication::palette().color(QPalette::Button));
    const int band = ScaleByDpi(kGradientBand, PluginDpi());
    QLinearGradient top(client.topLeft(), QPoint(client.left(), client.top() + band));
    // This gradient ends in the grey with which the lower one begins, so no seam shows where they
    // meet. A client 200 high at 96 dpi splits into 30 and 170 pixels.
    top.setColorAt(0, kLightGrey);
    top.setColorAt(1, kDarkGrey);
    p.fillRect(QRect(client.left(), client.top(), client.width(), band), top);
    const QRect rest(client.left(), client.top() + band, client.width(), client.height() - band);
    QLinearGradient bottom(rest.topLeft(), rest.bottomLeft());
    bottom.setColorAt(0, kDarkGrey);
    bottom.setColorAt(1, kLightGrey);
    p.fillRect(rest, bottom);
}

void AppendStarBoardTags(const CTextTable* table, std::string* name, CCustomizeStatic* label)
{
    if (label == nullptr || table == nullptr || table->GetRowCount() < 2)
        return;
    const char* value = table->GetValue(1, "stkattr");
    // A std::string must not be built from a null pointer, so a missing value counts as empty.
    const std::string attr = value != nullptr ? value : "";
    // Done before the tier is tested, so that a tag from the previous security goes away even when
    // the new one has none.
    label->ResetTag();
    const bool existing = attr == "i" || attr == "k";
    const bool newlyListed = attr == "j" || attr == "l";
    if (!existing && !newlyListed)
        return;
    // Appends on each call, so pass a freshly set name or the suffix is repeated.
    if (name != nullptr)
        *name += "-U";
    label->SetTagText(existing ? QStringLiteral("成1") : QStringLiteral("成"));
    label->SetTagTip(existing ? QStringLiteral("存量科创成长层股票") : QStringLiteral("新注册科创成长层股票"));
}
