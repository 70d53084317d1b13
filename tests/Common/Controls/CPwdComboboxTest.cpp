/*
 * Compares the account combo with a plain QComboBox in a window and checks its masked list.
 * Choosing an account raises no CBN_SELCHANGE, and masking changes what is drawn while the stored
 * entries stay readable to the program.
 */
#include "Common/Controls/CPwdCombobox.h"

#include "Platform/Widgets/CWidgetWnd.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

class Form : public CWidgetWnd {
public:
    std::vector<UINT> notifications;

    void Hear(int id)
    {
        OnNotice(id, CBN_SELCHANGE, [this] { notifications.push_back(CBN_SELCHANGE); });
    }
};

constexpr int kAccountId = 1001;
constexpr int kPlainComboId = 1002;

// An entry as the drop-down list draws it.
QString Shown(const CPwdCombobox& combo, int index)
{
    // A delegate of another type gives an empty string, which then fails the comparison in the
    // test instead of crashing it.
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(combo.view()->itemDelegate());
    return delegate != nullptr ? delegate->displayText(combo.itemText(index), QLocale()) : QString();
}

TEST(AccountCombo, AChosenAccountIsNoNoticeToTheWindowUnlikeAPlainCombo)
{
    Form form;
    ASSERT_TRUE(form.CreateWidgetWindow(nullptr));
    auto* accounts = new CPwdCombobox;
    auto* plain = new QComboBox;
    form.AddControl(kAccountId, accounts);
    form.AddControl(kPlainComboId, plain);
    form.Hear(kAccountId);
    form.Hear(kPlainComboId);
    for (QComboBox* combo : {static_cast<QComboBox*>(accounts), plain})
        combo->addItems({QStringLiteral("100200300"), QStringLiteral("400500600")});
    form.GetWidget()->show();

    // Qt emits activated for a choice by the user and not for setCurrentIndex, so the signal is
    // sent by hand. The same signal from the plain combo must give one notice, which shows that
    // the window does listen.
    emit accounts->activated(1);
    accounts->setCurrentIndex(1);
    EXPECT_TRUE(form.notifications.empty());
    EXPECT_EQ(form.GetDlgItemText(kAccountId), "400500600");
    emit plain->activated(1);
    EXPECT_EQ(form.notifications, std::vector<UINT>{CBN_SELCHANGE});
    form.DestroyWindow();
}

TEST(AccountCombo, ShowsItsEntriesMaskedWhileTheAccountIsProtected)
{
    CPwdCombobox accounts;
    accounts.addItems({QStringLiteral("100200300"), QStringLiteral("12")});
    EXPECT_EQ(Shown(accounts, 0), "100200300");
    // One star stands for each character: nine for "100200300", two for "12".
    accounts.SetMask(true);
    EXPECT_EQ(Shown(accounts, 0), "*********");
    EXPECT_EQ(Shown(accounts, 1), "**");
    EXPECT_EQ(accounts.DisplayText(1), "**");
    // The entries themselves stay what they are: the window logs in with them.
    EXPECT_EQ(accounts.itemText(0), "100200300");
    accounts.SetMask(false);
    EXPECT_EQ(Shown(accounts, 1), "12");
}

}  // namespace
