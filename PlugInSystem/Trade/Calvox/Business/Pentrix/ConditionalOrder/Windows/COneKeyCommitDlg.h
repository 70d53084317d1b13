#pragma once

// The one-key operations dialog (3078): submits, restarts, stops, stops and deletes, or deletes
// many conditional-order groups at once. It lists the store's groups the mode concerns with a
// check box each; the confirm button works through the ticked groups one at a time, sending one
// request through its own server client and waiting for that group's answer before the next,
// and writes each group's outcome into the remark column. It takes the store, the lookups and
// the view through its parts. UI thread.
#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Lists/GroupGridSort.h"
#include "Business/Pentrix/ConditionalOrder/Windows/OneKeyRules.h"
#include "Common/Controls/ColorRef.h"
#include "Platform/Widgets/CDialog.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class COneKeyGrid;
class CFramePacer;
class CProcessDlg;
class CRichesManagerSetting;
class CTradeCalendar;
class IBuyItemLookups;
class IPolicyManagerHost;
class ITradeBusiWndManager;
class QLabel;
class QPainter;
class QPushButton;

struct SOneKeyParts {
    CPolicyGroupManager* store = nullptr;
    const IBuyItemLookups* lookups = nullptr;  // the data manager; null: none
    const CTradeCalendar* calendar = nullptr;
    const CRichesManagerSetting* settings = nullptr;  // the concise wording; null: full
    IPolicyManagerHost* host = nullptr;               // the view and its manager dialog; null: none
    ITradeBusiWndManager* manager = nullptr;
    // The plug-in object still holds the conditional-order view; empty: always.
    std::function<bool()> viewAlive;
};

class COneKeyCommitDlg final : public CDialog, public CRichesOrderManagerEx {
public:
    static constexpr int kTemplateId = 3078;
    enum ControlId : int { kFrame = 1463, kInstruction = 1594 };
    enum Column : int { kCheckColumn = 0, kStatusColumn, kNumberColumn, kDescriptionColumn, kRemarkColumn };
    static constexpr int kRowHeight = 35;
    static constexpr std::uint32_t kAnswerWaitMs = 5000;
    static constexpr UINT_PTR kRefreshTimer = 13000;
    static constexpr UINT kRefreshRetryMs = 100;
    // Stop and delete: how often the server's state is looked at again, and how long each
    // ticked group may take in all.
    static constexpr UINT kPhaseRecheckMs = 300;
    static constexpr std::uint64_t kStopAndDeleteMsPerGroup = 60000;
    // The phases of stop and delete; idle between runs.
    enum class EPhase : int { Stopping = 0, Stopped = 1, Deleting = 2, Deleted = 3, CleaningUp = 4, Idle = 6 };
    static constexpr std::uint32_t kExtendedChangeMs = 30000;
    static constexpr std::uint32_t kStatusLookMs = 1000;
    static constexpr const char* kTimeOutText = "等待服务器应答超时！";
    using GroupKey = std::pair<std::int32_t, DWORD>;  // group id, trade date

    COneKeyCommitDlg(int mode, CWnd* parent, SOneKeyParts parts);
    ~COneKeyCommitDlg() override;

    [[nodiscard]] static GroupKey KeyOf(const SPolicyGroup& group);
    // The dialog while it exists (one at a time: it is modal).
    [[nodiscard]] static COneKeyCommitDlg* Open();

    // After each reload of the manager's lists.
    void ReloadHook();
    void ClearList();

    [[nodiscard]] int Mode() const { return m_mode; }
    [[nodiscard]] const std::vector<SPolicyGroup*>& Listed() const { return m_list; }
    [[nodiscard]] bool IsSelectable(const SPolicyGroup& group) const;
    [[nodiscard]] bool IsTicked(const SPolicyGroup& group) const;
    [[nodiscard]] bool HeaderMark() const { return m_headerMark; }
    [[nodiscard]] std::string ResultText(const SPolicyGroup& group) const;
    [[nodiscard]] std::string Description(const SPolicyGroup& group) const;
    [[nodiscard]] COneKeyGrid* Grid() const { return m_grid; }
    [[nodiscard]] CProcessDlg* Progress() const { return m_progress.get(); }
    [[nodiscard]] EPhase Phase() const { return m_phase; }
    // A click in the check-box column at a row (0: the header), inside its box.
    void ClickCheckBox(int row);

    // The grid's texts and drawing.
    bool CellText(int row, int col, QString* text, COLORREF* colour, int* format);
    bool DrawCell(QPainter& painter, int row, int col, const QRect& cell);
    void CellClick(int row, int col, const QPoint& at);
    void CellHover(int row, int col);
    // A header click (toggle) flips the sort column's direction or starts another column
    // descending; a rebuilt list passes the sort column again without toggle.
    void SortByColumn(int column, bool toggle);
    [[nodiscard]] const SGroupGridSort& Sort() const { return m_sort; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;

    void OnAddPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnStopPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnPolicyGroupStatusReply(std::span<const BYTE> answer) override;
    void OnAddPoliciesReply(std::span<const BYTE> answer) override;
    void OnCancelPolicyReply(std::span<const BYTE> answer) override;
    void OnRestartPolicyGroupReply(std::span<const BYTE> answer) override;
    void OnServerMessage(const std::string& text) override;

private:
    [[nodiscard]] EOneKeyMode ModeEnum() const { return static_cast<EOneKeyMode>(m_mode); }
    [[nodiscard]] SOneKeyContext Context() const;
    [[nodiscard]] bool KnownMode() const { return m_mode >= 0 && m_mode < kOneKeyModeCount; }
    void MakeControls();
    void BuildList();
    void UpdateConfirmButton();
    void Repaint();
    // The group's grid row, 0 when it is not listed.
    [[nodiscard]] int RowOf(const SPolicyGroup& group) const;
    // Only the group's row changed: the grid paints that row alone (all of it when the group
    // is not listed), with the other rows changed within the same frame.
    void RepaintRow(const SPolicyGroup& group);
    void SetResult(const SPolicyGroup& group, std::string text);
    void Tip(const std::string& text);
    [[nodiscard]] std::size_t TickedCount() const;
    [[nodiscard]] bool ViewAlive() const;
    void RemoveFromList(const SPolicyGroup& group);

    // The run (COneKeyCommitDlgRun.cpp).
    // The ticked groups' count; 0 after the mode's tip when the list is empty, nothing is
    // ticked or there is no progress window.
    [[nodiscard]] std::size_t TickedOrTip();
    void RunSubmitRestartStop();
    void RunDelete();
    // What one group's step did: sent a request whose answer is waited for, needed none, or
    // refused (its result says why) and ends the run.
    enum class ESent { Sent, NoRequest, Refused };
    [[nodiscard]] ESent SubmitGroup(SPolicyGroup& group);
    [[nodiscard]] ESent SubmitSellGroup(SPolicyGroup& copy, SPolicyGroup& stored);
    // Changed extended fall-back limits of a submitted stock sell group: each changed entry's
    // order is cancelled and the order added again with its new limit (COneKeyCommitDlgExtended.cpp).
    [[nodiscard]] ESent UpdateExtendedFallBack(SPolicyGroup& copy, SPolicyGroup& stored);
    [[nodiscard]] bool AwaitExtendedChange(SPolicyGroup& copy, SPolicyGroup& stored, WORD policyId);
    [[nodiscard]] ESent SendWhole(SPolicyGroup& copy, SPolicyGroup& stored);
    [[nodiscard]] ESent SendUnsubmitted(SPolicyGroup& copy, SPolicyGroup& stored, bool asBuy);
    [[nodiscard]] bool RestartGroup(SPolicyGroup& group);
    [[nodiscard]] bool StopGroup(SPolicyGroup& group, bool remove);
    enum class EWithdraw { Refused, Unanswered, Done };
    [[nodiscard]] EWithdraw WithdrawImported(SPolicyGroup& group);
    [[nodiscard]] bool WaitForAnswer(const SPolicyGroup& group);
    void AfterRunRefresh();
    // Stop and delete (COneKeyCommitDlgStopAndDelete.cpp): one step per call.
    void RunStopAndDelete();
    [[nodiscard]] bool StopAndDeletePass();
    void CheckStopAndDeletePhase();
    void CleanUp();
    void FillCleanUpSet();
    void GoIdle();
    void ShowProgress(std::size_t count);
    void Step(const SPolicyGroup& group, EOneKeyStep step, int position);
    [[nodiscard]] bool AnswerFor(std::span<const BYTE> answer, GroupKey& key) const;
    [[nodiscard]] SPolicyGroup* ListedGroup(const GroupKey& key) const;
    // Writes the answered group's result and ends the wait when it was that group's.
    void AnswerWithResult(std::span<const BYTE> answer, const char* text);

    int m_mode;
    SOneKeyParts m_parts;
    std::vector<SPolicyGroup*> m_list;
    std::map<GroupKey, bool> m_ticked;
    std::map<GroupKey, std::string> m_results;
    bool m_headerMark = false;
    SGroupGridSort m_sort{-1, true};  // unsorted until a header is clicked
    std::unique_ptr<CProcessDlg> m_progress;
    // Answers come faster than the screen: their rows are painted about once a frame.
    std::unique_ptr<CFramePacer> m_rowPaint;
    std::set<GroupKey> m_heldRows;
    // The wait in progress: the group whose answer ends it, and whether that answer came.
    GroupKey m_awaited{0, 0};
    bool m_answered = false;
    bool m_cancel = false;
    bool m_extendedChanged = false;  // an add answer made a pending limit change the entry's own
    bool m_running = false;
    bool m_gone = false;  // the window was destroyed during a wait
    EPhase m_phase = EPhase::Idle;
    std::uint64_t m_phaseStart = 0;  // tick of the stopping phase's start; 0: none
    int m_phaseCounter = 0;
    std::map<GroupKey, bool> m_cleanUp;  // the groups stop and delete may clean up

    COneKeyGrid* m_grid = nullptr;
    QLabel* m_instruction = nullptr;
    QPushButton* m_confirm = nullptr;
    static COneKeyCommitDlg* s_open;
};
