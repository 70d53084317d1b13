/*
 * Checks that order views accept a security handed over from another window through
 * WM_CHANGEWND_ITEMDATA. The message either carries the code and price itself, or a number under
 * which an item was stored beforehand with HandOverStockJumpItem. The same tests run for three
 * views through a factory in the parameter, and both ways must end with the code in the code edit
 * and, where the view takes one, the price in its field.
 */
#include "Business/Pentrix/OrderEntry/CViewLimitedBuy.h"
#include "Business/Pentrix/OrderEntry/OrderViewFixture.h"
#include "Business/Pentrix/SpecialOrders/CTransferSharesOrSaleBackView.h"
#include "Business/Pentrix/SpecialOrders/CWarrantExerciseView.h"
#include "Common/Messages/CommonMessages.h"
#include "Common/Records/SChangeWndItemData.h"
#include "Common/Records/SStockJumpItem.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace order_view_test;

// A view and the field its handed-over price goes to (0: it takes no price).
struct JumpCase {
    const char* name;
    std::function<COrderViewBase*()> make;
    int priceId;
};

// OrderViewTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class JumpItem : public OrderViewTest, public ::testing::WithParamInterface<JumpCase> {
protected:
    COrderViewBase* MakeView() const override { return GetParam().make(); }
    LRESULT Post(const SChangeWndItemData* item)
    {
        // SendMessage returns only after the view has handled the message, so the item may live on
        // the caller's stack.
        return plat::SendMessage(view->GetSafeHwnd(), ::WM_CHANGEWND_ITEMDATA, 0, reinterpret_cast<LPARAM>(item));
    }
};

TEST_P(JumpItem, CodeFillsTheCodeEditAndAPriceItsPriceField)
{
    // A missing item is answered with -1. An item without a code is accepted with 0 but leaves the
    // form empty.
    EXPECT_EQ(Post(nullptr), -1);
    const SChangeWndItemData plain{7, {}, 0};
    EXPECT_EQ(Post(&plain), 0);
    EXPECT_EQ(Text(kCodeId), "");

    const SChangeWndItemData jump{0, "600000", 10.5f};
    EXPECT_EQ(Post(&jump), 0);
    EXPECT_EQ(Text(kCodeId), "600000");
    ASSERT_NE(M().Last("410203"), nullptr);  // looked up as if typed
    if (GetParam().priceId != 0) {
        EXPECT_EQ(Text(GetParam().priceId), "10.50");
    }

    // A price of 0 leaves the price field alone; a code longer than a code edit holds is cut.
    const SChangeWndItemData longer{0, "11003012", 0};
    EXPECT_EQ(Post(&longer), 0);
    EXPECT_EQ(Text(kCodeId), "110030");
}

TEST_P(JumpItem, AQueryWindowsHandedItemFillsTheFormOnce)
{
    // Only the number travels in the message, with no code or price. It must not be 0, since 0
    // marks an item that carries its own data.
    const int number = HandOverStockJumpItem(SStockJumpItem("601009", 8.25f));
    ASSERT_NE(number, 0);
    const SChangeWndItemData handed{number, {}, 0};
    EXPECT_EQ(Post(&handed), 0);
    EXPECT_EQ(Text(kCodeId), "601009");
    if (GetParam().priceId != 0) {
        EXPECT_EQ(Text(GetParam().priceId), "8.25");
    }
    // Taken once: the same number again is a plain opening.
    EXPECT_FALSE(TakeStockJumpItem(number).has_value());
}

// Only the limit buy view names a price field, so the price checks run for it alone. Each factory
// call builds a new view.
INSTANTIATE_TEST_SUITE_P(OrderViews, JumpItem,
                         ::testing::Values(JumpCase{"LimitBuy", [] { return new CViewLimitedBuy; },
                                                    CViewLimitedBuy::kPrice},
                                           JumpCase{"Conversion", [] { return new CTransferSharesOrSaleBackView; }, 0},
                                           JumpCase{"Warrant", [] { return new CWarrantExerciseView; }, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
