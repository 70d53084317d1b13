// The refusal text of a cancel: the error number from byte 4 and the counter's text, kept
// within the record's 259 code-page bytes on a whole character; an answer too short for the
// number reads it as 0.
#include "Business/Mirelle/FundCancel/COrderResultBatch.h"

#include "Common/ReqData/ReqDataTestKit.h"
#include "Common/Request/CTextTable.h"
#include "Common/Utility/LittleEndian.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<reqdata_test::Event> Refusal(std::uint32_t number, const std::string& text)
{
    const std::string gbk = plat::Utf8ToGbk(text);
    std::vector<BYTE> data(kErrorAnswerTextOffset + gbk.size() + 1, 0);
    le::Put32(data.data() + kErrorAnswerNumberOffset, number);
    std::copy(gbk.begin(), gbk.end(), data.begin() + kErrorAnswerTextOffset);
    return std::make_unique<reqdata_test::Event>(KyvernEventAnswer, 7, HWND{}, RequestKindErrorText, std::move(data));
}

TEST(CancelRefusalText, KeepsTheNumberAndCutsTheTextOnAWholeCharacter)
{
    EXPECT_EQ(RefusalText(Refusal(2009, "委托已成交")->record), "错误代码：2009 委托已成交");
    // "错误代码：7 " is 12 bytes; 130 two-byte characters would end at 272, and the 259th byte
    // would split the 124th.
    std::string longText;
    for (int i = 0; i < 130; ++i)
        longText += "汉";
    const std::string cut = RefusalText(Refusal(7, longText)->record);
    EXPECT_EQ(plat::Utf8ToGbk(cut).size(), 258u);
    EXPECT_EQ(cut.substr(0, std::string("错误代码：7 ").size()), "错误代码：7 ");
    // Too short to hold the number: 0, and no text.
    reqdata_test::Event shortAnswer(KyvernEventAnswer, 7, HWND{}, RequestKindErrorText, std::vector<BYTE>(3, 0));
    EXPECT_EQ(RefusalText(shortAnswer.record), "错误代码：0 ");
}

TEST(CancelBatch, BeginsOnlyWhenTheLastBatchIsSettledAndSumsUpOnce)
{
    COrderResultBatch batch;
    ASSERT_TRUE(batch.Begin());
    batch.Add().requestId = 7;
    batch.NotSent(batch.Add());
    EXPECT_TRUE(batch.InFlight());
    EXPECT_FALSE(batch.Begin());
    EXPECT_FALSE(batch.TakeSummary());
    reqdata_test::Event other(KyvernEventAnswer, 8, HWND{}, RequestKindTextTable, {});
    EXPECT_FALSE(batch.TakeEvent(other.record));
    reqdata_test::Event answer(KyvernEventAnswer, 7, HWND{}, RequestKindTextTable, {});
    EXPECT_TRUE(batch.TakeEvent(answer.record));
    const auto summary = batch.TakeSummary();
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text, "共提交2笔撤单，其中成功1笔，失败1笔！");
    EXPECT_EQ(batch.Results()[1].text, COrderResultBatch::kNotSentText);
    EXPECT_FALSE(batch.TakeSummary());
    EXPECT_TRUE(batch.Begin());
    EXPECT_TRUE(batch.Results().empty());
}

// A cancel's text answer counts as done only when it confirms the cancel: a row without an
// error pair; a row with one is that refusal, and an answer without a row confirms nothing.
TEST(CancelBatch, ATextAnswerIsASuccessOnlyWhenItConfirmsTheCancel)
{
    struct Case {
        const char* answer;
        int success;
        const char* text;
    };
    const Case cases[] = {
        {"sno;8002;", 1, ""},
        {"sno,syserrid,errmsg;8002,0,;", 1, ""},
        {"sno;", 0, COrderResultBatch::kUnconfirmedText},
        {"", 0, COrderResultBatch::kUnconfirmedText},
        {"sno,syserrid,errmsg;,-7,委托已撤单;", 0, "错误代码：-7 委托已撤单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        COrderResultBatch batch;
        ASSERT_TRUE(batch.Begin());
        batch.Add().requestId = 7;
        CTextTable table;
        ASSERT_TRUE(table.Parse(plat::Utf8ToGbk(c.answer)));
        reqdata_test::Event answer(KyvernEventAnswer, 7, HWND{}, RequestKindTextTable, {});
        ASSERT_TRUE(batch.TakeEvent(answer.record, &table));
        EXPECT_EQ(batch.Results()[0].success, c.success);
        EXPECT_EQ(batch.Results()[0].text, c.text);
        EXPECT_EQ(batch.TakeSummary()->caption, c.success == 1 ? "提示" : "错误");
    }
}

}  // namespace
