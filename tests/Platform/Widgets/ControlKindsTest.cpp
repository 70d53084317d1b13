#include "Platform/Widgets/ControlKinds.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A control kind of our own: its value lives in "code", it tells of a change by "picked".
class CodePicker : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString code READ Code WRITE SetCode)
public:
    [[nodiscard]] QString Code() const { return m_code; }
    void SetCode(const QString& code) { m_code = code; }
    void Pick(const QString& code)
    {
        m_code = code;
        emit picked();
    }
signals:
    void picked();

private:
    QString m_code;
};

// Derived from a stock kind without an entry of its own: it behaves as a line edit.
class PriceEdit : public QLineEdit {};

constexpr UINT kPickedNotification = 0x0700;

class Form : public CWidgetWnd {
public:
    std::vector<std::pair<UINT, UINT>> notices;  // id, notification

    // Records the notices of code from the control added under id.
    void Hear(int id, UINT code)
    {
        OnNotice(id, code, [this, id, code] { notices.emplace_back(id, code); });
    }
};

TEST(ControlKinds, AKindRegisteredOnceGivesTextAndNotificationsToEveryWindow)
{
    plat::RegisterControlKind(CodePicker::staticMetaObject,
                              {"code", nullptr, [](QWidget* control, const std::function<void(UINT)>& notify) {
                                   QObject::connect(static_cast<CodePicker*>(control), &CodePicker::picked, control,
                                                    [notify] { notify(kPickedNotification); });
                               }});
    Form form;
    ASSERT_TRUE(form.CreateWidgetWindow(nullptr));
    auto* picker = new CodePicker;
    form.AddControl(2001, picker);
    form.Hear(2001, kPickedNotification);

    form.SetDlgItemText(2001, "600000");
    EXPECT_EQ(picker->Code(), "600000");
    picker->Pick("000001");
    EXPECT_EQ(form.GetDlgItemText(2001), "000001");
    ASSERT_EQ(form.notices.size(), 1u);
    EXPECT_EQ(form.notices.back(), (std::pair<UINT, UINT>{2001, kPickedNotification}));
}

TEST(ControlKinds, DerivedKindsInheritAndUnknownKindsUseTheirUserPropertyOrTitle)
{
    Form form;
    ASSERT_TRUE(form.CreateWidgetWindow(nullptr));
    auto* price = new PriceEdit;
    auto* notes = new QPlainTextEdit;
    auto* plain = new QWidget;
    auto* combo = new QComboBox;
    combo->addItems({"买入", "卖出"});
    form.AddControl(1, price);
    form.AddControl(2, notes);
    form.AddControl(3, plain);
    form.AddControl(4, combo);
    form.Hear(1, EN_CHANGE);
    form.Hear(4, CBN_SELCHANGE);

    price->setText("9.99");
    EXPECT_EQ(form.GetDlgItemText(1), "9.99");
    EXPECT_EQ(form.notices.back(), (std::pair<UINT, UINT>{1, EN_CHANGE}));
    form.SetDlgItemText(2, "第一行\n第二行");
    EXPECT_EQ(notes->toPlainText(), "第一行\n第二行");
    form.SetDlgItemText(3, "标题");
    EXPECT_EQ(plain->windowTitle(), "标题");
    EXPECT_EQ(form.GetDlgItemText(3), "标题");

    // A program's change of a drop-down is not the user's choice: no notification.
    const std::size_t seen = form.notices.size();
    form.SetDlgItemText(4, "卖出");
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(form.notices.size(), seen);
    // A check on a control without a check state changes nothing.
    form.CheckDlgButton(1, BST_CHECKED);
    EXPECT_EQ(form.IsDlgButtonChecked(1), BST_UNCHECKED);

    form.DestroyWindow();
    EXPECT_EQ(form.GetDlgItem(1), nullptr);
}

}  // namespace

#include "ControlKindsTest.moc"
