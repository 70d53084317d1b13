/*
 * Draws the header from maps keyed by column; the item model only gives QHeaderView its number of
 * sections. Setters for titles, marks and colours store their value and ask for a repaint, while
 * font and height factor also change the geometry. ItemRect supplies the frozen or scrolled place
 * that hit tests work from. A left press is offered first to the filter zones, then to the frozen
 * columns if the list is scrolled, and last to the base class. A choice in the filter drop-down
 * returns as a queued signal to OnFilterEnded, which retitles the column and emits FilterChosen.
 */
#include "Common/Controls/List/CHeaderCtrlCl.h"

#include "Common/Controls/CMemDC.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/List/CListCtrlComboBox.h"
#include "Common/Controls/List/ColumnLayout.h"
#include "Common/Controls/List/HeaderLayout.h"
#include "Common/Utility/PluginGlobals.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>

#include <utility>

namespace {

constexpr COLORREF kSeparatorColor = 0xC8C8C8;
constexpr int kGradientTop = 250;
constexpr int kGradientBottom = 223;
// The gradient runs over the top 30 pixels at 96 dpi, whatever the header's height.
constexpr int kGradientHeight96 = 30;
// The usual header height is the title font's line and this much around it.
constexpr int kPlatformPadding = 7;
constexpr int kTextInset = 5;
constexpr int kTipShowMs = 30000;
const QString kAscendingMark = QStringLiteral("↑");
const QString kDescendingMark = QStringLiteral("↓");
const QString kFilterMark = QStringLiteral("▼");

int GradientHeight()
{
    return ScaleByDpi(kGradientHeight96, PluginDpi());
}

QLinearGradient HeaderGradient()
{
    QLinearGradient gradient(0, 0, 0, GradientHeight());
    gradient.setColorAt(0, QColor(kGradientTop, kGradientTop, kGradientTop));
    gradient.setColorAt(1, QColor(kGradientBottom, kGradientBottom, kGradientBottom));
    return gradient;
}

}  // namespace

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_sections(new QStandardItemModel(this))
{
    setModel(m_sections);
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setStretchLastSection(false);
    // With a minimum of 0 a column may shrink to nothing instead of stopping at the style's
    // minimum section size.
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Interactive);
}

CHeaderCtrlCl::~CHeaderCtrlCl() = default;

void CHeaderCtrlCl::SetColumnCount(int count)
{
    m_sections->setColumnCount(count);
}

// Replaces the whole record, so a title put there by OnFilterEnded is overwritten, while
// GetFilterText goes on returning the chosen entry.
void CHeaderCtrlCl::SetColumnRecord(int column, const std::string& title, int format)
{
    m_records[column] = {title, format};
    viewport()->update();
}

void CHeaderCtrlCl::SetSortMark(int column, int mark)
{
    m_sortMarks[column] = mark;
    viewport()->update();
}

int CHeaderCtrlCl::GetSortMark(int column) const
{
    const auto found = m_sortMarks.find(column);
    return found != m_sortMarks.end() ? found->second : kSortNone;
}

void CHeaderCtrlCl::SetImageList(std::vector<QPixmap> images)
{
    m_images = std::move(images);
    viewport()->update();
}

// The first image's width stands for all marks. PaintItem and HelpAt both use this value, which
// keeps the drawn help icon and its hit area together.
int CHeaderCtrlCl::MarkWidth() const
{
    return m_images.empty() ? QFontMetrics(TitleFont()).horizontalAdvance(kAscendingMark) : m_images.front().width();
}

// A negative count becomes 0. A count above the number of columns is kept, and the loops over
// frozen columns limit it themselves.
void CHeaderCtrlCl::SetFrozenCount(int count)
{
    m_frozen = std::max(0, count);
    viewport()->update();
}

void CHeaderCtrlCl::SetHeaderFont(const QFont* font)
{
    if (font == nullptr)
        return;
    m_font = *font;
    // The header's height follows from the font's line height, so the layout has to ask for the
    // size hint again.
    updateGeometry();
    viewport()->update();
}

void CHeaderCtrlCl::SetHeightFactor(float factor)
{
    m_heightFactor = factor;
    updateGeometry();
}

void CHeaderCtrlCl::SetTextColor(COLORREF color)
{
    m_textColor = color;
    viewport()->update();
}

void CHeaderCtrlCl::SetHelpIcon(const QIcon& icon)
{
    m_helpIcon = icon;
    viewport()->update();
}

void CHeaderCtrlCl::SetHelpItem(int column, const SHelpItem& item)
{
    m_helpItems[column] = item;
    viewport()->update();
}

void CHeaderCtrlCl::SetFilterColumn(int column, bool filter)
{
    m_filterColumns[column] = filter ? 1 : 0;
    viewport()->update();
}

int CHeaderCtrlCl::IsFilterColumn(int column) const
{
    const auto found = m_filterColumns.find(column);
    return found != m_filterColumns.end() ? found->second : 0;
}

std::string CHeaderCtrlCl::GetFilterText(int column) const
{
    const auto found = m_filterTexts.find(column);
    return found != m_filterTexts.end() ? found->second : std::string();
}

std::string CHeaderCtrlCl::GetTitle(int column) const
{
    const auto found = m_records.find(column);
    return found != m_records.end() ? found->second.title : std::string();
}

QFont CHeaderCtrlCl::TitleFont() const
{
    return m_font.value_or(font());
}

// A title font with a line of 16 pixels passes 16 + 7 = 23 on as the usual height, together with
// the factor.
int CHeaderCtrlCl::HeaderHeight() const
{
    return HeaderLayoutHeight(QFontMetrics(TitleFont()).height() + kPlatformPadding, m_heightFactor);
}

QSize CHeaderCtrlCl::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), HeaderHeight());
}

// An unknown column gives a null rectangle, which contains no point, so hit tests on it fail. With
// widths 100 and 80 and an offset of 50, column 1 lies at x = 100 when frozen and at x = 50 when
// not.
QRect CHeaderCtrlCl::ItemRect(int column) const
{
    if (column < 0 || column >= count())
        return {};
    const int x = IsFrozen(column) ? sectionPosition(column) : sectionViewportPosition(column);
    return QRect(x, 0, sectionSize(column), viewport()->height());
}

CListCtrlComboBox* CHeaderCtrlCl::FilterList()
{
    if (m_filterList == nullptr) {
        m_filterList = new CListCtrlComboBox(viewport());
        m_filterList->hide();
        // The queued connection lets the drop-down finish the event that reported the choice
        // before OnFilterEnded hides it.
        connect(m_filterList, &CListCtrlComboBox::ChoiceEnded, this, &CHeaderCtrlCl::OnFilterEnded,
                Qt::QueuedConnection);
    }
    return m_filterList;
}

// Hiding ignores column and item, but still creates the drop-down if there is none yet.
void CHeaderCtrlCl::ShowFilterList(bool show, int column, const QRect& item)
{
    CListCtrlComboBox* list = FilterList();
    if (!show) {
        list->hide();
        return;
    }
    list->setGeometry(item);
    list->SetEntryHeight(FilterEntryHeight(HeaderHeight()));
    list->SetCell(0, column);
    list->show();
    // Preselects the entry matching the column's present title. Without a match the first entry is
    // taken, so a list that has entries does not open without a selection.
    if (!list->SelectEntryStartingWith(QString::fromStdString(GetTitle(column))) && list->count() > 0)
        list->setCurrentIndex(0);
    // Focus comes after everything is set up, because losing it is what ends the choice.
    list->setFocus(Qt::OtherFocusReason);
}

// The chosen text becomes the column's title and its filter text. A column without a record stores
// neither, yet FilterChosen is still emitted for it.
void CHeaderCtrlCl::OnFilterEnded(int, int column)
{
    // Hiding the drop-down takes its focus away once more; that end finds it hidden.
    if (m_filterList == nullptr || !m_filterList->isVisible())
        return;
    const QString text = m_filterList->currentText();
    m_filterList->hide();
    const auto record = m_records.find(column);
    if (record != m_records.end()) {
        record->second.title = text.toStdString();
        m_filterTexts[column] = record->second.title;
        viewport()->update();
    }
    emit FilterChosen(column, text);
}

// Where two filter zones overlap, the lower column wins; frozen columns have the lowest numbers,
// so a frozen filter column is preferred to a scrolled one beneath it.
int CHeaderCtrlCl::FilterColumnAt(QPoint point) const
{
    for (int column = 0; column < count(); ++column) {
        if (IsFilterColumn(column) == 1 && FilterZone(ItemRect(column)).contains(point))
            return column;
    }
    return -1;
}

int CHeaderCtrlCl::FrozenColumnAt(QPoint point) const
{
    for (int column = 0; column < std::min(m_frozen, count()); ++column) {
        if (ItemRect(column).contains(point))
            return column;
    }
    return -1;
}

std::optional<SHelpItem> CHeaderCtrlCl::HelpAt(QPoint point) const
{
    if (m_helpIcon.isNull())
        return std::nullopt;
    const int arrowWidth = MarkWidth();
    for (const auto& [column, help] : m_helpItems) {
        // This must be the same layout call that PaintItem makes, with the same mark, width and
        // frozen state; otherwise the tip would answer beside the icon. The help flag is simply
        // true because only columns with help are visited.
        const SHeaderItemLayout layout =
            HeaderItemLayout(ItemRect(column), GetSortMark(column) != kSortNone, arrowWidth, true, IsFrozen(column));
        if (layout.helpIcon.contains(point))
            return help;
    }
    return std::nullopt;
}

// Draws one column in the rectangle it is given. The caller has already painted the background and
// decides whether this is the frozen or the scrolled appearance.
void CHeaderCtrlCl::PaintItem(QPainter& painter, int column, const QRect& item, bool frozen) const
{
    painter.setPen(ColorFromRef(kSeparatorColor));
    painter.drawLine(item.x() + item.width() - 1, item.top(), item.x() + item.width() - 1, item.bottom());

    const QFont font = TitleFont();
    painter.setFont(font);
    painter.setPen(ColorFromRef(m_textColor));
    const int mark = GetSortMark(column);
    const bool help = !m_helpIcon.isNull() && m_helpItems.count(column) != 0;
    const SHeaderItemLayout layout = HeaderItemLayout(item, mark != kSortNone, MarkWidth(), help, frozen);
    // The mark is the index into the image list. With only one image, descending (0) is drawn as
    // that image and ascending (1) falls back to its arrow.
    if (mark != kSortNone && mark < static_cast<int>(m_images.size())) {
        const QPixmap& image = m_images[static_cast<std::size_t>(mark)];
        QRect place(QPoint(0, 0), image.size());
        place.moveCenter(layout.markBox.center());
        painter.drawPixmap(place, image);
    } else if (mark != kSortNone) {
        painter.drawText(layout.markBox, Qt::AlignCenter | Qt::TextSingleLine,
                         mark == kSortAscending ? kAscendingMark : kDescendingMark);
    }
    if (help)
        m_helpIcon.paint(&painter, layout.helpIcon);
    const auto record = m_records.find(column);
    // A column without a record still has its separator, sort mark and help icon; only the title
    // is left out.
    if (record == m_records.end())
        return;
    QString title = QString::fromStdString(record->second.title);
    if (IsFilterColumn(column) == 1)
        title += kFilterMark;
    QRect text = layout.title;
    Qt::Alignment align = Qt::AlignVCenter;
    // Only the low four bits choose the alignment. A value that is neither left nor centre is
    // aligned right.
    switch (record->second.format & 0xF) {
    case kListFormatLeft:
        text.setLeft(text.left() + kTextInset);
        align |= Qt::AlignLeft;
        break;
    case kListFormatCentre: align |= Qt::AlignHCenter; break;
    default:
        text.setRight(text.right() - kTextInset);
        align |= Qt::AlignRight;
        break;
    }
    painter.save();
    // Clipping keeps a long title within its own box, and intersecting respects a clip already
    // set. The save and restore around it stop this clip from cutting off the columns painted
    // next.
    painter.setClipRect(layout.title, Qt::IntersectClip);
    painter.drawText(text, align | Qt::TextSingleLine, title);
    painter.restore();
}

void CHeaderCtrlCl::paintEvent(QPaintEvent* event)
{
    QPainter target(viewport());
    target.setBackground(Qt::white);
    CMemDC memory(target, event->rect());
    QPainter& painter = memory.Painter();
    const QRect client = viewport()->rect();
    const QLinearGradient gradient = HeaderGradient();
    painter.fillRect(QRect(0, 0, client.width(), GradientHeight()), gradient);
    for (int column = 0; column < count(); ++column) {
        const QRect item(sectionViewportPosition(column), 0, sectionSize(column), client.height());
        // Skips columns wholly outside the view: one at x = -80 with width 80 ends at 0 and shows
        // nothing.
        if (item.x() + item.width() <= 0 || item.x() >= client.width())
            continue;
        PaintItem(painter, column, item, false);
    }
    // Frozen columns are painted after the scrolled ones, at their unscrolled places, so that they
    // cover whatever titles have moved beneath them.
    for (int column = 0; column < std::min(m_frozen, count()); ++column) {
        const QRect item = ItemRect(column);
        painter.fillRect(item, Qt::white);
        painter.fillRect(item, gradient);
        PaintItem(painter, column, item, true);
    }
}

void CHeaderCtrlCl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        const int filter = FilterColumnAt(at);
        if (filter >= 0) {
            // A press while the drop-down is open does not open it again, but it is still
            // consumed, so it does not sort.
            if (m_filterList == nullptr || !m_filterList->isVisible())
                ShowFilterList(true, filter, ItemRect(filter));
            event->accept();
            return;
        }
        // A frozen title lies over a scrolled one: the click is the frozen column's.
        if (offset() > 0) {
            // At offset 0 the frozen columns lie where QHeaderView expects them, and the base
            // class handles their clicks itself. Once scrolled, it would take the press for the
            // column underneath.
            m_pressedFrozen = FrozenColumnAt(at);
            if (m_pressedFrozen >= 0) {
                event->accept();
                return;
            }
        }
    }
    QHeaderView::mousePressEvent(event);
}

// Completes a press that began on a frozen column. The base class never saw that press, so the
// click is emitted here, and only if the release is still over the same column.
void CHeaderCtrlCl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedFrozen >= 0) {
        const int column = m_pressedFrozen;
        // Cleared before the signal, so a slot that causes further mouse events does not find the
        // old press.
        m_pressedFrozen = -1;
        if (ItemRect(column).contains(event->position().toPoint()))
            emit sectionClicked(column);
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// Tooltip requests are answered here in either case and do not reach QHeaderView. Away from a help
// icon, a tip still showing is taken down.
bool CHeaderCtrlCl::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<SHelpItem> item = HelpAt(help->pos())) {
            // Used only to wrap the text to the item's tip width; QToolTip does the showing, for
            // up to 30 seconds.
            CToolTipCtrl wrap;
            wrap.SetMaxTipWidth(item->tipWidth);
            QToolTip::showText(help->globalPos(), wrap.TipText(QString::fromStdString(item->text)), viewport(), {},
                               kTipShowMs);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QHeaderView::viewportEvent(event);
}
