#pragma once

// What the four fall-back panels share: up to five entries of one type (the extended fall-back
// keeps one), the range high bounded from below or in a band together with its maximum rise over
// the cost, prices that mirror percents of the cost in pairs under the panel class's one echo
// guard, a stored lower-bound-only form, "增" and "删", the calculator button, and the answers of
// the calculator's check interface on cents of single-precision prices. Each panel names its
// inputs and says its clauses, sentence and checks. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionPanel.h"
#include "Business/Pentrix/ConditionalOrder/Editing/IDownPolicyCheck.h"

#include <cstdint>
#include <map>

class CPriceEdit;

class CFallBackPanel : public CSellConditionPanel, public IDownPolicyCheck {
public:
    static constexpr int kAddId = 1130;
    static constexpr int kRemoveId = 1133;
    static constexpr int kCalculatorId = 3085;
    // Conditions of one type, and of every type.
    static constexpr int kMaxPerType = 5;
    static constexpr int kMaxConditions = 15;

    void InitPanel(int concise, int editable, int index) override;
    [[nodiscard]] bool SaveToSignal() override;
    void RecalcValues() override;
    void UpdateLimits() override;

    [[nodiscard]] int GetPolicyType() override { return static_cast<int>(m_type); }
    [[nodiscard]] int CheckRange1() override;
    [[nodiscard]] int CheckRange2() override { return 1; }
    [[nodiscard]] int CheckRange3() override { return 1; }
    [[nodiscard]] int CheckRange4() override { return 1; }

    [[nodiscard]] bool IsLowerBoundOnly() const { return m_lowerOnly != 0; }

protected:
    // A price and the percent of the cost it mirrors; the percent is stored at storedAt. atCost:
    // a rise of 0 (the price equal to the cost) couples too, not only a rise above 0.
    struct SPair {
        int percentId;
        int priceId;
        std::size_t storedAt;
        bool atCost;
    };
    // A stored percent without a price. loadLimit: its upper limit once a stored entry loaded it.
    struct SSingle {
        int id;
        std::size_t storedAt;
        double loadLimit;
        bool buildLimit;  // the percent edits' limit from the start
    };
    struct SFields {
        // The range high's lower and upper bound with the maximum rise first, then the clauses'.
        std::vector<SPair> pairs;
        std::vector<SSingle> singles;
        // The percents bounded so that a price stays within the price limit.
        std::vector<int> bounded;
    };
    static constexpr std::size_t kLowerOnlyAt = 210;

    CFallBackPanel(ESellPolicyType type, const SConditionPanelIds& ids, SPolicyGroup* group, CDlgSellPolicy* editor,
                   int concise, int index);

    [[nodiscard]] virtual const SFields& Fields() const = 0;
    [[nodiscard]] virtual int& EchoGuard() const = 0;
    // The lower-bound-only byte of the entry.
    [[nodiscard]] virtual std::size_t LowerOnlyAt() const { return kLowerOnlyAt; }
    [[nodiscard]] virtual bool HasAddRemove() const { return true; }
    // Whether the condition needs the entered range high before it may be selected.
    [[nodiscard]] virtual bool NeedsRangeHigh() const { return true; }
    // The clause checks after the range's (selected, with an editor).
    [[nodiscard]] virtual int CheckClauses() = 0;
    // The leaving checks of the clauses' edits.
    virtual void OnLeaveClause(int id, double value) = 0;

    void Build() override;
    void BuildInputs() override;
    [[nodiscard]] std::vector<QWidget*> Inputs() const override;
    void Load() override;
    void OnValueChange(int id) override;
    [[nodiscard]] int CheckValues() override;
    void OnLeave(int id, double value) override;
    [[nodiscard]] double PriceFromPercent(double percent, double cost) const override;
    [[nodiscard]] std::size_t RestrictFlagAt() const override { return LowerOnlyAt() + 1; }
    [[nodiscard]] bool AcceptSelection() override;

    // The entry's index for loading; -1 when the panel loads none.
    [[nodiscard]] virtual int LoadIndex() const { return m_index; }
    // The stored percents, selected or not.
    void WritePercents(CSellConditionEntry& entry);
    // Loads the used entry: selection, flags, percents and the prices they give on the stored
    // cost; false for an empty one (the panel is then armed).
    bool LoadEntry();
    // "使用<type>条件，请先填写区间最高价", and the condition is unselected.
    int RefuseWithoutRangeHigh();
    // The maximum-rise checks, then (after what the panel puts between) the range-high bounds.
    [[nodiscard]] int CheckMaxRise();
    [[nodiscard]] int CheckRangeBounds();
    [[nodiscard]] SFallBackRangeIds RangeIds() const;
    [[nodiscard]] SFallBackForm Form() const;
    [[nodiscard]] CPriceEdit& Edit(int id) const { return *m_edits.at(id); }
    [[nodiscard]] double Value(int id) const;
    [[nodiscard]] bool IsEmpty(int id) const;
    // The latest price, in cents of its single-precision value; 0 without a quote.
    [[nodiscard]] std::int64_t LatestCents() const;
    // The latest price has fallen to the trigger (cents). Without a quote nothing has fallen.
    [[nodiscard]] bool LatestAtMost(std::int64_t trigger) const;
    // The clause checks answer 0 without an editor or complete inputs.
    [[nodiscard]] bool CanCheck();
    [[nodiscard]] const SPair& RangeLow() const { return Fields().pairs[0]; }
    [[nodiscard]] const SPair& RangeHigh() const { return Fields().pairs[1]; }

    BYTE m_lowerOnly = 1;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_calculator = nullptr;

private:
    void PlaceButtons();
    void CoupleEdit(const SPair& pair, int id, double cost);
    // Writes the partner's value with its notice, unless it already shows it (false then): the
    // shared guard holds one id, so the notices of two pairs queued at once (two limits clamped
    // together) would otherwise answer each other without end.
    static bool WritePartner(CPriceEdit& edit, double value);

    std::map<int, CPriceEdit*> m_edits;
};
