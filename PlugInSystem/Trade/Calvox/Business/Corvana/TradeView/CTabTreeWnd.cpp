/*
 * Links a painted strip of tabs to the tree below it and reports the user's choices through two
 * sinks. A tab click marks the page, repaints and passes on the page code; a change of current
 * item or a click in the tree ends in Choose, which builds the paths and calls the other sink.
 * m_chosen remembers the item last opened, so that the two tree signals raised by one mouse click
 * open it once. The full path needs a selected page, so a page must be set before an item can open
 * anything.
 */
#include "Business/Corvana/TradeView/CTabTreeWnd.h"

#include "Business/Corvana/TradeView/BusinessMenus.h"
#include "Business/Corvana/TradeView/CMyTreeCtrl.h"
#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TabPageLayout.h"
#include "Business/Corvana/TradeView/TreeImages.h"
#include "Common/Controls/DpiScale.h"
#include "Platform/Widgets/Fonts.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

constexpr int kTabFontPixelsAt96 = 12;
constexpr int kRowHeightAt96 = 20;
// Room beside a page's name.
constexpr int kTabTextExtra = 5;
constexpr QRgb kTabOutline = qRgb(180, 180, 180);
constexpr QRgb kSelectedTop = qRgb(242, 82, 88);
constexpr QRgb kSelectedBottom = qRgb(154, 11, 16);
constexpr QRgb kPlainTop = qRgb(247, 243, 243);
constexpr QRgb kPlainBottom = qRgb(154, 152, 152);
constexpr QRgb kSelectedName = qRgb(250, 250, 250);
constexpr int kImageRole = Qt::UserRole;
constexpr int kSelectedImageRole = Qt::UserRole + 1;
// Set only on landing groups; on other items the data is an invalid variant, which toBool reads as
// false.
constexpr int kLandingRole = Qt::UserRole + 2;
constexpr char kSeparator = '\\';

// Returns null after the last sibling, because child and topLevelItem give null for an index past
// the end; FindTreeItem's loop stops on that.
QTreeWidgetItem* NextSibling(const QTreeWidgetItem* item)
{
    if (QTreeWidgetItem* parent = item->parent())
        return parent->child(parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + 1);
    QTreeWidget* tree = item->treeWidget();
    return tree != nullptr ? tree->topLevelItem(tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1)
                           : nullptr;
}

void SetImages(QTreeWidgetItem* item, int image, int selectedImage)
{
    item->setData(0, kImageRole, image);
    item->setData(0, kSelectedImageRole, selectedImage);
    item->setIcon(0, TreeImage(image));
}

}  // namespace

CTabTreeWnd::CTabTreeWnd(std::function<int()> dpi, QWidget* parent)
    : QWidget(parent), m_dpi(std::move(dpi)), m_tree(new CMyTreeCtrl(this))
{
    m_tabFont = plat::SongFontPixels(ScaleByDpi(kTabFontPixelsAt96, m_dpi()));
    m_tabFont.setWeight(QFont::Medium);
    // A placeholder size; LayoutTabPages gives the tree its real place once there are pages.
    m_tree->setGeometry(0, 0, 1, 1);
    QObject::connect(m_tree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnCurrentItemChanged(current); });
    // A click on an item that is already current raises no currentItemChanged, so this signal is
    // needed to open an item that the focus alone made current.
    QObject::connect(m_tree, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* item, int) { OnItemClicked(item); });
    // The tree's * key expands every item below the current one, leaves too: only a group shows
    // an open or a closed folder.
    const auto followExpansion = [](QTreeWidgetItem* item, bool expanded) {
        if (item->childCount() == 0)
            return;
        const int image = expanded ? menu_image::kGroupOpen : menu_image::kGroupClosed;
        SetImages(item, image, image);
    };
    QObject::connect(m_tree, &QTreeWidget::itemExpanded, this,
                     [followExpansion](QTreeWidgetItem* item) { followExpansion(item, true); });
    QObject::connect(m_tree, &QTreeWidget::itemCollapsed, this,
                     [followExpansion](QTreeWidgetItem* item) { followExpansion(item, false); });
}

int CTabTreeWnd::PageCodeOfTab(int index)
{
    switch (index) {
    case 1: return 1;
    case 2: return 3;
    default: return 0;
    }
}

void CTabTreeWnd::AddTabPage(const std::string& name)
{
    m_pages.push_back(STabPageItem{name, QRect(), -1, false});
}

// Marks the page and lays out the strip without calling the page sink; only a click on a tab does
// that.
void CTabTreeWnd::SetCurTabPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].selected = static_cast<int>(i) == index;
    LayoutTabPages();
}

const STabPageItem* CTabTreeWnd::GetCurTabPage() const
{
    for (const STabPageItem& page : m_pages)
        if (page.selected)
            return &page;
    return nullptr;
}

QTreeWidgetItem* CTabTreeWnd::InsertTreeItem(const std::string& text, QTreeWidgetItem* parent, int image,
                                             int selectedImage, bool landing)
{
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    SetImages(item, image, selectedImage);
    if (landing)
        item->setData(0, kLandingRole, true);
    if (parent != nullptr)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    return item;
}

// Dropping the current item first raises a change to null, which Opens rejects, so emptying the
// tree opens nothing. m_chosen must be cleared too: it would point to a deleted item, and a new
// item at the same address would pass for one already opened.
void CTabTreeWnd::DeleteAllTreeItems()
{
    m_tree->setUpdatesEnabled(false);
    m_tree->setCurrentItem(nullptr);
    m_tree->clear();
    m_chosen = nullptr;
    m_tree->setUpdatesEnabled(true);
}

void CTabTreeWnd::SelectTreeItem(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    // The item chosen is in view: the groups above it open.
    for (QTreeWidgetItem* group = item->parent(); group != nullptr; group = group->parent())
        group->setExpanded(true);
    // The tree takes the keyboard before the item opens its window, which may give it on to its
    // first field.
    m_tree->setFocus();
    // setCurrentItem raises no signal for the item that is already current, for instance the first
    // one after setFocus made it so. Such an item is opened directly unless it was the last one
    // opened.
    if (item == m_tree->currentItem() && item != m_chosen)
        Choose(item);
    else
        m_tree->setCurrentItem(item);
}

// Looks at start, then its whole subtree, then each later sibling in the same way; it never climbs
// to start's parent. Of several items with the same text, the first from the top wins.
QTreeWidgetItem* CTabTreeWnd::FindTreeItem(QTreeWidgetItem* start, const std::string& text) const
{
    const QString wanted = QString::fromStdString(text);
    for (QTreeWidgetItem* item = start; item != nullptr; item = NextSibling(item)) {
        if (item->text(0) == wanted)
            return item;
        if (item->childCount() > 0)
            if (QTreeWidgetItem* hit = FindTreeItem(item->child(0), text))
                return hit;
    }
    return nullptr;
}

// Reduces the path to segments that each end in a separator: "\查询\当日委托" becomes "查询\当日委托\" and
// gives two searches. An empty path makes no search and selects the first top-level item.
bool CTabTreeWnd::SelectItemByPath(std::string path)
{
    if (!path.empty() && path.front() == kSeparator)
        path.erase(0, 1);
    if (!path.empty() && path.back() != kSeparator)
        path.push_back(kSeparator);
    QTreeWidgetItem* found = m_tree->topLevelItem(0);
    if (found == nullptr)
        return false;
    std::size_t begin = 0;
    for (std::size_t end = path.find(kSeparator); end != std::string::npos;
         begin = end + 1, end = path.find(kSeparator, begin)) {
        // Each search starts at the item found for the segment before, so it goes through that
        // item's subtree first and then on to its later siblings.
        found = FindTreeItem(found, path.substr(begin, end - begin));
        if (found == nullptr)
            return false;
    }
    SelectTreeItem(found);
    return true;
}

bool CTabTreeWnd::Opens(const QTreeWidgetItem* item)
{
    return item != nullptr && (item->childCount() == 0 || item->data(0, kLandingRole).toBool());
}

// Climbs from the item to the root and puts each name in front: "当日委托" first, then "查询\当日委托". A
// null item gives an empty path.
std::string CTabTreeWnd::RelativePath(const QTreeWidgetItem* item)
{
    std::string path;
    for (; item != nullptr; item = item->parent())
        path = item->text(0).toStdString() + (path.empty() ? "" : std::string(1, kSeparator) + path);
    return path;
}

void CTabTreeWnd::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    // The tree taking the focus without a current item makes its first item current: that
    // opens nothing, only an item chosen does.
    if (!m_tree->TakingFocus())
        Choose(current);
}

void CTabTreeWnd::OnItemClicked(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    if (item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    // With a newly clicked item, currentItemChanged has already run Choose and set m_chosen, so
    // this test keeps it from opening a second time.
    if (Opens(item) && item != m_chosen)
        Choose(item);
}

// Returns without a trace when the item opens nothing, no page is selected or no sink is set;
// m_chosen then keeps its value and the item can still be opened later.
void CTabTreeWnd::Choose(QTreeWidgetItem* item)
{
    if (!Opens(item))
        return;
    const STabPageItem* page = GetCurTabPage();
    if (page == nullptr || !m_itemChosen)
        return;
    // Recorded before the sink runs, so that a selection made from inside the sink is compared
    // with this item and not with the one before.
    m_chosen = item;
    const std::string relative = RelativePath(item);
    m_itemChosen(relative, std::string(1, kSeparator) + page->name + kSeparator + relative);
}

// The result only grows: each call measures the items now in the tree and keeps the largest width
// seen, also after the tree is rebuilt for another page. It must therefore be called while a
// page's items are in place for them to count.
int CTabTreeWnd::LabelsWidth()
{
    const int beside =
        2 * m_tree->frameWidth() + m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_tree);
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        int depth = m_tree->rootIsDecorated() ? 1 : 0;
        for (const QTreeWidgetItem* group = (*it)->parent(); group != nullptr; group = group->parent())
            ++depth;
        const int label = m_tree->sizeHintForIndex(m_tree->indexFromItem(*it)).width();
        // With an indentation of 20, an item inside one group has depth 2 when roots are
        // decorated; a label of 90 and 19 for frame and scroll bar then give 2 * 20 + 90 + 19 =
        // 149.
        m_labelsWidth = std::max(m_labelsWidth, depth * m_tree->indentation() + label + beside);
    }
    return m_labelsWidth;
}

void CTabTreeWnd::LayoutTabPages()
{
    if (m_pages.empty())
        return;
    // Measured with the font paintEvent draws with, so the names fit the rectangles laid out here.
    const QFontMetrics metrics(m_tabFont);
    std::vector<int> widths;
    for (STabPageItem& page : m_pages) {
        page.width = metrics.horizontalAdvance(QString::fromStdString(page.name)) + kTabTextExtra;
        widths.push_back(page.width);
    }
    const STabRows rows = LayoutTabRows(widths, width(), ScaleByDpi(kRowHeightAt96, m_dpi()));
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].rect = rows.pages[i];
    m_tabArea = QRect(0, 0, width(), rows.stripBottom);
    m_treeArea = FromEdges(0, rows.stripBottom + 1, width(), height());
    // A widget lower than its tab strip would give a negative height, hence the floor of 0.
    m_tree->setGeometry(0, m_treeArea.top(), width(), std::max(0, m_treeArea.height()));
    update();
}

void CTabTreeWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutTabPages();
}

void CTabTreeWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setFont(m_tabFont);
    for (const STabPageItem& page : m_pages) {
        const QRect& r = page.rect;
        painter.setPen(QColor(kTabOutline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        // For a page of 60 by 20 at the origin the outline covers columns 0 to 59 and rows 0 to
        // 19. The fill takes columns 1 to 58 and rows 1 to 19, so it leaves the top and side lines
        // and paints over the bottom one.
        const QRect inside(r.left() + 1, r.top() + 1, r.width() - 2, r.height() - 1);
        QLinearGradient gradient(inside.topLeft(), inside.bottomLeft());
        gradient.setColorAt(0, QColor(page.selected ? kSelectedTop : kPlainTop));
        gradient.setColorAt(1, QColor(page.selected ? kSelectedBottom : kPlainBottom));
        painter.fillRect(inside, gradient);
        painter.setPen(page.selected ? QColor(kSelectedName) : QColor(Qt::black));
        painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(page.name));
    }
}

void CTabTreeWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ClickAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

// The first page whose rectangle holds the point wins; a point outside them all changes nothing.
void CTabTreeWnd::ClickAt(const QPoint& point)
{
    int clicked = -1;
    for (std::size_t i = 0; i < m_pages.size() && clicked < 0; ++i) {
        if (m_pages[i].rect.contains(point))
            clicked = static_cast<int>(i);
    }
    if (clicked < 0)
        return;
    // Read before the marks are rewritten, for the comparison at the end. While no page is
    // selected, index 0 counts as the previous one.
    int previous = 0;
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].selected)
            previous = static_cast<int>(i);
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i].selected = static_cast<int>(i) == clicked;
    // Painted before the view hears of it: the new page may open a window or a message box
    // at once, and the strip must not show the old page meanwhile.
    update();
    // A click on the page already selected is not reported, so it does not make the view rebuild
    // the tree.
    if (previous != clicked && m_pageChanged)
        m_pageChanged(PageCodeOfTab(clicked));
}
