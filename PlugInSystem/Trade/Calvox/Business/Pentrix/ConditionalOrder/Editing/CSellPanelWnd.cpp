/*
 * Runs the common part of a condition panel: its window, its sentence of painted text with edits
 * between the words, and its keyboard walk. Create hooks the surface's functions to this object,
 * then has the derived panel build its controls and load its entry. LayoutSentence stores the
 * measured runs in m_sentence and moves the edits; Paint and LinkTipAt only read that result, so
 * it must be laid out again whenever text, edit sizes or visibility change. Destroy cuts the hooks
 * before the object deletes itself.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelWnd.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelSurface.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/DialogUnits.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

namespace {
const QColor kEditableBack(228, 220, 255);
const QColor kLockedBack(191, 191, 191);
const QColor kSeparator(112, 112, 112);
const QColor kLockedText(96, 96, 96);
}  // namespace

CSellPanelWnd::CSellPanelWnd(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index)
    : m_group(group), m_editor(editor), m_concise(concise), m_index(index), m_dpi(PluginDpi())
{
}

CSellPanelWnd::~CSellPanelWnd() = default;

// Kept apart from the constructor because Build and Load are pure virtual and the derived
// overrides cannot be reached while the base is being constructed.
bool CSellPanelWnd::Create(CWnd* parent)
{
    m_surface = new CSellPanelSurface;
    if (!CreateWidgetWindow(m_surface, parent))
        return false;
    m_surface->setFont(PanelFont(false));
    // A locked panel is grey: its disabled captions must stay readable on it.
    QPalette palette = m_surface->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, kLockedText);
    m_surface->setPalette(palette);
    m_surface->paint = [this](QPainter& painter) { Paint(painter); };
    m_surface->controlKey = [this](QWidget* control, int key) { return WalksKeys() && WalkFocus(control, key); };
    m_surface->tipAt = [this](const QPoint& at) { return LinkTipAt(at); };
    // m_armed starts false, so the notices raised while Build and Load fill the edits do not count
    // as changes by the investor, unless the panel arms itself earlier.
    OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM id, LPARAM) {
        if (m_armed && m_editor != nullptr)
            OnValueChange(static_cast<int>(id));
        return LRESULT{0};
    });
    // Build must come first: Load needs the controls to exist.
    Build();
    Load();
    return true;
}

// Ends in delete this, so the panel must have been made with new and no pointer to it may be used
// after the call. m_surface is a plain pointer that stays set when the widget goes, hence the
// comparison with GetWidget before it is touched.
void CSellPanelWnd::Destroy()
{
    // The surface lingers until it is deleted later, after this object is gone.
    if (m_surface != nullptr && GetWidget() == m_surface)
        m_surface->ForgetOwner();
    DestroyWindow();
    delete this;
}

QWidget* CSellPanelWnd::Surface() const
{
    return m_surface;
}

// Falls back to a freshly made font set when there is no Pentrix object, so a panel can still
// measure and paint.
QFont CSellPanelWnd::PanelFont(bool bold) const
{
    if (IPentrixServices* object = PentrixObject())
        return object->GetFont(bold ? EPentrixFont::Bold : EPentrixFont::Normal);
    return MakePentrixFonts(m_dpi)[static_cast<std::size_t>(bold ? EPentrixFont::Bold : EPentrixFont::Normal)];
}

QRect CSellPanelWnd::DialogRect(int x, int y, int width, int height) const
{
    return MapDialogRect(QRect(x, y, width, height), SongDialogBaseUnits(m_dpi));
}

// Gives null when the group is no longer valid, so callers must test the result.
STradeSignalItem* CSellPanelWnd::Item() const
{
    return IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
}

int CSellPanelWnd::Box(const std::string& text, const char* title, UINT icon)
{
    return plat::MessageBox(GetSafeHwnd(), text, title, MB_OK | icon);
}

void CSellPanelWnd::LayoutSentence()
{
    // Cleared before the editor test, so a panel without an editor keeps no old runs for tips.
    m_sentence = {};
    if (m_editor == nullptr)
        return;
    const QFontMetrics normal(PanelFont(false));
    const QFontMetrics bold(PanelFont(true));
    const std::vector<SSentencePart> parts = Sentence();
    // The global qualifier is needed because the member of the same name hides the free function.
    // The first callback must measure with the same fonts Paint draws with, or the runs and edits
    // would drift apart. The second gives a missing or hidden control no size; it asks isHidden
    // rather than isVisible because children of a panel not yet shown are invisible without being
    // hidden.
    m_sentence = ::LayoutSentence(
        parts, Frame(),
        [&](const QString& text, bool isBold) { return (isBold ? bold : normal).horizontalAdvance(text); },
        [this](int id) {
            const QWidget* control = GetDlgItem(id);
            return control != nullptr && !control->isHidden() ? control->size() : QSize(0, 0);
        });
    // Only the position is taken from the layout; the control keeps its own size.
    for (const SSentenceEdit& place : m_sentence.edits)
        if (QWidget* control = GetDlgItem(place.id))
            control->move(place.rect.topLeft());
    m_surface->update();
}

void CSellPanelWnd::Paint(QPainter& painter) const
{
    const QRect client = m_surface->rect();
    painter.fillRect(client, m_editable != 0 ? kEditableBack : kLockedBack);
    if (m_editor == nullptr)
        return;
    for (const SSentenceRun& run : m_sentence.runs) {
        QFont font = PanelFont(run.bold);
        font.setUnderline(run.link != 0);
        painter.setFont(font);
        painter.setPen(run.colour);
        painter.drawText(run.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, run.text);
    }
    // Integer division gives 1 px at 96 and 144 dpi and 2 px at 192; the minimum of 1 covers
    // anything below 96.
    const int width = std::max(1, m_dpi / 96);
    painter.setPen(QPen(kSeparator, width, Qt::DotLine));
    // bottom() is the last pixel row, so a panel 100 px high at 96 dpi has its line at 99 - 2 =
    // 97.
    const int y = client.bottom() - m_dpi / 48;
    painter.drawLine(client.left(), y, client.right(), y);
}

QString CSellPanelWnd::LinkTipAt(const QPoint& at) const
{
    for (const SSentenceRun& run : m_sentence.runs)
        if (run.link != 0 && run.rect.contains(at))
            return SentenceLinkTip(run.link);
    return {};
}

// True means the key is consumed and the control never sees it. Qt normally reports Shift+Tab as
// Key_Backtab, which is not taken here, so walking backwards stays with Qt.
bool CSellPanelWnd::WalkFocus(QWidget* from, int key)
{
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // The panel's own tab stops in the order they were made; a key outside them is swallowed.
    std::vector<QWidget*> stops;
    // children() holds direct children only, so a focusable widget nested inside a control is no
    // stop. Calling raise() or lower() on a control reorders this list and with it the walk.
    for (QObject* child : m_surface->children())
        if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) &&
                                                          widget->isVisibleTo(m_surface) && widget->isEnabled())
            stops.push_back(widget);
    const auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end())
        return true;
    // Wraps round: with stops A, B and C, C leads to A, and a single stop leads to itself.
    QWidget* next = std::next(it) != stops.end() ? *std::next(it) : stops.front();
    next->setFocus(Qt::TabFocusReason);
    return true;
}
