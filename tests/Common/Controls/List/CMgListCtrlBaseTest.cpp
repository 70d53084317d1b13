/*
 * Operates a report list inside a real window, with mouse clicks and key presses, and checks what
 * the model holds, what is painted and what the window was told. The fixture records each
 * notification as a Notice, in order of arrival. Some are sent while the input is handled and
 * others are posted, so a test that expects posted ones has to call Deliver first. Rows are
 * addressed by their model index throughout, also after a sort has changed their places on screen.
 */
#include "Common/Controls/List/CMgListCtrlBase.h"

#include "Common/Controls/List/CHeaderCtrlCl.h"
#include "Common/Controls/List/CListCtrlComboBox.h"
#include "Common/Controls/List/CListCtrlEdit.h"
#include "Common/Controls/List/HeaderImages.h"
#include "Common/Controls/List/ListTestModel.h"
#include "Common/Messages/ListCtrlMessages.h"
#include "Platform/MessageText.h"
#include "Platform/Widgets/CWidgetWnd.h"
#include "Platform/WindowMessages.h"
#include "support/DpiHostScope.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The values serve as indexes into the cells of Rows and into the layout built in SetUp, so all
// three must keep the same order.
enum Column { kCode, kQuantity, kTime, kPrice };

std::vector<std::vector<std::string>> Rows()
{
    // The values are chosen so that text order and value order differ: as text "1200" comes before
    // "300". The third time uses full-width colons.
    return {
        {"600000", "300", "10:00:00", "10.5"},
        {"000001", "1200", "9:30:00", "8.25"},
        {"600036", "50", "14：00：00", "35.1"},
        {"300750", "800", "9:25:00", "190"},
    };
}

// What the list told its window: the message, wParam, and lParam or the text it carried.
struct Notice {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text;
    // Lets whole vectors of notices be compared, so a surplus, missing or misplaced notification
    // fails a test.
    bool operator==(const Notice&) const = default;
};

// Found by GoogleTest through the namespace of Notice, so it must stay beside the type. A failure
// then shows message names instead of numbers.
void PrintTo(const Notice& n, std::ostream* out)
{
    *out << plat::RegisteredMessageName(n.message) << "(" << n.wParam << ", " << n.lParam << ", \"" << n.text << "\")";
}

class ReportList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window and its handlers come first, because the list is attached to the window and
        // reports to it.
        ASSERT_TRUE(window.CreateWidgetWindow(nullptr));
        for (UINT message : {::WM_LISTCTRL_CLICKED, ::WM_CHECKROW_CHANGED, ::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE,
                             ::WM_LISTCTRL_STK_INTEREST}) {
            // These messages carry plain numbers. The message is captured by value, since the loop
            // variable is gone when the handler runs.
            window.OnMessage(message, [this, message](WPARAM w, LPARAM l) {
                notices.push_back({message, w, l, {}});
                return 0;
            });
        }
        for (UINT message : {::WM_LISTCTRL_EDITEND, ::WM_LISTCTRL_EDITEND_STRINGTYPE, ::WM_LISTCTRL_EDITEND_BIDPRICE,
                             ::WM_LISTCTRL_COMBOX_SELCHANGED, ::WM_LISTCTRL_HEADER_FILTER}) {
            window.OnMessage(message, [this, message](WPARAM w, LPARAM text) {
                // Here lParam refers to a text. It is copied before being freed, and 0 is recorded
                // in its place so that expectations don't depend on the reference.
                notices.push_back({message, w, 0, plat::MessageTextUtf8(text)});
                plat::FreeMessageText(text);  // the receiver's part
                return 0;
            });
        }
        list = new CMgListCtrlBase;
        list->SubclassDlgItem(1000, &window);
        ColumnLayout layout;
        // Four columns of 80 take 320 of the 400 pixels, starting at 0, 80, 160 and 240. Several
        // tests count on these positions.
        layout.Append({"code", "代码", 80, kListFormatLeft, kSortText, "", true});
        layout.Append({"qty", "数量", 80, kListFormatRight, kSortInteger, "", true});
        layout.Append({"time", "时间", 80, kListFormatCentre, kSortTime, "", true});
        layout.Append({"price", "价格", 80, kListFormatRight, kSortFloat, "", true});
        list->SetColumns(layout);
        list->SetModel(&model);
        list->setGeometry(0, 0, 400, 200);
        window.GetWidget()->resize(400, 200);
        window.GetWidget()->show();
    }

    // The row is a model index: after a sort this finds the cell wherever the row is now shown.
    QPoint CellCentre(int row, int col) const { return list->GetCellRect(row, col).center(); }
    void Click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, CellCentre(row, col));
    }
    void ClickHeader(int col, int fromRight = -1)
    {
        const QRect item = list->Header()->ItemRect(col);
        // A negative fromRight means the middle of the title, otherwise the distance from its
        // right edge: 10 in a title of 80 clicks at 70.
        const QPoint at =
            fromRight < 0 ? item.center() : QPoint(item.x() + item.width() - fromRight, item.center().y());
        QTest::mouseClick(list->Header()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // Delivers what was posted and what was queued inside the window.
    void Deliver()
    {
        // Qt's events go first, so that a message posted by a queued call is still delivered by
        // the second line.
        QCoreApplication::processEvents();
        plat::ProcessPendingMessages();
    }
    std::vector<std::string> ShownColumn(int col) const
    {
        std::vector<std::string> shown;
        // RowAt turns a place on screen into a model row, so the result is in the order shown
        // while the model itself stays unsorted.
        for (int view = 0; view < list->GetItemCount(); ++view)
            shown.push_back(model.Cell(list->RowAt(view), col));
        return shown;
    }
    static void FocusOut(QWidget* widget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(widget, &out);
    }

    // Declared before the window and therefore destroyed after it, as the list has been given its
    // address.
    ListTestModel model{Rows()};
    CWidgetWnd window;
    CMgListCtrlBase* list = nullptr;
    std::vector<Notice> notices;
};

TEST_F(ReportList, TheFirstHeaderClickSortsDescendingAndAClickElsewhereAscending)
{
    ClickHeader(kQuantity);
    EXPECT_EQ(ShownColumn(kQuantity), (std::vector<std::string>{"1200", "800", "300", "50"}));
    EXPECT_EQ(list->Header()->GetSortMark(kQuantity), CHeaderCtrlCl::kSortDescending);
    // The direction turns with every sorting click and is not kept per column, so this second
    // click sorts ascending although the column is new.
    ClickHeader(kPrice);
    EXPECT_EQ(ShownColumn(kPrice), (std::vector<std::string>{"8.25", "10.5", "35.1", "190"}));
    EXPECT_EQ(list->Header()->GetSortMark(kPrice), CHeaderCtrlCl::kSortAscending);
    EXPECT_EQ(list->Header()->GetSortMark(kQuantity), CHeaderCtrlCl::kSortNone);
    Deliver();
    EXPECT_EQ(notices,
              (std::vector<Notice>{{::WM_LISTCTRL_CLICKED, 0, kQuantity, {}}, {::WM_LISTCTRL_CLICKED, 0, kPrice, {}}}));
}

TEST_F(ReportList, TimeColumnsSortByTheirNumbers)
{
    // The first click sorts descending and the second ascending. As text "9:25:00" would follow
    // "10:00:00", and the full-width colons have to be read like plain ones.
    ClickHeader(kTime);
    ClickHeader(kTime);
    EXPECT_EQ(ShownColumn(kTime), (std::vector<std::string>{"9:25:00", "9:30:00", "10:00:00", "14：00：00"}));
}

TEST_F(ReportList, WithSortingOffTheOwnerGetsTheClickAndNothingMoves)
{
    list->SetSortable(false);
    // The signal still reports the click to its listeners, but no message is posted to the window.
    QSignalSpy clicked(list, &CMgListCtrlBase::ColumnClicked);
    ClickHeader(kQuantity);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(ShownColumn(kCode), (std::vector<std::string>{"600000", "000001", "600036", "300750"}));
    Deliver();
    EXPECT_TRUE(notices.empty());
}

TEST_F(ReportList, PinnedRowsComeFirstInBothDirections)
{
    // Row 2, with quantity 50, gets the higher key. The key is compared before the column and does
    // not turn with the direction: only the other three rows reverse.
    list->SetSortKey([](int row) { return row == 2 ? 1 : 0; }, true);
    ClickHeader(kQuantity);
    EXPECT_EQ(ShownColumn(kQuantity), (std::vector<std::string>{"50", "1200", "800", "300"}));
    ClickHeader(kQuantity);
    EXPECT_EQ(ShownColumn(kQuantity), (std::vector<std::string>{"50", "300", "800", "1200"}));
}

TEST_F(ReportList, CheckBoxesToggleInTheirColumnAndFollowTheRowsAcrossSorts)
{
    list->SetCheckMode(true, kCode);
    list->SetRowCheckable(3, false);
    Click(1, kCode);
    Click(1, kQuantity);  // another column: no toggle
    Click(3, kCode);      // not checkable
    // The check is stored by model row. Of the three clicks just one toggled, because both the
    // column and the row have to allow it.
    EXPECT_EQ(list->GetRowCheck(1), 1);
    EXPECT_EQ(list->GetRowCheck(3), 0);
    ClickHeader(kQuantity);
    EXPECT_EQ(list->RowAt(0), 1);  // 1200 first: the checked row moved to the top
    EXPECT_EQ(list->GetRowCheck(1), 1);
    EXPECT_EQ(list->GetRowCheck(0), 0);
    Click(1, kCode);
    EXPECT_EQ(list->GetRowCheck(1), 0);
    Deliver();
    // The second of the three is the header click. In the check messages wParam is the row and
    // lParam the new state.
    ASSERT_EQ(notices.size(), 3U);
    EXPECT_EQ(notices[0], (Notice{::WM_CHECKROW_CHANGED, 1, 1, {}}));
    EXPECT_EQ(notices[2], (Notice{::WM_CHECKROW_CHANGED, 1, 0, {}}));
}

TEST_F(ReportList, ChecksKeyedByItemDataSurviveARefresh)
{
    // The numbers are item data, which identify a row across a refresh. The check set on row 2
    // belongs to 13 and turns up at row 0 when 13 does.
    model.Replace(Rows(), {11, 12, 13, 14});
    list->SetCheckMode(true, kCode);
    list->SetRowCheck(2, true);
    auto rows = Rows();
    std::swap(rows[0], rows[2]);
    model.Replace(rows, {13, 12, 11, 14});  // the same rows in another order
    EXPECT_EQ(list->GetRowCheck(0), 1);
    EXPECT_EQ(list->GetRowCheck(2), 0);
}

TEST_F(ReportList, AClickOnEmptySpaceKeepsTheSelectedRow)
{
    Click(2, kQuantity);
    // y = 150 lies below the last of the four rows.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{2});
    // Control adds the row and also moves the mark to it, which the shift click then uses as its
    // start.
    Click(0, kQuantity, Qt::ControlModifier);
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 2}));
    Click(3, kQuantity, Qt::ShiftModifier);  // from the mark (row 0) down
    EXPECT_EQ(list->GetSelectedRows(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ReportList, UncheckedRowsAndBidPriceColumnsDoNotOpenTheEditor)
{
    list->SetCheckMode(true, kCode);
    list->SetColumnEditable(kQuantity, true, CMgListCtrlBase::kEditPlain);
    list->SetColumnEditable(kPrice, true, CMgListCtrlBase::kEditBidPrice);
    Click(1, kQuantity);
    // The editor may not exist before a cell is first opened, so null counts as closed too.
    EXPECT_TRUE(list->Edit() == nullptr || !list->Edit()->isVisible());
    list->SetRowCheck(1, true);
    // The row is checked now, so it is the bid-price kind that keeps this column shut even though
    // it is set as editable.
    Click(1, kPrice);
    EXPECT_TRUE(list->Edit() == nullptr || !list->Edit()->isVisible());
    Click(1, kQuantity);
    ASSERT_NE(list->Edit(), nullptr);
    EXPECT_TRUE(list->Edit()->isVisible());
    EXPECT_EQ(list->Edit()->text(), "1200");
    // The editor covers its cell and begins 2 pixels higher.
    EXPECT_EQ(list->Edit()->geometry(), list->GetCellRect(1, kQuantity).adjusted(0, -2, 0, 0));
}

TEST_F(ReportList, EscCommitsLikeEnterAndTheEndMessageFollowsTheEditKind)
{
    list->SetColumnEditable(kQuantity, true, CMgListCtrlBase::kEditPlain);
    list->SetColumnEditable(kCode, true, CMgListCtrlBase::kEditText);
    // A single cell can be opened in a column that is not editable itself. This differs from an
    // editable bid-price column, and the column still supplies the edit kind that selects the end
    // message.
    list->SetCellEditable(2, kPrice, true);
    list->SetColumnEditable(kPrice, false, CMgListCtrlBase::kEditBidPrice);
    Click(0, kQuantity);
    list->Edit()->selectAll();
    QTest::keyClicks(list->Edit(), "450");
    QTest::keyClick(list->Edit(), Qt::Key_Escape);
    EXPECT_FALSE(list->Edit()->isVisible());
    Click(3, kCode);
    QTest::keyClick(list->Edit(), Qt::Key_Return);
    Click(2, kPrice);  // an editable cell in a bid-price column
    QTest::keyClick(list->Edit(), Qt::Key_Return);
    FocusOut(list->Edit());  // the edit is hidden: a late focus loss ends nothing
    EXPECT_EQ(model.Cell(0, kQuantity), "450");
    // No Deliver is needed: the end of an edit is sent at once, with the row in wParam. The last
    // text was not changed and is reported all the same.
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_EDITEND, 0, 0, "450"},
                                            {::WM_LISTCTRL_EDITEND_STRINGTYPE, 3, 0, "300750"},
                                            {::WM_LISTCTRL_EDITEND_BIDPRICE, 2, 0, "35.1"}}));
}

// A quantity cell holds to an order quantity's rule however its text comes: a paste that is no
// whole quantity of the field changes nothing; another column's editor still takes a paste as
// it comes, and a cell text the quantity field does not take opens the editor empty.
TEST_F(ReportList, AQuantityCellRefusesAPasteThatIsNoQuantityWhole)
{
    list->SetColumnEditable(kQuantity, true, CMgListCtrlBase::kEditQuantity);
    list->SetColumnEditable(kPrice, true, CMgListCtrlBase::kEditPlain);
    auto paste = [this](const char* text) {
        // Everything is selected, so an accepted paste replaces the whole text and a refused one
        // must leave the selection as it was.
        list->Edit()->selectAll();
        QApplication::clipboard()->setText(QString::fromUtf8(text));
        list->Edit()->paste();
        return list->Edit()->text().toStdString();
    };
    Click(1, kQuantity);
    // Each of these contains digits, but none is filtered down to them: "5,000" does not become
    // 5000. The last has only digits and is refused at a length of 11.
    for (const char* refused : {"1e3", "5,000", "-5", "10.5", " 100", "12345678901"})
        EXPECT_EQ(paste(refused), "1200") << refused;
    // A leading zero is kept as typed and also reaches the end message unchanged.
    EXPECT_EQ(paste("0500"), "0500");
    QTest::keyClick(list->Edit(), Qt::Key_Return);
    Click(2, kPrice);
    EXPECT_EQ(paste("1e3"), "1e3");
    QTest::keyClick(list->Edit(), Qt::Key_Return);
    list->SetItemText(3, kQuantity, "8e2");
    Click(3, kQuantity);
    EXPECT_EQ(list->Edit()->text(), "");
    QTest::keyClick(list->Edit(), Qt::Key_Return);
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_EDITEND, 1, 0, "0500"},
                                            {::WM_LISTCTRL_EDITEND, 2, 0, "1e3"},
                                            {::WM_LISTCTRL_EDITEND, 3, 0, ""}}));
}

TEST_F(ReportList, TheDropDownWritesItsChoiceAndReportsEvenAnEmptyOne)
{
    list->SetComboColumn(kTime, true);
    Click(1, kTime);
    CListCtrlComboBox* combo = list->ComboBox();
    EXPECT_TRUE(combo->isVisible());
    // The message goes out with an empty text, while the cell keeps its old value.
    FocusOut(combo);  // no entries: nothing chosen
    // Closing and reporting are completed here, not within the focus event.
    Deliver();
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(model.Cell(1, kTime), "9:30:00");
    combo->addItems({"9:15:00", "9:30:00", "11:30:00"});
    // The same combo box moves to the new cell and keeps the entries added above.
    Click(2, kTime);
    combo->setCurrentIndex(2);
    FocusOut(combo);
    Deliver();
    EXPECT_EQ(model.Cell(2, kTime), "11:30:00");
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_COMBOX_SELCHANGED, 1, 0, ""},
                                            {::WM_LISTCTRL_COMBOX_SELCHANGED, 2, 0, "11:30:00"}}));
}

TEST_F(ReportList, AHyperlinkPostsItsMessageWithTheCellAndReversesItsColumnsTextOrder)
{
    list->SetColumnType(kCode, CMgListCtrlBase::kColumnHyperlink);
    // The link names its own message, which is posted with the row in wParam and the column in
    // lParam.
    list->AddCellHyperlink(2, kCode, {"☆", 0x0000FF, ::WM_LISTCTRL_STK_INTEREST, false});
    EXPECT_TRUE(list->HasInterestLinks(kCode));
    EXPECT_FALSE(list->HasInterestLinks(kQuantity));
    Click(2, kCode);
    Click(1, kCode);  // no link there
    Deliver();
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_STK_INTEREST, 2, kCode, {}}}));
    // The click on the link made this the current cell, and the later click on a cell without a
    // link did not change it.
    EXPECT_EQ(list->EditCell(), std::make_pair(2, static_cast<int>(kCode)));
    ClickHeader(kCode);  // descending, reversed: the byte order ascending
    EXPECT_EQ(ShownColumn(kCode), (std::vector<std::string>{"000001", "300750", "600000", "600036"}));
}

TEST_F(ReportList, TheHeaderOpensItsFilterLeftOfTheSortZoneAndRelaysTheChoice)
{
    CHeaderCtrlCl* header = list->Header();
    header->SetFilterColumn(kTime, true);
    header->FilterList()->addItems({"全部", "上午", "下午"});
    // The title is 80 wide, so 10 from the right falls into the sort zone and 20 from the right is
    // past it.
    ClickHeader(kTime, 10);  // in the right-most 15 pixels: a sort
    EXPECT_EQ(list->GetSortColumn(), kTime);
    EXPECT_FALSE(header->FilterList()->isVisible());
    ClickHeader(kTime, 20);
    EXPECT_TRUE(header->FilterList()->isVisible());
    EXPECT_EQ(header->FilterList()->currentIndex(), 0);  // no entry begins with the title
    header->FilterList()->setCurrentIndex(2);
    FocusOut(header->FilterList());
    Deliver();
    EXPECT_FALSE(header->FilterList()->isVisible());
    // The choice replaces the title as well as being stored as the filter text.
    EXPECT_EQ(header->GetTitle(kTime), "下午");
    EXPECT_EQ(header->GetFilterText(kTime), "下午");
    // Only the last notice is compared, since the sorting click before it left one of its own.
    EXPECT_EQ(notices.back(), (Notice{::WM_LISTCTRL_HEADER_FILTER, kTime, 0, "下午"}));
}

// With the lists' image list the header draws a column's sort mark as the mark's image (the
// arrow's grey ink inside the column, the cut strip's ground left transparent); without one as
// a character in the title colour.
TEST_F(ReportList, TheHeaderDrawsItsSortMarkFromItsImageList)
{
    const std::vector<QPixmap> images = HeaderSortImages();
    ASSERT_EQ(images.size(), 2u);
    for (const QPixmap& image : images) {
        EXPECT_EQ(image.size(), QSize(kHeaderImageSize, kHeaderImageSize));
        EXPECT_EQ(qAlpha(image.toImage().pixel(0, 0)), 0);  // the mask colour
    }
    // Image 0 (descending) points down: its widest ink row lies above its narrowest.
    const auto inkRows = [](const QPixmap& image) {
        const QImage pixels = image.toImage();
        std::vector<int> rows;
        // Counts the opaque pixels per row and leaves out empty rows, so front and back are the
        // first and last rows of the arrow itself.
        for (int y = 0; y < pixels.height(); ++y) {
            int ink = 0;
            for (int x = 0; x < pixels.width(); ++x)
                ink += qAlpha(pixels.pixel(x, y)) != 0 ? 1 : 0;
            if (ink > 0)
                rows.push_back(ink);
        }
        return rows;
    };
    EXPECT_GT(inkRows(images[0]).front(), inkRows(images[0]).back());
    EXPECT_LT(inkRows(images[1]).front(), inkRows(images[1]).back());

    CHeaderCtrlCl* header = list->Header();
    header->SetTextColor(0x0000FF);  // red titles and arrow characters: never the images' grey
    const auto arrowInk = [&] {
        const QImage shot = header->viewport()->grab().toImage();
        // Cut to the grabbed picture, because reading a pixel outside an image is invalid.
        const QRect item = header->ItemRect(kPrice) & shot.rect();
        int ink = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x)
                ink += (shot.pixel(x, y) & 0xFFFFFF) == 0x505050 ? 1 : 0;
        return ink;
    };
    // The mark is set before there are images, so the first count covers the character form and
    // the second the same mark drawn as an image.
    header->SetSortMark(kPrice, CHeaderCtrlCl::kSortAscending);
    EXPECT_EQ(arrowInk(), 0);
    header->SetImageList(images);
    EXPECT_GT(arrowInk(), 0);
}

TEST_F(ReportList, TheHeaderGrowsByItsHeightFactor)
{
    CHeaderCtrlCl* header = list->Header();
    const int usual = header->HeaderHeight();
    header->SetHeightFactor(1.5F);
    // The product is cut to whole pixels, not rounded, and the expectation has to do the same.
    EXPECT_EQ(header->HeaderHeight(), static_cast<int>(static_cast<float>(usual) * 1.5F));
    EXPECT_EQ(header->sizeHint().height(), header->HeaderHeight());
}

TEST_F(ReportList, TheHeaderMenuCommandAsksForTheColumnOrder)
{
    list->OnHeaderMenuCommand(CMgListCtrlBase::kColumnOrderCommand);
    // Any number other than the column order command serves here. It must post nothing, so one
    // notice remains.
    list->OnHeaderMenuCommand(4);
    Deliver();
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE, 0, 0, {}}}));
}

TEST_F(ReportList, TheHeaderMenuOffersTheColumnOrderOnlyWhenSwitchedOn)
{
    QStringList shown;
    // Whatever menu pops up is read and its first entry chosen with Enter.
    auto chooseFirst = [&] {
        // Armed before the menu is asked for, so that it fires while the popup is open and can
        // answer it.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions())
                    shown << action->text();
                menu->setActiveAction(menu->actions().value(0));
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
    };
    // No answer is prepared for this request. Had it led to a second message, the comparison at
    // the end would fail.
    emit list->Header()->customContextMenuRequested(QPoint(5, 5));  // switched off: no menu
    list->SetColumnOrderMenu(true);
    chooseFirst();
    emit list->Header()->customContextMenuRequested(QPoint(5, 5));
    Deliver();
    EXPECT_EQ(shown, QStringList{QString::fromUtf8("调整栏目顺序")});
    EXPECT_EQ(notices, (std::vector<Notice>{{::WM_LISTCTRL_CHANGE_COLUMN_SEQUENCE, 0, 0, {}}}));
}

TEST_F(ReportList, TipsShowACellsTextOrItsTipArea)
{
    list->EnableTextTips(true);
    list->SetTextTipColumn(kCode, true);
    EXPECT_EQ(list->TipTextAt(CellCentre(3, kCode)), "300750");
    // Text tips are switched on per column as well as for the list, so a column left out gives an
    // empty text.
    EXPECT_EQ(list->TipTextAt(CellCentre(3, kQuantity)), "");
    list->EnableItemTips(true);
    // The column comes before the row here, unlike in SetCellColor. The four numbers shift the
    // cell's edges: -40 moves the right edge of an 80 pixel cell to 40, so x = 5 is inside and x =
    // 60 outside.
    list->SetItemTip(kQuantity, 1, 0, {"可用数量", 0, 0, -40, 0});  // the left half of the cell
    const QRect cell = list->GetCellRect(1, kQuantity);
    EXPECT_EQ(list->TipTextAt(cell.topLeft() + QPoint(5, 5)), "可用数量");
    EXPECT_EQ(list->TipTextAt(cell.topLeft() + QPoint(60, 5)), "");
}

TEST_F(ReportList, SelectedCellsKeepTheSelectionFillAndOthersTheirColours)
{
    list->SetCellColor(0, kQuantity, RgbRef(255, 0, 0), 0);
    list->SetCellColor(1, kQuantity, RgbRef(255, 0, 0), 0);
    list->SelectRow(1);
    const QImage image = list->viewport()->grab().toImage();
    auto at = [&](int row, int col) { return image.pixelColor(list->GetCellRect(row, col).topLeft() + QPoint(2, 2)); };
    EXPECT_EQ(at(0, kQuantity), QColor(255, 0, 0));
    // The value is in blue, green, red order, so the fill is red 0xAA, green 0xD2, blue 0xFF. It
    // replaces the red that row 1 was given.
    EXPECT_EQ(at(1, kQuantity), ColorFromRef(0xFFD2AA));
    EXPECT_EQ(at(2, kQuantity), ColorFromRef(0xFAFAFA));
    EXPECT_EQ(at(2, kQuantity).rgb(), QColor(0xFA, 0xFA, 0xFA).rgb());
}

TEST_F(ReportList, FrozenColumnsStayPackedAtTheLeftWhileTheRestScrolls)
{
    // Narrower than the 320 pixels of the columns, so that there is something to scroll.
    list->resize(200, 200);
    for (int row = 0; row < 4; ++row) {
        list->SetCellColor(row, kCode, RgbRef(255, 0, 0), 0);
        list->SetCellColor(row, kQuantity, RgbRef(0, 255, 0), 0);
        list->SetCellColor(row, kPrice, RgbRef(0, 0, 255), 0);
    }
    list->SetFrozenColumnCount(2);
    list->horizontalScrollBar()->setValue(100);
    const QImage image = list->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(85, 5), QColor(0, 255, 0));
    // Columns 2 and 3 scrolled to 60 and 140: column 3 shows right of the frozen pair.
    EXPECT_EQ(image.pixelColor(165, 5), QColor(0, 0, 255));
    // Hit testing has to follow the painting: by scroll offset alone x = 85 would be 185, which
    // lies in the time column.
    EXPECT_EQ(list->HitTest(QPoint(85, 5)), std::make_pair(0, static_cast<int>(kQuantity)));
}

TEST(ReportListColumns, ScaleTheirWidthsWithTheDpiOnceWhateverIsAddedLater)
{
    // 120 dpi is 1.25 times 96 and must be in force before the list is created.
    DpiHostScope dpi(120);
    CMgListCtrlBase list;
    ColumnLayout layout;
    layout.Append({"code", "代码", 80, kListFormatLeft, kSortText, "", true});
    layout.Append({"qty", "数量", 96, kListFormatRight, kSortInteger, "", true});
    list.SetColumns(layout);
    // Inserting must leave the existing columns alone: a second scaling would turn the first one
    // from 100 into 125.
    list.InsertColumn(1, {"time", "时间", 40, kListFormatCentre, kSortTime, "", true});
    list.InsertColumn(3, {"price", "价格", 64, kListFormatRight, kSortFloat, "", true});
    // Widths that do not scale to whole pixels are rounded: 90 × 1.25 = 112.5 → 113, 81 → 101.25 → 101.
    list.InsertColumn(4, {"name", "名称", 90, kListFormatLeft, kSortText, "", true});
    list.InsertColumn(5, {"flag", "标志", 81, kListFormatLeft, kSortText, "", true});
    // In the order after the inserts: code, time, qty, price, name, flag. The stored layout and
    // the header are both checked, as each holds a width.
    const int expected[] = {100, 50, 120, 80, 113, 101};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(list.GetColumn(col).width, expected[col]) << col;
        EXPECT_EQ(list.Header()->sectionSize(col), expected[col]) << col;
    }
}

}  // namespace
