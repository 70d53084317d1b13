#pragma once

// The buy-group dialog (3058, "提交买入条件单"): one stock or reverse-repo buy group with its
// header (shareholder accounts, funds, trade date, K-line period, time window, effective time)
// and its orders, one row each. Securities are added, changed, deleted and moved through the
// item editor. It sends nothing to the server: saving and confirming a submission hand the
// group to the handlers its list gives (SBuyGroupCommitHandlers). UI thread.
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"
#include "Platform/Widgets/CDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDialogGround;
class CHelpView;
class CRichesManagerSetting;
class IBuyItemLookups;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SPolicyGroup;
class STradeSignalItem;
struct SBuyGroupForm;

// Posted to the list that opened the dialog after a save or a confirmed submission: wParam 0,
// lParam the group's period, 4 when the list shows all periods.
inline constexpr UINT WM_PREPARED_GROUP_SAVED = WM_USER + 1000;

// The checks and saving behind 保存 and 确认提交, which the group's list provides. Each answers
// whether it succeeded; a missing one refuses. Saving reads the dialog's controls from the
// form and may set its date back.
struct SBuyGroupCommitHandlers {
    std::function<bool(SPolicyGroup& group, SBuyGroupForm& form)> save;
    std::function<bool(SPolicyGroup& group)> confirmSubmission;
};

class CCommitPolicyDlg final : public CDialog, private IBuyItemGridOwner {
public:
    enum ControlId : int {
        kShanghaiAccount = 1461,
        kShenzhenAccount = 1462,
        kFunds = 1228,
        kReference = 1515,
        kDate = 1466,
        kPeriodLabel = 1653,
        kPeriod = 1302,
        kWindow = 1516,
        kBeginHour = 1455,
        kBeginMinute = 1457,
        kEndHour = 1456,
        kEndMinute = 1458,
        kAdd = 1130,
        kDelete = 1133,
        kUp = 1406,
        kDown = 1517,
        kSave = 1227,
        kView = 1407,
        kSubmitted = 1555,
        kMaxAdd = 1571,
        kResubmit = 1572,
        kRestriction = 1610,
        kRules1 = 1409,
        kRules2 = 1410,
        kFirstRules1 = 1615,
        kFirstRules2 = 1616,
        kFirstRules3 = 1617,
        kLockedNote = 1574,
        kGrid = 1463,
    };
    static constexpr int kTemplateId = 3058;
    // Grid columns by kind; a repo group has no 仓号, 昨收价 and 限制提交价.
    enum Column : int {
        kNumberCol = 0,
        kPositionCol,
        kStatusCol,
        kSecurityCol,
        kPriceCol,
        kQtyCol,
        kTradedCol,
        kTradedPercentCol,
        kPreCloseCol,
        kLimitCol
    };

    CCommitPolicyDlg(SPolicyGroup* group, int mode, CWnd* parent);
    ~CCommitPolicyDlg() override;

    // Before DoModal. A list that shows all periods sets the flag.
    void SetAllPeriods(bool all) { m_allPeriods = all; }
    void SetLookups(const IBuyItemLookups* lookups) { m_lookups = lookups; }
    // The account's settings (the buy restriction); without them there is none.
    void SetSettings(const CRichesManagerSetting* settings) { m_settings = settings; }
    void SetCommitHandlers(SBuyGroupCommitHandlers handlers) { m_handlers = std::move(handlers); }

    // The dialog open in the process, or null.
    [[nodiscard]] static CCommitPolicyDlg* OpenInstance();
    [[nodiscard]] BOOL ContainsStock(char market, const char* code) const;
    [[nodiscard]] bool AllPeriods() const { return m_allPeriods; }
    [[nodiscard]] bool IsModified() const { return m_modified; }
    [[nodiscard]] bool IsHeaderLocked() const { return m_headerLocked; }
    [[nodiscard]] CBuyItemGrid* ItemGrid() const { return m_grid; }
    [[nodiscard]] CHelpView* HelpBalloon() const { return m_balloon.get(); }
    [[nodiscard]] QRect HeaderIconRect(int col) const;
    // The grid's item row (1 = the first order) as the user double-clicks it.
    void EditRow(int row);
    // Selects every row of the order's code, as a click on one of them does.
    void SelectRowsOfItem(int row);
    [[nodiscard]] std::int64_t CalcLimitSubmitPrice(const STradeSignalItem& item) const;
    // What the controls hold, as the checks read them.
    [[nodiscard]] SBuyGroupForm Form() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    // IBuyItemGridOwner
    void BuildItemColumns(std::vector<SGridColItem>& columns) override;
    bool ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    bool DrawItemHeader(QPainter& painter, int col, const QRect& cell) override;
    [[nodiscard]] COLORREF ItemRowColour(int row) override;
    void OnItemRowActivated(int row) override;
    void OnItemSelectionChanged() override;
    void OnItemCellClick(int row, int col, const QPoint& point) override;
    void OnItemCellHover(int row, int col, int x, int y) override;

    void MakeControls();
    void InitControls();
    void FillAccounts();
    void FillTimeWindows(int period);
    void ApplyTimeWindow();
    void FillMinutes(QComboBox* hour, QComboBox* minute);
    void SelectHourMinute(QComboBox* hour, QComboBox* minute, DWORD hhmmss);
    void UpdateControls();
    void UpdateItemButtons();
    void SetModified(bool modified);
    void AdaptTextsForRepo();
    void RefreshReferenceFunds();
    void RestrictionOf(bool& on, float& percent) const;
    void OnAddItem();
    void OnDeleteItem();
    void OnMove(bool up);
    void OnSave();
    // The save handler on the controls' values; the picker takes back a date it refused.
    bool RunSave();
    void OnDateCloseUp();
    // Ends the dialog after "是否要保存？" when it asks; false keeps it open.
    bool ConfirmClose();
    void PostSaved();
    void SelectCode(const std::string& code);
    [[nodiscard]] std::vector<std::size_t> SelectedItems() const;
    // The ordinal of the item's security among the group's first positions (moves go by it).
    [[nodiscard]] int DisplayNumber(std::size_t item) const;
    // The first positions of the group up to and including the item: the 序号 of a first position.
    [[nodiscard]] int FirstPositionsUpTo(std::size_t item) const;
    [[nodiscard]] int FirstPositionCount() const;
    [[nodiscard]] DWORD ChosenDate() const;
    void SetChosenDate(DWORD date);
    [[nodiscard]] bool Repo() const;
    [[nodiscard]] int ColumnKind(int col) const;
    void Tip(const std::string& text);

    SPolicyGroup* m_group;
    int m_mode;
    bool m_allPeriods = false;
    bool m_headerLocked = false;
    bool m_modified = false;
    const IBuyItemLookups* m_lookups = nullptr;
    const CRichesManagerSetting* m_settings = nullptr;
    SBuyGroupCommitHandlers m_handlers;
    std::vector<int> m_columnKinds;
    QRect m_priceIcon;
    QRect m_limitIcon;
    int m_tipRow = -1, m_tipCol = -1;
    QPoint m_tipPoint;
    std::unique_ptr<CHelpView> m_balloon;
    std::string m_balloonText;

    CDialogGround* m_ground = nullptr;
    CBuyItemGrid* m_grid = nullptr;
    QComboBox* m_shanghai = nullptr;
    QComboBox* m_shenzhen = nullptr;
    QLineEdit* m_funds = nullptr;
    QLabel* m_reference = nullptr;
    QDateEdit* m_date = nullptr;
    QLabel* m_periodLabel = nullptr;
    QComboBox* m_period = nullptr;
    QComboBox* m_window = nullptr;
    QComboBox* m_beginHour = nullptr;
    QComboBox* m_beginMinute = nullptr;
    QComboBox* m_endHour = nullptr;
    QComboBox* m_endMinute = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_view = nullptr;
};
