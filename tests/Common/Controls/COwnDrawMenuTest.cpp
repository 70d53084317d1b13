/*
 * Checks a menu that is both a tree of command items and a pop-up that draws its own entries. The
 * item tests build raw records, add them below a root and read id, text, owner and children back
 * through ICommandItem. The drawing tests measure an entry, draw it into an image and compare
 * single pixels. The pop-up tests create the menu, append entries and run it while a queued action
 * works on the shown window, then check the id that comes back.
 */
#include "Common/Controls/COwnDrawMenu.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Only compared by address: the items never call their owner.
ICommandItemProvider* Owner(std::uintptr_t n)
{
    // The factor 16 gives distinct, aligned addresses that are not null for the numbers used here:
    // Owner(1) is 16, Owner(2) is 32. Nothing lies there, so they must not be dereferenced.
    return reinterpret_cast<ICommandItemProvider*>(n * 16);
}

SCommandItemInfo Record(const char* text, int id)
{
    SCommandItemInfo info;
    // The copy leaves out the terminator, so the text ends only where the record already holds a
    // zero byte. The length is not checked either: a text must fit into its field. For the id
    // below, 10000 is 0x2710 and is stored as 0x10, 0x27, 0, 0.
    std::memcpy(info.bytes.data() + kCommandItemTextOffset, text, std::strlen(text));
    // The id at offset 216, little-endian.
    for (int i = 0; i < 4; ++i)
        info.bytes[kCommandItemIdOffset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
    return info;
}

std::string TextOf(ICommandItem* item, int size = 64)
{
    // The buffer starts full of 0x7f, so the zero checked below at the returned length must have
    // been written by GetText.
    std::string buffer(static_cast<std::size_t>(size), '\x7f');
    const int length = item->GetText(buffer.data(), size);
    EXPECT_EQ(buffer[static_cast<std::size_t>(length)], '\0');
    return buffer.substr(0, static_cast<std::size_t>(length));
}

TEST(CommandItems, AnswerTheirInterfaceAndKeepTheirChildren)
{
    COwnDrawMenu root;
    // The cast comes first because an ICommandItem* need not have the same address as the menu
    // object it belongs to.
    EXPECT_EQ(root.QueryInterface(0), static_cast<ICommandItem*>(&root));
    EXPECT_EQ(root.QueryInterface(2), static_cast<ICommandItem*>(&root));
    EXPECT_EQ(root.QueryInterface(1), nullptr);
    EXPECT_EQ(root.QueryInterface(5622), nullptr);
    EXPECT_EQ(root.GetSubItem(0), nullptr);

    ICommandItem* flash = root.AddSubItem(Record("闪电下单测试", 10000), Owner(1));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->GetId(), 10000);
    EXPECT_EQ(TextOf(flash), "闪电下单测试");
    EXPECT_EQ(flash->GetOwner(), Owner(1));
    EXPECT_TRUE(flash->IsEnabled());
    flash->SetEnabled(FALSE);
    EXPECT_FALSE(flash->IsEnabled());
    flash->SetId(-7);
    EXPECT_EQ(flash->GetId(), -7);

    // Children belong to their node: a grandchild goes with the child.
    ASSERT_NE(flash->AddSubItem(Record("下一级", 3), Owner(1)), nullptr);
    EXPECT_EQ(flash->GetSubItemCount(), 1);
    EXPECT_EQ(root.GetSubItemCount(), 1);
    EXPECT_EQ(root.GetSubItem(0), flash);
    EXPECT_EQ(root.GetSubItem(1), nullptr);
    EXPECT_EQ(root.GetSubItem(-1), nullptr);
}

TEST(CommandItems, FindSubItemAnswersTheLastMatchOfIdAndOwner)
{
    COwnDrawMenu root;
    // A repeated id is accepted: these three share 5 and are told apart by their owner, or by
    // order where the owner is the same too.
    ICommandItem* first = root.AddSubItem(Record("一", 5), Owner(1));
    ICommandItem* otherOwner = root.AddSubItem(Record("二", 5), Owner(2));
    ICommandItem* second = root.AddSubItem(Record("三", 5), Owner(1));
    (void)root.AddSubItem(Record("四", 6), Owner(1));
    EXPECT_NE(first, second);
    EXPECT_EQ(root.FindSubItem(5, Owner(1)), second);
    EXPECT_EQ(root.FindSubItem(5, Owner(2)), otherOwner);
    EXPECT_EQ(root.FindSubItem(5, Owner(3)), nullptr);
    EXPECT_EQ(root.FindSubItem(7, Owner(1)), nullptr);
    // An id changed later counts.
    first->SetId(9);
    EXPECT_EQ(root.FindSubItem(9, Owner(1)), first);
}

TEST(CommandItems, TextIsCutToTheRecordAndToTheCallersBuffer)
{
    COwnDrawMenu root;
    ICommandItem* item = root.AddSubItem(Record("", 1), nullptr);
    const std::string hundred(100, 'x');
    EXPECT_TRUE(item->SetText(hundred.c_str()));
    // The record keeps 63 bytes and a terminator. A buffer of 10 gets 9 bytes and the terminator,
    // a buffer of 1 just the terminator, and with size 0 nothing is written.
    EXPECT_EQ(TextOf(item), std::string(63, 'x'));
    EXPECT_EQ(TextOf(item, 10), std::string(9, 'x'));
    EXPECT_EQ(TextOf(item, 1), "");
    char untouched = 'u';
    EXPECT_EQ(item->GetText(&untouched, 0), 0);
    EXPECT_EQ(untouched, 'u');
    // Never half a character: 1 + 21 three-byte characters is 64 bytes, one too many.
    std::string chinese = "a";
    for (int i = 0; i < 21; ++i)
        chinese += "闪";
    EXPECT_TRUE(item->SetText(chinese.c_str()));
    // A cut at 63 bytes would split the last character, so it goes as a whole: 1 + 20 * 3 = 61.
    EXPECT_EQ(TextOf(item), chinese.substr(0, 61));
    // Six bytes leave room for five of text: 1 + 3 = 4 fit, and another three do not.
    EXPECT_EQ(TextOf(item, 6), "a闪");
    // A shorter text leaves nothing of the longer one behind.
    EXPECT_TRUE(item->SetText("ok"));
    EXPECT_EQ(TextOf(item), "ok");
    EXPECT_TRUE(item->SetText(nullptr));
    EXPECT_EQ(TextOf(item), "");
}

TEST(OwnDrawMenuItems, MeasureWithTheDpi)
{
    // Id 0 is the separator. At 120 dpi the width is 120 * 120 / 96 = 150; the heights 27.5 and
    // 3.75 become 27 and 3, so fractions are dropped.
    EXPECT_EQ(COwnDrawMenu::MeasureItem(1, 96), QSize(120, 22));
    EXPECT_EQ(COwnDrawMenu::MeasureItem(0, 96), QSize(120, 3));
    EXPECT_EQ(COwnDrawMenu::MeasureItem(5, 120), QSize(150, 27));
    EXPECT_EQ(COwnDrawMenu::MeasureItem(0, 120), QSize(150, 3));
    EXPECT_EQ(COwnDrawMenu::MeasureItem(1, QStringLiteral("系统设置"), 96), QSize(120, 22));
    // A separator keeps its width even when it is given a long text.
    EXPECT_EQ(COwnDrawMenu::MeasureItem(0, QStringLiteral("系统设置系统设置系统设置"), 96), QSize(120, 3));
}

TEST(OwnDrawMenuItems, WidenForATextLongerThanTheEntry)
{
    const QString text = QStringLiteral("一个很长很长很长很长的菜单项文字");
    for (const int dpi : {96, 120}) {
        const QSize size = COwnDrawMenu::MeasureItem(1, text, dpi);
        EXPECT_GT(size.width(), COwnDrawMenu::MeasureItem(1, dpi).width());
        EXPECT_EQ(size.height(), COwnDrawMenu::MeasureItem(1, dpi).height());
        // The image has exactly the measured size, so a text measured too narrow would put ink
        // into the last four columns, which must still show the plain ground.
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        COwnDrawMenu::DrawItem(painter, image.rect(), 1, text, false, false, dpi);
        painter.end();
        // The last glyph ends before the entry does.
        for (int x = size.width() - 4; x < size.width(); ++x)
            for (int y = 0; y < size.height(); ++y)
                ASSERT_EQ(image.pixelColor(x, y), QColor(210, 210, 210)) << dpi << ": " << x << "," << y;
    }
}

// Differs from the colours the tests expect, so a pixel that still has it was not painted.
const QColor kUntouched(1, 2, 3);

QImage Draw(int commandId, const QString& text, bool selected, bool disabled, int dpi = 96)
{
    // Measured without the text, so the image has the least width, 120 pixels at 96 dpi, and the
    // text must fit into that.
    QImage image(COwnDrawMenu::MeasureItem(commandId, dpi), QImage::Format_RGB32);
    image.fill(kUntouched);
    QPainter painter(&image);
    COwnDrawMenu::DrawItem(painter, image.rect(), commandId, text, selected, disabled, dpi);
    return image;
}

// The text's ink: its leftmost column (-1 without ink) and its darkest grey.
struct SInk {
    int left = -1;
    int darkest = 255;
};

// The ground is the item's grey and the icon strip's lighter grey.
SInk InkOf(const QImage& image)
{
    // Whatever is not one of these two greys counts as ink, so this works for unselected entries
    // only; a highlight would be taken for text.
    const QColor strip(239, 239, 239);
    const QColor ground(210, 210, 210);
    SInk ink;
    // Columns run from right to left, so the last one stored in left is the leftmost with ink.
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == ground || pixel == strip)
                continue;
            ink.left = x;
            // The smallest channel is used, so a glyph edge tinted by the font rendering still
            // counts by its darkest part.
            ink.darkest = std::min(ink.darkest, std::min({pixel.red(), pixel.green(), pixel.blue()}));
        }
    return ink;
}

TEST(OwnDrawMenuItems, DrawTheGroundTheHighlightAndTheSeparator)
{
    const QImage plain = Draw(1, QString(), false, false);
    EXPECT_EQ(plain.pixelColor(0, 10), QColor(239, 239, 239));
    EXPECT_EQ(plain.pixelColor(24, 10), QColor(239, 239, 239));
    // The strip covers columns 0 to 24 and the ground begins at 25.
    EXPECT_EQ(plain.pixelColor(25, 10), QColor(210, 210, 210));
    EXPECT_EQ(plain.pixelColor(119, 21), QColor(210, 210, 210));

    const QImage selected = Draw(1, QString(), true, false);
    EXPECT_EQ(selected.pixelColor(0, 10), QColor(208, 144, 63));    // frame
    EXPECT_EQ(selected.pixelColor(119, 10), QColor(208, 144, 63));  // frame
    EXPECT_EQ(selected.pixelColor(60, 0), QColor(208, 144, 63));    // the picture's top row
    EXPECT_EQ(selected.pixelColor(60, 5), QColor(255, 247, 205));   // upper half
    EXPECT_EQ(selected.pixelColor(60, 16), QColor(255, 217, 94));   // lower half

    // A sunken line from 25 pixels on: dark above and left, white below and right.
    const QImage separator = Draw(0, QString(), false, false);
    // What lies left of the line, and the middle row inside it, is not painted at all.
    EXPECT_EQ(separator.pixelColor(24, 0), kUntouched);
    EXPECT_EQ(separator.pixelColor(25, 0), QColor(200, 200, 200));
    EXPECT_EQ(separator.pixelColor(60, 0), QColor(200, 200, 200));
    EXPECT_EQ(separator.pixelColor(60, 1), kUntouched);
    EXPECT_EQ(separator.pixelColor(60, 2), QColor(255, 255, 255));
    EXPECT_EQ(separator.pixelColor(119, 1), QColor(255, 255, 255));
    const QImage separator120 = Draw(0, QString(), false, false, 120);
    // The start scales to 25 * 120 / 96 = 31.25 and is taken as 31.
    EXPECT_EQ(separator120.pixelColor(30, 0), kUntouched);
    EXPECT_EQ(separator120.pixelColor(31, 0), QColor(200, 200, 200));
}

TEST(OwnDrawMenuItems, DrawTheTextFromThirtyPixelsBlackOrGreyWhenDisabled)
{
    const QString text = QStringLiteral("HHHH");
    const SInk enabled = InkOf(Draw(1, text, false, false));
    EXPECT_GE(enabled.left, 30);
    // A glyph may begin a little to the right of its origin, so a few columns are allowed after
    // 30.
    EXPECT_LE(enabled.left, 33);
    EXPECT_LT(enabled.darkest, 100);
    // Grey text never gets darker than its grey, wherever the glyphs cover whole pixels.
    const SInk disabled = InkOf(Draw(1, text, false, true));
    // The same left column shows that disabling changes the colour and not the place.
    EXPECT_EQ(disabled.left, enabled.left);
    EXPECT_GE(disabled.darkest, 128);
    EXPECT_LT(disabled.darkest, 200);
    const SInk at120 = InkOf(Draw(1, text, false, false, 120));
    // 30 * 120 / 96 is 37.5, and the range lies around it.
    EXPECT_GE(at120.left, 36);
    EXPECT_LE(at120.left, 39);
}

// Runs the menu and hands the shown pop-up to act, which must close it.
int Track(COwnDrawMenu& menu, const std::function<void(QMenu&)>& act)
{
    // TrackPopupMenu waits until the menu closes, so the action is queued before it and runs while
    // it waits. The lambda holds act by reference, so it must run before Track returns.
    QTimer::singleShot(0, [&act] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) {
            // Close whatever was shown, so that the test fails instead of waiting for ever.
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<QMenu*>(window) != nullptr)
                    window->close();
            ADD_FAILURE() << "no pop-up menu shown";
            return;
        }
        act(*popup);
        // Were the menu left open by act, the call below would go on waiting.
        if (popup->isVisible())
            popup->close();
    });
    return menu.TrackPopupMenu(QPoint(100, 100), nullptr);
}

TEST(OwnDrawMenuPopup, ShowsTheEntriesAndAnswersTheChosenId)
{
    COwnDrawMenu menu;
    // Entries are refused until CreatePopupMenu has been called.
    EXPECT_FALSE(menu.AppendMenu(COwnDrawMenu::kOwnerDraw, 7, "too early"));
    menu.CreatePopupMenu();
    ASSERT_TRUE(menu.AppendMenu(COwnDrawMenu::kOwnerDraw, 7, "系统设置"));
    ASSERT_TRUE(menu.AppendMenu(COwnDrawMenu::kOwnerDraw, 0, ""));
    ASSERT_TRUE(menu.AppendMenu(COwnDrawMenu::kOwnerDraw | COwnDrawMenu::kDisabled, 8, "版本信息"));
    ASSERT_TRUE(menu.AppendMenu(COwnDrawMenu::kOwnerDraw, 9, "退出"));

    const int chosen = Track(menu, [](QMenu& popup) {
        const QList<QAction*> actions = popup.actions();
        // A failed ASSERT leaves just this lambda; Track then closes the menu and the test goes
        // on.
        ASSERT_EQ(actions.size(), 4);
        EXPECT_EQ(actions[0]->text(), QString::fromUtf8("系统设置"));
        EXPECT_TRUE(actions[1]->isSeparator());
        EXPECT_FALSE(actions[2]->isEnabled());
        EXPECT_EQ(popup.actionGeometry(actions[0]).size(), QSize(120, 22));
        EXPECT_EQ(popup.actionGeometry(actions[1]).height(), 3);
        // A disabled entry is not chosen; the last one is.
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(actions[2]).center());
        EXPECT_TRUE(popup.isVisible());
        QTest::mouseClick(&popup, Qt::LeftButton, {}, popup.actionGeometry(actions[3]).center());
    });
    EXPECT_EQ(chosen, 9);
    // 0 means that nothing was chosen, which cannot be mixed up with an entry, as id 0 is the
    // separator. The same menu can be run a second time.
    EXPECT_EQ(Track(menu, [](QMenu& popup) { QTest::keyClick(&popup, Qt::Key_Escape); }), 0);
    menu.DestroyMenu();
    EXPECT_EQ(menu.EntryCount(), 0);
    // No action is queued here to close a pop-up, so the emptied menu has to answer 0 without
    // showing one.
    EXPECT_EQ(menu.TrackPopupMenu(QPoint(0, 0), nullptr), 0);
}

}  // namespace
