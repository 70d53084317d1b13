/*
 * Puts typed, pasted and program-set texts through a guard on a line edit and checks what stays in
 * the field. The guard limits the number of characters and of decimals; a refused text leaves the
 * earlier one standing, and handlers connected after the guard do not hear of it. SetRule changes
 * the limits later and judges the text already there.
 */
#include "Common/Controls/CNumberFieldGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An edit under a guard of 10 characters and 2 decimals, with the texts its handlers heard.
struct GuardedEdit {
    QLineEdit edit;
    // The order of the members counts: the edit exists before the guard that takes its address,
    // and the guard before the constructor connects the handler behind it.
    CNumberFieldGuard* guard = new CNumberFieldGuard(&edit, 10, 2);
    std::vector<std::string> heard;

    GuardedEdit()
    {
        QObject::connect(&edit, &QLineEdit::textChanged, &edit, [this] { heard.push_back(edit.text().toStdString()); });
        edit.show();
        edit.setFocus();
    }
    [[nodiscard]] std::string Text() const { return edit.text().toStdString(); }
    void Paste(const char* text)
    {
        QApplication::clipboard()->setText(text);
        edit.paste();
    }
};

// After "12" stood in the edit, an input typed (a key at a time: the keys the field takes stay),
// pasted or set by the program (both whole: taken or refused).
TEST(NumberFieldGuard, TypedPastedOrSetTheFieldKeepsOnlyWhatItTakes)
{
    struct Case {
        const char* input;
        const char* typed;
        const char* pasted;
        const char* set;  // "12" followed by the input
    };
    // Typed, "e3" loses the e and leaves "123"; pasted, it would make "12e3" and is refused, so
    // "12" stays. Likewise ".555" typed stops at "12.55".
    const Case cases[] = {
        {"3", "123", "123", "123"},
        {"abc", "12", "12", "12"},
        {"e3", "123", "12", "12"},
        {",000", "12000", "12", "12"},
        {"-5", "125", "12", "12"},
        {".5", "12.5", "12.5", "12.5"},
        {".555", "12.55", "12", "12"},
        {"34567890", "1234567890", "1234567890", "1234567890"},
        {"345678901", "1234567890", "12", "12"},
    };
    for (const Case& c : cases) {
        GuardedEdit typed;
        typed.edit.setText("12");
        QTest::keyClicks(&typed.edit, c.input);
        EXPECT_EQ(typed.Text(), c.typed) << c.input;
        GuardedEdit pasted;
        pasted.edit.setText("12");
        // The paste goes in at the cursor, which must stand behind "12".
        pasted.edit.end(false);
        pasted.Paste(c.input);
        EXPECT_EQ(pasted.Text(), c.pasted) << c.input;
        GuardedEdit set;
        set.edit.setText("12");
        set.edit.setText(QString("12") + c.input);
        EXPECT_EQ(set.Text(), c.set) << c.input;
    }
}

TEST(NumberFieldGuard, HandlersConnectedAfterItHearOnlyTakenTexts)
{
    GuardedEdit field;
    QTest::keyClicks(&field.edit, "1x2-3");
    field.Paste("4e5");
    field.edit.setText("1,000");
    EXPECT_EQ(field.Text(), "123");
    for (const std::string& heard : field.heard)
        EXPECT_TRUE(heard == "1" || heard == "12" || heard == "123") << heard;
}

TEST(NumberFieldGuard, ANewRuleEmptiesATextItDoesNotTake)
{
    GuardedEdit field;
    field.edit.setText("99.95");
    field.guard->SetRule(9, 3);
    EXPECT_EQ(field.Text(), "99.95");
    field.edit.setText("99.955");
    // "99.955" has three decimals, one too many for the new rule, so the field is emptied and not
    // cut to "99.95".
    field.guard->SetRule(8, 2);
    EXPECT_EQ(field.Text(), "");
    field.edit.setText("1.5");
    EXPECT_EQ(field.Text(), "1.5");
}

}  // namespace
