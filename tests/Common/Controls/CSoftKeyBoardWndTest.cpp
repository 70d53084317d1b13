/*
 * Clicks the keys of the on-screen keyboard and checks what its callback receives. ResetKeys has
 * to run before the first click, since a new keyboard has no keys; it also shuffles them, so the
 * tests find a key by its character and click the middle of its rectangle. Characters go to the
 * callback one by one, while enter is reported through a call of its own and hides the window.
 */
#include "Common/Controls/CSoftKeyBoardWnd.h"

#include "Common/Controls/ISoftKeyBoardCallBack.h"
#include "Common/Controls/SoftKeyBoardLayout.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Keeps the characters in the order they arrive and counts enter separately, so a test can tell a
// submit from a typed key.
class RecordingCallBack final : public ISoftKeyBoardCallBack {
public:
    void OnSoftKeyChar(char key) override { typed += key; }
    void OnSoftKeyEnter() override { ++enters; }

    std::string typed;
    int enters = 0;
};

class SoftKeyBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        keyboard.ResetKeys();
        keyboard.show();
    }

    [[nodiscard]] int IndexOf(char key) const
    {
        // The position is searched anew for each click because a reset moves the keys. A key that
        // is not on the keyboard gives the index one past the last.
        const auto& keys = keyboard.Keys();
        return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    }
    void Click(char key) { QTest::mouseClick(&keyboard, Qt::LeftButton, {}, keyboard.KeyRect(IndexOf(key)).center()); }

    QWidget owner;
    RecordingCallBack callback;
    // Declared after the owner and the callback, whose addresses it is given, so it is destroyed
    // before them.
    CSoftKeyBoardWnd keyboard{&owner, &callback, 96};
};

TEST_F(SoftKeyBoard, HandsEachKeyToTheFieldAndCapsTurnsLettersUpperCase)
{
    Click('7');
    Click('q');
    Click(kSoftKeyCaps);
    EXPECT_TRUE(keyboard.IsCaps());
    Click('q');
    Click('3');
    Click(kSoftKeyBackspace);
    // Caps adds no character itself and leaves the digit 3 as it is; backspace arrives as the
    // character '\b'.
    EXPECT_EQ(callback.typed, std::string("7qQ3\b"));
    // Reopening shuffles again and turns caps off.
    keyboard.ResetKeys();
    EXPECT_FALSE(keyboard.IsCaps());
    Click('q');
    EXPECT_EQ(callback.typed.back(), 'q');
}

TEST_F(SoftKeyBoard, EnterHidesTheKeyboardAndSubmitsCloseOnlyHides)
{
    Click(kSoftKeyEnter);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(callback.enters, 1);
    // Shown again without a reset, the keyboard still has its keys, so the close key can be found.
    keyboard.show();
    Click(kSoftKeyClose);
    EXPECT_FALSE(keyboard.isVisible());
    EXPECT_EQ(callback.enters, 1);
    EXPECT_TRUE(callback.typed.empty());
}

TEST_F(SoftKeyBoard, AKeyIsDrawnPressedUntilTheButtonIsReleasedAnywhere)
{
    const int index = IndexOf('a');
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, keyboard.KeyRect(index).center());
    EXPECT_TRUE(keyboard.IsPressed(index));
    // The character is handed over on the press, before the button is released.
    EXPECT_EQ(callback.typed, "a");
    // Released far outside the keyboard: the press grabbed the mouse, so the release comes back.
    QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, QPoint(-200, 500));
    EXPECT_FALSE(keyboard.IsPressed(index));
    // A press between the keys acts on none.
    const QRect first = keyboard.KeyRect(0);
    // QRect::right() is the last column inside the key, so two more lands in the gap beside it.
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, QPoint(first.right() + 2, first.center().y()));
    EXPECT_EQ(callback.typed, "a");
}

TEST_F(SoftKeyBoard, ATwiceClickedKeyTypesTwice)
{
    // As a real double click arrives: press, release, press, double click, release.
    const QPoint at = keyboard.KeyRect(IndexOf('8')).center();
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, at);
    QTest::mousePress(&keyboard, Qt::LeftButton, {}, at);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, keyboard.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&keyboard, &twice);
    QTest::mouseRelease(&keyboard, Qt::LeftButton, {}, at);
    // Two presses and a double click event came in, yet the key types twice, not three times.
    EXPECT_EQ(callback.typed, "88");
}

TEST(SoftKeyBoardBeforeOpening, HasNoKeys)
{
    QWidget owner;
    RecordingCallBack callback;
    CSoftKeyBoardWnd keyboard(&owner, &callback, 120);
    EXPECT_TRUE(keyboard.Keys().empty());
    // Asking for a key that does not exist gives a null rectangle.
    EXPECT_TRUE(keyboard.KeyRect(0).isNull());
    EXPECT_EQ(keyboard.size(), QSize(377, 212));
    // A click on a keyboard without keys reaches nobody.
    keyboard.show();
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(callback.typed.empty());
}

}  // namespace

namespace {

TEST(SoftKeyBoardDigitsOnly, OffersTheDigitsAloneAndTypesThem)
{
    QWidget owner;
    RecordingCallBack callback;
    CSoftKeyBoardWnd keyboard{&owner, &callback, 96};
    // Set before ResetKeys, which then fills the keyboard from the digit keys.
    keyboard.SetDigitsOnly(true);
    keyboard.ResetKeys();
    keyboard.show();
    EXPECT_EQ(keyboard.size(), SoftKeyBoardWindowSize(96, true));
    ASSERT_EQ(keyboard.Keys().size(), static_cast<std::size_t>(kSoftDigitKeyCount));
    EXPECT_TRUE(std::none_of(keyboard.Keys().begin(), keyboard.Keys().end(), [](char key) { return key >= 'a'; }));
    const auto index = [&](char key) {
        return static_cast<int>(std::find(keyboard.Keys().begin(), keyboard.Keys().end(), key) -
                                keyboard.Keys().begin());
    };
    for (const char key : {'7', '0', kSoftKeyBackspace, '3'})
        QTest::mouseClick(&keyboard, Qt::LeftButton, {}, keyboard.KeyRect(index(key)).center());
    // The backspace is passed on as a character and takes nothing back: the 0 stays in the
    // recorded text. Removing it is left to the receiver.
    EXPECT_EQ(callback.typed, std::string("70") + kSoftKeyBackspace + "3");
    QTest::mouseClick(&keyboard, Qt::LeftButton, {}, keyboard.KeyRect(index(kSoftKeyEnter)).center());
    EXPECT_EQ(callback.enters, 1);
    EXPECT_FALSE(keyboard.isVisible());
}

}  // namespace
