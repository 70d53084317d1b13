/*
 * Checks the functions that build the request texts and read the service's answers, without a
 * network, a dialog or a clock. Requests are compared as whole strings, so a change in field
 * order, quoting or encoding shows up here. The answer tables fix which shapes count as valid, and
 * the last tests cover what is hidden in traces and how the page is turned into file bytes.
 */
#include "Business/Corvana/CapitalFlow/PolicyTraceRequests.h"

#include "Services/Settings/SCapitalFlowInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(PolicyTraceRequests, TheThreeRequestTextsAreExact)
{
    // A refused body becomes "-", which cannot equal the expected text. The longer number below is
    // 2^53 + 1, which a double cannot hold, so a builder that went through floating point would
    // fail.
    EXPECT_EQ(BuildSigningRecordBody("700001", "1").value_or("-"), R"({"khbh":700001,"signtype":1})");
    // Every digit of a 64-bit customer number stays.
    EXPECT_EQ(BuildSigningRecordBody("9007199254740993", "12").value_or("-"),
              R"({"khbh":9007199254740993,"signtype":12})");
    // Inserted unquoted, a text would change the request: refused.
    EXPECT_FALSE(BuildSigningRecordBody("700001", "1,\"x\":2"));
    // An empty number would leave nothing after the colon, which is not valid JSON.
    EXPECT_FALSE(BuildSigningRecordBody("", "1"));

    SCapitalFlowInfo s;
    s.flowTipFuncNo = "1009007";
    s.flowTipProduceCode = "P01";
    s.flowTipSignTypeCode = "7";
    s.flowTipTicket = "T1";
    EXPECT_EQ(BuildFlowTipUrl("https://svc/flow?x=1", s, "700001"),
              "https://svc/flow?x=1&funcNo=1009007&produce_code=P01&account=700001&signtype_code=7&ticket=T1");
    // Empty settings drop their fields, but account is written even when it has no value.
    EXPECT_EQ(BuildFlowTipUrl("https://svc/flow?x=1", SCapitalFlowInfo{}, ""), "https://svc/flow?x=1&account=");

    s.customerRiskLevel = "C3";
    s.productName = "流水协议";
    s.tacode = "98";
    s.commitTicket = "TK";
    // Filled optional fields stand between jsonType and jsonStr. The product name goes in as plain
    // UTF-8, and {"a":1} becomes eyJhIjoxfQ==.
    EXPECT_EQ(BuildRiskCommitBody(s, "700001", "{\"a\":1}"),
              "account=700001&jsonType=1001&customerRiskLevel=C3&product_name=流水协议&tacode=98&ticket=TK"
              "&jsonStr=eyJhIjoxfQ==");
    EXPECT_EQ(BuildRiskCommitBody(SCapitalFlowInfo{}, "1", ""), "account=1&jsonType=1001&jsonStr=");
}

struct SigningCase {
    const char* name;
    const char* answer;
    ESigningRecord expected;
    const char* firstRecord;
};

// An answer is readable only if errorcode is a number, errormsg is present and results is an
// array; after that only the array decides, so errorcode 9 with one record is still signed. The
// first record comes back printed without spaces: {"id": 5} gives {"id":5}.
const SigningCase kSigningCases[] = {
    {"emptyResultsNotSigned", R"({"errorcode":0,"errormsg":"","results":[]})", ESigningRecord::NotSigned, ""},
    {"oneRecordSigned", R"({"errorcode":0,"errormsg":"ok","results":[{"id": 5}]})", ESigningRecord::Signed,
     R"({"id":5})"},
    {"errorCodeNotCompared", R"({"errorcode":9,"errormsg":"x","results":[1]})", ESigningRecord::Signed, "1"},
    {"notJson", "<html>busy</html>", ESigningRecord::Failed, ""},
    {"errorCodeAText", R"({"errorcode":"0","errormsg":"","results":[1]})", ESigningRecord::Failed, ""},
    {"resultsNoArray", R"({"errorcode":0,"errormsg":"","results":{}})", ESigningRecord::Failed, ""},
    {"messageMissing", R"({"errorcode":0,"results":[1]})", ESigningRecord::Failed, ""},
    {"empty", "", ESigningRecord::Failed, ""},
};

class SigningRecordAnswer : public ::testing::TestWithParam<SigningCase> {};

TEST_P(SigningRecordAnswer, FollowsTheTable)
{
    const SigningCase& c = GetParam();
    std::string first;
    EXPECT_EQ(ParseSigningRecordAnswer(c.answer, &first), c.expected);
    EXPECT_EQ(first, c.firstRecord);
}

INSTANTIATE_TEST_SUITE_P(PolicyTraceRequests, SigningRecordAnswer, ::testing::ValuesIn(kSigningCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PolicyTraceRequests, FlowTipAndConfirmationAnswers)
{
    const SFlowTipAnswer page =
        ParseFlowTipAnswer(R"({"error_no":"0","results":[{"thtml":"<p>协议</p>","jsons":"{\"k\":1}"}]})");
    EXPECT_TRUE(page.ok);
    EXPECT_EQ(page.page, "<p>协议</p>");
    EXPECT_EQ(page.pageData, R"({"k":1})");
    // A jsons value that is not a text does not spoil the answer: the page is kept, the data stays
    // empty and a flag reports it.
    const SFlowTipAnswer noText = ParseFlowTipAnswer(R"({"error_no":"0","results":[{"thtml":"p","jsons":5}]})");
    EXPECT_TRUE(noText.ok && noText.pageDataNotText && noText.pageData.empty());
    // Here error_no must be the text "0"; the number 0 is refused, unlike errorcode in the signing
    // record. A missing jsons field fails too, although one of the wrong type is accepted above.
    for (const char* bad :
         {R"({"error_no":0,"results":[{"thtml":"p","jsons":""}]})",
          R"({"error_no":"1","results":[{"thtml":"p","jsons":""}]})", R"({"error_no":"0","results":[{"thtml":"p"}]})",
          R"({"error_no":"0","results":[]})", R"({"error_no":"0"})", "x"})
        EXPECT_FALSE(ParseFlowTipAnswer(bad).ok) << bad;

    EXPECT_TRUE(ParseRiskCommitAnswer(R"({"error_no":"0","error_info":""})", "F").ok);
    const SRiskCommitAnswer refused = ParseRiskCommitAnswer(R"({"error_no":"-1","error_info":"风险不匹配"})", "F");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "风险不匹配");
    // The second argument is the fallback error. It is used when error_info is missing, even with
    // error_no "0", and when the answer is not JSON.
    EXPECT_EQ(ParseRiskCommitAnswer(R"({"error_no":"0"})", "F").error, "F");
    EXPECT_EQ(ParseRiskCommitAnswer("oops", "F").error, "F");
}

TEST(PolicyTraceRequests, TracesHideTheTicketAndThePageData)
{
    // The whole field name has to match, so myticket keeps its value, and hiding stops at the next
    // ampersand.
    EXPECT_EQ(RedactForTrace("https://s/p?ticket=abc&account=1&myticket=x"),
              "https://s/p?ticket=***&account=1&myticket=x");
    EXPECT_EQ(RedactForTrace("account=1&ticket=T&jsonStr=eyJ9"), "account=1&ticket=***&jsonStr=***");
    EXPECT_EQ(RedactForTrace("account=1"), "account=1");
}

TEST(PolicyTraceRequests, TheAgreementFileBytes)
{
    // A carriage return is put before each line feed, even where one already stands, so CR LF
    // comes out as CR CR LF.
    EXPECT_EQ(AgreementPageBytes("<p>5%费率</p>\n<b>x</b>\r\n"), "\xEF\xBB\xBF<p>5&#37;费率</p>\r\n<b>x</b>\r\r\n");
    // The byte order mark is written for an empty page as well.
    EXPECT_EQ(AgreementPageBytes(""), "\xEF\xBB\xBF");
}

}  // namespace
