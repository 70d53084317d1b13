#pragma once

// The condition panels below the editor's quote section, as the editor drives them: the
// restrict-submission panel and the scrolling host of the sell-condition panels. The editor
// makes its own (CSellConditionArea) unless one was set. UI thread.
class QWidget;

class ISellConditionArea {
public:
    // Panels of the condition type; 0 counts every panel.
    [[nodiscard]] virtual int CountPanels(int type) const = 0;
    // Ticks or clears every panel's enable box; AllEnableChecked tells whether all are ticked.
    virtual void SetAllEnableCheck(bool checked) = 0;
    [[nodiscard]] virtual bool AllEnableChecked() const = 0;
    // Places the panels in the area (the editor's empty slot) in the concise or the full form,
    // editable when the conditions section is active.
    virtual void LayoutPanels(QWidget* area, bool concise, bool active) = 0;
    virtual void ShowPanelSummaries() = 0;
    virtual void RecalcPanels() = 0;
    // The restrict-submission panel's limit prices follow the previous close (a copied or
    // reopened group whose key information was confirmed again).
    virtual void RecalcRestrictLimits() = 0;
    // The buy cost changed: the panels' price limits follow it.
    virtual void UpdatePanelLimits() = 0;
    // The editor was shown: changes from now on are the investor's.
    virtual void ArmPanels() = 0;
    // The restriction is on for every selected condition: a condition ticked now gets its flag.
    [[nodiscard]] virtual bool RestrictsAllConditions() const { return false; }
    // The restrict-submission panel's check, then every panel's and one selected condition.
    [[nodiscard]] virtual bool CheckConditions() { return true; }
    // The restrict-submission panel, then the panels; false at the first refusal.
    [[nodiscard]] virtual bool SaveConditions() { return true; }
    // The restriction is switched on, and no selected condition carries its flag.
    [[nodiscard]] virtual bool RestrictionOn() const { return false; }
    [[nodiscard]] virtual bool NoEnableChecked() const { return false; }
    // Makes the panel of the new entry (type 1..7, index) or removes the entry's panel.
    virtual void ShowConditionPanel(bool /*show*/, int /*type*/, int /*index*/) {}

protected:
    ~ISellConditionArea() = default;
};
