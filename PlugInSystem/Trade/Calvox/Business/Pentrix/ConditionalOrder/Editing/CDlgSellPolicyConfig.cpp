/*
 * Lets the investor choose which of the seven condition types a sell group should have, without
 * changing the group itself. The boxes start from the editor's entry counts. OK copies them into
 * m_ticked and adds up the conditions the choice would lead to; the dialog closes only when the
 * sum is within the limit. The caller reads the choice through Ticked after DoModal and carries
 * out the additions and removals.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyConfig.h"

#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellDialogButtons.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroup.h"
#include "Business/Pentrix/ConditionalOrder/Engine/SellCondition.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Utility/PluginGlobals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A group holds 15 orders' worth of conditions at most; the server refuses more.
constexpr int kMaxConditions = 15;

// The colour is set in the label's own palette, so the other texts of the dialog keep theirs.
QLabel* Note(const char* text, QWidget* parent, const QColor& colour)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

}  // namespace

// Editor and group are only borrowed and must outlive the dialog. A null editor is allowed: its
// counts are then taken as 0.
CDlgSellPolicyConfig::CDlgSellPolicyConfig(CDlgSellPolicy* editor, const SPolicyGroup* group, CWnd* parent)
    : CDialog(parent), m_editor(editor), m_group(group)
{
}

CDlgSellPolicyConfig::~CDlgSellPolicyConfig() = default;

// Reads the choice stored by OnOK, not the boxes. Types outside 1 to 7 give false, as does every
// type before the first OK.
bool CDlgSellPolicyConfig::Ticked(int type) const
{
    return type >= 1 && type <= 7 && m_ticked[static_cast<std::size_t>(type - 1)];
}

bool CDlgSellPolicyConfig::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    widget->setWindowTitle(QString::fromUtf8("增删条件"));
    auto* layout = new QVBoxLayout(widget);
    const QColor black(0, 0, 0), red(255, 0, 0);
    QLabel* intro = Note("勾选以下相应的条件并确定后，会显示在“添加条件单”的“下单条件”中。", widget, black);
    AddControl(1213, intro);
    layout->addWidget(intro);
    auto* grid = new QGridLayout;
    const bool known =
        m_editor != nullptr && IsPolicyGroupValid(m_group) && m_group->Get(policy_group_field::kDirection) == 1;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const int type = static_cast<int>(i) + 1;
        m_boxes[i] = new QCheckBox(QString::fromUtf8(std::string(GetSellPolicyTypeName(type)).c_str()), widget);
        // Without an editor, or with a group that is invalid or not of direction 1, all boxes
        // start unticked.
        m_boxes[i]->setChecked(known && m_editor->CountConditions(type) > 0);
        AddControl(kTypeBoxIds[i], m_boxes[i]);
        // Four boxes to a row: type 5 has index 4 and lands in row 1, column 0.
        grid->addWidget(m_boxes[i], static_cast<int>(i) / 4, static_cast<int>(i) % 4);
    }
    layout->addLayout(grid);
    const std::pair<int, const char*> notes[] = {
        {1416, "注：去掉原先的勾选状态并确定后，会从“下单条件”中删除该条件，如想启用，"},
        {1417, "还需要重新填写相关参数。"},
        {1418, "只控制当前未提交的条件单，不影响其他条件单的设置。"}};
    for (const auto& [id, text] : notes) {
        QLabel* note = Note(text, widget, red);
        AddControl(id, note);
        layout->addWidget(note);
    }
    AddOkCancelRow(*this, layout, "确定", "取消", false);
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}

// A ticked type counts with the entries it has, or as one when it is new, since the editor then
// adds a single entry. With 5, 5 and 4 present and two new types ticked, the sum is 16 and the
// choice is refused.
void CDlgSellPolicyConfig::OnOK()
{
    int total = 0;
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        m_ticked[i] = m_boxes[i]->isChecked();
        const int present = m_editor != nullptr ? m_editor->CountConditions(static_cast<int>(i) + 1) : 0;
        if (m_ticked[i])
            total += present > 0 ? present : 1;
    }
    if (total <= kMaxConditions) {
        CDialog::OnOK();
        return;
    }
    std::string text = FormatText("按当前所选项，条件总数将超限。\r\n每组条件单最多可有%d个条件,当前已有条件：\r\n\r\n",
                                  kMaxConditions);
    // Lists what the group has now, not what is ticked. As the base OnOK is not called on this
    // path, the dialog stays open for another choice.
    for (int type = 1; type <= 7; ++type) {
        const int present = m_editor != nullptr ? m_editor->CountConditions(type) : 0;
        if (present > 0)
            text += std::string(GetSellPolicyTypeName(type)) + "：" + std::to_string(present) + "个\r\n";
    }
    ShowTipMessage(GetSafeHwnd(), text);
}
