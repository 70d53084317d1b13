/*
 * Shows a list of trade orders as grid rows under a painted title band. SetItems copies the
 * orders, asks the held test about each and sizes the grid; the cell callbacks then read those
 * copies by row. Row 0 is the header and row n shows order n - 1, a shift that DataCell and
 * DrawCellCustom both make. The buy flag and the dpi are fixed at construction and choose columns,
 * cell contents and measures.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CPolicyImportPane.h"

#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Utility/PluginGlobals.h"

#include <QIcon>
#include <QPainter>
#include <QPalette>

#include <array>
#include <memory>

namespace {

constexpr QColor kBandFrame{125, 125, 125};
constexpr QColor kBandFill{98, 98, 98};

// The period icons of the plug-in's first icon set, made once per process.
const QIcon* PeriodIcon(WORD period)
{
    // Indexed by the order's hold type and filled on first use. The returned pointer stays valid
    // for the rest of the process; a type beyond the set gives null, and no icon is drawn.
    static std::array<std::unique_ptr<QIcon>, kFirstIconSet.size()> icons;
    if (period >= icons.size())
        return nullptr;
    if (!icons[period])
        icons[period] = MakePentrixIcon(kFirstIconSet[period]);
    return icons[period].get();
}

}  // namespace

CPolicyImportPane::CPolicyImportPane(QWidget* parent, HeldTest held, bool buy)
    : QWidget(parent), m_heldTest(std::move(held)), m_buy(buy), m_dpi(PluginDpi())
{
    setAutoFillBackground(false);
    SetOwnerWindow(this);
    ClearColumns();
    (void)CreateGrid();
    CreateScrollBars(this);
    SetSort(-1, true);
    // Comes after CreateGrid because SetItems resizes the grid; null leaves the header and one
    // blank row.
    SetItems(nullptr);
}

int CPolicyImportPane::TitleHeight() const
{
    return QFontMetrics(font()).height() + MulDivRound(5, m_dpi, 96);
}

QRect CPolicyImportPane::GridArea() const
{
    const int top = MulDivRound(20, m_dpi, 96);
    const int left = MulDivRound(m_dpi, 1, 48);
    // Both corner points belong to the rectangle, hence the - 1. At 96 dpi a pane of 300 by 200
    // gives left 2, top 20, right 299, bottom 199.
    return QRect(QPoint(left, top), QPoint(width() - 1, height() - 1));
}

void CPolicyImportPane::SetItems(const std::vector<STradeSignalItem>* items)
{
    m_items = items ? *items : std::vector<STradeSignalItem>{};
    // Kept index for index with m_items. The answers are not refreshed later, so a change in what
    // is held shows only after another SetItems; without a test nothing counts as held.
    m_held.assign(m_items.size(), false);
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_held[i] = m_heldTest && m_heldTest(m_items[i]);
    // Without orders the grid still shows one empty row under its header.
    const int rows = 1 + std::max<int>(1, static_cast<int>(m_items.size()));
    // Three orders give 4 rows, none gives 2.
    Grid()->SetGridSize(rows, static_cast<int>(Columns().size()));
    Grid()->update();
}

void CPolicyImportPane::BuildColumns(std::vector<SGridColItem>& columns)
{
    columns = m_buy ? policy_import::BuyColumns(m_dpi) : policy_import::SellColumns(m_dpi);
}

int CPolicyImportPane::ColumnIdAt(int col) const
{
    return col >= 0 && col < static_cast<int>(Columns().size()) ? Columns()[col].id : -1;
}

policy_import::SCell CPolicyImportPane::DataCell(int row, int columnId) const
{
    const std::size_t index = static_cast<std::size_t>(row - 1);
    // The row test also covers the header, whose row - 1 wraps to a huge index. The blank row of
    // an empty list ends here too, as index 0 is not below size 0.
    if (row < 1 || index >= m_items.size())
        return {};
    return m_buy ? policy_import::BuyCell(m_items[index], columnId, m_held[index])
                 : policy_import::SellCell(m_items[index], columnId, m_held[index]);
}

bool CPolicyImportPane::GetCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    if (row == 0) {
        if (col < 0 || col >= static_cast<int>(Columns().size()))
            return false;
        *text = QString::fromStdString(Columns()[col].title);
        *format = Qt::AlignHCenter;
        return true;
    }
    const policy_import::SCell cell = DataCell(row, ColumnIdAt(col));
    *text = QString::fromStdString(cell.text);
    // Without a colour of its own the cell leaves the caller's value untouched.
    if (cell.ownColour)
        *colour = cell.colour;
    *format = cell.alignment;
    return true;
}

COLORREF CPolicyImportPane::GetCellBkColor(int row, int col)
{
    if (row == 0)
        return CGenericGridWnd::GetCellBkColor(row, col);
    const QColor face = palette().color(QPalette::Button);
    return RgbRef(face.red(), face.green(), face.blue());
}

bool CPolicyImportPane::DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool)
{
    // Only the column with id 0 is painted here, since its cells join text and icon; for the
    // others false is returned and nothing is drawn.
    if (ColumnIdAt(col) != 0)
        return false;
    const int icon = MulDivRound(m_dpi, 1, 6);
    const int gap = MulDivRound(m_dpi, 1, 24);
    // The header text gets the same indent as the rows below. At 96 dpi the icon is 16 and the gap
    // 4, so text starts 24 pixels into the cell.
    const QRect textArea = cell.adjusted(icon + 2 * gap, 0, 0, 0);
    QString text;
    COLORREF colour = 0;
    int format = Qt::AlignLeft;
    bool own = false;
    if (row == 0) {
        text = QString::fromStdString(Columns()[col].title);
    } else {
        const policy_import::SCell data = DataCell(row, 0);
        text = QString::fromStdString(data.text);
        colour = data.colour;
        own = data.ownColour;
        format = data.alignment;
    }
    painter.save();
    painter.setPen(own ? ColorFromRef(colour) : palette().color(QPalette::WindowText));
    painter.drawText(textArea, format | Qt::AlignVCenter | Qt::TextSingleLine, text);
    const std::size_t index = static_cast<std::size_t>(row - 1);
    if (row > 0 && index < m_items.size()) {
        // The icon follows the text instead of filling the indent: with the cell at 0 and text 50
        // wide, the text ends at 74 and the icon starts at 78. This counts from the left edge of
        // textArea, so it fits left-aligned text.
        const int textEnd = textArea.left() + painter.fontMetrics().horizontalAdvance(text);
        if (const QIcon* picture = PeriodIcon(m_items[index].Get(signal_item_field::kHoldType)))
            picture->paint(&painter, QRect(textEnd + gap, cell.top() + (cell.height() - icon) / 2, icon, icon));
    }
    painter.restore();
    return true;
}

void CPolicyImportPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QRect band(0, 0, width(), TitleHeight());
    painter.fillRect(band, kBandFill);
    painter.setPen(kBandFrame);
    // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is shrunk
    // by one to keep the frame inside the band.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    // The buy pane's title moves with the dpi, the sell pane's stays 5 pixels in.
    const int left = m_buy ? MulDivRound(5, m_dpi, 96) : 5;
    painter.drawText(band.adjusted(left, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QString::fromUtf8(m_buy ? "买入条件单" : "卖出条件单"));
}

void CPolicyImportPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QRect area = GridArea();
    // QRect's right and bottom are the last pixels inside, so adding 1 passes the edges just past
    // them: 299 and 199 become 300 and 200.
    RecalcLayout(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
}
