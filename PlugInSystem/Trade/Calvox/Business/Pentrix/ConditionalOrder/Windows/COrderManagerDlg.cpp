/*
 * Runs the conditional order window: a filter row, a submit-date notice, buy and sell tabs, and
 * for each side a submitted pane above a prepared one. Pane makers have to be set before Create,
 * which calls them. Filter and tab changes end in ReloadAllLists, while GetListFilter hands out
 * the current choice. PlacePanes computes m_layout, which painting, the tip and the splitter's
 * mouse handling then share. OnDestroy saves the splitter height and takes the panes down.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/COrderManagerDlg.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CMarketStaticData.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyClock.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CPolicyGroupManager.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesDataManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CTradeCalendar.h"
#include "Business/Pentrix/ConditionalOrder/Lists/BuyGroupSelection.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerMessages.h"
#include "Business/Pentrix/ConditionalOrder/Windows/PolicyViewGlobals.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Folders.h"
#include "Platform/Presenter.h"
#include "Platform/ProfileFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QToolTip>

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLinkText = "[下单必读]";
constexpr const char* kNoticeTemplate = "系统正在为下一交易日（%04d年%02d月%02d日）做准备，暂不支持条件提交";
constexpr const char* kTipText =
    "下单必读：\n● 生效时间：9:30-(股票15:00 国债逆回购 15:30)\n● 交易品种：沪深A股及国债逆回购\n"
    "● 条件单不支持买入ST股、退市风险股及新股上市首日\n"
    "● 集合竞价期间，条件下单服务器不执行下单与撤单\n";
constexpr const char* kClearingText = "清算期间，暂不支持提交新的条件单，请稍候！";
constexpr const char* kNotTradingDayText = "选择的日期（%d）是非交易日！";
constexpr const char* kNotPastText = "选择的日期（%d）需是历史日期！";
constexpr int kLinkGap = 5;
constexpr int kNoticeSlack = 4;
constexpr int kDateEditSlack = 36;  // the drop-down button and the frame, at 96 dpi
constexpr int kNoticeHeight = 20;
constexpr int kTipWidth = 500;
// OnOneKey accepts modes 0 to 4 and ignores other values.
constexpr int kOneKeyModes = 5;
constexpr int kStopAndDeleteMode = 3;

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Packs a date into decimal digits, so that 5 March 2024 becomes 20240305 and later dates compare
// as greater numbers.
DWORD DateValue(const QDate& date)
{
    return static_cast<DWORD>(date.year() * 10000 + date.month() * 100 + date.day());
}

// The reverse of DateValue: 20240305 gives 2024, then 202403 % 100 = 3, then 5. A value of 0
// yields an invalid QDate, so ShowModeDate tests for it first.
QDate DateOf(DWORD value)
{
    return QDate(static_cast<int>(value / 10000), static_cast<int>(value / 100 % 100), static_cast<int>(value % 100));
}

// The format must hold exactly one %d. Text beyond 159 bytes would be cut off, which could split a
// UTF-8 character, so long messages need a larger buffer.
std::string Format(const char* format, DWORD value)
{
    char text[160];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

}  // namespace

// Shared by all instances and kept when a window goes. OnTimer compares with it so that the notice
// is rewritten on a change of state and not on each tick.
bool COrderManagerDlg::s_lastSubmitOpen = false;

// The dialog's ground: paints the notice and the splitter's guide line, takes the splitter's
// mouse and shows the notice's tip. It lingers after the dialog until it is deleted later, and
// the dialog may be gone by then: the dialog cuts it loose as it goes, and a mouse release of a
// drag cut short or a tooltip due meanwhile reaches nothing.
class COrderManagerDlg::Canvas final : public QWidget {
public:
    // Mouse tracking delivers moves without a pressed button, which the cursor change over the
    // splitter band depends on.
    explicit Canvas(COrderManagerDlg& owner) : m_owner(&owner) { setMouseTracking(true); }
    void ForgetOwner() { m_owner = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_owner == nullptr)
            return;
        QPainter painter(this);
        m_owner->Paint(painter);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (m_owner != nullptr)
            m_owner->MouseMove(event->position().toPoint());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (m_owner != nullptr && event->button() == Qt::LeftButton)
            m_owner->MousePress(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_owner != nullptr && event->button() == Qt::LeftButton)
            m_owner->MouseRelease(event->position().toPoint());
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            if (m_owner == nullptr || !m_owner->ShowNoticeTip(help->pos(), help->globalPos()))
                QToolTip::hideText();
            // The event counts as handled whether or not a tip was shown, so the default tooltip
            // handling does not run.
            return true;
        }
        return QWidget::event(event);
    }

private:
    COrderManagerDlg* m_owner;
};

COrderManagerDlg::COrderManagerDlg(std::string profileFile)
    : m_profileFile(profileFile.empty() ? DefaultProfileFile() : std::move(profileFile))
{
    const int stored =
        plat::GetProfileInt(m_profileFile, kProfileSection, kProfileKey, ScaleByDpi(kDefaultTopPaneHeight, Dpi()));
    // The stored height is in device pixels and may have been saved at another dpi, so it is
    // clamped for the present one.
    m_topHeight = ClampTopPaneHeight(stored, Dpi());
}

// The window is destroyed here, while this class's members still exist, because OnDestroy uses the
// profile name, the height and the panes.
COrderManagerDlg::~COrderManagerDlg()
{
    if (GetSafeHwnd() != kNullHwnd)
        DestroyWindow();
}

std::string COrderManagerDlg::DefaultProfileFile()
{
    return plat::UserConfigFolder() + "win.ini";
}

int COrderManagerDlg::Dpi() const
{
    const int dpi = PluginDpi();
    return dpi > 0 ? dpi : 96;
}

// The maker is only stored; MakePanes calls it during Create. An empty maker leaves its slot
// without a pane.
void COrderManagerDlg::SetPaneMaker(EOrderManagerPane slot, PaneMaker maker)
{
    m_makers[static_cast<std::size_t>(slot)] = std::move(maker);
}

// Null for a slot that has no maker, was not yet made or was reset by OnDestroy, so callers test
// the result.
IOrderManagerPane* COrderManagerDlg::Pane(EOrderManagerPane slot) const
{
    return m_panes[static_cast<std::size_t>(slot)].get();
}

// The order matters: controls come first, then their initial state, then the panes, and the layout
// last because it measures the tabs and moves the pane windows. If a pane cannot be made the
// window still opens, but the notice timer is not started.
bool COrderManagerDlg::Create(CWnd* parent)
{
    if (!CreateWidgetWindow(new Canvas(*this), parent))
        return false;
    GetWidget()->setFont(DialogTemplateFont(Dpi()));
    MakeControls();
    BindMessages();
    // The radio buttons are wired to clicked and the period box to activated, which Qt does not
    // emit for changes made in code, so this setup triggers no reload.
    m_todayRadio->setChecked(m_today);
    m_historyRadio->setChecked(!m_today);
    m_period->setCurrentIndex(0);
    ShowModeDate();
    // The buy tab must be index 0 and the sell tab index 1, since CurrentTab, Locate and
    // SelectSideTab rely on these numbers.
    m_tabs->addTab(Utf8("买入单"));
    m_tabs->addTab(Utf8("卖出单"));
    if (MakePanes()) {
        UpdateSubmitDateNotice();
        SetTimer(kNoticeTimer, kNoticeTimerMs);
    }
    m_tabs->setCurrentIndex(0);
    // The label stays hidden and only holds text, font and position; Paint draws the notice
    // itself, with the link beside it.
    m_notice->hide();
    // The tab switch of a user's click only: selecting tab 0 above is the initial state.
    QObject::connect(m_tabs, &QTabBar::currentChanged, GetWidget(), [this](int) { OnTabChanged(); });
    PlacePanes();
    return true;
}

void COrderManagerDlg::MakeControls()
{
    QWidget* ground = GetWidget();
    m_filters = new QWidget(ground);
    auto* row = new QHBoxLayout(m_filters);
    row->setContentsMargins(ScaleByDpi(4, Dpi()), 0, 0, 0);
    m_todayRadio = new QRadioButton(Utf8("当日条件单"), m_filters);
    m_historyRadio = new QRadioButton(Utf8("历史条件单"), m_filters);
    m_historyDate = new QDateEdit(m_filters);
    m_historyDate->setCalendarPopup(true);
    m_historyDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The width is measured from a date-shaped string in the current font, and the slack makes
    // room for the drop-down button and the frame.
    m_historyDate->setMinimumWidth(QFontMetrics(ground->font()).horizontalAdvance(QStringLiteral("0000-00-00")) +
                                   ScaleByDpi(kDateEditSlack, Dpi()));
    auto* periodLabel = new QLabel(Utf8("条件单类型："), m_filters);
    m_period = new QComboBox(m_filters);
    // The position in this list is the filter index that PeriodOfFilterIndex and
    // FilterIndexOfPeriod translate, so the order has to match theirs.
    for (const char* item : {"全部", "日线", "两小时", "60分钟", "30分钟"})
        m_period->addItem(Utf8(item));
    m_abnormalBox = new QCheckBox(Utf8("仅显示异常单"), m_filters);
    for (QWidget* control : std::initializer_list<QWidget*>{m_todayRadio, m_historyRadio, m_historyDate, periodLabel,
                                                            m_period, m_abnormalBox})
        row->addWidget(control);
    row->addStretch(1);
    // This first text still has its placeholders; UpdateSubmitDateNotice replaces it.
    m_notice = new QLabel(Utf8(kNoticeTemplate), ground);
    m_tabs = new QTabBar(ground);
    m_tabs->setDrawBase(false);
    AddControl(kToday, m_todayRadio);
    AddControl(kHistory, m_historyRadio);
    AddControl(kHistoryDate, m_historyDate);
    AddControl(kPeriod, m_period);
    AddControl(kAbnormalOnly, m_abnormalBox);
    AddControl(kNotice, m_notice);
    AddControl(kTabs, m_tabs);

    QObject::connect(m_todayRadio, &QRadioButton::clicked, ground, [this] { OnTodayRadio(true); });
    QObject::connect(m_historyRadio, &QRadioButton::clicked, ground, [this] { OnTodayRadio(false); });
    QObject::connect(m_period, &QComboBox::activated, ground, [this](int) { ReloadAllLists(); });
    QObject::connect(m_abnormalBox, &QCheckBox::clicked, ground, [this](bool checked) {
        m_abnormalOnly = checked;
        ReloadAllLists();
    });
    QObject::connect(m_historyDate, &QDateEdit::editingFinished, ground, [this] { OnHistoryDateCloseUp(); });
}

// Fills the empty slots in slot order and stops with false at the first maker that gives no pane
// or a pane without a window. Slots already filled are kept, so a second call does not replace
// them.
bool COrderManagerDlg::MakePanes()
{
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i] != nullptr || !m_makers[i])
            continue;
        m_panes[i] = m_makers[i](this);
        if (m_panes[i] == nullptr || m_panes[i]->Window() == nullptr)
            return false;
        // The buy panes start visible and the sell panes hidden, to match tab 0, which Create
        // selects.
        const bool buySide = i == static_cast<std::size_t>(EOrderManagerPane::SubmittedBuy) ||
                             i == static_cast<std::size_t>(EOrderManagerPane::PreparedBuy);
        m_panes[i]->Window()->ShowWindow(buySide ? SW_SHOW : SW_HIDE);
    }
    return true;
}

// Lets other windows reach the dialog by message. The delete and locate messages carry a group's
// date and number packed in LPARAM, and the one-key message carries its mode there.
void COrderManagerDlg::BindMessages()
{
    OnMessage(WM_ORDERMGR_RELOAD, [this](WPARAM, LPARAM) {
        ReloadAllLists();
        return LRESULT{0};
    });
    OnMessage(WM_ORDERMGR_DELETE_ONLINE, [this](WPARAM, LPARAM l) {
        DeleteOnline(UnpackGroupKey(l));
        return LRESULT{0};
    });
    OnMessage(WM_ORDERMGR_LOCATE_BUYGROUP, [this](WPARAM w, LPARAM l) {
        Locate(true, w, UnpackGroupKey(l));
        return LRESULT{0};
    });
    OnMessage(WM_ORDERMGR_LOCATE_SELLGROUP, [this](WPARAM w, LPARAM l) {
        Locate(false, w, UnpackGroupKey(l));
        return LRESULT{0};
    });
    OnMessage(WM_ORDERMGR_ONEKEY, [this](WPARAM, LPARAM l) {
        OnOneKey(static_cast<int>(l));
        return LRESULT{0};
    });
}

// Acts only if the group's side is the tab on show, and does not switch tabs. A which of 1 means
// the submitted pane and any other value the prepared one; a key with a zero part is ignored.
void COrderManagerDlg::Locate(bool buy, WPARAM which, const SGroupKey& group)
{
    if (group.tradeDate == 0 || group.groupId == 0 || CurrentTab() != (buy ? 0 : 1))
        return;
    EOrderManagerPane slot;
    if (buy)
        slot = which == 1 ? EOrderManagerPane::SubmittedBuy : EOrderManagerPane::PreparedBuy;
    else
        slot = which == 1 ? EOrderManagerPane::SubmittedSell : EOrderManagerPane::PreparedSell;
    if (IOrderManagerPane* pane = Pane(slot))
        pane->LocateGroup(group.tradeDate, group.groupId);
}

void COrderManagerDlg::DeleteOnline(const SGroupKey& key)
{
    if (key.tradeDate == 0 || key.groupId == 0)
        return;
    // The key names no side: the stored group does. One the store no longer holds is left alone.
    CPolicyGroupManager& store = m_store != nullptr ? *m_store : CPolicyGroupManager::GetInstance();
    EOrderManagerPane slot;
    // The last argument picks the side, 0 for buy and 1 for sell. Buy is asked first, so it wins
    // if both sides hold the same key.
    if (store.FindActiveGroup(key.groupId, key.tradeDate, 0) != nullptr)
        slot = EOrderManagerPane::SubmittedBuy;
    else if (store.FindActiveGroup(key.groupId, key.tradeDate, 1) != nullptr)
        slot = EOrderManagerPane::SubmittedSell;
    else
        return;
    if (IOrderManagerPane* pane = Pane(slot))
        pane->DeleteOnline(key.tradeDate, key.groupId);
}

// Runs a one-key operation with this window disabled. An empty result means that nothing was run,
// which keeps it apart from any result value of the dialog.
std::optional<int> COrderManagerDlg::RunOneKeyOver(int mode)
{
    if (GetSafeHwnd() == kNullHwnd || !m_hooks.runOneKey)
        return std::nullopt;
    EnableWindow(false);
    const int result = m_hooks.runOneKey(mode, this);
    // The window may have been destroyed while the operation ran, so its handle is tested again
    // before it is enabled.
    if (GetSafeHwnd() != kNullHwnd)
        EnableWindow(true);
    return result;
}

void COrderManagerDlg::OnOneKey(int mode)
{
    if (mode < 0 || mode >= kOneKeyModes)
        return;
    CRichesDataManagerEx* data = PolicyDataManager();
    // Only mode 0 is held back while submission is closed; the other modes run at any time.
    // Without a data manager the state is unknown and the operation goes ahead.
    if (mode == 0 && data != nullptr && !data->Calendar().CanSubmitNow(EGroupKind::Any)) {
        (void)plat::MessageBox(GetSafeHwnd(), kClearingText, "提示", MB_ICONINFORMATION);
        return;
    }
    if (m_hooks.runOneKey)
        (void)m_hooks.runOneKey(mode, this);
}

// Runs mode 3 with the given parent disabled and reduces the outcome to IDOK or 0, so a cancel and
// a missing hook look the same to the caller. The parent has to outlive the call, as it is enabled
// again afterwards.
int COrderManagerDlg::RunStopAndDeleteModal(CWnd* parent)
{
    if (parent != nullptr)
        parent->EnableWindow(false);
    const int result = m_hooks.runOneKey ? m_hooks.runOneKey(kStopAndDeleteMode, parent) : 0;
    if (parent != nullptr)
        parent->EnableWindow(true);
    return result == IDOK ? IDOK : 0;
}

void COrderManagerDlg::UpdateOneKeyButtons()
{
    for (auto& pane : m_panes)
        if (pane != nullptr && pane->Window() != nullptr && pane->Window()->GetSafeHwnd() != kNullHwnd)
            pane->UpdateOneKeyButtons();
}

// Empties the panes and, only if asked, the one-key side through its hook. The buttons are updated
// last because they depend on the emptied lists.
void COrderManagerDlg::ClearAllLists(bool withOneKey)
{
    for (auto& pane : m_panes)
        if (pane != nullptr)
            pane->ClearList();
    if (withOneKey && m_hooks.oneKeyClear)
        m_hooks.oneKeyClear();
    UpdateOneKeyButtons();
}

// Clears every pane before the first one reloads, so no pane sees another's rows from the former
// filter. The one-key side is not cleared, only asked to check again once the lists are new.
void COrderManagerDlg::ReloadAllLists()
{
    ClearAllLists(false);
    for (EOrderManagerPane slot : {EOrderManagerPane::SubmittedSell, EOrderManagerPane::PreparedSell,
                                   EOrderManagerPane::SubmittedBuy, EOrderManagerPane::PreparedBuy})
        if (IOrderManagerPane* pane = Pane(slot))
            pane->Reload();
    // The lists reloaded first took the others' rows as they were: each looks again.
    UpdateOneKeyButtons();
    if (m_hooks.oneKeyRecheck)
        m_hooks.oneKeyRecheck();
}

// Reloads just the two prepared panes, without the clearing and the one-key recheck that
// ReloadAllLists does.
void COrderManagerDlg::ReloadPreparedLists()
{
    for (EOrderManagerPane slot : {EOrderManagerPane::PreparedBuy, EOrderManagerPane::PreparedSell})
        if (IOrderManagerPane* pane = Pane(slot))
            pane->Reload();
    UpdateOneKeyButtons();
}

// Each pointer may be null if the caller does not need that value. The date is 0 in today mode,
// and the period is 4 as long as the combo box does not exist.
void COrderManagerDlg::GetListFilter(int* today, DWORD* date, BYTE* period) const
{
    if (today != nullptr)
        *today = m_today ? 1 : 0;
    if (date != nullptr)
        *date = m_today || m_historyDate == nullptr ? 0 : DateValue(m_historyDate->date());
    if (period != nullptr)
        *period = m_period != nullptr ? PeriodOfFilterIndex(m_period->currentIndex()) : BYTE{4};
}

void COrderManagerDlg::SelectPeriodFilter(int period)
{
    if (m_period == nullptr)
        return;
    // Index 0 is the entry for all periods, which already covers the wanted one, so the choice
    // stays and the lists are just reloaded.
    if (m_period->currentIndex() == 0) {
        ReloadAllLists();
        return;
    }
    const int index = FilterIndexOfPeriod(period);
    if (index == m_period->currentIndex())
        return;
    // Setting the index in code does not emit activated, so the reload has to be called here.
    m_period->setCurrentIndex(index);
    ReloadAllLists();
}

// Switches the mode from code and does nothing if it is already set. Unlike OnTodayRadio it does
// not reload the lists itself; the change is reported by CheckHistoryDate through the
// tradeDateChanged hook.
void COrderManagerDlg::SetTodayMode(int today)
{
    const bool wanted = today != 0;
    if (wanted == m_today)
        return;
    m_today = wanted;
    if (m_todayRadio != nullptr) {
        m_todayRadio->setChecked(m_today);
        m_historyRadio->setChecked(!m_today);
    }
    ShowModeDate();
    CheckHistoryDate();
    // A history shows no group to work on, whatever its rows.
    UpdateOneKeyButtons();
}

// Also runs when the radio already chosen is clicked again: the date shown then stays, but it is
// checked and the lists are reloaded. The mode is stored first because the steps after it read
// m_today.
void COrderManagerDlg::OnTodayRadio(bool today)
{
    const bool changed = today != m_today;
    m_today = today;
    if (changed)
        ShowModeDate();
    CheckHistoryDate();
    ReloadAllLists();
}

void COrderManagerDlg::ShowModeDate()
{
    CRichesDataManagerEx* data = PolicyDataManager();
    if (m_historyDate == nullptr)
        return;
    // Done before the test for data, so the date box is locked or opened for the mode even when no
    // date can be worked out.
    m_historyDate->setEnabled(!m_today);
    if (data == nullptr)
        return;
    const CTradeCalendar& calendar = data->Calendar();
    // Today's lists are those of the date groups are submitted for; a past date is chosen
    // only for the history.
    const DWORD date = m_today                  ? calendar.GetSubmitTradeDate(EGroupKind::Any)
                       : m_lastHistoryDate != 0 ? m_lastHistoryDate
                                                : calendar.GetPrevTradingDay(data->Clock().Date());
    if (date == 0)
        return;
    // Without the blocker the edit could report this date as if the user had entered it.
    const QSignalBlocker quiet(m_historyDate);
    m_historyDate->setDate(DateOf(date));
}

void COrderManagerDlg::OnHistoryDateCloseUp()
{
    CheckHistoryDate();
}

// In history mode a date is accepted only if it lies before the server's date and is a trading
// day; otherwise the user is told why and the last accepted date returns. With the server at
// 20240314, picking 20240314 is refused as not past, and Saturday 20240309 as not a trading day.
void COrderManagerDlg::CheckHistoryDate()
{
    CRichesDataManagerEx* data = PolicyDataManager();
    if (!m_today && data != nullptr && m_historyDate != nullptr) {
        const DWORD picked = DateValue(m_historyDate->date());
        const DWORD server = data->Clock().Date();
        const CTradeCalendar& calendar = data->Calendar();
        if (picked < server && calendar.IsTradingDay(picked)) {
            m_lastHistoryDate = picked;
        } else {
            (void)plat::MessageBox(GetSafeHwnd(), Format(picked < server ? kNotTradingDayText : kNotPastText, picked),
                                   "提示", MB_ICONINFORMATION);
            // Before any date has been accepted, the trading day before the server's date takes
            // its place.
            const DWORD restored = m_lastHistoryDate != 0 ? m_lastHistoryDate : calendar.GetPrevTradingDay(server);
            const QSignalBlocker quiet(m_historyDate);
            m_historyDate->setDate(DateOf(restored));
            m_lastHistoryDate = restored;
        }
    }
    // Called in both modes and after a refused date too, so the hook must not take the call as
    // proof of a changed date.
    if (m_hooks.tradeDateChanged)
        m_hooks.tradeDateChanged();
}

int COrderManagerDlg::CurrentTab() const
{
    return m_tabs != nullptr ? m_tabs->currentIndex() : 0;
}

void COrderManagerDlg::SelectSideTab(bool buy)
{
    if (m_tabs == nullptr)
        return;
    // The signal is held back and the handler called directly. It thus runs exactly once, also
    // when the tab is already current and Qt would emit nothing.
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(buy ? 0 : 1);
    OnTabChanged();
}

void COrderManagerDlg::OnTabChanged()
{
    // The lists are reloaded before the panes are shown, so the new side does not appear with old
    // rows.
    ReloadAllLists();
    ShowTabPanes();
    if (m_today && m_hooks.refreshGroupData)
        m_hooks.refreshGroupData(1);
}

void COrderManagerDlg::ShowTabPanes()
{
    const bool buy = CurrentTab() == 0;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i] == nullptr || m_panes[i]->Window() == nullptr)
            continue;
        const bool buySide = i == static_cast<std::size_t>(EOrderManagerPane::SubmittedBuy) ||
                             i == static_cast<std::size_t>(EOrderManagerPane::PreparedBuy);
        m_panes[i]->Window()->ShowWindow(buySide == buy ? SW_SHOW : SW_HIDE);
    }
}

// Does nothing for an empty code, without a data manager, or for a code the static data does not
// allow.
void COrderManagerDlg::OpenSellSideForCode(const std::string& code)
{
    CRichesDataManagerEx* data = PolicyDataManager();
    if (code.empty() || data == nullptr || !data->StaticData().IsCodeAllowed(code, false))
        return;
    // The tab switch reloads the lists, so it has to come before the sell group is opened.
    SelectSideTab(false);
    if (IOrderManagerPane* pane = Pane(EOrderManagerPane::PreparedSell))
        pane->OpenSellGroupForCode(code);
}

// Answers 1 or 0 over both sides, whichever tab is on show. In history mode it is 0 whatever the
// panes hold, because those rows are not there to be worked on.
int COrderManagerDlg::HasSubmittedRows() const
{
    const auto rows = [this](EOrderManagerPane slot) { return Pane(slot) != nullptr ? Pane(slot)->RowCount() : 0; };
    return m_today && (rows(EOrderManagerPane::SubmittedBuy) > 0 || rows(EOrderManagerPane::SubmittedSell) > 0) ? 1 : 0;
}

int COrderManagerDlg::HasPreparedRows() const
{
    const auto rows = [this](EOrderManagerPane slot) { return Pane(slot) != nullptr ? Pane(slot)->RowCount() : 0; };
    return m_today && (rows(EOrderManagerPane::PreparedBuy) > 0 || rows(EOrderManagerPane::PreparedSell) > 0) ? 1 : 0;
}

void COrderManagerDlg::UpdateSubmitDateNotice()
{
    CRichesDataManagerEx* data = PolicyDataManager();
    if (data == nullptr || m_notice == nullptr)
        return;
    const CTradeCalendar& calendar = data->Calendar();
    m_notice->setText(QString::fromStdString(
        SubmitDateNotice(calendar.GetSubmitTradeDate(EGroupKind::Any), calendar.CanSubmitNow(EGroupKind::Any))));
    // The row is divided by the width of the notice text, so a new text needs a new layout.
    PlacePanes();
}

std::string COrderManagerDlg::NoticeText() const
{
    return m_notice != nullptr ? m_notice->text().toStdString() : std::string();
}

void COrderManagerDlg::OnTimer(UINT_PTR id)
{
    if (id != kNoticeTimer)
        return;
    CRichesDataManagerEx* data = PolicyDataManager();
    if (data == nullptr)
        return;
    // The trade date is updated before the calendar is asked whether submission is open, so that
    // the answer and the notice belong to the same date.
    data->Calendar().UpdateTradeDate();
    const bool open = data->Calendar().CanSubmitNow(EGroupKind::Any);
    if (open != s_lastSubmitOpen) {
        UpdateSubmitDateNotice();
        s_lastSubmitOpen = open;
    }
    // Keeps the date shown in today mode in step when the submit date moves on while the window is
    // open.
    if (m_today)
        ShowModeDate();
}

void COrderManagerDlg::OnSize(UINT, int, int)
{
    PlacePanes();
}

// The single place where the controls and panes get their geometry. It measures the tabs, the
// notice and the filters, has LayOutOrderManager work out the rectangles and keeps them in
// m_layout. Before the controls exist it does nothing, so an early size event does no harm.
void COrderManagerDlg::PlacePanes()
{
    QWidget* ground = GetWidget();
    if (ground == nullptr || m_tabs == nullptr)
        return;
    const int dpi = Dpi();
    SOrderManagerInput in;
    in.client = ground->rect();
    in.dpi = dpi;
    in.tabItemHeight = m_tabs->count() > 0 ? m_tabs->tabRect(0).height() : 0;
    // QRect::right() is the last pixel inside, so a tab at 60 with a width of 60 gives 119, and
    // the 1 makes it the edge at 120.
    in.tabsRight = m_tabs->count() > 1 ? m_tabs->tabRect(1).right() + 1 : 0;
    in.topHeight = m_topHeight;
    // The notice is as wide as its text and the link, so the filters keep the rest of the row.
    const QFontMetrics metrics(m_notice->font());
    const int noticeWidth = metrics.horizontalAdvance(m_notice->text()) + metrics.horizontalAdvance(Utf8(kLinkText)) +
                            ScaleByDpi(kLinkGap + kNoticeSlack, dpi);
    in.noticeSize = QSize(noticeWidth, ScaleByDpi(kNoticeHeight, dpi));
    in.filtersWidth = m_filters->sizeHint().width();
    m_layout = LayOutOrderManager(in);
    m_notice->setGeometry(m_layout.notice);
    // The filters keep the row up to the notice, or the whole row when the notice moved down.
    const bool noticeBeside = m_layout.notice.top() < m_layout.tabs.top();
    m_filters->setGeometry(0, 0, noticeBeside ? std::max(0, m_layout.notice.left()) : in.client.width(),
                           m_layout.tabs.top());
    m_tabs->setGeometry(m_layout.tabs);
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        CWnd* window = m_panes[i] != nullptr ? m_panes[i]->Window() : nullptr;
        QWidget* widget = CWidgetWnd::WidgetOf(window);
        if (widget == nullptr)
            continue;
        const bool upper = i == static_cast<std::size_t>(EOrderManagerPane::SubmittedBuy) ||
                           i == static_cast<std::size_t>(EOrderManagerPane::SubmittedSell);
        widget->setGeometry(upper ? m_layout.upper : m_layout.lower);
        if (upper)
            widget->setFont(ground->font());
    }
    // The notice is painted on the ground and not by a child widget, so moving it needs a repaint.
    ground->update();
}

void COrderManagerDlg::Paint(QPainter& painter)
{
    if (m_notice == nullptr)
        return;
    const QRect area = m_layout.notice;
    QFont font = m_notice->font();
    painter.setFont(font);
    const int linkWidth = painter.fontMetrics().horizontalAdvance(Utf8(kLinkText));
    painter.setPen(QColor(255, 0, 0));
    QRect textArea = area;
    // Both texts are right-aligned in the same area. Ending the red one early by the link's width
    // and the gap, 75 pixels for a link of 70 at 96 dpi, keeps them from overlapping.
    textArea.setRight(area.right() - linkWidth - ScaleByDpi(kLinkGap, Dpi()));
    painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, m_notice->text());
    font.setUnderline(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, Utf8(kLinkText));
    // The guide stays at -1 until the drag has reached an allowed position, so a mere press draws
    // no line.
    if (m_dragging && m_guideY >= 0) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(m_layout.upper.left(), m_guideY, m_layout.upper.right(), m_guideY);
    }
}

bool COrderManagerDlg::ShowNoticeTip(QPoint at, QPoint global)
{
    if (!m_layout.notice.contains(at))
        return false;
    // Escaping keeps the tip's characters from being read as markup, and pre-wrap keeps its line
    // breaks. The rectangle makes Qt hide the tip once the cursor leaves the notice.
    QToolTip::showText(global,
                       QStringLiteral("<div style='max-width:%1px; white-space:pre-wrap'>%2</div>")
                           .arg(kTipWidth)
                           .arg(Utf8(kTipText).toHtmlEscaped()),
                       GetWidget(), m_layout.notice);
    return true;
}

void COrderManagerDlg::MouseMove(QPoint at)
{
    QWidget* ground = GetWidget();
    if (m_layout.splitterBand.contains(at) || m_dragging)
        ground->setCursor(Qt::SizeVerCursor);
    else
        ground->unsetCursor();
    // Outside the allowed range the guide stays at its last allowed position while the drag goes
    // on.
    if (m_dragging && SplitterGuideAllowed(m_layout, at.y(), Dpi())) {
        m_guideY = at.y();
        ground->update();
    }
}

void COrderManagerDlg::MousePress(QPoint at)
{
    if (!m_layout.splitterBand.contains(at))
        return;
    m_dragging = true;
    GetWidget()->setCursor(Qt::SizeVerCursor);
    // The grab brings moves and the release here even when the cursor leaves the window.
    // MouseRelease gives it back, or OnDestroy if the window goes first.
    GetWidget()->grabMouse();
}

void COrderManagerDlg::MouseRelease(QPoint)
{
    if (!m_dragging)
        return;
    // A press without a move leaves the guide at -1, so the height does not change.
    if (m_guideY >= 0 && SplitterDropAllowed(m_layout, m_guideY, Dpi())) {
        // The guide is in window coordinates and the height counts from the upper pane's top: a
        // guide at 340 over a top of 60 gives 280.
        m_topHeight = m_guideY - m_layout.upper.top();
        PlacePanes();
    }
    m_guideY = -1;
    m_dragging = false;
    GetWidget()->releaseMouse();
    GetWidget()->unsetCursor();
    GetWidget()->update();
}

// Stops the timer, lets go of the mouse and the canvas, saves the splitter height and then takes
// down the panes.
void COrderManagerDlg::OnDestroy()
{
    KillTimer(kNoticeTimer);
    // A splitter drag the window's going cuts short gives the mouse back: the ground keeps
    // every mouse event of the program while it holds the grab, and it lingers until it is
    // deleted later, when this object may be gone.
    if (QWidget* ground = GetWidget()) {
        if (m_dragging) {
            ground->releaseMouse();
            ground->unsetCursor();
        }
        if (auto* canvas = dynamic_cast<Canvas*>(ground))
            canvas->ForgetOwner();
    }
    m_dragging = false;
    m_guideY = -1;
    (void)plat::WriteProfileString(m_profileFile, kProfileSection, kProfileKey, std::to_string(m_topHeight));
    for (auto& pane : m_panes) {
        // A pane's window is destroyed before the pane object is released. Afterwards Pane returns
        // null, so a late call finds no pane to act on.
        if (pane != nullptr && pane->Window() != nullptr && pane->Window()->GetSafeHwnd() != kNullHwnd)
            pane->Window()->DestroyWindow();
        pane.reset();
    }
}
