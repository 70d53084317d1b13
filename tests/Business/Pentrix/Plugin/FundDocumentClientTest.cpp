/*
 * Checks the fund document exchange without a network: building the JSON request, reading address
 * and version from the answer, and the client that joins them to an HTTP poster. The poster is a
 * callback, so the tests record what would be sent and choose the reply. Query returns 1 or 0 and
 * puts either the answer or an error text into the same output string.
 */
#include "Business/Pentrix/Plugin/CFundDocumentClient.h"

#include "Business/Pentrix/Shared/FundDocumentRequest.h"

#include <gtest/gtest.h>

namespace {

struct BodyCase {
    const char* name;
    SFundDocumentRequest request;
    const char* body;
};

// Bodies are compared as text, so member order and the single blank after "SERVICE_ID": matter.
// The document kind selects both TYPE_ID and SERVICE_ID, and an empty operator drops F_OP_USER
// altogether. In the last row the C++ value 1\2 must appear in the JSON as 1\\2.
const BodyCase kBodyCases[] = {
    {"summaryWithOperator",
     {EFundDocument::Summary, "op1", "APPID0001", "e41c0a9d3b62f58c07ad9e13b4c6f285", "508000"},
     R"({"ACTION":{"F_OP_USER":"op1","CUST_CODE":"APPID0001","GRANT_KEY":"e41c0a9d3b62f58c07ad9e13b4c6f285",)"
     R"("PROD_CODE":"508000","TYPE_ID":"3131"},"SERVICE_ID": "ZEZO.S710069"})"},
    {"disclosureWithoutOperator",
     {EFundDocument::RiskDisclosure, "", "APPID0001", "k", "180101"},
     R"({"ACTION":{"CUST_CODE":"APPID0001","GRANT_KEY":"k","PROD_CODE":"180101","TYPE_ID":"3010"},)"
     R"("SERVICE_ID": "ZEZO.710028"})"},
    {"quotesAreEscapedNotBreakingTheBody",
     {EFundDocument::Summary, "a\"b", "id", "k", "1\\2"},
     R"({"ACTION":{"F_OP_USER":"a\"b","CUST_CODE":"id","GRANT_KEY":"k","PROD_CODE":"1\\2","TYPE_ID":"3131"},)"
     R"("SERVICE_ID": "ZEZO.S710069"})"},
};

class FundDocumentBody : public ::testing::TestWithParam<BodyCase> {};

TEST_P(FundDocumentBody, IsExact)
{
    EXPECT_EQ(BuildFundDocumentBody(GetParam().request), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, FundDocumentBody, ::testing::ValuesIn(kBodyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FundDocumentBody, ALongBodyIsNeverCut)
{
    const std::string user(400, 'u');
    const std::string body = BuildFundDocumentBody({EFundDocument::Summary, user, "id", "k", "508000"});
    EXPECT_GT(body.size(), 400u);
    // The closing part is exactly 31 characters, so finding it at the end shows that nothing was
    // lost behind the 400-character operator.
    EXPECT_EQ(body.substr(body.size() - 31), R"(},"SERVICE_ID": "ZEZO.S710069"})");
}

// Puts the record where the parsers look for it: first element of data, then first element of the
// first inner array of ANS_COMM_DATA.
std::string Answer(const std::string& record)
{
    return R"({"code":0,"data":[{"ANS_COMM_DATA":[[)" + record + R"(]]}]})";
}

struct AnswerCase {
    const char* name;
    std::string answer;
    const char* address;
    const char* version;
};

// The version is returned as JSON text, so the number 2 gives 2 but the string "2" keeps its
// quotes. A path is accepted only as a plain relative one; the refused rows give an empty address.
// They hold no VERSION either, so their empty version follows from that and not from the refusal.
// Escapes in the raw strings belong to JSON: a\nb decodes to a real line feed. One row uses the
// delimiter x because its text contains the sequence that would end a plain raw string.
const AnswerCase kAnswerCases[] = {
    {"stringPathAndNumberVersion", Answer(R"({"ATT_CON":"a/b.pdf","VERSION":2})"), "https://docs/path/path/a/b.pdf",
     "2"},
    {"stringVersionKeepsItsQuotes", Answer(R"({"ATT_CON":"x.html","VERSION":"2"})"), "https://docs/path/path/x.html",
     "\"2\""},
    {"notJson", "<html>502</html>", "", ""},
    {"noData", R"({"code":0})", "", ""},
    {"emptyInnerArray", R"({"data":[{"ANS_COMM_DATA":[[]]}]})", "", ""},
    {"innerNotAnArray", R"({"data":[{"ANS_COMM_DATA":[{"ATT_CON":"a.pdf"}]}]})", "", ""},
    {"noMembers", Answer(R"({"OTHER":1})"), "", ""},
    {"schemeRefused", Answer(R"({"ATT_CON":"https://evil/a.pdf"})"), "", ""},
    {"javascriptRefused", Answer(R"x({"ATT_CON":"javascript:alert(1)"})x"), "", ""},
    {"protocolRelativeRefused", Answer(R"({"ATT_CON":"a//evil/x"})"), "", ""},
    {"leadingSlashRefused", Answer(R"({"ATT_CON":"/etc/passwd"})"), "", ""},
    {"parentRefused", Answer(R"({"ATT_CON":"a/../../b.pdf"})"), "", ""},
    {"quoteRefused", Answer(R"({"ATT_CON":"a\"onload.pdf"})"), "", ""},
    {"controlRefused", Answer(R"({"ATT_CON":"a\nb.pdf"})"), "", ""},
    {"backSlashRefused", Answer(R"({"ATT_CON":"\\\\evil\\a.pdf"})"), "", ""},
    {"emptyRefused", Answer(R"({"ATT_CON":""})"), "", ""},
};

class FundDocumentAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(FundDocumentAnswer, GivesTheSafeAddressAndTheVersion)
{
    // The prefix is joined to the path as it stands, so it has to bring its own trailing slash.
    EXPECT_EQ(ParseDocumentAddress(GetParam().answer, "https://docs/path/path/"), GetParam().address);
    EXPECT_EQ(ParseDocumentVersion(GetParam().answer), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Pentrix, FundDocumentAnswer, ::testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Service and test addresses differ in host, which lets a test see which one was picked.
SFundDocumentConfig Config()
{
    return {"APPID0001",
            "grant",
            "$2a$12$token",
            "https://service/fsapi/protected/doadmin",
            "https://test/fsapi/protected/doadmin",
            "https://docs/path/path/",
            "http://test/filePath/"};
}

TEST(FundDocumentClient, PostsTheBodyWithItsHeadersToTheChosenAddress)
{
    std::vector<SHttpPost> posts;
    const CFundDocumentClient client(Config(), [&posts](const SHttpPost& post) {
        posts.push_back(post);
        return SHttpAnswer{true, "{\"a\":\r\n1}\n", ""};
    });
    std::string answer;
    EXPECT_EQ(client.Query(EFundDocument::RiskDisclosure, "508000", "", true, answer), 1);
    // Carriage returns and line feeds are removed from the answer, inside it as well as at its
    // end.
    EXPECT_EQ(answer, "{\"a\":1}");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].url, "https://test/fsapi/protected/doadmin");
    EXPECT_EQ(posts[0].body,
              BuildFundDocumentBody({EFundDocument::RiskDisclosure, "", "APPID0001", "grant", "508000"}));
    // A vector of pairs, so the order of the headers is checked too.
    const std::vector<std::pair<std::string, std::string>> headers = {
        {"Accept", "*,*/*"},    {"Accept-Language", "zh-cn"}, {"Content-Type", "application/json"},
        {"appid", "APPID0001"}, {"apptoken", "$2a$12$token"}, {"Cache-Control", "no-cache"}};
    EXPECT_EQ(posts[0].headers, headers);

    // The fourth argument chooses the address: true went to the test service above, false goes to
    // the regular one.
    EXPECT_EQ(client.Query(EFundDocument::Summary, "508000", "op", false, answer), 1);
    EXPECT_EQ(posts[1].url, "https://service/fsapi/protected/doadmin");
    EXPECT_EQ(client.DocumentPrefix(false), "https://docs/path/path/");
    EXPECT_EQ(client.DocumentPrefix(true), "http://test/filePath/");
}

TEST(FundDocumentClient, FailuresGiveTheirTextAndAnEmptyBodyIsSent)
{
    struct Case {
        const char* name;
        SHttpAnswer reply;
        int result;
        const char* answer;
    };
    // An empty body on a successful reply still counts as success. A failed reply passes on its
    // own error text, and without one a fixed message takes its place.
    const Case cases[] = {
        {"emptyBody", {true, "", ""}, 1, ""},
        {"networkError", {false, "", "Connection refused"}, 0, "Connection refused"},
        {"notSent", {false, "", ""}, 0, "发送请求失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CFundDocumentClient client(Config(), [&c](const SHttpPost&) { return c.reply; });
        // Old content shows that Query overwrites the output even when the new answer is empty.
        std::string answer = "old";
        EXPECT_EQ(client.Query(EFundDocument::Summary, "508000", "", false, answer), c.result);
        EXPECT_EQ(answer, c.answer);
    }

    SFundDocumentConfig broken = Config();
    // Only the regular address is broken, so the query below must pass false to meet it. The parse
    // failure is reported before the poster is called.
    broken.serviceUrl = "not a url";
    bool posted = false;
    const CFundDocumentClient client(broken, [&posted](const SHttpPost&) {
        posted = true;
        return SHttpAnswer{true, "x", ""};
    });
    std::string answer;
    EXPECT_EQ(client.Query(EFundDocument::Summary, "508000", "", false, answer), 0);
    EXPECT_EQ(answer, "解析URL失败!");
    EXPECT_FALSE(posted);
}

}  // namespace
