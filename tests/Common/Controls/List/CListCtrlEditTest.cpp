/*
 * Checks the edit field used inside list cells. Its filter kind decides for each key press whether
 * the character is taken, judged against the text already there, and ending the edit is reported
 * by a signal while the text stays in place.
 */
#include "Common/Controls/List/CListCtrlEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct TypingCase {
    const char* name;
    int kind;
    const char* start;
    const char* typed;
    const char* result;
};

// Characters are judged one by one: in ".5" the point meets an empty field and is refused, while
// the 5 is taken. In "-.9.5" the first point follows the minus and stays, and the second is
// refused.
const TypingCase kTypingCases[] = {
    {"numberRefusesLeadingPoint", CListCtrlEdit::kFilterNumber, "", ".5", "5"},
    {"numberTakesOnePoint", CListCtrlEdit::kFilterNumber, "1", ".5.2", "1.52"},
    {"numberMinusAnywhereOnce", CListCtrlEdit::kFilterNumber, "12", "-3-", "12-3"},
    {"numberRefusesLetters", CListCtrlEdit::kFilterNumber, "", "a1b2", "12"},
    {"bidPriceAsNumber", CListCtrlEdit::kFilterBidPrice, "", "-.9.5", "-.95"},
    {"textTakesEverything", CListCtrlEdit::kFilterText, "", "备注 a.-.", "备注 a.-."},
    {"quantityTakesDigitsOnly", CListCtrlEdit::kFilterQuantity, "1", "0.5-e,0", "1050"},
    {"otherKindRefusesAll", 7, "", "12", ""},
};

// Each character as the keyboard delivers it (also characters no key of a Latin layout has).
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Key code 0 leaves the text as the only content of the event. sendEvent returns after the
        // press is handled, so the next character meets the updated field.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class EditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(EditTyping, KeepsOnlyWhatTheKindAccepts)
{
    const TypingCase& c = GetParam();
    CListCtrlEdit edit;
    edit.SetFilterKind(c.kind);
    edit.setText(QString::fromUtf8(c.start));
    // Puts the cursor behind the start text without selecting it, so typing appends.
    edit.end(false);
    Type(&edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(edit.text().toStdString(), c.result);
}

INSTANTIATE_TEST_SUITE_P(ListEdit, EditTyping, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListEdit, BackspaceFollowsTheKindToo)
{
    CListCtrlEdit edit;
    edit.setText("12");
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1");
    // The kind is changed on a filled field: the text stays, but a kind that takes no characters
    // also refuses to delete.
    edit.SetFilterKind(7);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "1");
}

TEST(ListEdit, EnterAndEscBothEndTheEditingWithTheTextKept)
{
    CListCtrlEdit edit;
    QSignalSpy ended(&edit, &CListCtrlEdit::EditEnded);
    QTest::keyClicks(&edit, "25");
    // Esc does not restore the earlier text, and the field does not close itself, so Return can
    // end the editing a second time.
    QTest::keyClick(&edit, Qt::Key_Escape);
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(ended.count(), 2);
    EXPECT_EQ(edit.text(), "25");
}

}  // namespace
