/*
 * Edits one sell order group in three sections: key information, quote mode and order conditions.
 * OnInitDialog builds the form, loads the group and derives the control states; OnConfirm then
 * switches between the key information and the later sections. UpdateControlsState works out
 * titles, buttons and locks from m_mode and m_step, so code that changes either must call it
 * afterwards. Changes count only in modes that track them and once the window has been shown, and
 * they enable the save button.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgWXTSUseEasy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CPriceProtectSetting.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPolicySection.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/ISellEditorData.h"
#include "Business/Pentrix/ConditionalOrder/Editing/PriceProtectRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorRules.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPolicyControls.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellQuoteModes.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellEntryIds.h"
#include "Business/Pentrix/OrderEntry/COrderSpin.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "Common/Controls/CPriceEdit.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Messages/ControlMessages.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/VirtualKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// The editor that Current() hands out, without ownership. It is set late in OnInitDialog and
// cleared on destruction, so callers must expect null.
CDlgSellPolicy* g_current = nullptr;

// The protection tip stays up long enough to be read whole.
constexpr int kTooltipPopMs = 30'000;
constexpr int kTooltipWidth = 300;

// The controls switched on and off with the key information and quote sections. BuildSteps picks
// the lists by step number; a control missing here keeps its enabled state when the section
// changes.
constexpr int kKeyInfoIds[] = {1586, 1226, 1004, 1145, 1466, 1470, 1228, 1230, 2020, 1455, 1457, 1456, 1458, 1516};
constexpr int kQuoteIds[] = {1468, 1469, 1229, 1428, 1474, 1476, 1534, 1530, 1532,
                             1517, 1522, 1519, 1515, 1536, 1473, 1613, 1611, 1686};

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// The view and confirm modes take the plain title even if active is true, because they offer
// nothing to fill in. A step other than the first two falls through to the conditions title.
const char* SectionTitle(int step, int mode, bool active)
{
    const bool plain = mode == sell_editor_mode::kView || mode == sell_editor_mode::kConfirmSubmit ||
                       mode == sell_editor_mode::kViewLocked;
    switch (step) {
    case sell_editor_step::kKeyInfo:
        return plain    ? " 关键信息"
               : active ? " 关键信息（填写完毕请点击右侧按钮）"
                        : " 关键信息（点击右侧按钮进行修改）";
    case sell_editor_step::kQuoteMode:
        return plain    ? " 报价方式"
               : active ? " 报价方式"
                        : " 报价方式（本区域功能需要在上面关键信息确定后才能进行设置）";
    default:
        return plain    ? " 下单条件"
               : active ? " 下单条件（至少勾选其中一个条件）"
                        : " 下单条件（本区域功能需要在上面关键信息确定后才能进行设置）";
    }
}

}  // namespace

// Default protection kinds are set only when adding, so an existing order keeps its stored ones.
// m_initialMode remembers how the editor was opened for OnConfirm's later test.
CDlgSellPolicy::CDlgSellPolicy(SPolicyGroup* group, int mode, int step, CWnd* parent, BYTE saveAs)
    : CDialog(parent), CReqData(this), m_group(group), m_mode(mode), m_initialMode(mode), m_step(step),
      m_saveAs(saveAs), m_c(std::make_unique<SControls>())
{
    if (IsPolicyGroupValid(m_group) && m_mode == sell_editor_mode::kAdd)
        DefaultProtectKinds(*m_group->Item(0));
}

CDlgSellPolicy::~CDlgSellPolicy()
{
    // Clears the pointer only if it is still this editor's: another one may have registered itself
    // meanwhile.
    if (g_current == this)
        g_current = nullptr;
}

CDlgSellPolicy* CDlgSellPolicy::Current()
{
    return g_current;
}

// The order matters. BuildForm makes the controls that later lines dereference, the concise box is
// set before the condition area takes its state from it, and the steps exist before
// UpdateControlsState walks them.
bool CDlgSellPolicy::OnInitDialog()
{
    ITradeBusiWndManager* manager = PentrixManager();
    SetManager(manager);
    Init(this, manager);
    // Two base classes listen to the same trade event, so both get it, and their results are
    // discarded.
    OnMessage(::WM_KYVERN_EVENT, [this](WPARAM w, LPARAM l) {
        (void)CRichesOrderManagerEx::OnTradeEvent(w, l);
        (void)CReqData::OnTradeEvent(w, l);
        return LRESULT{0};
    });
    if (m_data != nullptr)
        m_data->RequestSharesHold();

    BuildForm();
    // Loading the code runs its handler, which asks for the security at once.
    ConnectInputs();
    m_c->concise->setChecked(m_data != nullptr && m_data->GetConciseMode() != 0);
    // An area supplied beforehand is used as it is. Otherwise the editor makes its own: m_ownArea
    // owns it and m_area merely points to it, which OnDestroy relies on.
    if (m_area == nullptr) {
        m_ownArea = std::make_unique<CSellConditionArea>(m_group, m_c->concise->isChecked() ? 1 : 0, this);
        m_area = m_ownArea.get();
    }
    BuildSteps();
    InitDatePickers();
    FillCombos();
    LoadGroup();
    if (m_area != nullptr && m_data != nullptr && IsPolicyGroupValid(m_group) && m_group->ItemCount() == 1)
        m_area->ShowPanelSummaries();
    UpdateControlsState();
    TellOfSecondEntries();

    // Registered after loading, so Current() does not return this editor while its fields are
    // still being filled.
    g_current = this;
    m_progress = std::make_unique<CDlgDownloadProgress>(this, CDlgDownloadProgress::kOwnerDataManager, nullptr,
                                                        &EnableMainWindow);
    if (m_progress->Create())
        m_progress->ShowWindow(SW_HIDE);

    m_c->buyCost->SetMaxValue(9999.99);
    m_tooltip = std::make_unique<CToolTipCtrl>();
    m_tooltip->Create(GetWidget());
    m_tooltip->Activate(true);
    m_tooltip->SetAutoPopDelay(kTooltipPopMs);
    m_tooltip->SetMaxTipWidth(kTooltipWidth);
    m_tooltip->AddTool(m_c->protect, ProtectTooltip());

    FitDialogToContents(GetWidget());
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

void CDlgSellPolicy::TellOfSecondEntries()
{
    // An order stored with a second stop-loss, take-profit, extended fall-back or overtime entry
    // (a file's, or a copy of an order the server rebuilt) shows only the first, and a group the
    // server never saw is written from what is shown: the investor hears that the rest goes.
    const bool writes = SellModeTracksChanges(m_mode) || m_mode == sell_editor_mode::kConfirmSubmit;
    if (!writes || !IsPolicyGroupValid(m_group) || CPolicyGroupManager::HasServerRestoredItem(*m_group))
        return;
    if (const std::optional<ESellCondition> repeated = FindSecondEntry(*m_group->Item(0)))
        ShowTipMessage(GetSafeHwnd(), SecondEntryText(*repeated) + "，只保留第一个，其余的不会保存或提交。");
}

// The conditions step has no ids of its own: its panels are enabled through LayoutPanels in
// LayoutConditionArea.
void CDlgSellPolicy::BuildSteps()
{
    m_steps.clear();
    const std::span<const int> ids[] = {kKeyInfoIds, kQuoteIds, {}};
    for (int step = 0; step < 3; ++step) {
        SStepInfo info;
        info.step = step;
        const CSellPolicySection* section = m_c->sections[static_cast<std::size_t>(step)];
        info.body = section->geometry();
        info.title = QRect(info.body.topLeft(), QSize(info.body.width(), section->TitleHeight()));
        // The copy does not check the target's size, so ids must hold at least the 18 entries of
        // the longer list. Unused places must be 0, which UpdateControlsState skips.
        std::ranges::copy(ids[step], info.ids.begin());
        m_steps.push_back(info);
    }
}

// Works from broad to narrow: sections are enabled as a whole first, then the stop-loss and
// take-profit rules and the locks by order and mode override single controls. A lock moved above
// the section loop could be undone by it. Before the form is built there is nothing to update.
void CDlgSellPolicy::UpdateControlsState()
{
    if (m_c->confirm == nullptr)
        return;
    GetWidget()->setWindowTitle(Utf8(SellEditorTitle(m_mode, m_group)));

    for (SStepInfo& info : m_steps) {
        CSellPolicySection* section = m_c->sections[static_cast<std::size_t>(info.step)];
        const bool active = IsSellSectionActive(m_mode, info.step, m_step);
        section->SetActive(active);
        section->SetTitle(QString::fromUtf8(SectionTitle(info.step, m_mode, active)));
        for (int id : info.ids)
            if (id != 0)
                if (QWidget* control = GetDlgItem(id))
                    control->setEnabled(active);
        info.body = section->geometry();
        info.title = QRect(info.body.topLeft(), QSize(info.body.width(), section->TitleHeight()));
    }

    const bool editing = !IsSellViewOnlyMode(m_mode) && m_mode != sell_editor_mode::kConfirmSubmit;
    m_c->confirm->setVisible(editing);
    m_c->save->setVisible(editing);
    m_c->confirm->setEnabled(m_mode != sell_editor_mode::kModifySubmitted);
    // The button toggles the step, so its text names the next move: confirm during key
    // information, edit key information afterwards. For a submitted order being modified it stays
    // disabled with the edit text.
    m_c->confirm->setText(QString::fromUtf8(
        m_step == sell_editor_step::kKeyInfo && m_mode != sell_editor_mode::kModifySubmitted ? "确定"
                                                                                             : "编辑关键信息"));
    m_c->save->setEnabled(m_modified);

    m_c->submit->setVisible(m_mode == sell_editor_mode::kConfirmSubmit);
    m_c->submit->setEnabled(true);
    m_c->submit->setText(QString::fromUtf8("确认提交"));
    // Stays empty unless at least one item is server-marked; writing the empty text then clears an
    // earlier notice.
    std::string resubmit;
    if (IsPolicyGroupValid(m_group) &&
        std::ranges::any_of(m_group->Items(), [](const STradeSignalItem& item) { return item.IsServerMarked(); })) {
        char text[96];
        std::snprintf(text, sizeof text, "网络拥堵时，允许服务器重复提交%d次。",
                      static_cast<int>(m_group->Get(policy_group_field::kMaxOrderFailedCount)));
        resubmit = text;
    }
    (void)SetDlgItemTextRedraw(this, kResubmitTextId, resubmit.c_str());

    for (QPushButton* hidden : m_c->hidden)
        hidden->setVisible(false);
    m_c->close->setVisible(true);
    auto* buttons = static_cast<QBoxLayout*>(m_c->close->parentWidget()->layout());
    if (buttons != nullptr) {
        // Only Close is left in the view modes: it stands in the middle.
        const bool centred = IsSellViewOnlyMode(m_mode);
        // The stretch goes to whatever stands last in the row, so a widget appended there would
        // upset the centring.
        buttons->setStretch(buttons->count() - 1, centred ? 1 : 0);
    }

    RunStopLossRules();
    RunTakeProfitRules();
    // A spin steps its edit's text even when the edit is locked, so it follows the edit.
    m_c->takeSpin->setEnabled(m_c->takeOffset->isEnabled());
    m_c->stopSpin->setEnabled(m_c->stopOffset->isEnabled());

    const STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
    // An item with a signal id above 0 keeps its code and planned date, even while the key
    // information section is active.
    if (item != nullptr && item->Get(signal_item_field::kSignalId) > 0) {
        m_c->code->setEnabled(false);
        m_c->plannedDate->setEnabled(false);
    }
    if (m_mode != sell_editor_mode::kAdd)
        m_c->sellType->setEnabled(false);
    m_c->conditions->setEnabled(m_mode == sell_editor_mode::kAdd || m_mode == sell_editor_mode::kModify);

    // Also carries a changed concise box to the panels, since OnConcise reaches the layout through
    // this method.
    LayoutConditionArea();
    GetWidget()->update();
}

void CDlgSellPolicy::LayoutConditionArea()
{
    const bool conditionsActive = IsSellSectionActive(m_mode, sell_editor_step::kConditions, m_step);
    if (m_area != nullptr)
        m_area->LayoutPanels(m_conditionSlot, m_c->concise->isChecked(), conditionsActive);
}

// Before the first show the call is ignored, so values written while the group loads do not count
// as the investor's edits.
void CDlgSellPolicy::SetChanged(bool changed)
{
    if (!SellModeTracksChanges(m_mode) || !m_shown)
        return;
    m_modified = changed;
    if (m_c->save != nullptr)
        m_c->save->setEnabled(m_modified);
}

// Showing the window is the point from which edits count. The reset runs on every show, so hiding
// and showing again also drops the changed mark and disables save.
void CDlgSellPolicy::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    if (show == FALSE)
        return;
    m_shown = true;
    m_modified = false;
    if (m_c->save != nullptr)
        m_c->save->setEnabled(false);
    if (m_area != nullptr)
        m_area->ArmPanels();
}

void CDlgSellPolicy::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags)
{
    // Enter walks the form as Tab does: the editor has no default button, and ending it with
    // IDOK would tell the caller that the group was saved.
    if (virtualKey == VK_RETURN) {
        // Tab goes only to a focused widget inside this editor. Enter is swallowed in either case
        // and does not reach the base class.
        if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && GetWidget()->isAncestorOf(focus)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(focus, &tab);
        }
        return;
    }
    CDialog::OnKeyDown(virtualKey, repeatCount, flags);
}

void CDlgSellPolicy::OnDestroy()
{
    if (g_current == this)
        g_current = nullptr;
    if (m_progress != nullptr) {
        m_progress->DestroyWindow();
        m_progress.reset();
    }
    // Only an area made here is released; a supplied one is left alone. m_area is cleared first so
    // that it does not point to a destroyed object.
    if (m_ownArea != nullptr) {
        m_area = nullptr;
        m_ownArea.reset();
    }
    CDialog::OnDestroy();
}

// Moves forward from key information when the checks pass, and back to it from a later step
// without checks. CheckPreClose runs only after CheckKeyInfo succeeds. m_step changes before
// UpdateControlsState, which reads it, and the panels are recalculated in both directions.
void CDlgSellPolicy::OnConfirm()
{
    if (m_step == sell_editor_step::kKeyInfo) {
        // The later steps build on the key information: they open only once it passes.
        if (!CheckKeyInfo() || !CheckPreClose())
            return;
        m_step = sell_editor_step::kQuoteMode;
        UpdateControlsState();
        // Asked of the mode the editor opened in, not the present m_mode; a group opened with a
        // nonzero m_saveAs qualifies too.
        if ((m_saveAs != 0 || m_initialMode == sell_editor_mode::kModify) && m_area != nullptr)
            m_area->RecalcRestrictLimits();
    } else {
        m_step = sell_editor_step::kKeyInfo;
        UpdateControlsState();
    }
    if (m_area != nullptr)
        m_area->RecalcPanels();
}

void CDlgSellPolicy::OnProtect()
{
    if (!IsPolicyGroupValid(m_group))
        return;
    // The modes that only look show the settings without letting them change.
    CPriceProtectSetting dialog(m_group, SellModeTracksChanges(m_mode), this);
    // Cancelling leaves the changed mark and the tip as they were.
    if (dialog.DoModal() != IDOK)
        return;
    SetChanged(true);
    RefreshProtectTooltip();
}

// Unticking needs no agreement. A refusal takes the tick back and returns before the setting is
// stored or the form laid out again.
void CDlgSellPolicy::OnConcise()
{
    // The concise form is only for those who know the full one: they agree first.
    if (m_c->concise->isChecked()) {
        CDlgWXTSUseEasy tips(this);
        if (tips.DoModal() != IDOK) {
            m_c->concise->setChecked(false);
            return;
        }
    }
    // Kept as 1 or 0 in the shared data, where OnInitDialog reads it for the next editor.
    if (m_data != nullptr)
        m_data->SetConciseMode(m_c->concise->isChecked() ? 1 : 0);
    UpdateControlsState();
}

// Built afresh from the group's first item at each call, and empty without a valid group; hence
// the refresh after the settings change.
QString CDlgSellPolicy::ProtectTooltip() const
{
    const STradeSignalItem* item = IsPolicyGroupValid(m_group) ? m_group->Item(0) : nullptr;
    return item != nullptr ? Utf8(ProtectTooltipText(*item)) : QString();
}

void CDlgSellPolicy::RefreshProtectTooltip()
{
    // The tip exists only once OnInitDialog has made it, so an earlier call does nothing.
    if (m_tooltip != nullptr && m_c->protect != nullptr)
        m_tooltip->UpdateTipText(m_c->protect, ProtectTooltip());
}
