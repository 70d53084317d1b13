/*
 * Types real key events into CPriceEdit and CFloatEdit inside a window and checks which texts they
 * keep, how limits change them and what the parent window hears. The fixture creates the window
 * first, registers handlers that record the posted notices by control id, then binds the edit to
 * its id and gives it the focus. Notices are posted, so pending messages have to be processed
 * before the recorded lists are read. EN_CHANGE is counted apart from them, which lets a test hold
 * one count against the other.
 */
#include "Common/Controls/CPriceEdit.h"

#include "Common/Controls/CFloatEdit.h"
#include "Common/Messages/ControlMessages.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kEditId = 1105;

// A window that counts its edit's EN_CHANGE notices.
class CountingWindow final : public CWidgetWnd {
public:
    int enChanges = 0;

    void Hear()
    {
        OnNotice(kEditId, EN_CHANGE, [this] { ++enChanges; });
    }
};

// A window with one edit that counts the notices it posts.
template <class Edit> class EditInWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
        window.OnMessage(::WM_PRICEEDIT_CHANGE, [this](WPARAM id, LPARAM) {
            changes.push_back(static_cast<int>(id));
            return 0;
        });
        window.OnMessage(::WM_PRICEEDIT_MOUSEWHEEL, [this](WPARAM id, LPARAM) {
            wheels.push_back(static_cast<int>(id));
            return 0;
        });
        edit = new Edit;
        edit->SubclassDlgItem(kEditId, &window);
        window.Hear();
        window.GetWidget()->show();
        edit->setFocus();
    }

    // Processes the pending messages after the keys, so the notices these keys caused are already
    // recorded when the test goes on.
    void Type(const char* keys)
    {
        QTest::keyClicks(edit, keys);
        plat::ProcessPendingMessages();
    }
    // Returns the number of notices since the list was last emptied, then empties it. The queue is
    // drained first; a notice still waiting there would otherwise be counted against the next
    // step.
    std::size_t TakeChanges()
    {
        plat::ProcessPendingMessages();
        const std::size_t n = changes.size();
        changes.clear();
        return n;
    }

    CountingWindow window;
    Edit* edit = nullptr;
    std::vector<int> changes;
    std::vector<int> wheels;
};

using PriceEdit = EditInWindow<CPriceEdit>;
using FloatEdit = EditInWindow<CFloatEdit>;

TEST_F(PriceEdit, TypingMoreDecimalsThanAllowedKeepsTheValidText)
{
    // The 4 would be a third decimal. It is refused and the cursor stays behind the 3, at position
    // 4.
    Type("1.234");
    EXPECT_EQ(edit->text(), "1.23");
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 1.23);
    EXPECT_EQ(window.GetDlgItemText(kEditId), "1.23");
}

TEST_F(PriceEdit, ALeadingPointIsRefused)
{
    Type(".");
    EXPECT_EQ(edit->text(), "");
    Type("5");
    EXPECT_EQ(edit->text(), "5");
}

TEST_F(PriceEdit, OtherCharactersAreDiscarded)
{
    Type("1a-2");
    EXPECT_EQ(edit->text(), "12");  // the minus is allowed, but not inside the number
    edit->SetAllowMinus(false);
    edit->clear();
    // With the minus switched off even a leading one is dropped, and the digit after it still goes
    // in.
    Type("-3");
    EXPECT_EQ(edit->text(), "3");
}

TEST_F(PriceEdit, WithoutDecimalsThePointIsDiscarded)
{
    // The point alone is dropped and the digits behind it are kept, so 12.5 reads 125, ten times
    // the number typed.
    edit->SetDecimals(0);
    Type("12.5");
    EXPECT_EQ(edit->text(), "125");
}

TEST_F(PriceEdit, PastingAnInvalidTextRestoresThePreviousOne)
{
    Type("8.8");
    QApplication::clipboard()->setText("12a");
    // At position 0 the paste would give "12a8.8". It is refused as a whole, not filtered down to
    // its digits, and the cursor ends behind the restored text instead of where it stood.
    edit->setCursorPosition(0);
    edit->paste();
    EXPECT_EQ(edit->text(), "8.8");
    EXPECT_EQ(edit->cursorPosition(), 3);
}

TEST_F(PriceEdit, EveryAcceptedChangeTellsTheParentWithTheControlId)
{
    Type("12");
    EXPECT_EQ(changes, (std::vector<int>{kEditId, kEditId}));
}

// A key the edit refuses after it went in: the text is put back, and the window hears of no
// change, neither the posted notice nor EN_CHANGE.
TEST_F(PriceEdit, ARefusedKeyPutsTheTextBackAndTellsNothing)
{
    struct SCase {
        const char* text;
        int cursor;  // -1: at the end
        const char* key;
    };
    const SCase cases[] = {
        {"5.25", -1, "1"},          // a third decimal
        {"500", 1, "-"},            // a minus inside the number
        {"123456789012", -1, "3"},  // a thirteenth character
        {"1234", 0, "."},           // a point in front
    };
    for (const SCase& c : cases) {
        // Setting the text is a change of its own, so both counts are cleared before the refused
        // key is typed.
        edit->setText(c.text);
        (void)TakeChanges();
        window.enChanges = 0;
        // A cursor of -1 becomes the length of the text: 4 for "5.25", where the 1 would make
        // "5.251".
        edit->setCursorPosition(c.cursor < 0 ? static_cast<int>(std::string(c.text).size()) : c.cursor);
        Type(c.key);
        EXPECT_EQ(edit->text().toStdString(), c.text) << c.text << " + " << c.key;
        EXPECT_EQ(TakeChanges(), 0u) << c.text << " + " << c.key;
        EXPECT_EQ(window.enChanges, 0) << c.text << " + " << c.key;
    }
    // A pasted text that is refused is no change either.
    QApplication::clipboard()->setText("12a");
    // The edit still holds "1234" from the last case, because its point was refused.
    edit->paste();
    EXPECT_EQ(TakeChanges(), 0u);
    EXPECT_EQ(window.enChanges, 0);
}

TEST_F(PriceEdit, ASilentValueSuppressesExactlyOneNotice)
{
    edit->SetValue(5, FALSE);
    EXPECT_EQ(edit->text(), "5.00");
    EXPECT_EQ(TakeChanges(), 0u);
    // Between the 5 and the point, so the typed 1 gives "51.00". Its single notice shows that the
    // silence ended with the SetValue before it.
    edit->setCursorPosition(1);
    Type("1");
    EXPECT_EQ(edit->text(), "51.00");
    EXPECT_EQ(TakeChanges(), 1u);
    edit->SetValue(5, FALSE);
    edit->SetValue(5, FALSE);  // the same text again: still one silent change
    EXPECT_EQ(TakeChanges(), 0u);
    // If the repeated silent value had left a suppression waiting, it would swallow this notice
    // and the count would be 0.
    edit->SetValue(6, TRUE);
    EXPECT_EQ(TakeChanges(), 1u);
}

TEST_F(PriceEdit, ALimitEqualAtTheShownPrecisionIsNotAClamp)
{
    // With two decimals this limit reads 6.90, the same as the text, so the text stays. Against
    // 6.89 the same text is too high and is replaced.
    edit->SetMaxValue(6.8999999999);
    edit->setText("6.90");
    EXPECT_EQ(edit->text(), "6.90");
    edit->SetMaxValue(6.89);
    EXPECT_EQ(edit->text(), "6.89");  // the current value is clamped at once
    edit->setText("7");
    EXPECT_EQ(edit->text(), "6.89");
    EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(PriceEdit, ValuesAreClampedToTheLimitAndShortenedToFit)
{
    // Two decimals would give "1234567890.50", thirteen characters where twelve fit, so the last
    // decimal is left off.
    edit->SetValue(1234567890.5, TRUE);
    EXPECT_EQ(edit->text(), "1234567890.5");
    edit->SetMaxValue(100);
    edit->SetValue(250, TRUE);
    EXPECT_EQ(edit->text(), "100.00");
    edit->SetMaxChars(4);
    edit->SetValue(12345, TRUE);  // clamped to 100, which fits without its decimals
    EXPECT_EQ(edit->text(), "100");
}

TEST_F(PriceEdit, WheelTurnsAreToldOrSwallowed)
{
    QWheelEvent up(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &up);
    // The second turn is still taken by the edit but not told, so one id is recorded for two
    // turns.
    edit->SetWheelNotify(false);
    QWheelEvent again(QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(edit, &again);
    plat::ProcessPendingMessages();
    EXPECT_EQ(wheels, std::vector<int>{kEditId});
    EXPECT_TRUE(again.isAccepted());
}

TEST_F(PriceEdit, TheWindowsChangeNoticesFollowThePostedNotices)
{
    // Four keys are accepted, the last 9 is refused and the value after them is silent. Both kinds
    // of notice must agree on that mix.
    Type("1.999");
    edit->SetValue(2, FALSE);
    EXPECT_EQ(edit->text(), "2.00");
    EXPECT_EQ(window.enChanges, static_cast<int>(TakeChanges()));
    EXPECT_GT(window.enChanges, 0);
}

TEST_F(FloatEdit, TypesNegativeNumbersWithinItsLength)
{
    // Thirteen characters with the minus: ten digits, the point and one decimal. The next text
    // reaches thirteen with its point, so its decimal is refused.
    Type("-1234567890.1");
    EXPECT_EQ(edit->text(), "-1234567890.1");
    edit->clear();
    Type("-12345678901.1");
    EXPECT_EQ(edit->text(), "-12345678901.");  // the twelfth character after the minus does not fit
    edit->clear();
    Type("-1.234");
    EXPECT_EQ(edit->text(), "-1.23");
    Type("-");
    EXPECT_EQ(edit->text(), "-1.23");
}

TEST_F(FloatEdit, ComparesWithItsLimitDirectly)
{
    // 6.9 is above 6.8999999999 when the numbers themselves are compared, so the limit replaces
    // the text. The added zero is the trace of it; a price edit leaves its text alone at this
    // limit.
    edit->SetMaxValue(6.8999999999);
    edit->setText("6.9");
    EXPECT_EQ(edit->text(), "6.90");  // the limit with two decimals
}

}  // namespace
