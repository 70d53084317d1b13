/*
 * Checks that a request for the maximum quantity gets its account and price from a window's
 * controls, looked up by their ids. The scripted manager records what is sent, so the whole
 * request text can be compared.
 */
#include "Common/Controls/CWidgetOwnerItems.h"

#include "Common/Controls/CPriceEdit.h"
#include "Common/ReqData/ReqDataTestKit.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace reqdata_test;

namespace {

TEST(WidgetOwnerItems, TheMaximumQuantityReadsTheWindowsComboAndPriceEdit)
{
    ScriptedManager manager;
    OwnerWindow owner(&manager);
    CWidgetOwnerItems items(&owner.window);
    owner.data->SetOwnerItems(&items);
    ASSERT_TRUE(owner.data->m_securityTable.Parse(plat::Utf8ToGbk(SecurityTable("0", "000001"))));
    owner.data->SetSecurityCode("000001");

    auto* combo = new QComboBox;
    owner.window.AddControl(1010, combo);
    auto* price = new CPriceEdit;
    price->SubclassDlgItem(1020, &owner.window);
    price->SetValue(12.3, FALSE);

    owner.data->RequestMaxQuantity(1010, 1020, "B", "0");  // an empty combo has no selection
    // With no account selected the request is dropped, not sent with an empty one.
    EXPECT_TRUE(manager.sent.empty());
    combo->addItem("上海 A123456789", 0);
    combo->addItem("深圳 0123456789", 1);
    combo->setCurrentIndex(1);
    owner.data->RequestMaxQuantity(1010, 1020, "B", "0");
    ASSERT_EQ(manager.sent.size(), 1u);
    // The second entry's number goes out as secuid, and the price 12.3 goes out with two decimals
    // as 12.30.
    EXPECT_EQ(manager.sent[0].text, "FUN=410410&TBL_IN=market,secuid,fundid,stkcode,bsflag,bankcode,price;"
                                    "0,0123456789,880002,000001,B,,12.30;");
}

}  // namespace
