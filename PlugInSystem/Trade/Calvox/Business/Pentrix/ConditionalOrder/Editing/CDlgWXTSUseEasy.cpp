/*
 * Shows fixed tips on the concise panels with a question in red, and leaves the answer to the OK
 * and cancel buttons. OnInitDialog builds everything in one pass; the window is fitted to its
 * texts first and centred afterwards, over the owner.
 */
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgWXTSUseEasy.h"

#include "Business/Pentrix/ConditionalOrder/Editing/SellDialogButtons.h"
#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/WindowHelpers.h"
#include "Common/Utility/PluginGlobals.h"

#include <QLabel>
#include <QVBoxLayout>

CDlgWXTSUseEasy::CDlgWXTSUseEasy(CWnd* parent) : CDialog(parent) {}

bool CDlgWXTSUseEasy::OnInitDialog()
{
    QWidget* widget = GetWidget();
    widget->setFont(DialogTemplateFont(PluginDpi()));
    widget->setWindowTitle(QString::fromUtf8("提示"));
    auto* layout = new QVBoxLayout(widget);
    // Id 0 marks a plain line that is not registered as a control, so only the numbered labels go
    // through AddControl.
    const auto text = [&](int id, const char* utf8) {
        auto* label = new QLabel(QString::fromUtf8(utf8), widget);
        if (id != 0)
            AddControl(id, label);
        layout->addWidget(label);
        return label;
    };
    text(0, "使用简洁版设置并查看条件单细节的提示：");
    text(1416, "1、简洁版仅是功能界面在条件单表述方式上的简化，功能及程序处理与完整版");
    text(0, "完全一致。");
    text(1388, "2、请在充分理解并熟练使用完整版后，再考虑使用简洁版。");
    text(1389, "3、请在使用前认真阅读并理解本软件各项条件单的详细解释。");
    SetRedText(text(kQuestionId, "您是否出于满足自身使用习惯的愿望，同意使用简洁版条件单界面？"));
    AddOkCancelRow(*this, layout, "是，我确定", "否，我放弃", true);
    FitDialogToContents(widget);
    CentreDialog(widget, WidgetOf(GetOwner()));
    return CDialog::OnInitDialog();
}
