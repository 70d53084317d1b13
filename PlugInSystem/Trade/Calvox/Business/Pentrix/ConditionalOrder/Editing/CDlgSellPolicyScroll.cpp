/*
 * Hosts the sell-condition panels on one scrolling surface and holds them in a map keyed by
 * condition type and index. Create builds the surface and then the panels for the stored
 * conditions; adding or removing one ends in LayoutPanels, which stacks them and passes on the
 * current flags. The editor's requests to check, save or refresh run through ForEachPanel in key
 * order. The map holds raw pointers that this class owns and releases with Destroy.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyScroll.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelSurface.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellConditionPanels.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelLayout.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Common/Controls/CFormScrollHelper.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Presenter.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {
const QColor kEditableBack(228, 220, 255);
const QColor kLockedBack(191, 191, 191);
// The display size before the first layout; LayoutPanels keeps the width and replaces the height
// with that of the stacked panels.
constexpr int kDisplayWidth = 320;
constexpr int kDisplayHeight = 380;
}  // namespace

// An empty factory is replaced by MakeSellConditionPanel, so m_factory can be called without a
// check.
CDlgSellPolicyScroll::CDlgSellPolicyScroll(SPolicyGroup* group, int concise, CDlgSellPolicy* editor,
                                           SellPanelFactory factory)
    : m_group(group), m_concise(concise), m_editor(editor),
      m_factory(factory ? std::move(factory) : SellPanelFactory(MakeSellConditionPanel)),
      m_scroll(std::make_unique<CFormScrollHelper>())
{
}

// Releases panels that OnDestroy did not. That one empties the map, so no panel is destroyed
// twice.
CDlgSellPolicyScroll::~CDlgSellPolicyScroll()
{
    for (auto& [key, panel] : m_panels)
        if (panel != nullptr)
            panel->Destroy();
    m_panels.clear();
}

bool CDlgSellPolicyScroll::Create(CWnd* parent)
{
    m_surface = new CSellPanelSurface;
    if (!CreateWidgetWindow(m_surface, parent))
        return false;
    m_scroll->Attach(this);
    m_scroll->SetDisplaySize(kDisplayWidth, kDisplayHeight);
    // The callbacks capture this object, and so the surface has to forget its owner in OnDestroy.
    m_surface->paint = [this](QPainter& painter) { Paint(painter); };
    m_surface->resized = [this] {
        m_scroll->OnSize(0, m_surface->width(), m_surface->height());
        LayoutPanels(m_concise, m_editable);
    };
    m_surface->wheel = [this](int delta) { return m_scroll->OnMouseWheel(0, static_cast<short>(delta)) != FALSE; };
    // Panels come last: laying them out needs both the surface and the attached scroll helper.
    CreateTypePanels();
    return true;
}

void CDlgSellPolicyScroll::OnDestroy()
{
    for (auto& [key, panel] : m_panels)
        if (panel != nullptr)
            panel->Destroy();
    m_panels.clear();
    m_scroll->Detach();
    // The surface lingers until it is deleted later, after this object is gone.
    if (m_surface != nullptr && GetWidget() == m_surface)
        m_surface->ForgetOwner();
    CWidgetWnd::OnDestroy();
}

void CDlgSellPolicyScroll::CreateTypePanels()
{
    const STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
    if (item == nullptr)
        return;
    for (int type = 1; type <= kSellConditionKinds; ++type)
        for (int index = 0; index < sell_panel::StoredPanelCount(*item, type); ++index)
            ShowConditionPanel(true, type, index);
}

// Showing a panel that exists already changes nothing, and an index outside the type's range is
// ignored both for showing and for removing.
void CDlgSellPolicyScroll::ShowConditionPanel(bool show, int type, int index)
{
    if (index < 0 || index > sell_panel::MaxIndex(type))
        return;
    if (!show) {
        RemovePanel(type, index);
        return;
    }
    if (m_panels.contains(sell_panel::MakeKey(type, index)))
        return;
    if (ISellPolicyTypeWnd* panel = m_factory(*this, type, index))
        SetPanel(panel, type, index);
}

// Takes over the panel. One already in that place is destroyed first, unless it is the same
// object.
void CDlgSellPolicyScroll::SetPanel(ISellPolicyTypeWnd* panel, int type, int index)
{
    ISellPolicyTypeWnd*& slot = m_panels[sell_panel::MakeKey(type, index)];
    if (slot != nullptr && slot != panel)
        slot->Destroy();
    slot = panel;
    LayoutPanels(m_concise, m_editable);
}

// Removes one panel and closes the gap in its type. With indexes 0, 1 and 2, removing 1 destroys
// that panel and moves 2 to 1. The ascending keys matter: each place is free before the next panel
// moves into it.
void CDlgSellPolicyScroll::RemovePanel(int type, int index)
{
    for (const std::uint64_t key : Keys()) {
        if (sell_panel::KeyType(key) != type || sell_panel::KeyIndex(key) < index)
            continue;
        const auto found = m_panels.find(key);
        ISellPolicyTypeWnd* panel = found->second;
        m_panels.erase(found);
        if (sell_panel::KeyIndex(key) == index)
            panel->Destroy();
        else
            m_panels[sell_panel::MakeKey(type, sell_panel::KeyIndex(key) - 1)] = panel;
    }
    LayoutPanels(m_concise, m_editable);
}

std::vector<std::uint64_t> CDlgSellPolicyScroll::Keys() const
{
    std::vector<std::uint64_t> keys;
    for (const auto& [key, panel] : m_panels)
        if (panel != nullptr)
            keys.push_back(key);
    return keys;  // the map keeps them ascending
}

ISellPolicyTypeWnd* CDlgSellPolicyScroll::Panel(int type, int index) const
{
    const auto found = m_panels.find(sell_panel::MakeKey(type, index));
    return found != m_panels.end() ? found->second : nullptr;
}

void CDlgSellPolicyScroll::LayoutPanels(int concise, int editable)
{
    // Kept even when the layout cannot run yet, so that a later one started by a resize or a new
    // panel uses the latest flags.
    m_concise = concise;
    m_editable = editable;
    if (!IsPolicyGroupValid(m_group) || m_group->Get(policy_group_field::kDirection) != 1 || m_surface == nullptr)
        return;
    const int dpi = PluginDpi();
    const auto [scrollX, scrollY] = m_scroll->GetScrollPos();
    (void)scrollX;
    // The vertical bar lies over the client area: the panels end where it begins.
    const int barWidth =
        m_scroll->GetPageSize().second != 0 ? m_surface->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const std::vector<std::uint64_t> keys = Keys();
    // The scroll position goes into the stacking, so a new layout does not throw the view back to
    // the top.
    const sell_panel::SPanelStack stack =
        sell_panel::StackPanels(keys, 0, std::max(0, m_surface->width() - barWidth), dpi, scrollY);
    int widest = 0;
    for (const sell_panel::SPanelPlace& place : stack.places) {
        ISellPolicyTypeWnd* panel = m_panels.at(place.key);
        if (CWidgetWnd* window = panel->GetWnd()) {
            window->MoveWindow(place.rect.x(), place.rect.y(), place.rect.width(), place.rect.height());
            // Passes the index again at each layout, because RemovePanel may have moved the panel
            // to a lower one.
            panel->InitPanel(concise, editable, sell_panel::KeyIndex(place.key));
            window->ShowWindow(SW_SHOW);
            widest = std::max(widest, window->GetWidget()->minimumWidth());
        }
    }
    // A panel that needs more room than the host has widens the host (and the editor with it).
    m_surface->setMinimumWidth(widest > 0 ? widest + m_surface->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
    m_scroll->SetDisplaySize(kDisplayWidth, stack.contentHeight);
    m_surface->update();
}

// A key whose panel has gone since the snapshot is skipped; a panel added meanwhile is not
// visited.
void CDlgSellPolicyScroll::ForEachPanel(const std::function<void(ISellPolicyTypeWnd&)>& apply)
{
    // Keys first: an operation may show a box, during which the map must not be walked.
    for (const std::uint64_t key : Keys())
        if (const auto found = m_panels.find(key); found != m_panels.end() && found->second != nullptr)
            apply(*found->second);
}

// Returns 1 only if no panel refuses its input and at least one is selected. After the first
// refusal the remaining panels are not asked, so a single call does not pile up refusals.
int CDlgSellPolicyScroll::ValidatePanels()
{
    bool anySelected = false;
    bool refused = false;
    ForEachPanel([&](ISellPolicyTypeWnd& panel) {
        if (refused)
            return;
        refused = panel.CheckInput() == 0;
        anySelected = anySelected || (!refused && panel.IsSelected() != 0);
    });
    if (refused)
        return 0;
    if (anySelected)
        return 1;
    (void)plat::MessageBox(GetSafeHwnd(), "请至少选择一个卖出条件！", "提示", MB_OK | MB_ICONINFORMATION);
    return 0;
}

// Stops writing at the first panel that fails; those before it have already written their part, so
// the caller must not store the group on false.
bool CDlgSellPolicyScroll::SavePanels()
{
    bool saved = true;
    ForEachPanel([&saved](ISellPolicyTypeWnd& panel) { saved = saved && panel.SaveToSignal(); });
    return saved;
}

void CDlgSellPolicyScroll::ShowPanelSummaries()
{
    ForEachPanel([](ISellPolicyTypeWnd& panel) { panel.ShowSummary(); });
}

void CDlgSellPolicyScroll::RecalcPanels()
{
    ForEachPanel([](ISellPolicyTypeWnd& panel) { panel.RecalcValues(); });
}

void CDlgSellPolicyScroll::UpdatePanelLimits()
{
    ForEachPanel([](ISellPolicyTypeWnd& panel) { panel.UpdateLimits(); });
}

void CDlgSellPolicyScroll::SetPanelsModified()
{
    ForEachPanel([](ISellPolicyTypeWnd& panel) { panel.SetModified(); });
    m_armed = true;
}

void CDlgSellPolicyScroll::SetAllEnableCheck(int flag)
{
    ForEachPanel([flag](ISellPolicyTypeWnd& panel) { panel.SetEnableCheck(flag); });
}

// Type 0 counts the panels of all types together.
int CDlgSellPolicyScroll::CountPanels(int type) const
{
    if (type == 0)
        return static_cast<int>(m_panels.size());
    return static_cast<int>(std::ranges::count_if(m_panels, [type](const auto& entry) {
        return sell_panel::KeyType(entry.first) == type && entry.second != nullptr;
    }));
}

// Only selected panels count. With none selected both this and NoEnableChecked return 1; with some
// checked and some not, both return 0.
int CDlgSellPolicyScroll::AllEnableChecked()
{
    int all = 1;
    ForEachPanel([&all](ISellPolicyTypeWnd& panel) {
        if (panel.IsSelected() != 0)
            all &= panel.GetEnableCheck() != 0 ? 1 : 0;
    });
    return all;
}

int CDlgSellPolicyScroll::NoEnableChecked()
{
    int none = 1;
    ForEachPanel([&none](ISellPolicyTypeWnd& panel) {
        if (panel.IsSelected() != 0 && panel.GetEnableCheck() != 0)
            none = 0;
    });
    return none;
}

// Without an editor nothing is filled, and the surface keeps its usual background.
void CDlgSellPolicyScroll::Paint(QPainter& painter) const
{
    if (m_editor != nullptr)
        painter.fillRect(m_surface->rect(), m_editable != 0 ? kEditableBack : kLockedBack);
}
