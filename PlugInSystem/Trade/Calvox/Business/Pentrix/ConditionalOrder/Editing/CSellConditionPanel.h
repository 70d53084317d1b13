#pragma once

// A panel of one numbered sell condition whose entry sits at index 0 of its table: the check
// box that selects it (captioned with the type name, which also starts every message), a
// trigger price and a percent of the buy cost that follow each other once armed, the
// "条件详解" button, the execution-state line and the hidden restrict-submission flag. The
// stop-loss, take-profit and holding-period panels say what differs. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/CSellPanelWnd.h"
#include "Business/Pentrix/ConditionalOrder/Engine/CSellConditionEntry.h"

#include <functional>

class CNumberEdit;
class QCheckBox;
class QLabel;
class QPushButton;

struct SConditionPanelIds {
    int check;
    int price;
    int percent;
    int detail;
    int status;
};

class CSellConditionPanel : public CSellPanelWnd {
public:
    static constexpr int kRestrictCheckId = 1679;
    static constexpr int kRestrictLabelId = 1682;

    CSellConditionPanel(ESellPolicyType type, const SConditionPanelIds& ids, SPolicyGroup* group,
                        CDlgSellPolicy* editor, int concise, int index);

    void InitPanel(int concise, int editable, int index) override;
    [[nodiscard]] int CheckInput() override;
    [[nodiscard]] bool SaveToSignal() override;
    void ShowSummary() override;
    void RecalcValues() override;
    void UpdateLimits() override {}
    [[nodiscard]] int IsSelected() override;
    void SetEnableCheck(int flag) override;
    [[nodiscard]] int GetEnableCheck() override;

protected:
    void Build() override;
    [[nodiscard]] SSentenceFrame Frame() const override;

    // The template's places in dialog units: the panel's width, the check box's width, the
    // detail button's x, the status line's y.
    struct STemplate {
        int width;
        int checkWidth;
        int detailX;
        int statusY;
    };
    [[nodiscard]] virtual STemplate Template() const = 0;
    // Makes the price and percent edits (and any other input) with their limits; by default the
    // price and percent edits of the stop-loss and take-profit lines.
    virtual void BuildInputs();
    // The edits of the panel that the selection enables, besides the restrict box.
    [[nodiscard]] virtual std::vector<QWidget*> Inputs() const;
    // The entry's own fields, selected or not; the shared fields are written around them. By
    // default the line's percent.
    virtual void WriteEntry(CSellConditionEntry& entry);
    // Called only when selected and with an editor; shows the first failure.
    [[nodiscard]] virtual int CheckValues() = 0;
    // The trigger price of a percent of the cost.
    [[nodiscard]] virtual double PriceFromPercent(double percent, double cost) const = 0;
    // The restrict byte of the condition's entries.
    [[nodiscard]] virtual std::size_t RestrictFlagAt() const;
    // A non-empty edit left with the value typed (the checks that only warn).
    virtual void OnLeave(int, double) {}

    // Loads a used entry 0: selection, restrict flag, and the stored percent with the price it
    // gives on the stored cost; false for an empty entry, which arms the panel. A load writes
    // its values silently: their notices would be handled only after the editor's show armed
    // the panel, and would couple stored values.
    bool LoadPercentEntry(RecordField<std::int32_t> percentField);
    // The selection and the restrict flag of a used entry; false for an empty one, which arms
    // the panel.
    bool LoadSelection(const CConstSellConditionEntry& entry);
    // One change notice: the partner of the changed edit follows it, unless the notice is the
    // echo of the panel's own write, which guard (the panel class's) names.
    void Couple(int id, int& guard, const std::function<void()>& fromPercent, const std::function<void()>& fromPrice);
    // The same for one pair of a panel with several: false when the changed edit is not of the
    // pair (the guard is then left alone).
    struct SCoupledChange {
        int id;
        int percentId;
        int priceId;
    };
    bool CouplePair(const SCoupledChange& change, int& guard, const std::function<void()>& fromPercent,
                    const std::function<void()>& fromPrice);
    // The condition box was ticked or cleared (with an editor); false when the panel undid it.
    [[nodiscard]] virtual bool AcceptSelection() { return true; }
    // The price of a percent above 0 (with a notice); an empty price for any other percent.
    void PriceFromPositivePercent(double cost);
    // Watches the edit for the investor leaving it.
    void WatchLeaving(int id);
    [[nodiscard]] double BuyCost() const;
    // "<type name><text>" in an information box.
    int Refuse(const std::string& text);
    void EnableInputs();
    // Places the sentence and asks for the width it needs.
    void FitSentence();

    ESellPolicyType m_type;
    ESellCondition m_condition;
    SConditionPanelIds m_ids;
    std::string m_typeName;
    int m_selected = 0;
    int m_restrict = 0;
    QCheckBox* m_check = nullptr;
    CNumberEdit* m_price = nullptr;
    CNumberEdit* m_percent = nullptr;
    QPushButton* m_detail = nullptr;
    QLabel* m_status = nullptr;
    QCheckBox* m_restrictCheck = nullptr;
    QLabel* m_restrictLabel = nullptr;

private:
    void OnCheckClicked();
    void HideRestrict();
};
