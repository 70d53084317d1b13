/*
 * Runs the dialog that edits, submits or shows one buy group, the mode deciding which of these is
 * possible. MakeControls builds the widgets and wires their notices, InitControls fills them from
 * the group, and UpdateControls settles what is visible and enabled; they run in that order. The
 * user's input stays in the widgets until Form gathers it for the save handler, but opening the
 * dialog may already write the trade date, the hours and the computed funds into the group. After
 * a successful save or a confirmed submission the owner window gets a posted message. The filling
 * code shares its helpers with the user's own changes, so it also raises the modified flag, which
 * InitControls lowers at its end.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Windows/BuyGroupChecks.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Common/Controls/CDialogGround.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/WidestDialog.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// COLORREF keeps blue in the high byte and red in the low one, so this is red E4, green DC, blue
// FF, not the reverse.
constexpr COLORREF kGround = 0xFFDCE4;
constexpr COLORREF kFramePen = 0x7D7D7D;
// The controls a submission, a view and a locked group never change.
constexpr int kHeaderAndItemIds[] = {1461, 1228, 1466, 1302, 1516, 1455, 1457,
                                     1456, 1458, 1462, 1130, 1133, 1406, 1517};

// The dialog whose window was opened last. Both places that clear it first compare it with this,
// so an older dialog going away does not wipe out the entry of a newer one.
CCommitPolicyDlg* g_openDialog = nullptr;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// A text that is not in the list leaves the present choice alone; passing findText's -1 on to
// setCurrentIndex would empty the box instead.
void SelectText(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

}  // namespace

CCommitPolicyDlg::CCommitPolicyDlg(SPolicyGroup* group, int mode, CWnd* parent)
    : CDialog(parent), m_group(group), m_mode(mode)
{
    // A copy made under "all periods" carries period 4; the dialog shows it as none chosen.
    if (group != nullptr && group->Get(policy_group_field::kSignalType) == 4) {
        // The flag has to remember what the next line overwrites: InitControls reads it to leave
        // the period box empty in add mode, Form hands it to the save handler, and PostSaved
        // reports period 4 to the owner because of it.
        m_allPeriods = true;
        group->Set(policy_group_field::kSignalType, WORD{0});
    }
}

CCommitPolicyDlg::~CCommitPolicyDlg()
{
    // A dialog that goes with its window open (a modeless one) cuts its widgets loose as a
    // closed one does.
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
    // Repeats the check in OnDestroy for an object that goes without an open window, where
    // DestroyWindow above was not called.
    if (g_openDialog == this)
        g_openDialog = nullptr;
}

void CCommitPolicyDlg::OnDestroy()
{
    if (g_openDialog == this)
        g_openDialog = nullptr;
    if (m_balloon != nullptr)
        m_balloon->HideTip();
    m_balloon.reset();
    // The grid and the ground outlive this object by a moment, with the widget (the dialog on
    // the stack of the list that ran it is gone as soon as the list's handler returns): neither
    // calls into it any more.
    if (m_grid != nullptr)
        m_grid->ForgetOwner();
    if (m_ground != nullptr)
        m_ground->SetPainter({});
    // The base comes last, once the balloon, the grid and the ground no longer hold a way back
    // into this object.
    CDialog::OnDestroy();
}

CCommitPolicyDlg* CCommitPolicyDlg::OpenInstance()
{
    return g_openDialog;
}

BOOL CCommitPolicyDlg::ContainsStock(char market, const char* code) const
{
    return m_group != nullptr && code != nullptr && GroupContainsStock(*m_group, market, code) ? TRUE : FALSE;
}

// Without a group the answer is false, so callers fall back to the stock rules.
bool CCommitPolicyDlg::Repo() const
{
    return m_group != nullptr && m_group->Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo);
}

// The controls must exist before InitControls fills them, and the size is set before centring so
// that the position is worked out from the final size.
bool CCommitPolicyDlg::OnInitDialog()
{
    g_openDialog = this;
    MakeControls();
    InitControls();
    GetWidget()->resize(DialogWidthByDpi(900, PluginDpi()), ScaleByDpi(560, PluginDpi()));
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

void CCommitPolicyDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Q("提交买入条件单"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    m_ground = CDialogGround::FillDialog(widget);

    // An id of 0 marks a label that nothing looks up later; the others are registered so that
    // GetDlgItem, EnableDlgItem and SetDlgItemText can reach them.
    auto label = [this](int id, const char* text) {
        auto* made = new QLabel(Q(text), m_ground);
        if (id != 0)
            AddControl(id, made);
        return made;
    };
    auto combo = [this](int id) {
        auto* made = new QComboBox(m_ground);
        AddControl(id, made);
        return made;
    };
    auto button = [this](int id, const char* text) {
        auto* made = new QPushButton(Q(text), m_ground);
        AddControl(id, made);
        return made;
    };

    // The header sits on its frame's colour, which the ground paints behind it.
    auto* header = new QGridLayout;
    header->setContentsMargins(ScaleByDpi(10, PluginDpi()), ScaleByDpi(8, PluginDpi()), ScaleByDpi(10, PluginDpi()),
                               ScaleByDpi(8, PluginDpi()));
    header->addWidget(label(0, "股东账号："), 0, 0);
    auto* accounts = new QHBoxLayout;
    accounts->addWidget(m_shanghai = combo(kShanghaiAccount));
    accounts->addWidget(m_shenzhen = combo(kShenzhenAccount));
    header->addLayout(accounts, 0, 1);
    header->addWidget(label(0, "占用资金："), 0, 2);
    auto* funds = new QHBoxLayout;
    m_funds = new QLineEdit(m_ground);
    AddControl(kFunds, m_funds);
    m_funds->setMaximumWidth(ScaleByDpi(120, PluginDpi()));
    funds->addWidget(m_funds);
    funds->addWidget(label(0, "万"));
    funds->addWidget(m_reference = label(kReference, "参考：100.1万"));
    funds->addStretch();
    header->addLayout(funds, 0, 3);
    header->addWidget(label(0, "拟交易日期："), 1, 0);
    m_date = new QDateEdit(m_ground);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setCalendarPopup(true);
    AddControl(kDate, m_date);
    header->addWidget(m_date, 1, 1);
    header->addWidget(m_periodLabel = label(kPeriodLabel, "买入类型："), 1, 2);
    auto* period = new QHBoxLayout;
    period->addWidget(m_period = combo(kPeriod));
    period->addWidget(m_window = combo(kWindow));
    header->addLayout(period, 1, 3);
    header->addWidget(label(0, "生效时间："), 2, 0);
    auto* times = new QHBoxLayout;
    times->addWidget(m_beginHour = combo(kBeginHour));
    times->addWidget(label(0, ":"));
    times->addWidget(m_beginMinute = combo(kBeginMinute));
    times->addWidget(label(0, "-"));
    times->addWidget(m_endHour = combo(kEndHour));
    times->addWidget(label(0, ":"));
    times->addWidget(m_endMinute = combo(kEndMinute));
    times->addStretch();
    header->addLayout(times, 2, 1);
    // The restriction reads as a paragraph: one line of it would widen the dialog past a small screen.
    QLabel* restriction = label(kRestriction, "");
    restriction->setWordWrap(true);
    header->addWidget(restriction, 2, 2, 1, 2);
    header->addWidget(label(kResubmit, ""), 3, 0, 1, 2);
    header->addWidget(label(kLockedNote, "已提交条件不可修改"), 3, 2, 1, 2);
    header->setColumnStretch(3, 1);

    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(label(kSubmitted, "已提交委托："));
    itemButtons->addWidget(label(kMaxAdd, "最大可添加：10"));
    itemButtons->addStretch();
    for (const auto& [id, text] :
         {std::pair{kAdd, "添加"}, std::pair{kDelete, "删除"}, std::pair{kUp, "上移"}, std::pair{kDown, "下移"}})
        itemButtons->addWidget(button(id, text));

    // The grid gets its rows and cells from this dialog by reference, which is why OnDestroy has
    // to make it forget its owner.
    m_grid = new CBuyItemGrid(*this, m_ground);
    m_grid->setMinimumHeight(ScaleByDpi(200, PluginDpi()));
    AddControl(kGrid, m_grid);

    auto* rules = new QVBoxLayout;
    for (const auto& [id, text] :
         {std::pair{kRules1,
                    "首仓规则：条件单中有1只股票的最新价<=委托价格，如果满足所设置的‘涨幅’条件，即对该股票下单；"
                    "多只股票同时满足时，按列表顺序下单。"},
          std::pair{kRules2, "补仓规则：已下单的股票最新价<=补仓委托价格 且‘涨幅’条件符合时，对该股票补仓。"},
          std::pair{kFirstRules1, "首仓成交后，同组其它股票的首仓委托不再执行。"},
          std::pair{kFirstRules2, "2仓、3仓依次在上一仓成交后执行。"},
          std::pair{kFirstRules3, "上涨加仓在首仓成交后执行。"}}) {
        QLabel* made = label(id, text);
        made->setWordWrap(true);
        rules->addWidget(made);
    }

    auto* closing = new QHBoxLayout;
    closing->addStretch();
    m_save = button(kSave, "保存");
    m_submit = button(IDOK, "提交");
    m_close = button(IDCANCEL, "关闭");
    m_view = button(kView, "查看/保存");
    for (QPushButton* b : {m_save, m_submit, m_close, m_view})
        closing->addWidget(b);

    auto* layout = new QVBoxLayout(m_ground);
    layout->addLayout(header);
    layout->addLayout(itemButtons);
    layout->addWidget(m_grid, 1);
    layout->addLayout(rules);
    layout->addLayout(closing);

    for (int id : {kReference, kResubmit, kLockedNote})
        SetRedText(qobject_cast<QLabel*>(GetDlgItem(id)));
    for (int id : {kFirstRules1, kFirstRules2}) {
        QFont bold = GetDlgItem(id)->font();
        bold.setBold(true);
        GetDlgItem(id)->setFont(bold);
    }
    // The geometry is read at each painting, so the frames follow a resize. The header frame is
    // drawn one pixel inside its fill to keep the two-pixel pen within it; the grid's is drawn one
    // pixel outside, since the grid covers its own area. The lambda holds this, so OnDestroy
    // replaces it.
    m_ground->SetPainter([this, header](QPainter& painter) {
        const QRect frame = header->geometry();
        painter.fillRect(frame, ColorFromRef(kGround));
        painter.setPen(QPen(ColorFromRef(kFramePen), 2));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
        painter.drawRect(m_grid->geometry().adjusted(-1, -1, 1, 1));
    });

    OnClicked(kAdd, [this] { OnAddItem(); });
    OnClicked(kDelete, [this] { OnDeleteItem(); });
    OnClicked(kUp, [this] { OnMove(true); });
    OnClicked(kDown, [this] { OnMove(false); });
    OnClicked(kSave, [this] { OnSave(); });
    // Closes without ConfirmClose: the button is shown in view mode only, where SetModified does
    // nothing and so no change can be waiting.
    OnClicked(kView, [this] { EndDialog(IDCANCEL); });
    for (int id : {kShanghaiAccount, kShenzhenAccount, kBeginMinute, kEndMinute})
        OnNotice(id, CBN_SELCHANGE, [this] { SetModified(true); });
    // The minutes on offer depend on the hour, so a new hour rebuilds them; FillMinutes also marks
    // the form as changed.
    OnNotice(kBeginHour, CBN_SELCHANGE, [this] { FillMinutes(m_beginHour, m_beginMinute); });
    OnNotice(kEndHour, CBN_SELCHANGE, [this] { FillMinutes(m_endHour, m_endMinute); });
    // An index of -1 means no period is chosen, as for an "all periods" copy, and there are no
    // time windows to look up for it.
    OnNotice(kPeriod, CBN_SELCHANGE, [this] {
        if (m_period->currentIndex() >= 0)
            FillTimeWindows(m_period->currentIndex());
        SetModified(true);
    });
    OnNotice(kWindow, CBN_SELCHANGE, [this] { ApplyTimeWindow(); });
    OnNotice(kFunds, EN_CHANGE, [this] { SetModified(true); });
    // With the widget as the context, as the controls' notices: its surface cuts them as it goes.
    QObject::connect(m_date, &QDateEdit::dateChanged, widget, [this] { SetModified(true); });
    // Only a day clicked in the calendar is checked at once. A date typed into the box just marks
    // the form as changed and goes to the save handler with the rest of the form.
    QObject::connect(m_date->calendarWidget(), &QCalendarWidget::clicked, widget, [this] { OnDateCloseUp(); });
}

// Fills the controls from the group. The order matters in several places: the group's date and
// hours are completed before they are shown, the time windows come before the hours, and the
// modified flag is lowered after everything that raises it. Without a group only the caption is
// set.
void CCommitPolicyDlg::InitControls()
{
    namespace head = policy_group_field;
    const std::int32_t groupNo = m_group != nullptr ? m_group->Get(head::kGroupNo) : -1;
    GetWidget()->setWindowTitle(Q(commit_policy::Caption(m_mode, groupNo)));
    if (m_group == nullptr)
        return;
    const EGroupKind kind = Repo() ? EGroupKind::Repo : EGroupKind::Stock;
    m_grid->Rebuild();
    // Add mode replaces whatever trade date the copied group carried, and does so before the date
    // box reads it below.
    if (m_mode == commit_policy::kAddMode && m_lookups != nullptr)
        m_group->Set(head::kTradeDate, m_lookups->GetSubmitTradeDate(kind));
    // A new group without hours runs through the trading session, never an empty window.
    if (m_mode == commit_policy::kAddMode &&
        (m_group->Get(head::kTimeBegin) == 0 || m_group->Get(head::kTimeEnd) == 0)) {
        // Both ends are replaced even if only one was zero, so a lone begin or end time does not
        // survive.
        m_group->Set(head::kTimeBegin, commit_policy::kSessionBegin);
        m_group->Set(head::kTimeEnd,
                     kind == EGroupKind::Repo ? commit_policy::kRepoSessionEnd : commit_policy::kSessionEnd);
    }
    const DWORD date = m_group->Get(head::kTradeDate);
    SetChosenDate(date);

    // These are starting lists. FillMinutes later replaces the minutes with those allowed for the
    // chosen hour.
    for (QComboBox* hours : {m_beginHour, m_endHour}) {
        for (int h = 9; h <= 15; ++h)
            hours->addItem(QString::number(h));
        hours->setCurrentIndex(0);
    }
    for (QComboBox* minutes : {m_beginMinute, m_endMinute}) {
        for (int m = 0; m <= 59; ++m)
            minutes->addItem(Q(FormatText("%02d", m)));
        minutes->setCurrentIndex(0);
    }
    // The position in this list is the stored signal type: type 2 selects 60分钟, and Form returns
    // the same index as the period. Reordering the names would change the meaning of saved groups.
    for (const char* name : {"日线", "两小时", "60分钟", "30分钟"})
        m_period->addItem(Q(name));
    // With no period chosen the time window box stays empty too, until the user picks a period and
    // its notice fills it.
    if (m_mode == commit_policy::kAddMode && m_allPeriods) {
        m_period->setCurrentIndex(-1);
    } else {
        m_period->setCurrentIndex(m_group->Get(head::kSignalType));
        FillTimeWindows(m_group->Get(head::kSignalType));
    }
    const DWORD begin = m_group->Get(head::kTimeBegin);
    const DWORD end = m_group->Get(head::kTimeEnd);
    // This has to follow FillTimeWindows, which has just put the bounds of the chosen window into
    // the same four boxes; the group's own hours must win over them.
    if (begin != 0 && end != 0) {
        SelectHourMinute(m_beginHour, m_beginMinute, begin);
        SelectHourMinute(m_endHour, m_endMinute, end);
    }

    if (m_mode != commit_policy::kAddMode) {
        m_funds->setText(Q(commit_policy::FundsInTenThousands(m_group->Get(head::kOccupiedFunds), "%.6f")));
        // In view mode a group may come without a reference amount; it is then computed here, and
        // the result is written into the group. The small threshold stands in for comparing a
        // floating-point value with zero.
        if (m_mode == commit_policy::kViewMode && m_group->Get(head::kReferenceFunds) <= 0.000001) {
            if (kind == EGroupKind::Repo)
                CPolicyGroupManager::CalcOccupiedFundsMax(*m_group);
            else
                CPolicyGroupManager::CalcOccupiedFunds(*m_group);
        }
        m_reference->setText(Q(commit_policy::ReferenceText(m_group->Get(head::kReferenceFunds), kind)));
        if (kind == EGroupKind::Repo)
            m_funds->setEnabled(false);
    } else {
        m_funds->clear();
        m_reference->clear();
        // Runs before the occupied funds are read, because for a repo group the calculation also
        // settles that amount. An amount of 1 or less then leaves the box empty for the user to
        // fill.
        RefreshReferenceFunds();
        const double funds = m_group->Get(head::kOccupiedFunds);
        if (funds > 1)
            m_funds->setText(Q(commit_policy::FundsInTenThousands(funds, kind == EGroupKind::Repo ? "%.6f" : "%.2f")));
    }

    const auto submitted = std::ranges::count_if(m_group->Items(), commit_policy::IsSubmitted);
    SetDlgItemText(kSubmitted, FormatText("已提交委托：%d", static_cast<int>(submitted)));
    SetDlgItemText(kMaxAdd, FormatText("最大可添加：%d", commit_policy::kMaxItems));
    // A single submitted item is enough to lock the header. The ten ids disabled below are the
    // first ten of kHeaderAndItemIds; the remaining four stay usable here, so the item list can
    // still be worked on. RefreshReferenceFunds also reads this flag and leaves the funds of a
    // locked group alone.
    m_headerLocked = submitted > 0;
    if (m_headerLocked) {
        for (int id : {1461, 1228, 1466, 1302, 1516, 1455, 1457, 1456, 1458, 1462})
            EnableDlgItem(id, false);
    } else if (m_mode == commit_policy::kModifyMode) {
        // Period and window are fixed once a group exists. This must come after FillTimeWindows,
        // which enables the window box again for any period but the first.
        EnableDlgItem(kPeriod, false);
        EnableDlgItem(kWindow, false);
    }
    // A first item that carries both a signal id and a signal group id comes from a signal, and
    // the date of such a group cannot be changed.
    const STradeSignalItem* first = m_group->Item(0);
    if (first != nullptr && first->Get(signal_item_field::kSignalId) > 0 &&
        first->Get(signal_item_field::kSignalGroupId) > 0)
        m_date->setEnabled(false);

    FillAccounts();
    bool on = false;
    float percent = 0;
    RestrictionOf(on, percent);
    if (CPolicyGroupManager::HasServerRestoredItem(*m_group))
        SetDlgItemText(kResubmit, FormatText("网络拥堵时，允许服务器重复提交%d次。",
                                             static_cast<int>(m_group->Get(head::kMaxOrderFailedCount))));
    std::string restriction = "无限制提交条件！";
    // The percentage is stored as a positive number and shown as a fall: 5 reads as ≤-5.00%, the
    // doubled percent sign printing one.
    if (on)
        restriction = FormatText("限制提交条件：当日涨幅≤-%.2f%%时，委托状态为“等待执行”的股票暂不向柜台提交委托，"
                                 "“执行中”的股票不受影响。",
                                 static_cast<double>(percent));
    SetDlgItemText(kRestriction, kind == EGroupKind::Repo ? std::string() : restriction);

    UpdateControls();
    // FillMinutes and ApplyTimeWindow have raised the flag while filling. Lowering it here keeps
    // the save button off, and the closing question away, until the user changes something.
    SetModified(false);
    if (kind == EGroupKind::Repo)
        AdaptTextsForRepo();
}

// A group restored from the server keeps the terms it was submitted with, so its own fields are
// shown; any other group shows the user's present settings. With neither source the result is off
// and 0.
void CCommitPolicyDlg::RestrictionOf(bool& on, float& percent) const
{
    on = false;
    percent = 0;
    if (m_group != nullptr && CPolicyGroupManager::HasServerRestoredItem(*m_group)) {
        on = m_group->Get(policy_group_field::kCheckDrawDown) != 0;
        percent = m_group->Get(policy_group_field::kDrawDownPercent);
    } else if (m_settings != nullptr) {
        BYTE flag = 0;
        m_settings->GetSubmitRestriction(flag, percent);
        on = flag != 0;
    }
}

void CCommitPolicyDlg::FillAccounts()
{
    ITradeBusiWndManager* manager = PentrixManager();
    SAccountInfo* account = manager != nullptr ? manager->GetCurrentAccount() : nullptr;
    if (account == nullptr)
        return;
    // Market code 1 goes to the Shanghai box and 0 to the Shenzhen box; other markets are left
    // out. The suffix becomes part of the text, so Form hands it on along with the account number.
    for (int i = 0; i < account->RecordCount(); ++i) {
        const SKyvernAccountRecord record = account->LoginRecord(i);
        if (record.marketCode == "1")
            m_shanghai->addItem(Q(record.shareholderAccount + "(沪)"));
        else if (record.marketCode == "0")
            m_shenzhen->addItem(Q(record.shareholderAccount + "(深)"));
    }
    m_shanghai->setCurrentIndex(m_shanghai->count() > 0 ? 0 : -1);
    m_shenzhen->setCurrentIndex(m_shenzhen->count() > 0 ? 0 : -1);
}

// Rebuilds the window list for a period and applies the chosen entry to the hour boxes. The
// group's stored window text decides the choice; without one, it is the window that contains the
// group's hours. A repo group takes 09:30-15:30 in either case. Period 0 disables the box, yet its
// window is still applied.
void CCommitPolicyDlg::FillTimeWindows(int period)
{
    const EGroupKind kind = Repo() ? EGroupKind::Repo : EGroupKind::Stock;
    m_window->setEnabled(true);
    m_window->clear();
    const std::vector<std::string> windows = commit_policy::TimeWindows(period, kind);
    for (const std::string& window : windows)
        m_window->addItem(Q(window));
    if (period == 0)
        m_window->setEnabled(false);
    const std::string text = m_group->Text(policy_group_field::kTimeWindowText);
    int index = text.empty() ? commit_policy::ContainingWindow(windows, m_group->Get(policy_group_field::kTimeBegin),
                                                               m_group->Get(policy_group_field::kTimeEnd))
                             : commit_policy::WindowIndexOfText(windows, text);
    if (kind == EGroupKind::Repo)
        index = commit_policy::WindowIndexOfText(windows, "09:30-15:30");
    m_window->setCurrentIndex(windows.empty() ? -1 : index);
    ApplyTimeWindow();
}

void CCommitPolicyDlg::ApplyTimeWindow()
{
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    if (!commit_policy::SplitWindow(m_window->currentText().toStdString(), beginHour, beginMinute, endHour,
                                    endMinute)) {
        Tip("持仓时间段格式不正确！");
        return;
    }
    // The hour goes first and the minute last, because FillMinutes empties the minute box in
    // between. For 09:30-15:30 the begin boxes get "9" and "30"; hours are listed without a
    // leading zero, minutes with one.
    SelectText(m_beginHour, QString::number(beginHour));
    FillMinutes(m_beginHour, m_beginMinute);
    SelectText(m_beginMinute, Q(FormatText("%02d", beginMinute)));
    SelectText(m_endHour, QString::number(endHour));
    FillMinutes(m_endHour, m_endMinute);
    SelectText(m_endMinute, Q(FormatText("%02d", endMinute)));
    SetModified(true);
}

// Selects the first minute allowed for the hour, so the earlier choice is lost. A caller that
// wants a certain minute must select it afterwards, as ApplyTimeWindow and SelectHourMinute do.
void CCommitPolicyDlg::FillMinutes(QComboBox* hour, QComboBox* minute)
{
    minute->clear();
    for (const std::string& m :
         commit_policy::Minutes(hour->currentText().toStdString(), Repo() ? EGroupKind::Repo : EGroupKind::Stock))
        minute->addItem(Q(m));
    minute->setCurrentIndex(0);
    SetModified(true);
}

// Splits a time stored as hhmmss and drops the seconds: 93500 gives hour 93500 / 10000 = 9 and
// minute 935 % 100 = 35.
void CCommitPolicyDlg::SelectHourMinute(QComboBox* hour, QComboBox* minute, DWORD hhmmss)
{
    SelectText(hour, QString::number(hhmmss / 10000));
    FillMinutes(hour, minute);
    SelectText(minute, Q(FormatText("%02d", static_cast<int>(hhmmss / 100 % 100))));
}

// Sets the common state first and then narrows it by mode: submission offers only confirm and
// close, view and locked modes disable all editing, and add and modify leave it to the selection.
// It never enables header boxes, so the locks InitControls has set stay in force.
void CCommitPolicyDlg::UpdateControls()
{
    CGridView* grid = m_grid->Grid();
    if (grid != nullptr) {
        // Row 0 is the header, so item i sits on row i + 1 and an empty group still has one row.
        grid->SetGridSize(1 + static_cast<int>(m_group != nullptr ? m_group->ItemCount() : 0),
                          static_cast<int>(m_columnKinds.size()));
        m_grid->ClearSelection();
        grid->update();
    }
    m_submit->hide();
    m_close->setVisible(m_mode != commit_policy::kViewMode);
    m_save->setVisible(m_mode != commit_policy::kViewMode);
    m_view->setVisible(m_mode == commit_policy::kViewMode);
    m_view->setText(Q("关闭"));
    m_close->setText(Q("关闭"));
    m_save->setText(Q("保存"));
    if (m_mode == commit_policy::kSubmitMode) {
        m_submit->setText(Q("确认提交"));
        m_submit->show();
        m_save->hide();
        for (int id : kHeaderAndItemIds)
            EnableDlgItem(id, false);
        m_save->setEnabled(false);
    } else if (m_mode == commit_policy::kViewMode || m_mode == commit_policy::kLockedMode) {
        for (int id : kHeaderAndItemIds)
            EnableDlgItem(id, false);
        m_submit->setEnabled(false);
        m_save->setEnabled(false);
    } else {
        UpdateItemButtons();
    }
}

// One selected item that is not yet submitted is enough to enable the buttons. A mixed selection
// therefore enables them too, and enabled buttons do not mean that each selected item may be
// changed.
void CCommitPolicyDlg::UpdateItemButtons()
{
    bool enable = false;
    if (m_mode == commit_policy::kAddMode || m_mode == commit_policy::kModifyMode)
        for (std::size_t index : SelectedItems())
            enable = enable || !commit_policy::IsSubmitted(*m_group->Item(index));
    for (int id : {kDelete, kUp, kDown})
        EnableDlgItem(id, enable);
}

// Ignored outside add and modify modes, so a notice fired while filling cannot switch on the save
// button that UpdateControls disabled.
void CCommitPolicyDlg::SetModified(bool modified)
{
    if (m_mode != commit_policy::kAddMode && m_mode != commit_policy::kModifyMode)
        return;
    m_modified = modified;
    m_save->setEnabled(modified);
}

void CCommitPolicyDlg::AdaptTextsForRepo()
{
    // The general word swaps come first, then those for the first rule, whose price test turns
    // round because a repo group sells. That rule goes from 有1只股票的最新价<=委托价格 to 有一个品种的最新价>=委托价格,
    // and its clause about the rise is dropped.
    for (int id : {kRules1, kRules2}) {
        QString text = Q(GetDlgItemText(id));
        text.replace(Q("1只"), Q("一个")).replace(Q("多只"), Q("多个")).replace(Q("股票"), Q("品种"));
        if (id == kRules1)
            text.replace(Q("最新价<=委托价格"), Q("最新价>=委托价格"))
                .remove(Q("如果满足所设置的‘涨幅’条件，"))
                .remove(Q(" 且‘涨幅’条件符合"));
        SetDlgItemText(id, text.toStdString());
    }
    m_periodLabel->setText(Q("卖出类型："));
    for (int id : {kFirstRules1, kFirstRules2, kFirstRules3, kReference})
        ShowDlgItem(id, false);
}

// The calculation writes its result into the group, from where it is read back. For a stock group
// only the reference label changes and the funds box stays the user's; for a repo group the
// computed amount fills the box, which is then disabled.
void CCommitPolicyDlg::RefreshReferenceFunds()
{
    if (m_group == nullptr || m_headerLocked)
        return;
    const bool repo = Repo();
    if (repo)
        CPolicyGroupManager::CalcOccupiedFundsMax(*m_group);
    else
        CPolicyGroupManager::CalcOccupiedFunds(*m_group);
    const double reference = m_group->Get(policy_group_field::kReferenceFunds);
    m_reference->setText(Q(commit_policy::ReferenceText(reference, repo ? EGroupKind::Repo : EGroupKind::Stock)));
    if (repo) {
        m_funds->setText(
            Q(commit_policy::FundsInTenThousands(m_group->Get(policy_group_field::kOccupiedFunds), "%.6f")));
        m_funds->setEnabled(false);
    }
}

// Takes the date as yyyymmdd, the form ChosenDate gives back. A zero makes an invalid QDate, which
// QDateEdit ignores, so the box keeps the day it showed.
void CCommitPolicyDlg::SetChosenDate(DWORD date)
{
    m_date->setDate(
        QDate(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100)));
}

DWORD CCommitPolicyDlg::ChosenDate() const
{
    const QDate date = m_date->date();
    return static_cast<DWORD>(date.year() * 10000 + date.month() * 100 + date.day());
}

// Returns item indexes in ascending order, one less than their grid rows because of the header
// row.
std::vector<std::size_t> CCommitPolicyDlg::SelectedItems() const
{
    std::vector<std::size_t> items;
    CGridView* grid = m_grid->Grid();
    if (grid == nullptr || m_group == nullptr)
        return items;
    for (std::size_t i = 0; i < m_group->ItemCount(); ++i)
        if (grid->IsRowSelected(static_cast<int>(i) + 1))
            items.push_back(i);
    return items;
}

// Numbers an item by its stock's place among the first positions, so later positions share the
// number of their first one. With first A, first B, second A, the third item gets 1. The result is
// 0 when the stock has no first position.
int CCommitPolicyDlg::DisplayNumber(std::size_t item) const
{
    const std::string code = commit_policy::CodeOf(*m_group->Item(item));
    int number = 0;
    for (std::size_t i = 0; i < m_group->ItemCount(); ++i) {
        const STradeSignalItem& other = *m_group->Item(i);
        if (!commit_policy::IsFirstPosition(other))
            continue;
        ++number;
        if (plat::EqualsNoCase(commit_policy::CodeOf(other), code))
            return number;
    }
    return 0;
}

// Counts first positions up to and including the item; with first A, first B, second A, item 2
// gives 2. An index past the end counts the whole list.
int CCommitPolicyDlg::FirstPositionsUpTo(std::size_t item) const
{
    const auto& items = m_group->Items();
    const auto end = items.begin() + static_cast<std::ptrdiff_t>(std::min(item + 1, items.size()));
    return static_cast<int>(std::count_if(items.begin(), end, commit_policy::IsFirstPosition));
}

int CCommitPolicyDlg::FirstPositionCount() const
{
    return static_cast<int>(std::ranges::count_if(m_group->Items(), commit_policy::IsFirstPosition));
}

void CCommitPolicyDlg::Tip(const std::string& text)
{
    (void)plat::MessageBox(GetSafeHwnd(), text.c_str(), "提示", MB_OK | MB_ICONINFORMATION);
}

// Posted rather than sent, so the owner deals with it after this call has returned.
void CCommitPolicyDlg::PostSaved()
{
    if (GetOwner() == nullptr || m_group == nullptr)
        return;
    const LPARAM period = m_allPeriods ? 4 : static_cast<WORD>(m_group->Get(policy_group_field::kSignalType));
    (void)plat::PostMessage(GetOwner()->GetSafeHwnd(), WM_PREPARED_GROUP_SAVED, 0, period);
}

// Collects the boxes as they stand, without checking them. An invalid date leaves form.date empty,
// the period is -1 when none is chosen, and empty hour or minute boxes count as 0; hour 9 and
// minute 35 become 93500.
SBuyGroupForm CCommitPolicyDlg::Form() const
{
    SBuyGroupForm form;
    form.owner = GetSafeHwnd();
    form.mode = m_mode;
    form.allPeriods = m_allPeriods;
    form.shanghaiAccount = m_shanghai->currentText().toStdString();
    form.shenzhenAccount = m_shenzhen->currentText().toStdString();
    form.funds = m_funds->text().toStdString();
    if (m_date->date().isValid())
        form.date = ChosenDate();
    form.period = m_period->currentIndex();
    const auto hhmm00 = [](const QComboBox* hour, const QComboBox* minute) {
        return static_cast<DWORD>(hour->currentText().toInt() * 10000 + minute->currentText().toInt() * 100);
    };
    form.begin = hhmm00(m_beginHour, m_beginMinute);
    form.end = hhmm00(m_endHour, m_endMinute);
    form.windowText = m_window->currentText().toStdString();
    return form;
}

// Hands the form to the save handler and returns false when there is no group, no handler or the
// handler refuses. ConfirmClose relies on that result to keep the dialog open.
bool CCommitPolicyDlg::RunSave()
{
    if (m_group == nullptr || !m_handlers.save)
        return false;
    SBuyGroupForm form = Form();
    const bool saved = m_handlers.save(*m_group, form);
    // The handler may change the date in the form, and the box follows even when the save fails.
    // Setting it fires dateChanged, which would mark the form as changed, so the earlier flag is
    // put back.
    if (form.date && *form.date != ChosenDate()) {
        const bool modified = m_modified;
        SetChosenDate(*form.date);
        SetModified(modified);
    }
    if (!saved)
        return false;
    // The caption is rebuilt after the save because it shows the group number, which a new group
    // may only have by now.
    GetWidget()->setWindowTitle(Q(commit_policy::Caption(m_mode, m_group->Get(policy_group_field::kGroupNo))));
    PostSaved();
    SetModified(false);
    return true;
}

void CCommitPolicyDlg::OnSave()
{
    (void)RunSave();
}

void CCommitPolicyDlg::OnDateCloseUp()
{
    if (m_group == nullptr)
        return;
    // The check gets a temporary form and may alter its date. When it fails, the box takes the
    // date the form holds afterwards; when it passes, the box is left alone.
    SBuyGroupForm form = Form();
    if (!CheckChosenTradeDate(*m_group, form, {m_lookups, m_settings}) && form.date)
        SetChosenDate(*form.date);
}

void CCommitPolicyDlg::OnOK()
{
    // Outside submit mode an OK does nothing, and a refused confirmation leaves the dialog open.
    if (m_mode != commit_policy::kSubmitMode || m_group == nullptr || !m_handlers.confirmSubmission ||
        !m_handlers.confirmSubmission(*m_group))
        return;
    PostSaved();
    CDialog::OnOK();
}

bool CCommitPolicyDlg::ConfirmClose()
{
    if ((m_mode != commit_policy::kAddMode && m_mode != commit_policy::kModifyMode) || !m_modified)
        return true;
    switch (plat::MessageBox(GetSafeHwnd(), "是否要保存？", "选择", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    // Answering yes closes the dialog only if the save succeeds, so a rejected form stays on
    // screen with its input; cancel keeps it open as well.
    case IDYES: return RunSave();
    case IDNO: return true;
    default: return false;
    }
}

void CCommitPolicyDlg::OnCancel()
{
    if (ConfirmClose())
        CDialog::OnCancel();
}

void CCommitPolicyDlg::OnClose()
{
    if (ConfirmClose())
        CDialog::OnCancel();
}
