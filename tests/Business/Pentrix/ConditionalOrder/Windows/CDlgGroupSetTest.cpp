/*
 * Runs the settings dialog for conditional orders and checks what it shows, which keys it accepts
 * and which values OK refuses. The fixture fills the stored settings, and a script plays the user
 * while the dialog runs modally. Typing is filtered at once, whereas ranges are checked only on
 * OK, so a refused value leaves the dialog open with a message. Results are read from the dialog
 * object after it closes.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "support/ScriptedPresenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives null when the id is unknown or the control has another type.
template <class T> T* Control(CDialog& dialog, int id)
{
    return qobject_cast<T*>(dialog.GetDlgItem(id));
}

class GroupSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.Set(settings_field::kResubmitDate, DWORD{20261215});
        // 93005 is 9:30:05 without its leading zero, which the dialog adds when it shows 09:30:05.
        settings.Set(settings_field::kResubmitTime, DWORD{93005});
        settings.Set(settings_field::kRestrictionOn, BYTE{1});
        settings.Set(settings_field::kRestrictionPercent, 3.5f);
        // This byte holds the stored bound style; the value 1 makes the dialog open with the lower
        // bound selected.
        settings.MutableBytes()[settings_field::kSellDefaults + 4] = 1;
    }
    // Runs the dialog with the script; the dialog's result.
    int Run(std::function<void(CDialog&)> script)
    {
        presenter.RunNextDialog([script](CDialog& dialog) {
            script(dialog);
            // -1 reports a script that left the dialog running, so a script is expected to end it.
            return dialog.IsModalRunning() ? -1 : dialog.GetModalResult();
        });
        return dialog.DoModal();
    }
    void TypeCount(CDialog& d, const char* text)
    {
        QLineEdit* count = Control<QLineEdit>(d, CDlgGroupSet::kCountId);
        count->clear();
        // Characters without a key (input methods, pasting) arrive as an insertion.
        const QString typed = QString::fromUtf8(text);
        // Text that survives the conversion to Latin-1 can be typed key by key. "中" does not
        // survive it and is inserted instead, which sends it past the keyboard path.
        if (typed.toLatin1() == text)
            QTest::keyClicks(count, text);
        else
            count->insert(typed);
    }

    ScriptedPresenter presenter;
    CRichesManagerSetting settings;
    // Built together with the fixture, before SetUp fills the settings. The dialog still shows
    // those values, so it reads the settings when it opens and not when it is constructed.
    CDlgGroupSet dialog{nullptr, settings};
};

TEST_F(GroupSet, ShowsTheStoredSettings)
{
    Run([](CDialog& d) {
        EXPECT_EQ(d.GetWindowText(), "条件单设置");
        // SetUp stores no count, so the 5 here and in the notice is the default.
        EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kCountId), "5");
        EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kRiskNoticeId),
                  "风险提示：如出现网络异常等极端情况，可能会重复下5次条件单。");
        EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kLastChangeId), "最近一次设置时间：2026/12/15 09:30:05");
        EXPECT_TRUE(Control<QCheckBox>(d, CDlgGroupSet::kRestrictionId)->isChecked());
        EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kPercentId), "3.50");
        EXPECT_TRUE(Control<QRadioButton>(d, CDlgGroupSet::kBoundLowerId)->isChecked());
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(GroupSet, CountKeepsTwoDigitsAndTheNoticeFollows)
{
    struct Case {
        const char* typed;
        const char* shown;
        int count;
    };
    // Letters are dropped wherever they stand, a third digit is refused so that 123 stays 12, and
    // an empty field counts as 0.
    const Case cases[] = {{"1a", "1", 1}, {"a1", "1", 1}, {"123", "12", 12}, {"", "", 0}, {"中", "", 0}};
    Run([&](CDialog& d) {
        for (const Case& c : cases) {
            TypeCount(d, c.typed);
            EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kCountId), c.shown) << c.typed;
            EXPECT_EQ(dialog.Count(), c.count) << c.typed;
            EXPECT_EQ(d.GetDlgItemText(CDlgGroupSet::kRiskNoticeId),
                      "风险提示：如出现网络异常等极端情况，可能会重复下" + std::to_string(c.count) + "次条件单。")
                << c.typed;
        }
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(GroupSet, OkRefusesValuesOutOfTheirRanges)
{
    struct Case {
        const char* name;
        bool restricted;
        const char* percent;
        const char* count;
        const char* box;  // nullptr: the dialog closes with OK
    };
    // The rows sit on the edges of the ranges. For the percentage, 0 is refused and 100 accepted;
    // for the count, 0 and 20 are accepted and 21 refused. With the box cleared, a percentage of 0
    // is no obstacle.
    const Case cases[] = {
        {"percentZero", true, "0", "5", "“涨幅”的取值范围在 0 ~ 100 之间！"},
        {"percentAbove100", true, "100.01", "5", "“涨幅”的取值范围在 0 ~ 100 之间！"},
        {"countAbove20", true, "5", "21", "允许的重复提交次数只能取0~20之间的数值。"},
        {"percentNotReadWhenClear", false, "0", "20", nullptr},
        {"bounds", true, "100", "0", nullptr},
    };
    for (const Case& c : cases) {
        CDlgGroupSet one(nullptr, settings);
        presenter.RunNextDialog([&](CDialog& d) {
            Control<QCheckBox>(d, CDlgGroupSet::kRestrictionId)->setChecked(c.restricted);
            QLineEdit* percent = Control<QLineEdit>(d, CDlgGroupSet::kPercentId);
            percent->clear();
            QTest::keyClicks(percent, c.percent);
            TypeCount(d, c.count);
            // Moves the choice away from the stored lower bound, so the style 0 read at the end
            // must come from this click.
            Control<QRadioButton>(d, CDlgGroupSet::kBoundBothId)->click();
            if (c.box != nullptr)
                presenter.AnswerNextBox(IDOK);
            Control<QPushButton>(d, IDOK)->click();
            // Read before the dialog is ended below, as this is what tells a refused OK from an
            // accepted one.
            const bool running = d.IsModalRunning();
            EXPECT_EQ(running, c.box != nullptr) << c.name;
            if (running)
                d.EndDialog(IDCANCEL);
            return d.GetModalResult();
        });
        const std::size_t boxes = presenter.Boxes().size();
        const int result = one.DoModal();
        if (c.box != nullptr) {
            ASSERT_EQ(presenter.Boxes().size(), boxes + 1) << c.name;
            EXPECT_EQ(presenter.Boxes().back().text, c.box) << c.name;
            EXPECT_EQ(presenter.Boxes().back().caption, "提示") << c.name;
            continue;
        }
        EXPECT_EQ(result, IDOK) << c.name;
        // Both variables start with values the dialog would not return, so a result that was not
        // written would be noticed.
        char on = 9;
        float value = -1.0f;
        one.GetRestriction(&on, &value);
        EXPECT_EQ(on, c.restricted ? 1 : 0) << c.name;
        // A cleared restriction comes back as 0, whatever the field held.
        EXPECT_FLOAT_EQ(value, c.restricted ? 100.0f : 0.0f) << c.name;
        EXPECT_EQ(one.Count(), std::atoi(c.count)) << c.name;
        EXPECT_EQ(one.BoundStyle(), 0) << c.name;
    }
}

}  // namespace
