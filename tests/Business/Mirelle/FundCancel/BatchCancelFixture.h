#pragma once

// A batch-cancel fund list under the fund lists' test view, with the helpers that check rows
// as the investor does and answer each cancel of a batch on its own.
#include "Business/Mirelle/FundCancel/CFundBatchCancelList.h"
#include "Business/Mirelle/FundList/FundListFixture.h"
#include "Common/Utility/LittleEndian.h"

#include <QAbstractButton>

#include <cstring>
#include <memory>

template <typename View> class BatchCancelFixture : public FundListFixture<View> {
protected:
    using Base = FundListFixture<View>;

    void Click(int id) { static_cast<QAbstractButton*>(Base::view->GetDlgItem(id))->click(); }
    [[nodiscard]] bool Enabled(int id) const { return Base::view->GetDlgItem(id)->isEnabled(); }
    // Checks the items the list shows at these positions.
    void CheckShown(std::initializer_list<int> shownRows)
    {
        CMgListCtrlBase* list = Base::view->List();
        for (const int shown : shownRows)
            list->SetRowCheck(list->RowAt(shown), true);
    }
    void DoubleClickShown(int shownRow)
    {
        CMgListCtrlBase* list = Base::view->List();
        emit list->RowDoubleClicked(list->RowAt(shownRow), 0);
    }
    // The cancels of function as sent, in order.
    [[nodiscard]] std::vector<const reqdata_test::SentRequest*> Cancels(const std::string& function) const
    {
        std::vector<const reqdata_test::SentRequest*> cancels;
        for (const reqdata_test::SentRequest& request : Base::manager.sent)
            if (reqdata_test::SentFunctionOf(request) == function)
                cancels.push_back(&request);
        return cancels;
    }
    void Accept(const reqdata_test::SentRequest& request, const std::string& function)
    {
        Base::Deliver(*reqdata_test::TextAnswer(request.id, Base::view->GetSafeHwnd(), function, "sno,msg;1,ok;"));
    }
    void Refuse(const reqdata_test::SentRequest& request, std::uint32_t number, const std::string& text)
    {
        Base::Deliver(*RefusalEvent(request.id, number, text));
    }
    void Expire(const reqdata_test::SentRequest& request)
    {
        Base::Deliver(*reqdata_test::Timeout(request.id, Base::view->GetSafeHwnd()));
    }
    // An error answer (2009) with its number at byte 4 and its text from byte 8.
    [[nodiscard]] std::unique_ptr<reqdata_test::Event> RefusalEvent(unsigned id, std::uint32_t number,
                                                                    const std::string& text) const
    {
        const std::string gbk = plat::Utf8ToGbk(text);
        std::vector<BYTE> data(kErrorAnswerTextOffset + gbk.size() + 1, 0);
        le::Put32(data.data() + kErrorAnswerNumberOffset, number);
        std::memcpy(data.data() + kErrorAnswerTextOffset, gbk.data(), gbk.size());
        return std::make_unique<reqdata_test::Event>(KyvernEventAnswer, id, Base::view->GetSafeHwnd(),
                                                     RequestKindErrorText, std::move(data));
    }
    [[nodiscard]] const MessageBoxCall& LastBox() const
    {
        static const MessageBoxCall none;
        return Base::presenter.Boxes().empty() ? none : Base::presenter.Boxes().back();
    }
};
