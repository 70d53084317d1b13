#pragma once

// The sell-condition editor: one sell group of one held security, edited, viewed or confirmed
// for submission in three sections (key information, quote modes, conditions). It owns the
// window logic; the condition panels sit in the conditions section's slot and reach the
// editor through the services below. The caller hands over its copy of the group, which the
// editor writes into. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Common/ReqData/CReqData.h"
#include "Platform/Widgets/CDialog.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDlgDownloadProgress;
class CNumberEdit;
class COrderSpin;
class CPriceEdit;
class CSellConditionArea;
class CSellPolicySection;
class CToolTipCtrl;
class IDownPolicyCheck;
class IPolicyManagerHost;
class ISellConditionArea;
class ISellEditorData;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class SPolicyGroup;
class STradeSignalItem;
enum class EGroupKind : BYTE;

struct SStepInfo {
    int step = 0;
    QRect title;  // the section's top strip
    QRect body;   // the whole section
    std::array<int, 50> ids{};
};

class CDlgSellPolicy final : public CDialog, public CReqData, public CRichesOrderManagerEx {
public:
    static constexpr int kTemplateId = 3060;
    // Controls the callers and the panels name.
    static constexpr int kCodeId = 1586;
    static constexpr int kBuyCostId = 1226;
    static constexpr int kQuantityId = 1004;
    static constexpr int kShareholderId = 1145;
    static constexpr int kBuyDateId = 1466;
    static constexpr int kPlannedDateId = 1470;
    static constexpr int kRangeHighId = 1228;
    static constexpr int kPreCloseId = 1230;
    static constexpr int kSellTypeId = 2020;
    static constexpr int kBeginHourId = 1455;
    static constexpr int kBeginMinuteId = 1457;
    static constexpr int kEndHourId = 1456;
    static constexpr int kEndMinuteId = 1458;
    static constexpr int kBuyBarId = 1516;
    static constexpr int kNameId = 1440;
    static constexpr int kCostReferenceId = 1399;
    static constexpr int kQuantityReferenceId = 1471;
    static constexpr int kRangeTextId = 1494;
    static constexpr int kPreCloseTextId = 1593;
    static constexpr int kProtectId = 1227;
    static constexpr int kConciseId = 1562;
    static constexpr int kConfirmId = 1597;
    static constexpr int kSaveId = 1514;
    static constexpr int kSubmitId = 1165;
    static constexpr int kResubmitTextId = 1572;
    static constexpr int kCloseId = 1560;
    static constexpr int kConditionsId = 1561;
    static constexpr int kHiddenButtonIds[2] = {1568, 1029};

    // group: the caller's copy, written into; mode: a sell_editor_mode; step: 0 key information,
    // 1 the later steps; saveAs: the group is a copy made by "save as".
    CDlgSellPolicy(SPolicyGroup* group, int mode, int step, CWnd* parent, BYTE saveAs = 0);
    ~CDlgSellPolicy() override;

    // Before DoModal. Without data the lookups give 0; without an area the editor makes the
    // condition panels itself.
    void SetDataSource(ISellEditorData* data) { m_data = data; }
    void SetConditionArea(ISellConditionArea* area) { m_area = area; }
    // The area the editor made, null when one was set or before the window exists.
    [[nodiscard]] CSellConditionArea* OwnConditionArea() const { return m_ownArea.get(); }
    // The empty widget the condition panels are placed in.
    [[nodiscard]] QWidget* ConditionSlot() const { return m_conditionSlot; }

    // The open editor of the process, for the conditional-order view; null while none is open.
    [[nodiscard]] static CDlgSellPolicy* Current();

    // Services of the panels and their dialogs. Prices in currency units.
    [[nodiscard]] double GetBuyCost() const;
    [[nodiscard]] double GetBaseRangeHigh() const;
    [[nodiscard]] double GetPreClose() const;
    // The entered range high, raised to the quote's second price while the planned trade date
    // is not before the current trade date.
    [[nodiscard]] double GetRangeHigh() const;
    [[nodiscard]] double GetMaxRangeRise() const;
    [[nodiscard]] double GetFallbackFromRise() const;
    [[nodiscard]] double GetFallFromHigh() const;
    [[nodiscard]] double GetRiseOverCost() const;
    // Scaled by 10,000 and rounded to the cent.
    [[nodiscard]] std::int64_t GetFallbackTriggerPrice(float percent) const;
    [[nodiscard]] std::int64_t GetFallFromHighTriggerPrice(float percent) const;
    [[nodiscard]] double GetLatestPrice() const;
    // The selected sell type (0 daily .. 3 thirty-minute) and its text.
    [[nodiscard]] int GetSellType(std::string* text) const;
    // hhmmss of the effective window; false (and 0) when a time combo has no selection.
    bool GetOrderEffectiveTimes(DWORD& begin, DWORD& end) const;
    void UpdateControlsState();
    // In the modes that edit, once shown: the modified flag, which enables Save.
    void SetChanged(bool changed);
    [[nodiscard]] bool IsModified() const { return m_modified; }
    // The group's trade date lies before today's (always without data): its lines are grey.
    [[nodiscard]] bool IsGroupOutdated() const;
    // The restriction is on for every selected condition.
    [[nodiscard]] bool RestrictsAllConditions() const;
    [[nodiscard]] int CountConditions(int type) const;
    // Adds an entry of the condition type (1..7) after its last one, or removes the entry at
    // index and closes the gap; the panels follow. Nothing beyond a type's allowed entries.
    void AddRemoveCondition(bool add, int type, int index);
    // "增删条件": the chooser, then every type added or removed as ticked.
    void OnChooseConditions();
    // With apply set every panel's enable box takes value; otherwise whether all are ticked.
    bool ApplyRestrictSubmission(bool apply, bool value);
    [[nodiscard]] std::string GetConditionStatusText(bool show, std::span<const BYTE> status) const;
    void ShowConditionDetail(int type);
    void OpenFallbackCalculator(IDownPolicyCheck* checkPanel);

    // The checks before a save or a submission, in the order they run there; each shows its
    // first refusal in a box and gives false.
    [[nodiscard]] bool CheckKeyInfo();
    [[nodiscard]] bool CheckPreClose();
    [[nodiscard]] bool CheckBuyDate();
    [[nodiscard]] bool CheckTradeDate();
    [[nodiscard]] bool CheckConditions();
    [[nodiscard]] bool CheckQuoteModes();
    // Writes the controls into the group; false when the effective window cannot be read or
    // is empty, or a condition panel refused to save.
    bool SaveToGroup();
    // Save: checks, writes and stores the group; the editor stays open. False when a check or
    // the store refused.
    bool SavePolicy();
    // Close, Esc and the window's close: a modified group is offered for saving first.
    void OnCloseRequest();
    // "确认提交" in the confirm mode: checks, then sends the group (6112) or asks about a
    // group deleted by another client.
    void OnSubmit();
    // The view and its manager dialog, told to select the saved group and asked whether the
    // server holds the group as deleted; null leaves those steps out.
    void SetManagerHost(IPolicyManagerHost* host) { m_managerHost = host; }
    // Whether the conditional-order view and its order manager still exist; the update waits
    // end when they go. Unset: always.
    void SetViewAlive(std::function<bool()> alive) { m_viewAlive = std::move(alive); }
    // A submitted group whose extended fall-back limits changed: each changed entry's order is
    // cancelled and the item added again under the progress window, at most kFallbackStopMs
    // per entry. True once the add was answered; false when it stopped early or waits for it.
    bool StopExtendedFallback();
    static constexpr std::uint32_t kFallbackStopMs = 20000;
    static constexpr std::uint32_t kFallbackLookMs = 1000;
    [[nodiscard]] CDlgDownloadProgress* Progress() const { return m_progress.get(); }

    [[nodiscard]] int Mode() const { return m_mode; }
    [[nodiscard]] int Step() const { return m_step; }
    [[nodiscard]] char Market() const { return m_market.empty() ? '\0' : m_market[0]; }
    [[nodiscard]] float QuoteSecondPrice() const { return m_secondPrice; }
    [[nodiscard]] std::span<const SStepInfo> Steps() const { return m_steps; }
    [[nodiscard]] QString ProtectTooltip() const;

protected:
    bool OnInitDialog() override;
    void OnShowWindow(BOOL show, UINT status) override;
    void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) override;
    void OnCancel() override;
    void OnDestroy() override;

    // Answers of the request part.
    void OnQuoteAnswer(std::span<const BYTE> quoteData) override;
    void OnSecurityInfoAnswer() override;
    void OnAddPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnAddPoliciesReply(std::span<const BYTE> answer) override;
    void OnPositionsAnswer() override;

private:
    struct SControls;

    void BuildForm();
    void BuildKeySection();
    void BuildQuoteSection();
    void BuildSteps();
    // Tells the investor that a second entry of a one-entry condition of the loaded order goes.
    void TellOfSecondEntries();
    void ConnectInputs();
    void InitDatePickers();
    void FillCombos();
    void FillQuoteModeCombos();
    void LoadGroup();
    void FillMinutes(QComboBox* minutes, int hour);
    void OnHourChange(QComboBox* hour, QComboBox* minutes);
    void OnSellTypeChange();
    // The panels are laid out again, in the form and state the editor has now.
    void LayoutConditionArea();
    void RefreshRangeTexts();
    void OnCodeChange();
    void ClearSecurity();
    void FillShareholders();
    void RefreshProtectTooltip();
    void OnConfirm();
    void OnProtect();
    void OnConcise();
    void RunStopLossRules();
    void RunTakeProfitRules();
    void AfterQuoteRules(bool& skipNext);
    void RefreshCageNote();
    void StepPercent(CNumberEdit* edit, int direction, bool repaintAcrossZero);
    [[nodiscard]] std::string PreCloseText(float price, DWORD date) const;
    [[nodiscard]] DWORD PlannedDate() const;
    [[nodiscard]] DWORD BuyDate() const;
    [[nodiscard]] EGroupKind GroupKind() const;
    // Shows the refusal in the editor's tip box; always false.
    bool Refuse(const std::string& text) const;
    void SaveQuoteModes(STradeSignalItem& item) const;
    void PostListRefresh() const;
    // True when the submit date refuses the group (and it was said why).
    bool RefuseSubmitDate();
    // One entry's wait under the progress window; false with the text (empty when the view
    // went) when it gave up.
    bool AwaitFallbackStop(WORD policyId, std::string& error);
    [[nodiscard]] bool ViewAlive() const { return !m_viewAlive || m_viewAlive(); }

    SPolicyGroup* m_group;
    int m_mode;
    int m_initialMode;
    int m_step;
    BYTE m_saveAs;
    bool m_shown = false;
    bool m_modified = false;
    bool m_skipStopLoss = true;
    bool m_skipTakeProfit = true;
    // The warning about a changed buy time is shown once per editor.
    bool m_buyTimeWarned = false;
    // Set only by the add's answer of the update.
    bool m_updateDone = false;
    // Grows across the entries of one update, as the investor saw it move.
    int m_progressPos = 0;
    std::function<bool()> m_viewAlive;
    std::string m_code;
    std::string m_name;
    std::string m_market;
    std::string m_stockType;
    float m_secondPrice = 0.0f;
    std::vector<SStepInfo> m_steps;

    ISellEditorData* m_data = nullptr;
    ISellConditionArea* m_area = nullptr;
    IPolicyManagerHost* m_managerHost = nullptr;
    std::unique_ptr<CSellConditionArea> m_ownArea;
    std::unique_ptr<CDlgDownloadProgress> m_progress;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
    std::unique_ptr<SControls> m_c;
    QWidget* m_conditionSlot = nullptr;
};
