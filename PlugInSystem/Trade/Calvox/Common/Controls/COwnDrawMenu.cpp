/*
 * Shows a pop-up menu with its own look through Qt, and keeps a tree of command items beside it.
 * Menu entries are collected as plain records between CreatePopupMenu and DestroyMenu;
 * TrackPopupMenu builds a fresh QMenu from them at each call and hands it a style that sends
 * measuring and drawing back to the static MeasureItem and DrawItem. Those two share the strip
 * width, text gap and font, so a change to one needs the same change in the other. The command
 * tree is separate: adding a child item adds no menu entry, and each node keeps its text and id
 * inside the raw bytes of its record.
 */
#include "Common/Controls/COwnDrawMenu.h"

#include "Common/Controls/DpiScale.h"

#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/Fonts.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>

namespace {

// Query ids that answer the command item.
constexpr int kQueryGeneric = 0;
constexpr int kQueryCommandItem = 2;

// Sizes at 96 dpi.
constexpr int kItemWidth = 120;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 3;
constexpr int kIconStrip = 25;
constexpr int kTextGap = 5;  // not scaled: the text starts this far after the strip
constexpr int kFontPixels = 12;
constexpr int kTextRightGap = 8;  // room after the longest text of a widened menu
constexpr int kMenuFrame = 1;     // not scaled: a one-pixel line at every dpi
constexpr int kSubMenuArrow = 7;  // the side of a sub-menu entry's arrow

const QColor kHighlightFrame(208, 144, 63);
const QColor kHighlightFill(255, 217, 107);
const QColor kHighlightUpper(255, 247, 205);
const QColor kHighlightLower(255, 217, 94);
const QColor kStripGround(239, 239, 239);
const QColor kItemGround(210, 210, 210);
const QColor kSeparatorDark(200, 200, 200);
const QColor kSeparatorLight(255, 255, 255);
const QColor kDisabledText(128, 128, 128);
const QColor kMenuFrameColour(128, 128, 128);

// Measuring, the QMenu itself and the drawing all take their font from here; a different font in
// one of them would make the measured width wrong for the drawn text.
QFont MenuFont(int dpi)
{
    QFont font = plat::SongFontPixels(ScaleByDpi(kFontPixels, dpi));
    font.setWeight(QFont::Medium);
    return font;
}

// The two-colour frame of a rectangle, as a three-dimensional frame is drawn: the first
// colour on the top and left sides, the second on the bottom and right.
void DrawFrame3d(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int x = r.x();
    const int y = r.y();
    const int cx = r.width();
    const int cy = r.height();
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners take
    // the second colour. In a separator 3 high this gives a dark row, a row of untouched ground
    // and a light row.
    painter.fillRect(x, y, cx - 1, 1, topLeft);
    painter.fillRect(x, y, 1, cy - 1, topLeft);
    painter.fillRect(x + cx - 1, y, 1, cy, bottomRight);
    painter.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

// Qt's menu asks its style for the size and the drawing of each entry: this style answers
// with the menu's own measuring and drawing.
class COwnDrawMenuStyle final : public QProxyStyle {
public:
    // The dpi is fixed for the life of the style, so all entries of one showing are measured and
    // drawn at the same scale.
    explicit COwnDrawMenuStyle(int dpi) : m_dpi(dpi) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // The cast gives null for an option of another type; such calls, and other elements, go to
        // the base style.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element != CE_MenuItem || item == nullptr) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        // The style option carries no command id, so 1 stands for any real command: DrawItem only
        // asks whether the id is 0.
        COwnDrawMenu::DrawItem(*painter, item->rect, separator ? 0 : 1, item->text, (item->state & State_Selected) != 0,
                               (item->state & State_Enabled) == 0, m_dpi);
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
            // The arrow the system adds after an owner-drawn entry that opens a sub-menu.
            QStyleOption arrow(*option);
            const int side = ScaleByDpi(kSubMenuArrow, m_dpi);
            // The arrow is drawn after the entry, so it lies on top of the ground or highlight.
            // With a side of 7 it starts 14 pixels left of the rectangle's last column and leaves
            // about its own width free at the right.
            arrow.rect = QRect(item->rect.right() - 2 * side, item->rect.center().y() - side / 2, side, side);
            QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || item == nullptr)
            return QProxyStyle::sizeFromContents(type, option, size, widget);
        const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
        return COwnDrawMenu::MeasureItem(separator ? 0 : 1, separator ? QString() : item->text, m_dpi);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Without margins the entries reach the frame, so the icon strip and the highlight run
        // from edge to edge. The panel width must stay equal to the thickness of the line drawn
        // for PE_FrameMenu.
        if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
            return 0;
        if (metric == PM_MenuPanelWidth)
            return kMenuFrame;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    // The menu's own frame, as the system draws around every pop-up menu: without it the
    // light icon strip runs into the light dialog under the menu.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_FrameMenu) {
            painter->save();
            painter->setPen(kMenuFrameColour);
            painter->setBrush(Qt::NoBrush);
            // An outline one pixel wide reaches one pixel past the rectangle's width and height,
            // so without the adjustment its right and bottom lines would fall outside.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        if (element == PE_PanelMenu) {
            painter->fillRect(option->rect, kItemGround);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        // Disabled entries are highlighted under the mouse too, as the system's menus do.
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    int m_dpi;
};

}  // namespace

COwnDrawMenu::COwnDrawMenu() = default;

COwnDrawMenu::COwnDrawMenu(const SCommandItemInfo& info, ICommandItemProvider* owner) : m_info(info), m_owner(owner) {}

COwnDrawMenu::~COwnDrawMenu() = default;

void* COwnDrawMenu::QueryInterface(int id)
{
    // The cast to the interface comes before the conversion to void*, so a caller may cast the
    // result straight back to ICommandItem. Other ids get null.
    return id == kQueryGeneric || id == kQueryCommandItem ? static_cast<ICommandItem*>(this) : nullptr;
}

ICommandItem* COwnDrawMenu::GetSubItem(int index)
{
    if (index < 0 || index >= GetSubItemCount())
        return nullptr;
    COwnDrawMenu* child = m_children[static_cast<std::size_t>(index)].get();
    return child != nullptr ? static_cast<ICommandItem*>(child->QueryInterface(kQueryCommandItem)) : nullptr;
}

ICommandItem* COwnDrawMenu::FindSubItem(int id, ICommandItemProvider* owner)
{
    // The last match: an item added again with the same id and owner stands for the earlier.
    ICommandItem* found = nullptr;
    // Only direct children are searched, and both id and owner must match, so two owners may use
    // the same id.
    for (const auto& child : m_children)
        if (child != nullptr && child->GetId() == id && child->GetOwner() == owner)
            found = child.get();
    return found;
}

ICommandItem* COwnDrawMenu::AddSubItem(SCommandItemInfo info, ICommandItemProvider* owner)
{
    auto child = std::unique_ptr<COwnDrawMenu>(new (std::nothrow) COwnDrawMenu(info, owner));
    if (child == nullptr)
        return nullptr;
    // The vector holds pointers to the nodes, so an item returned earlier keeps its address when
    // the vector grows. The node keeps ownership; the caller must not delete the result.
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

BOOL COwnDrawMenu::SetText(const char* text)
{
    const std::string_view value = text != nullptr ? text : "";
    // The cut falls between characters: 62 ASCII bytes followed by a three-byte character keep
    // only the 62. Clearing the whole field first removes the rest of a longer old text and leaves
    // the terminator in place.
    const std::size_t length = plat::Utf8PrefixLength(value, kMaxTextBytes);
    BYTE* field = m_info.bytes.data() + kCommandItemTextOffset;
    std::memset(field, 0, kCommandItemTextSize);
    std::memcpy(field, value.data(), length);
    return TRUE;
}

int COwnDrawMenu::GetText(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const auto* field = reinterpret_cast<const char*>(m_info.bytes.data() + kCommandItemTextOffset);
    // The record is copied in as raw bytes and may lack a terminator, so the search for the end
    // stops at the field's size.
    const std::string_view text(field, ::strnlen(field, kCommandItemTextSize));
    // Cut where a character ends, so the copy is a whole text.
    const std::size_t length = plat::Utf8PrefixLength(text, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

void COwnDrawMenu::SetId(int id)
{
    le::Put32(m_info.bytes.data() + kCommandItemIdOffset, static_cast<std::uint32_t>(id));
}

int COwnDrawMenu::GetId()
{
    return static_cast<int>(le::Get32(m_info.bytes.data() + kCommandItemIdOffset));
}

void COwnDrawMenu::CreatePopupMenu()
{
    m_entries.clear();
    m_menuCreated = true;
}

BOOL COwnDrawMenu::AppendMenu(UINT flags, int id, const char* text)
{
    if (!m_menuCreated)
        return FALSE;
    // Command ids must be positive: TrackPopupMenu turns 0 into a separator and a negative id into
    // a sub-menu. Of the flags, only kDisabled is read later.
    m_entries.push_back({flags, id, text != nullptr ? text : "", {}});
    return TRUE;
}

BOOL COwnDrawMenu::AppendSubMenu(const COwnDrawMenu& sub, const char* text)
{
    if (!m_menuCreated || !sub.m_menuCreated)
        return FALSE;
    // The id -1 is what marks the entry as a sub-menu. Nested entries are copied too, so sub may
    // be changed or destroyed afterwards.
    m_entries.push_back({kOwnerDraw, -1, text != nullptr ? text : "", sub.m_entries});
    return TRUE;
}

void COwnDrawMenu::DestroyMenu()
{
    m_entries.clear();
    // Appending and showing are refused from here until CreatePopupMenu is called again; the child
    // items stay.
    m_menuCreated = false;
}

int COwnDrawMenu::TrackPopupMenu(const QPoint& at, QWidget* owner)
{
    if (!m_menuCreated)
        return 0;
    const int dpi = PluginDpi();
    // Declared before the menu so that it is destroyed after it: setStyle does not take ownership,
    // and the menu and its sub-menus use this object until they are gone.
    COwnDrawMenuStyle style(dpi);
    QMenu menu(owner);
    // A std::function, because the lambda has to call itself for sub-menus nested to any depth.
    const std::function<void(QMenu&, const std::vector<SEntry>&)> fill = [&](QMenu& into,
                                                                             const std::vector<SEntry>& entries) {
        // Qt does not pass a widget's style on to its children, so each sub-menu needs it set as
        // well.
        into.setStyle(&style);
        into.setFont(MenuFont(dpi));
        for (const SEntry& entry : entries) {
            if (entry.id == 0) {
                into.addSeparator();
                continue;
            }
            if (entry.id < 0) {
                // Owned by the menu above it, so it goes with that menu.
                QMenu* sub = into.addMenu(QString::fromStdString(entry.text));
                fill(*sub, entry.subEntries);
                continue;
            }
            QAction* action = into.addAction(QString::fromStdString(entry.text));
            action->setData(entry.id);
            action->setEnabled((entry.flags & kDisabled) == 0);
        }
    };
    fill(menu, m_entries);
    // Blocks until the menu closes, and also returns an action chosen in a sub-menu. Null means it
    // was dismissed, which can share the value 0 because separators cannot be chosen.
    const QAction* chosen = menu.exec(at);
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

QSize COwnDrawMenu::MeasureItem(int commandId, int dpi)
{
    // The separator's height is not scaled, as its lines are one pixel thick at every dpi.
    return {ScaleByDpi(kItemWidth, dpi), commandId == 0 ? kSeparatorHeight : ScaleByDpi(kItemHeight, dpi)};
}

QSize COwnDrawMenu::MeasureItem(int commandId, const QString& text, int dpi)
{
    QSize size = MeasureItem(commandId, dpi);
    if (commandId == 0 || text.isEmpty())
        return size;
    // An entry is never narrower than its text: a command cut off in the middle of its name is
    // not one the user can choose with confidence.
    const int textWidth = QFontMetrics(MenuFont(dpi)).horizontalAdvance(text);
    // At 96 dpi this is 25 + 5 + 8 = 38 pixels plus the text, so a text wider than 82 pixels
    // widens the entry; one of 100 needs 138.
    const int needed = ScaleByDpi(kIconStrip, dpi) + kTextGap + textWidth + ScaleByDpi(kTextRightGap, dpi);
    size.setWidth(std::max(size.width(), needed));
    return size;
}

void COwnDrawMenu::DrawItem(QPainter& painter, const QRect& rect, int commandId, const QString& text, bool selected,
                            bool disabled, int dpi)
{
    painter.save();
    if (commandId == 0) {
        // The line starts after the icon strip, whose part of the row keeps the ground painted for
        // the panel.
        DrawFrame3d(painter, rect.adjusted(ScaleByDpi(kIconStrip, dpi), 0, 0, 0), kSeparatorDark, kSeparatorLight);
        painter.restore();
        return;
    }
    if (selected) {
        painter.setPen(kHighlightFrame);
        painter.setBrush(kHighlightFill);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        // The picture covers the fill but leaves the first and last columns, where the frame's
        // side lines stay visible.
        painter.drawImage(rect.adjusted(1, 0, -1, 0), HighlightBitmap());
    } else {
        const QRect strip(rect.left(), rect.top(), ScaleByDpi(kIconStrip, dpi), rect.height());
        painter.fillRect(strip, kStripGround);
        // QRect::right() is the last column inside. For a rectangle at 0, 120 wide, with a strip
        // of 25, strip.right() is 24 and the ground starts at 25 with width 119 - 24 = 95, so no
        // column is missed or painted twice.
        painter.fillRect(QRect(strip.right() + 1, rect.top(), rect.right() - strip.right(), rect.height()),
                         kItemGround);
    }
    // Independent of the selection, so a disabled entry keeps its grey text on the highlight.
    painter.setPen(disabled ? kDisabledText : QColor(Qt::black));
    painter.setFont(MenuFont(dpi));
    const QRect textRect = rect.adjusted(ScaleByDpi(kIconStrip, dpi) + kTextGap, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QImage COwnDrawMenu::HighlightBitmap()
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 24;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        // Rows 1 to 11 are pale and 12 to 22 deep, 11 each; rows 0 and 23 then take the frame
        // colour. The loops set each pixel, which matters because a new QImage starts
        // uninitialised.
        QColor colour = y <= 11 ? kHighlightUpper : kHighlightLower;
        if (y == 0 || y == kHeight - 1)
            colour = kHighlightFrame;
        for (int x = 0; x < kWidth; ++x)
            image.setPixelColor(x, y, colour);
    }
    return image;
}
