// The report list's painting: one pass over the visible rows, each cell in the same steps
// (selection or focus frame, grid lines, background, content), then the frozen cells again at
// their place on the left.
#include "Common/Controls/List/CMgListCtrlBase.h"

#include "Common/Controls/List/ListGeometry.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// Row states as the painting steps see them.
constexpr int kStateSelected = 1;
// A separate bit, so a row both selected and focused has state 3.
constexpr int kStateFocused = 2;
const QString kLineBreak = QStringLiteral("\r\n");

// Leaves a one-pixel border free, where the grid lines and focus frame run: a cell of 100 by 20 is
// filled 98 by 18.
QRect Deflated(const QRect& r)
{
    return r.adjusted(1, 1, -1, -1);
}

}  // namespace

int CMgListCtrlBase::ColumnFormat(int col) const
{
    // Only the low four bits count, because DrawSubItem compares the result with whole format
    // values. A column out of range gives 0.
    return col >= 0 && col < GetColumnCount() ? (m_columns[static_cast<std::size_t>(col)].format & 0xF) : 0;
}

int CMgListCtrlBase::RowState(int row) const
{
    int state = IsRowSelected(row) ? kStateSelected : 0;
    // The focus is held as a row key, so it is compared with this row's key and not with its
    // number.
    if (m_focusKey.has_value() && *m_focusKey == KeyOf(row))
        state |= kStateFocused;
    return state;
}

// Frames the whole row, where PaintCell frames cell by cell. Returns -1 without a painter, 0 when
// frames are switched off and 1 when drawn. Variant 1 takes the second frame colour, any other
// value the first.
int CMgListCtrlBase::DrawFocusFrame(int variant, QPainter* painter, int row)
{
    if (painter == nullptr)
        return -1;
    if (!m_focusFrame)
        return 0;
    const QRect bounds = ListRowRect(Geometry(), ViewRowOf(row));
    painter->save();
    painter->setPen(QPen(ColorFromRef(variant == 1 ? m_colors.focusFrame2 : m_colors.focusFrame), 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // An outline reaches one pixel past its rectangle's width and height, so both are cut by one
    // to stay inside the row.
    painter->drawRect(bounds.adjusted(0, 0, -1, -1));
    painter->restore();
    return 1;
}

int CMgListCtrlBase::DrawSelectionFill(QPainter* painter, int row)
{
    if (painter == nullptr)
        return -1;
    painter->fillRect(Deflated(ListRowRect(Geometry(), ViewRowOf(row))), ColorFromRef(m_colors.selection));
    return 1;
}

void CMgListCtrlBase::DrawRowCheckBox(QPainter* painter, int row)
{
    if (painter == nullptr)
        return;
    const QRect cell = GetCellRect(row, 0);
    QStyleOptionButton option;
    option.initFrom(this);
    // A square as high as the row, at the left of the cell.
    option.rect = QRect(cell.topLeft(), QSize(cell.height(), cell.height()));
    option.state = QStyle::State_Enabled | (GetRowCheck(row) == 1 ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, painter, this);
}

void CMgListCtrlBase::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // The erase: everything the rows do not cover shows the list's background.
    painter.fillRect(event->rect(), ColorFromRef(m_colors.background));
    const SListGeometry g = Geometry();
    const SListRowRange rows = ListVisibleRows(g);
    const int width = g.viewport.width();
    for (int view = rows.first; view <= rows.last; ++view) {
        // Placed relative to the top row: with top row 10 and rows of 20 pixels, view row 12
        // starts at y 40. Rows outside the area to repaint are skipped.
        const QRect rowRect(0, (view - g.topRow) * g.rowHeight, width, g.rowHeight);
        if (!rowRect.intersects(event->rect()))
            continue;
        const int row = RowAt(view);
        const int state = RowState(row);
        for (int col = 0; col < GetColumnCount(); ++col) {
            const QRect cell = ListCellRect(g, view, col);
            // Columns wholly scrolled off to the left are skipped; the first one starting past the
            // right edge ends the loop, as the columns run from left to right.
            if (cell.x() + cell.width() <= 0)
                continue;
            if (cell.x() >= width)
                break;
            PaintCell(painter, row, col, cell, state);
        }
        // Frozen cells again at their unscrolled place, over what scrolled below them.
        for (int col = 0; col < std::min(m_frozen, GetColumnCount()); ++col) {
            const QRect cell = ListFrozenCellRect(g, view, col);
            // Needed because DrawSubItemBackground fills nothing in a selected or focused row;
            // without this the scrolled cell's text would show through a frozen cell of a focused
            // row.
            painter.fillRect(cell, ColorFromRef(m_colors.background));
            PaintCell(painter, row, col, cell, state);
        }
    }
}

// The order matters: the grid lines go over the focus frame, and the later background fill is
// deflated so that it spares both.
void CMgListCtrlBase::PaintCell(QPainter& painter, int row, int col, const QRect& cell, int state)
{
    if (state & kStateSelected)
        painter.fillRect(Deflated(cell), ColorFromRef(m_colors.selection));
    if ((state & kStateFocused) && m_focusFrame) {
        painter.save();
        painter.setPen(QPen(ColorFromRef(m_colors.focusFrame), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.restore();
    }
    // The last pixel inside the cell: x 10 with width 50 gives 59.
    const int right = cell.x() + cell.width() - 1;
    const int bottom = cell.y() + cell.height() - 1;
    if (m_gridLines == kLinesVertical || m_gridLines == kLinesBoth) {
        painter.setPen(ColorFromRef(m_colors.verticalLine));
        painter.drawLine(right, cell.y(), right, bottom);
    }
    if (m_gridLines == kLinesHorizontal || m_gridLines == kLinesBoth) {
        painter.setPen(ColorFromRef(m_colors.horizontalLine));
        // Each row draws its bottom line, which also separates it from the next, so only the first
        // view row needs a line on top.
        if (ViewRowOf(row) == 0)
            painter.drawLine(cell.x(), cell.y(), right, cell.y());
        painter.drawLine(cell.x(), bottom, right, bottom);
    }
    painter.save();
    const auto rowColor = m_rowColors.find(row);
    // The pen is handed along: DrawSubItemBackground may replace it and DrawSubItem writes with
    // what is left. The save and restore around them keep it from reaching the next cell.
    painter.setPen(ColorFromRef(rowColor != m_rowColors.end() ? rowColor->second.text : m_colors.text));
    DrawSubItemBackground(painter, row, col, cell);
    DrawSubItem(painter, row, col, cell);
    painter.restore();
}

int CMgListCtrlBase::DrawSubItemBackground(QPainter& painter, int row, int col, const QRect& cell)
{
    SItemColor color{m_colors.background, m_colors.text};
    if (const auto found = m_rowColors.find(row); found != m_rowColors.end())
        color = found->second;
    // A cell's colours win over its row's, and those over the list's. The pair is taken whole,
    // background and text together.
    if (const auto found = m_cellColors.find({row, col}); found != m_cellColors.end())
        color = found->second;
    // A selected or focused row keeps the selection's fill; only the text takes the colours.
    if (RowState(row) != 0)
        return 1;
    painter.fillRect(Deflated(cell), ColorFromRef(color.background));
    // Left set on purpose for DrawSubItem; a save and restore inside this method would lose the
    // text colour.
    painter.setPen(ColorFromRef(color.text));
    return 1;
}

int CMgListCtrlBase::DrawSubItem(QPainter& painter, int row, int col, const QRect& cell)
{
    const int format = ColumnFormat(col);
    const bool checkColumn = m_checkBoxes && col == m_checkColumn;
    const SListCellContent content = ListCellContent(cell, format, checkColumn);
    painter.save();
    painter.setFont(ListFont());
    if (checkColumn) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = content.checkBox;
        const auto checkable = m_checkableRows.find(row);
        // A row without an entry counts as active; an entry of 0 draws the box greyed.
        const bool active = checkable == m_checkableRows.end() || checkable->second != 0;
        option.state = (active ? QStyle::State_Enabled : QStyle::State_None) |
                       (GetRowCheck(row) == 1 ? QStyle::State_On : QStyle::State_Off);
        if (!active)
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
    }
    // Set again because DrawSubItemBackground returns early for a selected or focused row, before
    // it gets to the cell's text colour.
    if (const auto found = m_cellColors.find({row, col}); found != m_cellColors.end())
        painter.setPen(ColorFromRef(found->second.text));

    const auto type = m_columnTypes.find(col);
    if (type == m_columnTypes.end() || type->second != kColumnHyperlink) {
        // Must live as long as the view below, which may point into it.
        std::string buffer;
        const std::string_view utf8 = CellText(row, col, buffer);
        const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
        QRect rect = content.text;
        switch (format) {
        case kListFormatLeft:
            rect.setLeft(rect.left() + kListTextInset);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        case kListFormatCentre:
            painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        case kListFormatMultiLine: {
            // The lines as one block, centred vertically.
            const int lines = static_cast<int>(text.count(kLineBreak)) + 1;
            // Two lines of 15 pixels make a block of 30; in a text area 40 high its top moves down
            // by 5. In an area only 20 high the offset is -5, so the block sticks out equally
            // above and below.
            const int block = lines * painter.fontMetrics().height();
            rect.setTop(rect.top() + (rect.height() - block) / 2);
            rect.setHeight(block);
            QString shown = text;
            // Drawn without the single-line flag, so drawText breaks the text at each line feed.
            shown.replace(kLineBreak, QStringLiteral("\n"));
            painter.drawText(rect, Qt::AlignHCenter | Qt::AlignTop, shown);
            break;
        }
        // Any format not named above is drawn right-aligned; the hyperlinks below fall back the
        // same way, multi-line format included.
        default:
            rect.setRight(rect.right() - kListTextInset);
            painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
            break;
        }
    } else if (const std::vector<SHyperlinkItem>* links = LinksOf(row, col)) {
        // One rectangle per link is expected, since the loop uses the same index for both. A
        // hyperlink cell without links draws no text at all.
        const std::vector<QRect> rects = ListHyperlinkRects(content.text, format, static_cast<int>(links->size()));
        const Qt::Alignment align = format == kListFormatLeft     ? Qt::AlignLeft
                                    : format == kListFormatCentre ? Qt::AlignHCenter
                                                                  : Qt::AlignRight;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            const SHyperlinkItem& link = (*links)[i];
            painter.setPen(ColorFromRef(link.color));
            // A fresh font for each link, so one link's underline does not carry over to the next.
            QFont font = ListFont();
            font.setUnderline(link.underline);
            painter.setFont(font);
            painter.drawText(rects[i], align | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(link.text));
        }
    }
    painter.restore();
    return 1;
}
