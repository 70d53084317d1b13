#pragma once

// What every sell-condition panel offers the editor and the panel host, in this order. The host
// holds panels only through it, so new condition kinds plug in without the host knowing them.
// UI thread.
class CWidgetWnd;

class ISellPolicyTypeWnd {
public:
    // Takes the form, the editable state and the panel's entry index (which changes when a panel
    // before it of the same type is removed), and relays the panel out.
    virtual void InitPanel(int concise, int editable, int index) = 0;
    // 1 when the panel is not selected or its inputs pass; otherwise shows why and gives 0.
    [[nodiscard]] virtual int CheckInput() = 0;
    // Writes the panel's entry into the group. False when the panel refused to save (and said
    // why): the caller must not store a group that was only partly written.
    [[nodiscard]] virtual bool SaveToSignal() = 0;
    virtual void ShowSummary() = 0;
    // The derived price follows the buy cost, silently.
    virtual void RecalcValues() = 0;
    virtual void UpdateLimits() = 0;
    // From now on a change of an input is the investor's and moves its partner.
    virtual void SetModified() = 0;
    // Destroys the window and deletes the panel.
    virtual void Destroy() = 0;
    [[nodiscard]] virtual CWidgetWnd* GetWnd() = 0;
    [[nodiscard]] virtual int IsSelected() = 0;
    // The per-condition restrict-submission flag.
    virtual void SetEnableCheck(int flag) = 0;
    [[nodiscard]] virtual int GetEnableCheck() = 0;

protected:
    ~ISellPolicyTypeWnd() = default;
};
