#pragma once

// What the condition panels' tests share: the editor run on a group with its own condition
// area, the panels found by type, their controls by id, values set without a notice, and the
// event loop run until the queued notices are handled.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicyScroll.h"
#include "Business/Pentrix/ConditionalOrder/Editing/CSellConditionArea.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellEditorTestKit.h"
#include "Common/Controls/CNumberEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace sell_panel_test {

using namespace sell_editor_test;

class SellPanelFixture : public SellEditorFixture {
protected:
    // The editor adding the group, its key information confirmed (conditions editable).
    void WithEditor(SPolicyGroup& group, const std::function<void(CDlgSellPolicy&, CSellConditionArea&)>& script)
    {
        Run(group, 0, 1, [&](CDlgSellPolicy& d) {
            ASSERT_NE(d.OwnConditionArea(), nullptr);
            script(d, *d.OwnConditionArea());
        });
    }
    // The panel of the type, made as a new condition when the group has none.
    static CWidgetWnd& Panel(CSellConditionArea& area, int type)
    {
        area.Host().ShowConditionPanel(true, type, 0);
        return *area.Host().Panel(type, 0)->GetWnd();
    }
    static ISellPolicyTypeWnd& Contract(CSellConditionArea& area, int type) { return *area.Host().Panel(type, 0); }
    template <class T> static T* Control(CWidgetWnd& window, int id) { return qobject_cast<T*>(window.GetDlgItem(id)); }
    static QString Text(CWidgetWnd& window, int id) { return Control<QLineEdit>(window, id)->text(); }
    // As the investor types: the edit posts its notice.
    static void Type(CWidgetWnd& window, int id, const char* text)
    {
        Control<QLineEdit>(window, id)->setText(QString::fromUtf8(text));
        Settle();
    }
    // Without a notice, as a fixture sets the scene.
    static void Put(CWidgetWnd& window, int id, double value)
    {
        Control<CNumberEdit>(window, id)->SetValue(value, FALSE);
    }
    // Answers the box the next step shows when one is expected; then checks that exactly that
    // box (or none, for a null text) was shown.
    struct SBoxExpectation {
        std::size_t before;
        const char* text;
    };
    SBoxExpectation ExpectBox(const char* text)
    {
        if (text != nullptr)
            presenter.AnswerNextBox(IDOK);
        return {presenter.Boxes().size(), text};
    }
    void CheckBox(const SBoxExpectation& expected, const char* name)
    {
        ASSERT_EQ(presenter.Boxes().size(), expected.before + (expected.text != nullptr ? 1 : 0)) << name;
        if (expected.text != nullptr) {
            EXPECT_EQ(presenter.Boxes().back().text, expected.text) << name;
        }
    }
    static void Settle()
    {
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
};

}  // namespace sell_panel_test
