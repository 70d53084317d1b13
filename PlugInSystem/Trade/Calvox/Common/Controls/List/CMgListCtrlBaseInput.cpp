// What the user does to a report list: clicks, double clicks, moves, keys and tips, and the
// in-place editors that clicks open and their ends.
#include "Common/Controls/List/CMgListCtrlBase.h"

#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CListCtrlComboBox.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/MessageText.h"
#include "Platform/Widgets/Fonts.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace {

// The in-place edit sits 2 pixels above the cell and is 2 pixels taller, so its frame does not
// cover the text.
constexpr int kEditRaise = 2;
// The drop-down's selection field and entries are 80% of a row.
constexpr double kComboEntryShare = 0.8;
// The editors' font: "宋体" of 12 pixels at 96 dpi.
constexpr int kEditorFontPixels96 = 12;

QFont EditorFont()
{
    return plat::SongFontPixels(ScaleByDpi(kEditorFontPixels96, PluginDpi()));
}

}  // namespace

// ---- editing ------------------------------------------------------------------------------

void CMgListCtrlBase::SetColumnEditable(int col, bool editable, int kind)
{
    // Both maps keep an entry after switching off; the readers test for 1, so a 0 and a missing
    // column mean the same. The kind is stored whatever `editable` says, and ShowCellEdit and
    // OnEditEnded look it up without asking whether the column is editable.
    m_editableColumns[col] = editable ? 1 : 0;
    m_columnEditKinds[col] = kind;
}

void CMgListCtrlBase::SetCellEditable(int row, int col, bool editable)
{
    // A 0 here does not lock a cell of an editable column: OnLeftButtonDown asks the column first
    // and this map only after it.
    m_editableCells[{row, col}] = editable ? 1 : 0;
}

void CMgListCtrlBase::SetComboColumn(int col, bool combo)
{
    m_comboColumns[col] = combo ? 1 : 0;
}

// Made on first use as a child of the viewport, so its geometry is in viewport coordinates and Qt
// deletes it with the viewport.
CListCtrlComboBox* CMgListCtrlBase::ComboBox()
{
    if (m_combo == nullptr) {
        m_combo = new CListCtrlComboBox(viewport());
        m_combo->setFont(EditorFont());
        m_combo->hide();
        // Queued, so OnComboEnded, which hides the drop-down, runs from the event loop after the
        // drop-down has left the handler that emitted the signal.
        connect(m_combo, &CListCtrlComboBox::ChoiceEnded, this, &CMgListCtrlBase::OnComboEnded, Qt::QueuedConnection);
    }
    return m_combo;
}

void CMgListCtrlBase::ShowCellEdit(bool show, int row, int col, const QRect& cell)
{
    if (m_edit == nullptr) {
        m_edit = new CListCtrlEdit(viewport());
        m_edit->setFont(EditorFont());
        m_edit->hide();
        connect(m_edit, &CListCtrlEdit::EditEnded, this, &CMgListCtrlBase::OnEditEnded);
    }
    if (!show) {
        m_edit->hide();
        return;
    }
    // An owner may open the editor itself (a button over the selected row): the edit's end
    // must name the cell it was opened on, not the last one clicked.
    m_editRow = row;
    m_editCol = col;
    const auto kind = m_columnEditKinds.find(col);
    // A column that never got a kind edits as kEditPlain.
    m_edit->SetFilterKind(kind != m_columnEditKinds.end() ? kind->second : kEditPlain);
    // The bottom edge stays on the cell's: a cell at y 40 with height 20 gives an edit at y 38
    // with height 22.
    m_edit->setGeometry(cell.x(), cell.y() - kEditRaise, cell.width(), cell.height() + kEditRaise);
    m_edit->setText(QString::fromStdString(GetItemText(row, col)));
    m_edit->show();
    m_edit->setFocus(Qt::OtherFocusReason);
    // Puts the cursor behind the text without selecting it, so typing adds to the value instead of
    // replacing it.
    m_edit->end(false);
}

void CMgListCtrlBase::ShowCellCombo(bool show, int row, int col, const QRect& cell)
{
    CListCtrlComboBox* combo = ComboBox();
    if (!show) {
        combo->hide();
        return;
    }
    combo->setGeometry(cell);
    // The cast drops the fraction: a row of 24 pixels gives 19.2, so entries of 19.
    combo->SetEntryHeight(static_cast<int>(m_rowHeight * kComboEntryShare));
    // The drop-down is told its cell here and OnComboEnded gets the cell as arguments, so
    // m_editRow and m_editCol play no part in its end.
    combo->SetCell(row, col);
    combo->show();
    (void)combo->SelectEntryStartingWith(QString::fromStdString(GetItemText(row, col)));
    combo->setFocus(Qt::OtherFocusReason);
}

// Stores the text in the cell, hides the edit and then tells the window. The cell is written
// first, so the window finds the new text there when the message arrives.
void CMgListCtrlBase::OnEditEnded()
{
    // Enter ends the editing and hiding the edit takes its focus, which ends it once more.
    if (m_edit == nullptr || !m_edit->isVisible() || m_endingEdit)
        return;
    m_endingEdit = true;
    const std::string text = m_edit->text().toStdString();
    SetItemText(m_editRow, m_editCol, text);
    m_edit->hide();
    m_endingEdit = false;
    // Tested before the text is allocated, since without a window nobody would take it over. The
    // cell keeps its new text all the same.
    if (!m_notifier.ParentAlive())
        return;
    const auto kind = m_columnEditKinds.find(m_editCol);
    UINT message = ::WM_LISTCTRL_EDITEND;
    if (kind != m_columnEditKinds.end() && kind->second == kEditText)
        message = ::WM_LISTCTRL_EDITEND_STRINGTYPE;
    else if (kind != m_columnEditKinds.end() && kind->second == kEditBidPrice)
        message = ::WM_LISTCTRL_EDITEND_BIDPRICE;
    // The window owns the text once it has it.
    (void)m_notifier.Send(message, static_cast<WPARAM>(m_editRow), plat::AllocMessageTextUtf8(text));
}

// An empty choice or a negative cell leaves the table as it was, but the drop-down is still hidden
// and the message still posted.
void CMgListCtrlBase::OnComboEnded(int row, int col)
{
    // Hiding the drop-down takes its focus away once more; that end finds it hidden.
    if (m_combo == nullptr || !m_combo->isVisible())
        return;
    const std::string text = m_combo->currentText().toStdString();
    if (!text.empty() && row >= 0 && col >= 0)
        SetItemText(row, col, text);
    m_combo->hide();
    PostText(::WM_LISTCTRL_COMBOX_SELCHANGED, static_cast<WPARAM>(row), text);
}

void CMgListCtrlBase::PostText(UINT message, WPARAM wParam, const std::string& text) const
{
    if (!m_notifier.HasParent())
        return;
    // The posted text belongs to the receiver. If the post fails nobody will ever read it, so it
    // is freed here.
    const LPARAM owned = plat::AllocMessageTextUtf8(text);
    if (!m_notifier.Post(message, wParam, owned))
        plat::FreeMessageText(owned);
}

// ---- events -------------------------------------------------------------------------------

void CMgListCtrlBase::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// The distances are ignored: shifting pixels would drag the frozen cells along, so the whole
// viewport is repainted from the new scroll positions.
void CMgListCtrlBase::scrollContentsBy(int, int)
{
    // An open editor would float over another cell: it ends as a focus loss ends it.
    OnEditEnded();
    m_header->setOffset(horizontalScrollBar()->value());
    FetchMoreIfAtEnd();
    viewport()->update();
}

// Selects the row, then does one thing, the first that applies: edit by column, edit by cell,
// drop-down, hyperlink, check box. A column that is both editable and a hyperlink therefore opens
// the edit. The hit gives a view row; RowAt turns it into the table row that the maps are keyed
// by.
void CMgListCtrlBase::OnLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const SListHit hit = ListHitTest(Geometry(), point);
    const int row = RowAt(hit.row);
    if (row < 0 || hit.col < 0) {
        // A click on empty space keeps the row the user worked with.
        ReselectMark();
        return;
    }
    SelectByClick(row, modifiers);
    const int col = hit.col;
    // Frozen cells are painted at their unscrolled place, so an editor or link there needs that
    // rectangle and not the scrolled one.
    const QRect cell = hit.col < m_frozen ? ListFrozenCellRect(Geometry(), hit.row, col) : GetCellRect(row, col);
    const auto editable = m_editableColumns.find(col);
    const auto editableCell = m_editableCells.find({row, col});
    bool edit = false;
    if (editable != m_editableColumns.end() && editable->second == 1) {
        // With check boxes on, an editable column opens only in a ticked row; elsewhere the click
        // just selects.
        if (m_checkBoxes && GetRowCheck(row) != 1)
            return;
        // A click never opens a bid price column. Its edit appears only when ShowCellEdit is
        // called directly.
        const auto kind = m_columnEditKinds.find(col);
        if (kind != m_columnEditKinds.end() && kind->second == kEditBidPrice)
            return;
        edit = true;
    } else if (editableCell != m_editableCells.end() && editableCell->second == 1) {
        edit = true;
    } else if (const auto combo = m_comboColumns.find(col); combo != m_comboColumns.end() && combo->second == 1) {
        if (m_combo == nullptr || !m_combo->isVisible())
            ShowCellCombo(true, row, col, cell);
        return;
    } else {
        const auto type = m_columnTypes.find(col);
        if (type == m_columnTypes.end() || type->second != kColumnHyperlink) {
            // A row without an entry can be ticked; only an entry other than 1 stops the click.
            const auto checkable = m_checkableRows.find(row);
            if (m_checkBoxes && col == m_checkColumn &&
                (checkable == m_checkableRows.end() || checkable->second == 1)) {
                // A state of 1 becomes 0 and anything else becomes 1. The check is set before the
                // message is posted, and the message carries the new state.
                const int state = GetRowCheck(row) == 1 ? 0 : 1;
                SetRowCheck(row, state == 1);
                (void)m_notifier.Post(::WM_CHECKROW_CHANGED, static_cast<WPARAM>(row), state);
                (void)SelectRow(row);
                viewport()->update();
            }
            return;
        }
        const std::vector<SHyperlinkItem>* links = LinksOf(row, col);
        const std::vector<QRect> rects = HyperlinkRects(row, col, cell);
        // The count comes from the rectangles but indexes the links, so HyperlinkRects must not
        // return more entries than LinksOf. A null list skips the loop.
        for (std::size_t i = 0; links != nullptr && i < rects.size(); ++i) {
            if (rects[i].contains(point)) {
                m_editRow = row;
                m_editCol = col;
                (void)m_notifier.Post((*links)[i].message, static_cast<WPARAM>(row), col);
            }
        }
        return;
    }
    if (edit) {
        ShowCellEdit(true, row, col, cell);
        m_editRow = row;
        m_editCol = col;
    }
}

void CMgListCtrlBase::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        OnLeftButtonDown(point, event->modifiers());
    } else if (event->button() == Qt::RightButton) {
        // A right click inside the selection leaves it alone, so several selected rows survive it;
        // on another row it selects that row as a plain click would.
        const int row = HitTest(point).first;
        if (row < 0)
            ReselectMark();
        else if (!IsRowSelected(row))
            SelectByClick(row, Qt::NoModifier);
    }
    event->accept();
}

// Qt sends this in place of the second press, so a fast second click does not run
// OnLeftButtonDown: a check box toggles once, not twice.
void CMgListCtrlBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    const auto [row, col] = HitTest(event->position().toPoint());
    if (row < 0) {
        ReselectMark();
        return;
    }
    if (event->button() == Qt::LeftButton)
        emit RowDoubleClicked(row, col);
}

void CMgListCtrlBase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const SListHit hit = ListHitTest(Geometry(), point);
    const int row = RowAt(hit.row);
    bool overLink = false;
    if (row >= 0) {
        const auto type = m_columnTypes.find(hit.col);
        if (type != m_columnTypes.end() && type->second == kColumnHyperlink) {
            const QRect cell =
                hit.col < m_frozen ? ListFrozenCellRect(Geometry(), hit.row, hit.col) : GetCellRect(row, hit.col);
            // The same rectangles as in OnLeftButtonDown, so the hand shows just where a click
            // would hit a link.
            for (const QRect& rect : HyperlinkRects(row, hit.col, cell))
                overLink = overLink || rect.contains(point);
        }
    }
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CMgListCtrlBase::MoveFocus(int viewRow, Qt::KeyboardModifiers modifiers)
{
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (GetItemCount() == 0)
        return;
    // Lets callers pass rows beyond the ends: with 10 rows, a page of 5 down from row 8 asks for
    // 13 and lands on 9.
    viewRow = std::clamp(viewRow, 0, GetItemCount() - 1);
    // Only Shift is passed on, so Ctrl with a movement key acts like the key alone.
    SelectByClick(RowAt(viewRow), modifiers & Qt::ShiftModifier);
    EnsureVisible(RowAt(viewRow));
}

void CMgListCtrlBase::keyPressEvent(QKeyEvent* event)
{
    // Movement counts in view rows, so the keys follow the order on screen and not the table's.
    const int focus = ViewRowOf(GetFocusRow());
    const int page = ListPageRows(Geometry());
    switch (event->key()) {
    case Qt::Key_Up: MoveFocus(focus - 1, event->modifiers()); break;
    case Qt::Key_Down: MoveFocus(focus + 1, event->modifiers()); break;
    case Qt::Key_PageUp: MoveFocus(focus - page, event->modifiers()); break;
    case Qt::Key_PageDown: MoveFocus(focus + page, event->modifiers()); break;
    case Qt::Key_Home: MoveFocus(0, event->modifiers()); break;
    case Qt::Key_End: MoveFocus(GetItemCount() - 1, event->modifiers()); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

bool CMgListCtrlBase::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const std::string tip = TipTextAt(help->pos());
        if (tip.empty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), QString::fromStdString(tip), viewport());
        // Handled even without a tip, so Qt does not go on to ask the parent widget for one.
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
