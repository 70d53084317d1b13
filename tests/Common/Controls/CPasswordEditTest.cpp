#include "Common/Controls/CPasswordEdit.h"

#include "Common/Controls/CSoftKeyBoardWnd.h"
#include "Common/Controls/SoftKeyBoardLayout.h"
#include "Platform/Widgets/ControlKinds.h"
#include "support/FakeClockScope.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PasswordEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.resize(400, 300);
        field = new CPasswordEdit(&owner, 96);
        field->setGeometry(20, 200, 150, 22);
        owner.show();
        owner.activateWindow();
        // Focus needs an active window; the offscreen platform activates at once.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }

    CSoftKeyBoardWnd& Keyboard() { return *field->GetSoftKeyBoard(); }
    void ClickIcon() { QTest::mouseClick(field, Qt::LeftButton, {}, field->IconArea().center()); }
    void ClickKey(char key)
    {
        const auto& keys = Keyboard().Keys();
        const int index = static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        QTest::mouseClick(&Keyboard(), Qt::LeftButton, {}, Keyboard().KeyRect(index).center());
    }
    [[nodiscard]] QRect FieldOnScreen() const { return {field->mapToGlobal(QPoint(0, 0)), field->size()}; }

    FakeClockScope clock;
    QWidget owner;
    CPasswordEdit* field = nullptr;
};

TEST_F(PasswordEdit, TheIconOpensAReshuffledKeyboardBesideTheFieldAndClosesIt)
{
    EXPECT_EQ(field->IconArea(), QRect(131, 1, 18, 15));
    ClickIcon();
    ASSERT_TRUE(Keyboard().isVisible());
    EXPECT_EQ(Keyboard().geometry(), SoftKeyBoardPlace(FieldOnScreen(), 96));
    EXPECT_EQ(Keyboard().Keys().size(), static_cast<std::size_t>(kSoftKeyCount));
    EXPECT_TRUE(field->GetEdit()->hasFocus());
    ClickIcon();
    EXPECT_FALSE(Keyboard().isVisible());
}

TEST_F(PasswordEdit, TheKeyboardTypesIntoTheFieldAndItsEnterActsAsEnterInTheField)
{
    field->SetText("ab");
    ClickIcon();
    ClickKey('1');
    ClickKey(kSoftKeyCaps);
    ClickKey('z');
    ClickKey(kSoftKeyBackspace);
    ClickKey('9');
    EXPECT_EQ(field->GetText(), "ab19");
    QSignalSpy returns(field->GetEdit(), &QLineEdit::returnPressed);
    ClickKey(kSoftKeyEnter);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(returns.count(), 1);
    EXPECT_FALSE(Keyboard().isVisible());
    EXPECT_EQ(field->GetText(), "ab19");
}

TEST_F(PasswordEdit, NeverShowsNorCopiesItsText)
{
    field->SetText("s3cret");
    QLineEdit* edit = field->GetEdit();
    EXPECT_EQ(edit->displayText(), "******");
    EXPECT_TRUE(edit->inputMethodHints().testFlag(Qt::ImhSensitiveData));
    QApplication::clipboard()->setText("before");
    edit->setFocus();
    edit->selectAll();
    edit->copy();
    // Neither copied nor cut, by any of the keys that do it elsewhere.
    for (const QKeySequence::StandardKey key : {QKeySequence::Copy, QKeySequence::Cut})
        for (const QKeySequence& sequence : QKeySequence::keyBindings(key))
            QTest::keySequence(edit, sequence);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(field->GetText(), "s3cret");
    // Its window reads it through the control's text, as from any edit.
    EXPECT_EQ(plat::ControlText(field), "s3cret");
}

TEST_F(PasswordEdit, AnOpenKeyboardFollowsTheFieldWithinATenthOfASecond)
{
    ClickIcon();
    field->move(60, 150);
    clock.Advance(99);
    EXPECT_NE(Keyboard().geometry(), SoftKeyBoardPlace(FieldOnScreen(), 96));
    clock.Advance(1);
    EXPECT_EQ(Keyboard().geometry(), SoftKeyBoardPlace(FieldOnScreen(), 96));
    // The owner moves it at once when its own window moves.
    field->move(30, 100);
    field->MoveSoftKeyBoard();
    EXPECT_EQ(Keyboard().geometry(), SoftKeyBoardPlace(FieldOnScreen(), 96));
    // A closed keyboard stays where it is.
    field->HideSoftKeyBoard();
    const QRect closedAt = Keyboard().geometry();
    field->move(10, 10);
    field->MoveSoftKeyBoard();
    clock.Advance(100);
    EXPECT_EQ(Keyboard().geometry(), closedAt);
}

TEST_F(PasswordEdit, ADisabledFieldClosesItsKeyboardAndOffersNone)
{
    ClickIcon();
    field->setEnabled(false);
    EXPECT_FALSE(Keyboard().isVisible());
    ClickIcon();
    EXPECT_FALSE(Keyboard().isVisible());
}

}  // namespace

// At a fractional scale (125 %) a field whose place falls between pixels gets its inner edit's
// rectangle rounded outwards onto the field's frame; the frame must stay whole all the same.
TEST_F(PasswordEdit, TheFrameStaysWholeAtAFractionalScale)
{
    constexpr qreal kRatio = 1.25;
    const QRgb frame = field->palette().color(QPalette::Mid).rgb();
    const QRgb outside = owner.palette().color(QPalette::Window).rgb();
    // 1.25 puts a field at 21, 22, 23 a quarter, a half and three quarters into a pixel.
    for (const QPoint place : {QPoint(21, 201), QPoint(22, 202), QPoint(23, 203), QPoint(24, 204)}) {
        field->move(place);
        QImage image((owner.size() * kRatio).grownBy({0, 0, 1, 1}), QImage::Format_RGB32);
        image.setDevicePixelRatio(kRatio);
        owner.render(&image);
        const QRectF onImage(QPointF(field->pos()) * kRatio, QSizeF(field->size()) * kRatio);
        const QPoint middle = onImage.toRect().center() - QPoint(onImage.width() / 6, 0);
        const struct {
            const char* side;
            QPoint from;
            QPoint step;
        } sides[] = {{"left", {static_cast<int>(onImage.left()) - 2, middle.y()}, {1, 0}},
                     {"top", {middle.x(), static_cast<int>(onImage.top()) - 2}, {0, 1}},
                     {"right", {static_cast<int>(onImage.right()) + 2, middle.y() - 3}, {-1, 0}},
                     {"bottom", {middle.x(), static_cast<int>(onImage.bottom()) + 2}, {0, -1}}};
        for (const auto& side : sides) {
            // Walking in from outside, one of the field's first three pixels is the frame's.
            QPoint at = side.from;
            while (image.pixel(at) == outside && image.rect().contains(at + side.step))
                at += side.step;
            bool framed = false;
            for (int i = 0; i < 3 && !framed; ++i, at += side.step)
                framed = image.pixel(at) == frame;
            EXPECT_TRUE(framed) << side.side << " at " << place.x() << "," << place.y();
        }
    }
}
