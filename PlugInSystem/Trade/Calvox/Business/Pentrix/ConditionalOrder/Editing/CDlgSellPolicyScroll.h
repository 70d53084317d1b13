#pragma once

// The scrolling host of the sell-condition panels: one panel per condition entry, kept under a
// key of (type, index) and visited in key order (stop loss first, holding period last), stacked
// one below the other and scrolled. Every contract operation of the panels is applied to all of
// them at once. It knows the panels only through their contract; a factory makes them. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/ISellPolicyTypeWnd.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CDlgSellPolicy;
class CFormScrollHelper;
class CSellPanelSurface;
class CDlgSellPolicyScroll;
class QPainter;
class SPolicyGroup;

// Makes and creates the panel of (type, index) as a child window of the host; null for a type
// it does not make.
using SellPanelFactory = std::function<ISellPolicyTypeWnd*(CDlgSellPolicyScroll& host, int type, int index)>;

class CDlgSellPolicyScroll final : public CWidgetWnd {
public:
    static constexpr int kTemplateId = 3092;

    // editor may be null (the panels then load and couple nothing); factory null makes the
    // panels of the condition types built so far.
    CDlgSellPolicyScroll(SPolicyGroup* group, int concise, CDlgSellPolicy* editor, SellPanelFactory factory = {});
    ~CDlgSellPolicyScroll() override;

    // Makes the window as a child of parent and the panels of the group's stored conditions.
    bool Create(CWnd* parent);

    [[nodiscard]] SPolicyGroup* Group() const { return m_group; }
    [[nodiscard]] CDlgSellPolicy* Editor() const { return m_editor; }
    [[nodiscard]] int Concise() const { return m_concise; }

    // Types 1..7; an index the type does not allow, another type or a present key do nothing.
    void ShowConditionPanel(bool show, int type, int index);
    void SetPanel(ISellPolicyTypeWnd* panel, int type, int index);
    // Destroys the panel of (type, index) and moves the type's later panels one index down.
    void RemovePanel(int type, int index);
    void LayoutPanels(int concise, int editable);

    [[nodiscard]] int ValidatePanels();
    // Stops at the first panel that refuses; false then.
    [[nodiscard]] bool SavePanels();
    void ShowPanelSummaries();
    void RecalcPanels();
    void UpdatePanelLimits();
    void SetPanelsModified();
    void SetAllEnableCheck(int flag);
    // Type 0 counts every panel.
    [[nodiscard]] int CountPanels(int type) const;
    [[nodiscard]] int AllEnableChecked();
    [[nodiscard]] int NoEnableChecked();
    [[nodiscard]] bool IsArmed() const { return m_armed; }

    // The panel under (type, index), null when none.
    [[nodiscard]] ISellPolicyTypeWnd* Panel(int type, int index) const;
    [[nodiscard]] std::vector<std::uint64_t> Keys() const;
    [[nodiscard]] CFormScrollHelper& Scroller() const { return *m_scroll; }

protected:
    void OnDestroy() override;

private:
    void CreateTypePanels();
    void ForEachPanel(const std::function<void(ISellPolicyTypeWnd&)>& apply);
    void Paint(QPainter& painter) const;

    SPolicyGroup* m_group;
    int m_concise;
    CDlgSellPolicy* m_editor;
    SellPanelFactory m_factory;
    int m_editable = 0;
    bool m_armed = false;
    std::map<std::uint64_t, ISellPolicyTypeWnd*> m_panels;
    std::unique_ptr<CFormScrollHelper> m_scroll;
    CSellPanelSurface* m_surface = nullptr;
};
