/*
 * Checks the rules behind the risk questionnaire without a view, browser or request. Table rows
 * become questions, questions become the script calls that build the page, and the payload the
 * page returns becomes two parallel lists of columns and cells. Tables go in as GBK, as the parser
 * takes them, while results are compared as UTF-8.
 */
#include "Business/Sablet/RiskTest/RiskTestRules.h"

#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Converts to GBK before parsing. A failed parse is recorded but does not stop the test, so the
// caller still gets a table to dereference.
std::unique_ptr<CTextTable> Table(const std::string& text)
{
    auto table = std::make_unique<CTextTable>();
    EXPECT_TRUE(table->Parse(plat::Utf8ToGbk(text)));
    return table;
}

constexpr const char* kColumns = "SURVEY_SN,SURVEY_COL,SURVEY_COL_TEXT,SURVEY_COL_OPT,SURVEY_CELL,SURVEY_CELL_TEXT;";

TEST(RiskTestRules, QuestionsAreBuiltFromConsecutiveRowsOfTheTwoKinds)
{
    const std::unique_ptr<CTextTable> table =
        Table(std::string(kColumns) + "S7,1,年龄,0,A,30岁以下;S7,1,年龄,0,B,30至50岁;S7,1,年龄,0,C,50岁以上;"
                                      "S7,2,投资品种,1,A,股票;S7,9,附加,2,A,跳过;S7,2,投资品种,1,B,基金;"
                                      "S7,3,期限,0,A,短;S7,4,目的,0,A,增值;S7,3,期限,0,B,长;");
    const std::vector<SQuestionItem> questions = BuildQuestions(*table);
    ASSERT_EQ(questions.size(), 5u);  // question 3 split by question 4 gives two
    EXPECT_EQ(questions[0].text, "1、年龄");
    EXPECT_EQ(questions[0].answers.size(), 3u);
    EXPECT_EQ(questions[1].answers.size(), 2u);  // the kind "2" row between them is left out
    EXPECT_EQ(questions[3].text, "4、目的");
    EXPECT_EQ(questions[4].text, "3、期限");

    const std::vector<SPageCall> calls = QuestionnaireCalls(questions);
    // Five questions, then the list of question numbers and the submit button.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0],
              (SPageCall{"addQuestion", {"radio", "1、年龄", "&1:A:A、30岁以下&1:B:B、30至50岁&1:C:C、50岁以上"}}));
    EXPECT_EQ(calls[1], (SPageCall{"addQuestion", {"checkbox", "2、投资品种", "&2:A:A、股票&2:B:B、基金"}}));
    // Q3 is listed twice because the split question is not merged again.
    EXPECT_EQ(calls[5], (SPageCall{"setQusArray", {"&Q1&Q2&Q3&Q4&Q3"}}));
    EXPECT_EQ(calls[6], (SPageCall{"addSubmitBtn", {}}));

    // Without questions there are no calls at all, not even for the submit button.
    EXPECT_TRUE(QuestionnaireCalls(BuildQuestions(*Table(kColumns))).empty());
    // Texts are cut to their fields, never inside a character.
    const std::vector<SQuestionItem> longOne =
        BuildQuestions(*Table(std::string(kColumns) + "S,1," + std::string(200, 'x') +
                              ",0,ABCDEFGHIJKLMNOPQRSTUVWXYZ," + std::string(90, 'y') +
                              "甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸甲乙丙丁"
                              "戊己庚辛壬癸甲乙丙丁戊己庚辛壬癸;"));
    ASSERT_EQ(longOne.size(), 1u);
    // Of the 26 letters 19 are kept. The answer text has 90 letters and 60 characters of three
    // bytes each, 270 bytes in UTF-8, so it has to be cut as well.
    EXPECT_EQ(longOne[0].answers[0].value, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_LE(longOne[0].answers[0].text.size(), 255u);
    // The prefix length equals the whole size only when the text ends on a complete character.
    EXPECT_TRUE(plat::Utf8PrefixLength(longOne[0].answers[0].text, 255) == longOne[0].answers[0].text.size());
}

TEST(RiskTestRules, AnswerPayloadsGiveColumnsAndCells)
{
    struct Case {
        const char* payload;
        const char* columns;
        const char* cells;
    };
    // An item leaves both lists or neither, which keeps them in step. In the fifth case 1:A lacks
    // its Q, Q:B its number and x both, so nothing remains.
    const Case cases[] = {
        {"Q1:A|Q2:B|", "1|2|", "A|B|"},
        {"Q1:A|Q2:B", "1|2|", "A|B|"},       // a last item without its bar counts
        {"Q1:A|Q3:|Q4:C|", "1|4|", "A|C|"},  // no answer: skipped
        {"Q1:ABD|", "1|", "ABD|"},           // a multiple choice as the page wrote it
        {"1:A|Q:B|x|", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const SSurveyAnswers answers = ParseSurveyPayload(c.payload);
        EXPECT_EQ(answers.columns, c.columns) << c.payload;
        EXPECT_EQ(answers.cells, c.cells) << c.payload;
    }
}

}  // namespace
