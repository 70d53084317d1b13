/*
 * Presents two windows, the restriction panel and the scrolling host of the condition panels, to
 * the editor as one area. The constructor creates both as children of the editor and then moves
 * them into its condition slot. Later calls go to the window that holds the answer, or to both
 * with the restriction first. Where the windows speak in int flags, the conversion to and from
 * bool happens here.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPriceLimit.h"

#include <QVBoxLayout>
#include <QWidget>

CSellConditionArea::CSellConditionArea(SPolicyGroup* group, int concise, CDlgSellPolicy* editor,
                                       SellPanelFactory factory)
    : m_restrict(std::make_unique<CDlgSellPriceLimit>(group, editor, concise)),
      m_host(std::make_unique<CDlgSellPolicyScroll>(group, concise, editor, std::move(factory)))
{
    QWidget* slot = editor->ConditionSlot();
    (void)m_restrict->Create(editor);
    (void)m_host->Create(editor);
    // The restriction takes no room: its controls cannot be seen, yet it loads and saves.
    QWidget* restrict = m_restrict->GetWidget();
    // Qt hides a widget when setParent moves it, so both windows are shown again at the end, once
    // the layout holds them.
    restrict->setParent(slot);
    restrict->setFixedHeight(0);
    QWidget* host = m_host->GetWidget();
    host->setParent(slot);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(restrict);
    layout->addWidget(host, 1);
    restrict->show();
    host->show();
}

// Both windows are destroyed while their C++ objects still exist; the unique_ptr members are
// released only after this body.
CSellConditionArea::~CSellConditionArea()
{
    m_host->DestroyWindow();
    m_restrict->DestroyWindow();
}

int CSellConditionArea::CountPanels(int type) const
{
    return m_host->CountPanels(type);
}

void CSellConditionArea::SetAllEnableCheck(bool checked)
{
    m_host->SetAllEnableCheck(checked ? 1 : 0);
}

bool CSellConditionArea::AllEnableChecked() const
{
    return m_host->AllEnableChecked() != 0;
}

void CSellConditionArea::LayoutPanels(QWidget*, bool concise, bool active)
{
    m_restrict->InitPanel(concise ? 1 : 0, active ? 1 : 0, 0);
    m_host->LayoutPanels(concise ? 1 : 0, active ? 1 : 0);
}

void CSellConditionArea::ShowPanelSummaries()
{
    m_host->ShowPanelSummaries();
}

void CSellConditionArea::RecalcPanels()
{
    m_host->RecalcPanels();
}

void CSellConditionArea::RecalcRestrictLimits()
{
    m_restrict->RecalcPrices();
}

void CSellConditionArea::UpdatePanelLimits()
{
    m_host->UpdatePanelLimits();
}

void CSellConditionArea::ArmPanels()
{
    m_restrict->SetModified();
    m_host->SetPanelsModified();
}

bool CSellConditionArea::RestrictsAllConditions() const
{
    return m_restrict->RestrictsAll();
}

// A refusal by the restriction ends the check, so the panels are not validated after it.
bool CSellConditionArea::CheckConditions()
{
    return m_restrict->CheckInput() != 0 && m_host->ValidatePanels() != 0;
}

bool CSellConditionArea::RestrictionOn() const
{
    return m_restrict->RestrictionOn();
}

bool CSellConditionArea::NoEnableChecked() const
{
    return m_host->NoEnableChecked() != 0;
}

void CSellConditionArea::ShowConditionPanel(bool show, int type, int index)
{
    m_host->ShowConditionPanel(show, type, index);
}

// The panels are saved only once the restriction has returned true; a later refusal by a panel
// does not undo the restriction's save here.
bool CSellConditionArea::SaveConditions()
{
    return m_restrict->SaveToSignal() && m_host->SavePanels();
}
