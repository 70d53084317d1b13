#pragma once

// The tabbed panel that fills the conditional-order view: the filters (today or a past trade
// date, the K-line period, abnormal stops only), the notice of the date groups can be submitted
// for, and the two direction tabs, each with its submitted groups above its prepared groups and
// a splitter between them whose place is kept in the user's profile. It routes the private
// messages the lists and dialogs send each other. The four lists are panes put into their slots
// by the code that builds them; an empty slot shows nothing. UI thread.
#include "Business/Pentrix/ConditionalOrder/Windows/IOrderManagerPane.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OrderManagerLayout.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CPolicyGroupManager;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPainter;
class QRadioButton;
class QTabBar;
struct SGroupKey;

// What the dialog asks of the view and of the one-key dialog. Each may be empty.
struct SOrderManagerHooks {
    std::function<void()> tradeDateChanged;  // the date or the today/history choice may have changed
    std::function<void(int statusOnly)> refreshGroupData;
    // Runs the one-key dialog modally in mode 0..4 over parent; its result.
    std::function<int(int mode, CWnd* parent)> runOneKey;
    std::function<void()> oneKeyRecheck;  // an open one-key dialog checks its list again
    std::function<void()> oneKeyClear;    // an open one-key dialog empties its list
};

class COrderManagerDlg final : public CWidgetWnd {
public:
    enum ControlId : int {
        kToday = 1606,
        kHistory = 1607,
        kHistoryDate = 1470,
        kPeriod = 2020,
        kAbnormalOnly = 1667,
        kNotice = 1464,
        kTabs = 1446,
    };
    static constexpr int kTemplateId = 3053;
    static constexpr UINT_PTR kNoticeTimer = 10000;
    static constexpr UINT kNoticeTimerMs = 500;
    using PaneMaker = std::function<std::unique_ptr<IOrderManagerPane>(CWnd* parent)>;

    // profileFile: where "TopWndHeight" is kept; the user's win.ini when empty.
    explicit COrderManagerDlg(std::string profileFile = {});
    ~COrderManagerDlg() override;

    void SetHooks(SOrderManagerHooks hooks) { m_hooks = std::move(hooks); }
    // Before Create: how the pane of a slot is made.
    void SetPaneMaker(EOrderManagerPane slot, PaneMaker maker);
    // The store the side of a deleted group is read from; the process's one by default.
    void SetGroupStore(CPolicyGroupManager* store) { m_store = store; }
    [[nodiscard]] bool HasPaneMaker(EOrderManagerPane slot) const
    {
        return bool(m_makers[static_cast<std::size_t>(slot)]);
    }
    // Makes the window as a child of parent; false when it cannot.
    bool Create(CWnd* parent);

    void ReloadAllLists();
    void ClearAllLists(bool withOneKey);
    void ReloadPreparedLists();
    // today 1 or 0; date yyyymmdd in history mode (0 in today mode); period 0..3, 4 for all.
    void GetListFilter(int* today, DWORD* date, BYTE* period) const;
    void SelectPeriodFilter(int period);
    void SetTodayMode(int today);
    void SelectSideTab(bool buy);
    void OpenSellSideForCode(const std::string& code);
    [[nodiscard]] int HasSubmittedRows() const;
    [[nodiscard]] int HasPreparedRows() const;
    [[nodiscard]] bool IsAbnormalOnly() const { return m_abnormalOnly; }
    // Each list enables its one-key buttons again: those of the prepared lists while
    // HasPreparedRows, those of the submitted lists while HasSubmittedRows.
    void UpdateOneKeyButtons();
    int RunStopAndDeleteModal(CWnd* parent);
    // The one-key dialog in mode over this dialog, which is disabled meanwhile; its result, or
    // nothing when this dialog has no window or there is no one-key dialog.
    std::optional<int> RunOneKeyOver(int mode);
    void UpdateSubmitDateNotice();
    // The picker's close-up: the history-date check.
    void OnHistoryDateCloseUp();

    [[nodiscard]] IOrderManagerPane* Pane(EOrderManagerPane slot) const;
    [[nodiscard]] int TopPaneHeight() const { return m_topHeight; }
    [[nodiscard]] const SOrderManagerLayout& Layout() const { return m_layout; }
    [[nodiscard]] int CurrentTab() const;
    [[nodiscard]] std::string NoticeText() const;

    [[nodiscard]] static std::string DefaultProfileFile();
    static constexpr const char* kProfileSection = "PolicyGroupView";
    static constexpr const char* kProfileKey = "TopWndHeight";

protected:
    void OnTimer(UINT_PTR id) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    class Canvas;
    friend class Canvas;

    void MakeControls();
    bool MakePanes();
    void BindMessages();
    void OnTodayRadio(bool today);
    void CheckHistoryDate();
    // The date box: today's submit date (not to be chosen) in today mode, the history date
    // last accepted (else the trading day before the server's) in history mode.
    void ShowModeDate();
    void OnTabChanged();
    void ShowTabPanes();
    void PlacePanes();
    void OnOneKey(int mode);
    void Locate(bool buy, WPARAM which, const SGroupKey& group);
    void DeleteOnline(const SGroupKey& key);
    void Paint(QPainter& painter);
    void MouseMove(QPoint at);
    void MousePress(QPoint at);
    void MouseRelease(QPoint at);
    [[nodiscard]] bool ShowNoticeTip(QPoint at, QPoint global);
    [[nodiscard]] int Dpi() const;

    std::string m_profileFile;
    SOrderManagerHooks m_hooks;
    std::array<PaneMaker, kOrderManagerPaneCount> m_makers;
    std::array<std::unique_ptr<IOrderManagerPane>, kOrderManagerPaneCount> m_panes;
    bool m_today = true;
    DWORD m_lastHistoryDate = 0;
    bool m_abnormalOnly = false;
    int m_topHeight = 0;
    SOrderManagerLayout m_layout;
    bool m_dragging = false;
    int m_guideY = -1;  // none until the first move of a drag
    // The last state of submitting the timer saw, shared by every manager dialog.
    static bool s_lastSubmitOpen;

    QWidget* m_filters = nullptr;
    QRadioButton* m_todayRadio = nullptr;
    QRadioButton* m_historyRadio = nullptr;
    QDateEdit* m_historyDate = nullptr;
    QComboBox* m_period = nullptr;
    QCheckBox* m_abnormalBox = nullptr;
    QLabel* m_notice = nullptr;
    QTabBar* m_tabs = nullptr;
    CPolicyGroupManager* m_store = nullptr;
};
