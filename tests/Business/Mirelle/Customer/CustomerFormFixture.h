#pragma once

// A customer form under the fund lists' test view: the scripted central plug-in with an account
// of four login records (two per market, the first with the customer and the branch), the
// customer's record as the counter answers it, and helpers that type, click and read the boxes
// as the investor meets them.
#include "Business/Mirelle/FundList/FundListFixture.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <string>
#include <utility>
#include <vector>

// Made-up personal data of a demo customer.
inline constexpr const char* kCustomer = "custname,sex,idtype,idno,telno,mobileno,email,addr,postid;"
                                         "张三,1,0,110101199001010011,01066668888,13800000000,zs@example.com,"
                                         "北京市西城区,100033;";

template <typename View> class CustomerFormFixture : public FundListFixture<View> {
protected:
    using Base = FundListFixture<View>;

    void SetUp() override
    {
        Base::SetUp();
        const std::pair<const char*, const char*> records[] = {{"0", "SZ1"}, {"1", "SH1"}, {"0", "SZ2"}, {"1", "SH2"}};
        SAccountInfo& account = Base::manager.ResetAccount(static_cast<int>(std::size(records)));
        for (int i = 0; i < static_cast<int>(std::size(records)); ++i) {
            SKyvernAccountRecord record;
            record.marketCode = records[i].first;
            record.shareholderAccount = records[i].second;
            record.fundAccount = 880001;
            record.customerId = 5001;
            record.branchCode = "0101";
            account.SetLoginRecord(i, record);
        }
    }

    void Type(int id, const char* text)
    {
        auto* edit = static_cast<QLineEdit*>(Base::view->GetDlgItem(id));
        // The forms react to no keystroke: the text as pasted (the test keys know no CJK).
        edit->setText(QString::fromUtf8(text));
    }
    void Click(int id) { static_cast<QAbstractButton*>(Base::view->GetDlgItem(id))->click(); }
    // Presses the button with a box expected (answered OK).
    void ClickForBox(int id)
    {
        Base::presenter.AnswerNextBox(IDOK);
        Click(id);
    }
    [[nodiscard]] std::string Text(int id) const { return Base::view->FieldText(id); }
    [[nodiscard]] bool Enabled(int id) const { return Base::view->GetDlgItem(id)->isEnabled(); }
    // "<caption>: <text>" of every box shown.
    [[nodiscard]] std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const MessageBoxCall& box : Base::presenter.Boxes())
            boxes.push_back(box.caption + ": " + box.text);
        return boxes;
    }
    [[nodiscard]] std::size_t Sent(const std::string& function) const
    {
        std::size_t count = 0;
        for (const std::string& sent : Base::SentFunctions())
            count += sent == function ? 1 : 0;
        return count;
    }
};
