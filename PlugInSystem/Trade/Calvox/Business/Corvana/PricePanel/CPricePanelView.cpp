/*
 * Builds the panel's labels and value fields once from the layout template, then refits the value
 * columns whenever the widget is resized. The template id decides the slot in which a control is
 * stored, and Value and Label turn the same id back into that slot, so column placing, tips and
 * painting find their controls by id. Painting reads the fields' current geometry to place the
 * separator lines. The controls are Qt children of the widget, which frees them; the arrays only
 * point at them.
 */
#include "Business/Corvana/PricePanel/CPricePanelView.h"

#include "Business/Corvana/PricePanel/CMyStatic.h"
#include "Business/Corvana/PricePanel/PricePanelLayout.h"
#include "Common/Controls/DpiScale.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kFirstLabelId = price_panel::kPriceRowLabelId;
// The limit texts are long; they wrap at this width (at 96 dpi) and stay up for 30 s so they
// can be read.
constexpr int kTipWidth = 360;
constexpr int kTipShowMs = 30000;
constexpr QRgb kTipText = qRgb(0, 0, 255);
constexpr QRgb kTipGround = qRgb(255, 255, 255);

// The tip's colours and font, for the tips of the label the style sheet is set on.
QString TipStyle(const QFont& font)
{
    // A QFont set in points reports a pixel size of -1, so the point size is used then.
    const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                              : QStringLiteral("%1pt").arg(font.pointSizeF());
    // The four-argument arg fills its markers in one pass, so a percent sign in the family name is
    // not taken for a marker.
    return QStringLiteral(
               "QToolTip { color: %1; background-color: %2; font-family: \"%3\"; font-size: %4; padding: 2px; }")
        .arg(QColor(kTipText).name(), QColor(kTipGround).name(), font.family(), size);
}

}  // namespace

CPricePanelView::CPricePanelView(int dpi, const QFont& labelFont, const QFont& valueFont) : m_dpi(dpi)
{
    setFont(labelFont);
    setAutoFillBackground(false);
    for (const price_panel::SPanelControl& control : price_panel::PanelTemplate()) {
        const QRect place = price_panel::PanelUnitsToPixels(control.units, dpi);
        // A text marks a label, null a value field. Labels with id 0 get no slot, so Label cannot
        // find them later.
        if (control.label != nullptr) {
            auto* label = new QLabel(QString::fromUtf8(control.label), this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(place);
            if (control.id != 0)
                m_labels[control.id - kFirstLabelId] = label;
            continue;
        }
        auto* value = new CMyStatic(this, valueFont, dpi);
        value->setGeometry(place);
        // Value ids in the template must fit the array: 7028 lands in slot 0, 7053 in slot 25.
        m_values[control.id - price_panel::kFirstValueId] = value;
    }
    // Has to follow the loop, which fills the slots Label reads.
    for (const int id : {price_panel::kLimitRowLabelId, price_panel::kLimitRowMiddleId}) {
        Label(id)->setToolTipDuration(kTipShowMs);
        Label(id)->setStyleSheet(TipStyle(valueFont));
    }
}

CMyStatic* CPricePanelView::Value(int id) const
{
    const int index = id - price_panel::kFirstValueId;
    return index >= 0 && index < price_panel::kValueCount ? m_values[index] : nullptr;
}

QLabel* CPricePanelView::Label(int id) const
{
    const int index = id - kFirstLabelId;
    return index >= 0 && index < kLabelCount ? m_labels[index] : nullptr;
}

void CPricePanelView::LayoutValueColumns()
{
    const price_panel::SValueColumns columns = price_panel::ValueColumns(width(), m_dpi);
    const auto place = [](QWidget* control, const price_panel::SCellSpan& span) {
        if (control == nullptr)
            return;
        // Only x and width follow the panel; top and height stay as the template set them.
        const QRect now = control->geometry();
        control->setGeometry(span.left, now.top(), span.width, now.height());
    };
    for (const price_panel::SColumnRow& row : price_panel::ColumnRows()) {
        place(Value(row.right), columns.right);
        // Order-book rows have 0 here, as they have no middle label to move.
        if (row.middle != 0)
            place(Label(row.middle), columns.middle);
        place(Value(row.left), columns.left);
    }
}

void CPricePanelView::SetLimitTip(int labelId, const std::string& text)
{
    QLabel* label = Label(labelId);
    if (label == nullptr)
        return;
    // Escaping comes before the line breaks are put in; the other way round the br tags would show
    // as text.
    QString html = QString::fromStdString(text).toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    // Rich text wraps, at the width of a table; the Song face's lines want a little air.
    static const QString kTipHtml = QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>"
                                                   "<p style=\"line-height: 115%\">%2</p></td></tr></table>");
    // The text goes in last, so its own percent signs, as in 102%, are not searched for markers.
    // An empty text must skip the table, whose markup alone would still count as a tip.
    label->setToolTip(text.empty() ? QString() : kTipHtml.arg(ScaleByDpi(kTipWidth, m_dpi)).arg(html));
}

void CPricePanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = rect();
    painter.fillRect(client, QColor(kBackground));
    painter.setPen(QColor(kFrame));
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so it is shrunk to keep
    // the right and bottom edges visible.
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    // Lines end one pixel short of the right edge, where the frame runs.
    const auto separate = [&](int upperId, int lowerId) {
        const QWidget* upper = Value(upperId);
        const QWidget* lower = Value(lowerId);
        if (const std::optional<int> y = price_panel::SeparatorY(upper->geometry(), lower->geometry()))
            painter.drawLine(client.left(), *y, client.right() - 1, *y);
    };
    separate(price_panel::kAskPriceIds[0], price_panel::kBidPriceIds[0]);
    separate(price_panel::kBidPriceIds[4], price_panel::kLastPriceId);
}

void CPricePanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The widget already has its new width here, and moving the children does not resize the panel
    // again.
    LayoutValueColumns();
}
