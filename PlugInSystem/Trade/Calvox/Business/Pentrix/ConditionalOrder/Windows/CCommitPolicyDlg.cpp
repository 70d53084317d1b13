#include "Business/Pentrix/ConditionalOrder/Windows/CCommitPolicyDlg.h"

#include "Business/Pentrix/ConditionalOrder/Editing/BuyGroupItems.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CEditPolicyDlg.h"
#include "Business/Pentrix/ConditionalOrder/Editing/IBuyItemLookups.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Engine/PolicyNames.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusTexts.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDialogGround.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CommitPolicyRules.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyWindowHelpers.h"
#include "Business/Pentrix/Plugin/PentrixGlobals.h"
#include "Common/Controls/CHelpView.h"
#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/WindowMessages.h"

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

using namespace commit_policy;

constexpr COLORREF kGround = 0xFFDCE4;
constexpr COLORREF kFramePen = 0x7D7D7D;
constexpr COLORREF kRed = 255;
constexpr COLORREF kBalloonColour = 0x692728;
constexpr COLORREF kBalloonText = 0xFFFFFF;
constexpr int kIconSide = 14;
constexpr int kBalloonWrapBytes = 40;
constexpr int kTipWidth = 400;
constexpr const char* kLimitHelp =
    "最新价在限制提交价格范围内时，暂不提交委托，但己下单委托不受影响（适用于所有买入品种）。 ENDING";
constexpr const char* kPriceHelp =
    "因沪深A股只接收最新价2%和10个价格最小变动单位孰高值范围内的委托单，针对沪深A股的股票：当最新价<委托价格且偏离"
    "幅度过大时，我们将以最新价作为委托价格下单，避免您因委托价格偏离过大导致买入失败。 ENDING";
constexpr const char* kLimitTip = "如果条件单中有多只股票，委托价格在限制提交价格范围内，将无法下单。";
// The controls a submission, a view and a locked group never change.
constexpr int kHeaderAndItemIds[] = {1461, 1228, 1466, 1302, 1516, 1455, 1457,
                                     1456, 1458, 1462, 1130, 1133, 1406, 1517};

CCommitPolicyDlg* g_openDialog = nullptr;

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

bool IsSubmitted(const STradeSignalItem& item)
{
    return item.IsServerMarked();
}

bool IsFirstPosition(const STradeSignalItem& item)
{
    return item.PositionType() == EPositionType::First;
}

std::string CodeOf(const STradeSignalItem& item)
{
    return item.Text(signal_item_field::kStockCode);
}

double Units(std::int64_t value)
{
    return static_cast<double>(value + 5) / 10000.0;
}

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
        m_allPeriods = true;
        group->Set(policy_group_field::kSignalType, WORD{0});
    }
}

CCommitPolicyDlg::~CCommitPolicyDlg()
{
    if (g_openDialog == this)
        g_openDialog = nullptr;
    if (m_balloon != nullptr)
        m_balloon->HideTip();
}

void CCommitPolicyDlg::OnDestroy()
{
    if (g_openDialog == this)
        g_openDialog = nullptr;
    if (m_balloon != nullptr)
        m_balloon->HideTip();
    m_balloon.reset();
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

bool CCommitPolicyDlg::Repo() const
{
    return m_group != nullptr && m_group->Get(policy_group_field::kGroupKind) == static_cast<BYTE>(EGroupKind::Repo);
}

bool CCommitPolicyDlg::OnInitDialog()
{
    g_openDialog = this;
    MakeControls();
    InitControls();
    GetWidget()->resize(ScaleByDpi(900, PluginDpi()), ScaleByDpi(560, PluginDpi()));
    CentreDialog(GetWidget(), WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

void CCommitPolicyDlg::MakeControls()
{
    QWidget* widget = GetWidget();
    widget->setWindowTitle(Q("提交买入条件单"));
    widget->setFont(DialogTemplateFont(PluginDpi()));
    m_ground = CDialogGround::FillDialog(widget);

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
    OnClicked(kView, [this] { EndDialog(IDCANCEL); });
    for (int id : {kShanghaiAccount, kShenzhenAccount, kBeginMinute, kEndMinute})
        OnNotice(id, CBN_SELCHANGE, [this] { SetModified(true); });
    OnNotice(kBeginHour, CBN_SELCHANGE, [this] { FillMinutes(m_beginHour, m_beginMinute); });
    OnNotice(kEndHour, CBN_SELCHANGE, [this] { FillMinutes(m_endHour, m_endMinute); });
    OnNotice(kPeriod, CBN_SELCHANGE, [this] {
        if (m_period->currentIndex() >= 0)
            FillTimeWindows(m_period->currentIndex());
        SetModified(true);
    });
    OnNotice(kWindow, CBN_SELCHANGE, [this] { ApplyTimeWindow(); });
    OnNotice(kFunds, EN_CHANGE, [this] { SetModified(true); });
    QObject::connect(m_date, &QDateEdit::dateChanged, m_ground, [this] { SetModified(true); });
}

void CCommitPolicyDlg::InitControls()
{
    namespace head = policy_group_field;
    const std::int32_t groupNo = m_group != nullptr ? m_group->Get(head::kGroupNo) : -1;
    GetWidget()->setWindowTitle(Q(Caption(m_mode, groupNo)));
    if (m_group == nullptr)
        return;
    const EGroupKind kind = Repo() ? EGroupKind::Repo : EGroupKind::Stock;
    m_grid->Rebuild();
    if (m_mode == kAddMode && m_lookups != nullptr)
        m_group->Set(head::kTradeDate, m_lookups->GetSubmitTradeDate(kind));
    const DWORD date = m_group->Get(head::kTradeDate);
    m_date->setDate(
        QDate(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100)));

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
    for (const char* name : {"日线", "两小时", "60分钟", "30分钟"})
        m_period->addItem(Q(name));
    if (m_mode == kAddMode && m_allPeriods) {
        m_period->setCurrentIndex(-1);
    } else {
        m_period->setCurrentIndex(m_group->Get(head::kSignalType));
        FillTimeWindows(m_group->Get(head::kSignalType));
    }
    const DWORD begin = m_group->Get(head::kTimeBegin);
    const DWORD end = m_group->Get(head::kTimeEnd);
    if (begin != 0 && end != 0) {
        SelectHourMinute(m_beginHour, m_beginMinute, begin);
        SelectHourMinute(m_endHour, m_endMinute, end);
    }

    if (m_mode != kAddMode) {
        m_funds->setText(Q(FundsInTenThousands(m_group->Get(head::kOccupiedFunds), "%.6f")));
        if (m_mode == kViewMode && m_group->Get(head::kReferenceFunds) <= 0.000001) {
            if (kind == EGroupKind::Repo)
                CPolicyGroupManager::CalcOccupiedFundsMax(*m_group);
            else
                CPolicyGroupManager::CalcOccupiedFunds(*m_group);
        }
        m_reference->setText(Q(ReferenceText(m_group->Get(head::kReferenceFunds), kind)));
        if (kind == EGroupKind::Repo)
            m_funds->setEnabled(false);
    } else {
        m_funds->clear();
        m_reference->clear();
        RefreshReferenceFunds();
        const double funds = m_group->Get(head::kOccupiedFunds);
        if (funds > 1)
            m_funds->setText(Q(FundsInTenThousands(funds, kind == EGroupKind::Repo ? "%.6f" : "%.2f")));
    }

    const auto submitted = std::ranges::count_if(m_group->Items(), IsSubmitted);
    SetDlgItemText(kSubmitted, FormatText("已提交委托：%d", static_cast<int>(submitted)));
    SetDlgItemText(kMaxAdd, FormatText("最大可添加：%d", kMaxItems));
    m_headerLocked = submitted > 0;
    if (m_headerLocked) {
        for (int id : {1461, 1228, 1466, 1302, 1516, 1455, 1457, 1456, 1458, 1462})
            EnableDlgItem(id, false);
    } else if (m_mode == kModifyMode) {
        EnableDlgItem(kPeriod, false);
        EnableDlgItem(kWindow, false);
    }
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
    if (on)
        restriction = FormatText("限制提交条件：当日涨幅≤-%.2f%%时，委托状态为“等待执行”的股票暂不向柜台提交委托，"
                                 "“执行中”的股票不受影响。",
                                 static_cast<double>(percent));
    SetDlgItemText(kRestriction, kind == EGroupKind::Repo ? std::string() : restriction);

    UpdateControls();
    SetModified(false);
    if (kind == EGroupKind::Repo)
        AdaptTextsForRepo();
}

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

void CCommitPolicyDlg::FillTimeWindows(int period)
{
    const EGroupKind kind = Repo() ? EGroupKind::Repo : EGroupKind::Stock;
    m_window->setEnabled(true);
    m_window->clear();
    const std::vector<std::string> windows = TimeWindows(period, kind);
    for (const std::string& window : windows)
        m_window->addItem(Q(window));
    if (period == 0)
        m_window->setEnabled(false);
    const std::string text = m_group->Text(policy_group_field::kTimeWindowText);
    int index = text.empty() ? ContainingWindow(windows, m_group->Get(policy_group_field::kTimeBegin),
                                                m_group->Get(policy_group_field::kTimeEnd))
                             : WindowIndexOfText(windows, text);
    if (kind == EGroupKind::Repo)
        index = WindowIndexOfText(windows, "09:30-15:30");
    m_window->setCurrentIndex(windows.empty() ? -1 : index);
    ApplyTimeWindow();
}

void CCommitPolicyDlg::ApplyTimeWindow()
{
    int beginHour = 0, beginMinute = 0, endHour = 0, endMinute = 0;
    if (!SplitWindow(m_window->currentText().toStdString(), beginHour, beginMinute, endHour, endMinute)) {
        Tip("持仓时间段格式不正确！");
        return;
    }
    SelectText(m_beginHour, QString::number(beginHour));
    FillMinutes(m_beginHour, m_beginMinute);
    SelectText(m_beginMinute, Q(FormatText("%02d", beginMinute)));
    SelectText(m_endHour, QString::number(endHour));
    FillMinutes(m_endHour, m_endMinute);
    SelectText(m_endMinute, Q(FormatText("%02d", endMinute)));
    SetModified(true);
}

void CCommitPolicyDlg::FillMinutes(QComboBox* hour, QComboBox* minute)
{
    minute->clear();
    for (const std::string& m :
         Minutes(hour->currentText().toStdString(), Repo() ? EGroupKind::Repo : EGroupKind::Stock))
        minute->addItem(Q(m));
    minute->setCurrentIndex(0);
    SetModified(true);
}

void CCommitPolicyDlg::SelectHourMinute(QComboBox* hour, QComboBox* minute, DWORD hhmmss)
{
    SelectText(hour, QString::number(hhmmss / 10000));
    FillMinutes(hour, minute);
    SelectText(minute, Q(FormatText("%02d", static_cast<int>(hhmmss / 100 % 100))));
}

void CCommitPolicyDlg::UpdateControls()
{
    CGridView* grid = m_grid->Grid();
    if (grid != nullptr) {
        grid->SetGridSize(1 + static_cast<int>(m_group != nullptr ? m_group->ItemCount() : 0),
                          static_cast<int>(m_columnKinds.size()));
        m_grid->ClearSelection();
        grid->update();
    }
    m_submit->hide();
    m_close->setVisible(m_mode != kViewMode);
    m_save->setVisible(m_mode != kViewMode);
    m_view->setVisible(m_mode == kViewMode);
    m_view->setText(Q("关闭"));
    m_close->setText(Q("关闭"));
    m_save->setText(Q("保存"));
    if (m_mode == kSubmitMode) {
        m_submit->setText(Q("确认提交"));
        m_submit->show();
        m_save->hide();
        for (int id : kHeaderAndItemIds)
            EnableDlgItem(id, false);
        m_save->setEnabled(false);
    } else if (m_mode == kViewMode || m_mode == kLockedMode) {
        for (int id : kHeaderAndItemIds)
            EnableDlgItem(id, false);
        m_submit->setEnabled(false);
        m_save->setEnabled(false);
    } else {
        UpdateItemButtons();
    }
}

void CCommitPolicyDlg::UpdateItemButtons()
{
    bool enable = false;
    if (m_mode == kAddMode || m_mode == kModifyMode)
        for (std::size_t index : SelectedItems())
            enable = enable || !IsSubmitted(*m_group->Item(index));
    for (int id : {kDelete, kUp, kDown})
        EnableDlgItem(id, enable);
}

void CCommitPolicyDlg::SetModified(bool modified)
{
    if (m_mode != kAddMode && m_mode != kModifyMode)
        return;
    m_modified = modified;
    m_save->setEnabled(modified);
}

void CCommitPolicyDlg::AdaptTextsForRepo()
{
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
    m_reference->setText(Q(ReferenceText(reference, repo ? EGroupKind::Repo : EGroupKind::Stock)));
    if (repo) {
        m_funds->setText(Q(FundsInTenThousands(m_group->Get(policy_group_field::kOccupiedFunds), "%.6f")));
        m_funds->setEnabled(false);
    }
}

DWORD CCommitPolicyDlg::ChosenDate() const
{
    const QDate date = m_date->date();
    return static_cast<DWORD>(date.year() * 10000 + date.month() * 100 + date.day());
}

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

int CCommitPolicyDlg::DisplayNumber(std::size_t item) const
{
    const std::string code = CodeOf(*m_group->Item(item));
    int number = 0;
    for (std::size_t i = 0; i < m_group->ItemCount(); ++i) {
        const STradeSignalItem& other = *m_group->Item(i);
        if (!IsFirstPosition(other))
            continue;
        ++number;
        if (plat::EqualsNoCase(CodeOf(other), code))
            return number;
    }
    return 0;
}

int CCommitPolicyDlg::FirstPositionCount() const
{
    return static_cast<int>(std::ranges::count_if(m_group->Items(), IsFirstPosition));
}

void CCommitPolicyDlg::SelectCode(const std::string& code)
{
    CGridView* grid = m_grid->Grid();
    if (grid == nullptr || m_group == nullptr)
        return;
    grid->ClearSelection(false);
    bool focused = false;
    for (std::size_t i = 0; i < m_group->ItemCount(); ++i) {
        if (!plat::EqualsNoCase(CodeOf(*m_group->Item(i)), code))
            continue;
        const int row = static_cast<int>(i) + 1;
        if (!focused)
            (void)grid->SetFocusRow(row, false);
        focused = true;
        grid->SetRowSelected(row, true);
    }
    grid->update();
}

void CCommitPolicyDlg::SelectRowsOfItem(int row)
{
    if (m_group != nullptr && row >= 1 && m_group->Item(static_cast<std::size_t>(row - 1)) != nullptr)
        SelectCode(CodeOf(*m_group->Item(static_cast<std::size_t>(row - 1))));
    UpdateItemButtons();
}

void CCommitPolicyDlg::Tip(const std::string& text)
{
    (void)plat::MessageBox(GetSafeHwnd(), text.c_str(), "提示", MB_OK | MB_ICONINFORMATION);
}

void CCommitPolicyDlg::OnAddItem()
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    const STradeSignalItem* first = m_group->Item(0);
    if (CPolicyGroupManager::CountStocks(*m_group) == 1 && first != nullptr && IsSubmitted(*first))
        return Tip(Repo() ? "已提交的条件单中只有一个品种时，禁止追加。"
                          : "已提交的条件单中只有一只股票时，禁止追加。");
    SEditPolicyValues values;
    values.itemCount = static_cast<BYTE>(m_group->ItemCount());
    if (m_headerLocked)
        values.funds = m_group->Get(policy_group_field::kOccupiedFunds);
    CEditPolicyDlg editor(m_group, m_group->ItemCount(), CEditPolicyDlg::kAdd, this);
    editor.SetTradeDate(ChosenDate());
    editor.SetLookups(m_lookups);
    editor.SetInitialValues(&values);
    if (editor.DoModal() != IDOK)
        return;
    const SEditPolicyValues& added = editor.Values();
    if (m_group->ItemCount() + static_cast<std::size_t>(RecordOrderCount(added)) > kMaxGroupItems)
        return Tip(FormatText("最多只能添加%d个委托！", kMaxItems));
    (void)AddSecurity(*m_group, added);
    RefreshReferenceFunds();
    UpdateControls();
    SelectCode(added.code);
    UpdateItemButtons();
    SetModified(true);
}

void CCommitPolicyDlg::EditRow(int row)
{
    if (m_group == nullptr || m_mode == kSubmitMode || m_mode == kViewMode || row < 1)
        return;
    const auto index = static_cast<std::size_t>(row - 1);
    const STradeSignalItem* item = m_group->Item(index);
    if (item == nullptr)
        return;
    if (IsSubmitted(*item))
        return Tip("已经提交的委托不允许修改！");
    if (m_group->Get(policy_group_field::kDenyModify) != 0)
        return Tip("外部导入条件单无法修改。");
    SEditPolicyValues values;
    if (!FillRecordOfItem(*m_group, index, values))
        return;
    if (m_headerLocked)
        values.funds = m_group->Get(policy_group_field::kOccupiedFunds);
    CEditPolicyDlg editor(m_group, index, CEditPolicyDlg::kEdit, this);
    editor.SetTradeDate(ChosenDate());
    editor.SetLookups(m_lookups);
    editor.SetInitialValues(&values);
    if (editor.DoModal() != IDOK)
        return;
    if (!ReplaceSecurity(*m_group, index, editor.Values()))
        return;
    RefreshReferenceFunds();
    UpdateControls();
    SelectCode(editor.Values().code);
    UpdateItemButtons();
    SetModified(true);
}

void CCommitPolicyDlg::OnDeleteItem()
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    std::string code;
    for (std::size_t index : SelectedItems()) {
        const STradeSignalItem& item = *m_group->Item(index);
        if (IsSubmitted(item))
            return Tip("已提交的委托不能删除！");
        if (!CodeOf(item).empty()) {
            code = CodeOf(item);
            break;
        }
    }
    if (code.empty())
        return Tip("请选择要删除的委托！");
    if (plat::MessageBox(GetSafeHwnd(), "确定要删除选中的委托吗？", "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    DeleteSecurity(*m_group, code);
    UpdateControls();
    RefreshReferenceFunds();
    m_grid->ClearSelection();
    Tip("删除委托成功！");
    SetModified(true);
}

void CCommitPolicyDlg::OnMove(bool up)
{
    if (m_group == nullptr)
        return Tip("当前条件单组指针为空！");
    const std::vector<std::size_t> selected = SelectedItems();
    if (selected.empty())
        return Tip(up ? "请选择要上移的委托！" : "请选择要下移的委托！");
    for (std::size_t index : selected)
        if (IsSubmitted(*m_group->Item(index)))
            return Tip("已提交的委托不能移动！");
    const std::size_t index = selected.front();
    const int number = DisplayNumber(index);
    const std::string code = CodeOf(*m_group->Item(index));
    if (up) {
        if (number <= 1)
            return Tip("已经是第一条了，不能再上移了！");
        int seen = 0;
        for (const STradeSignalItem& item : m_group->Items())
            if (IsFirstPosition(item) && ++seen == number - 1 && IsSubmitted(item))
                return Tip("上面有已经提交的委托，不允许上移！");
    } else if (number >= FirstPositionCount()) {
        return Tip("已经是最后一条了，不能再往下移了！");
    }
    if (!MoveSecurity(*m_group, code, up))
        return;
    SelectCode(code);
    SetModified(true);
    m_grid->Grid()->update();
}

void CCommitPolicyDlg::PostSaved()
{
    if (GetOwner() == nullptr || m_group == nullptr)
        return;
    const LPARAM period = m_allPeriods ? 4 : static_cast<WORD>(m_group->Get(policy_group_field::kSignalType));
    (void)plat::PostMessage(GetOwner()->GetSafeHwnd(), WM_PREPARED_GROUP_SAVED, 0, period);
}

void CCommitPolicyDlg::OnSave()
{
    if (m_group == nullptr || !m_handlers.save || !m_handlers.save(*m_group))
        return;
    PostSaved();
    SetModified(false);
}

void CCommitPolicyDlg::OnOK()
{
    if (m_mode != kSubmitMode || m_group == nullptr || !m_handlers.confirmSubmission ||
        !m_handlers.confirmSubmission(*m_group))
        return;
    PostSaved();
    CDialog::OnOK();
}

bool CCommitPolicyDlg::ConfirmClose()
{
    if ((m_mode != kAddMode && m_mode != kModifyMode) || !m_modified)
        return true;
    switch (plat::MessageBox(GetSafeHwnd(), "是否要保存？", "选择", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        if (m_group == nullptr || !m_handlers.save || !m_handlers.save(*m_group))
            return false;
        PostSaved();
        SetModified(false);
        return true;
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

int CCommitPolicyDlg::ColumnKind(int col) const
{
    return col >= 0 && col < static_cast<int>(m_columnKinds.size()) ? m_columnKinds[static_cast<std::size_t>(col)] : -1;
}

void CCommitPolicyDlg::BuildItemColumns(std::vector<SGridColItem>& columns)
{
    struct SColumn {
        int kind;
        const char* title;
        int width;
    };
    static constexpr SColumn kColumns[] = {{kNumberCol, "序号", 50},      {kPositionCol, "仓号", 60},
                                           {kStatusCol, "委托状态", 130}, {kSecurityCol, "证券品种", 120},
                                           {kPriceCol, "委托价格", 100},  {kQtyCol, "委托数量", 65},
                                           {kTradedCol, "成交数量", 65},  {kTradedPercentCol, "成交%", 55},
                                           {kPreCloseCol, "昨收价", 65},  {kLimitCol, "限制提交价", 90}};
    m_columnKinds.clear();
    const int dpi = PluginDpi();
    for (const SColumn& column : kColumns) {
        if (Repo() && (column.kind == kPositionCol || column.kind == kPreCloseCol || column.kind == kLimitCol))
            continue;
        m_columnKinds.push_back(column.kind);
        columns.push_back({column.kind, column.title, MulDivRound(column.width, dpi, 96)});
    }
}

std::int64_t CCommitPolicyDlg::CalcLimitSubmitPrice(const STradeSignalItem& item) const
{
    bool on = false;
    float percent = 0;
    RestrictionOf(on, percent);
    return LimitSubmitPrice(item.Get(buy_field::kPreClose), on, percent);
}

bool CCommitPolicyDlg::ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    const int kind = ColumnKind(col);
    *colour = 0;
    if (row == 0) {
        *format = Qt::AlignHCenter;
        if (kind >= 0)
            *text = Q(m_grid->Columns()[static_cast<std::size_t>(col)].title);
        return true;
    }
    *format = kind == kStatusCol ? Qt::AlignHCenter : kind == kSecurityCol ? Qt::AlignLeft : Qt::AlignRight;
    const STradeSignalItem* item = m_group != nullptr ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    if (item == nullptr)
        return false;
    const bool repo = Repo();
    const std::int64_t quantity = item->Get(repo ? repo_field::kSellQty : buy_field::kOrderQty);
    const std::int64_t traded = item->Get(signal_item_field::kServerTradedQty);
    std::string shown;
    switch (kind) {
    case kNumberCol:
        if (IsFirstPosition(*item))
            shown = std::to_string(DisplayNumber(static_cast<std::size_t>(row - 1)));
        break;
    case kPositionCol: {
        const bool anyLower = std::ranges::any_of(m_group->Items(), [](const STradeSignalItem& i) {
            return i.PositionType() == EPositionType::Second || i.PositionType() == EPositionType::Third ||
                   i.PositionType() == EPositionType::RiseAdd;
        });
        shown = anyLower ? std::string(GetBuyPositionTypeName(item->Get(signal_item_field::kPositionType))) : "---";
        break;
    }
    case kStatusCol:
        shown = GetItemStatusText(m_group, item, m_group->Get(policy_group_field::kServerGroupStatus));
        if (!IsSubmitted(*item))
            *colour = kRed;
        break;
    case kSecurityCol: {
        const std::string name = plat::GbkToUtf8(plat::Utf8ToGbkCut(item->Text(signal_item_field::kStockName), 9));
        shown = CodeOf(*item).substr(0, 6) + "   " + name;
        break;
    }
    case kPriceCol:
        if (repo) {
            shown = FormatText("%.3f", Units(item->Get(repo_field::kSellPrice)));
        } else {
            if (item->PositionType() == EPositionType::RiseAdd)
                shown = FormatText("[%.2f-%.2f]", Units(item->Get(buy_field::kRangeLowPrice)),
                                   Units(item->Get(buy_field::kRangeHighPrice)));
            else
                shown = FormatText("%.2f", Units(item->Get(buy_field::kOrderPrice)));
            std::string name;
            std::uint32_t market = 0;
            if (m_lookups != nullptr && m_lookups->GetCodeInfo(CodeOf(*item), name, market) &&
                IsAShareCode(market, CodeOf(*item)))
                shown += "及以下";
        }
        break;
    case kQtyCol: shown = std::to_string(quantity); break;
    case kTradedCol: shown = std::to_string(traded); break;
    case kTradedPercentCol:
        // An order without quantity has traded nothing of it.
        shown = FormatText("%.2f",
                           quantity > 0 ? static_cast<double>(traded) * 100.0 / static_cast<double>(quantity) : 0.0);
        break;
    case kPreCloseCol:
        shown = repo ? "--" : FormatText("%.2f", static_cast<double>(item->Get(buy_field::kPreClose)) / 10000.0);
        break;
    case kLimitCol: {
        bool on = false;
        float percent = 0;
        RestrictionOf(on, percent);
        if (!on || !IsFirstPosition(*item)) {
            shown = "--";
            break;
        }
        const std::int64_t limit = CalcLimitSubmitPrice(*item);
        const bool warn = limit >= item->Get(buy_field::kOrderPrice) && CPolicyGroupManager::CountStocks(*m_group) >= 2;
        shown = FormatText(warn ? "！%.2f及以下" : "%.2f及以下", static_cast<double>(limit) / 10000.0);
        if (warn)
            *colour = kRed;
        break;
    }
    default: return false;
    }
    *text = Q(shown);
    return true;
}

bool CCommitPolicyDlg::DrawItemHeader(QPainter& painter, int col, const QRect& cell)
{
    const int kind = ColumnKind(col);
    if (kind != kLimitCol && !(kind == kPriceCol && !Repo()))
        return false;
    const int dpi = PluginDpi();
    const int side = MulDivRound(kIconSide, dpi, 96);
    const int inset = MulDivRound(1, dpi, 96);
    const QRect icon(cell.right() - inset - side, cell.center().y() - side / 2, side, side);
    (kind == kLimitCol ? m_limitIcon : m_priceIcon) = icon;
    painter.setPen(Qt::black);
    painter.drawText(QRect(cell.left(), cell.top(), cell.width() - side - inset, cell.height()), Qt::AlignCenter,
                     Q(m_grid->Columns()[static_cast<std::size_t>(col)].title));
    painter.drawPixmap(icon, IconPixmap(m_grid->style()->standardIcon(QStyle::SP_MessageBoxQuestion), side));
    return true;
}

QRect CCommitPolicyDlg::HeaderIconRect(int col) const
{
    const int kind = ColumnKind(col);
    return kind == kLimitCol ? m_limitIcon : kind == kPriceCol ? m_priceIcon : QRect();
}

COLORREF CCommitPolicyDlg::ItemRowColour(int row)
{
    const STradeSignalItem* item =
        m_group != nullptr && row >= 1 ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    if (m_mode == kSubmitMode || m_mode == kViewMode || (item != nullptr && IsSubmitted(*item)))
        return CGenericGridWnd::kGreyColour;
    return 0xFFFFFF;
}

void CCommitPolicyDlg::OnItemRowActivated(int row)
{
    EditRow(row);
}

void CCommitPolicyDlg::OnItemSelectionChanged()
{
    CGridView* grid = m_grid->Grid();
    if (grid != nullptr)
        SelectRowsOfItem(grid->GetFocusRow());
}

void CCommitPolicyDlg::OnItemCellClick(int row, int col, const QPoint& point)
{
    if (row != 0)
        return;
    const int kind = ColumnKind(col);
    const QRect icon = HeaderIconRect(col);
    if (icon.isEmpty() || !icon.contains(point))
        return;
    const std::string text = kind == kLimitCol ? kLimitHelp : kPriceHelp;
    if (m_balloon == nullptr) {
        m_balloon = std::make_unique<CHelpView>(kBalloonWrapBytes);
        m_balloon->setWindowTitle(Q("CCommitPolicyDlg"));
        m_balloon->SetBkColor(kBalloonColour);
        m_balloon->SetBorderColor(kBalloonColour);
        m_balloon->SetTextColor(kBalloonText);
    }
    if (m_balloon->isVisible() && m_balloonText == text)
        return;
    m_balloonText = text;
    const QPoint anchor = m_grid->Grid()->mapToGlobal(point);
    m_balloon->SetAnchor(anchor.x(), anchor.y());
    m_balloon->SetText("提示：", text);
    m_balloon->ShowTip();
}

void CCommitPolicyDlg::OnItemCellHover(int row, int col, int x, int y)
{
    if (row == m_tipRow && col == m_tipCol && QPoint(x, y) == m_tipPoint)
        return;
    m_tipRow = row;
    m_tipCol = col;
    m_tipPoint = QPoint(x, y);
    CToolTipCtrl* tip = m_grid->Tooltip();
    if (tip == nullptr)
        return;
    const STradeSignalItem* item =
        m_group != nullptr && row >= 1 ? m_group->Item(static_cast<std::size_t>(row - 1)) : nullptr;
    bool on = false;
    float percent = 0;
    RestrictionOf(on, percent);
    const bool warn = item != nullptr && ColumnKind(col) == kLimitCol && on && IsFirstPosition(*item) &&
                      CalcLimitSubmitPrice(*item) >= item->Get(buy_field::kOrderPrice) &&
                      CPolicyGroupManager::CountStocks(*m_group) >= 2;
    tip->SetMaxTipWidth(MulDivRound(kTipWidth, PluginDpi(), 96));
    tip->UpdateTipText(m_grid->Grid(), warn ? Q(kLimitTip) : QString());
}
