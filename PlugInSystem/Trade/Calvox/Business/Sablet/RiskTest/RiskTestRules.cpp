/*
 * Groups table rows into questions, turns the questions into script calls for the page, and splits
 * the page's reply into two parallel fields. BuildQuestions collects options until the question
 * number changes, and TakeQuestion then closes the group; QuestionnaireCalls takes that result as
 * it stands. Nothing is kept between calls, so the results depend on the arguments alone.
 */
#include "Business/Sablet/RiskTest/RiskTestRules.h"

#include "Common/Request/CTextTable.h"
#include "Platform/AsciiCase.h"
#include "Platform/GbkCodec.h"

namespace {

constexpr std::size_t kShortField = 19;
constexpr std::size_t kLongField = 255;

std::string Cut(std::string text, std::size_t limit)
{
    text.resize(plat::Utf8PrefixLength(text, limit));
    return text;
}

std::string Value(const CTextTable& table, int row, const char* name)
{
    // A null cell becomes an empty text, since building a std::string from null is undefined.
    const char* value = table.GetValue(row, name);
    return value != nullptr ? value : "";
}

void TakeQuestion(std::vector<SAnsItem>& options, std::vector<SQuestionItem>& questions)
{
    if (options.empty())
        return;
    const SAnsItem& first = options.front();
    // The braces are evaluated from left to right, so the title is built from first before the
    // move empties the vector that first refers to.
    questions.push_back({Cut(first.questionNumber + "、" + first.questionText, kLongField), std::move(options)});
    options.clear();
}

}  // namespace

std::vector<SQuestionItem> BuildQuestions(const CTextTable& table)
{
    std::vector<SQuestionItem> questions;
    std::vector<SAnsItem> options;
    std::string previous;
    for (int row = 1; row < table.GetRowCount(); ++row) {
        const std::string kind = Value(table, row, "SURVEY_COL_OPT");
        const bool single = plat::EqualsNoCase(kind, "0");
        if (!single && !plat::EqualsNoCase(kind, "1"))
            continue;
        const std::string number = Value(table, row, "SURVEY_COL");
        // On the first numbered row options is still empty, so TakeQuestion adds nothing. The
        // comparison uses the uncut number, although the stored one is cut to kShortField.
        if (number != previous) {
            TakeQuestion(options, questions);
            previous = number;
        }
        const std::string code = Value(table, row, "SURVEY_CELL");
        options.push_back({single ? "radio" : "checkbox", Cut(code, kShortField),
                           Cut(code + "、" + Value(table, row, "SURVEY_CELL_TEXT"), kLongField),
                           Cut(number, kShortField), Cut(Value(table, row, "SURVEY_COL_TEXT"), kLongField)});
    }
    // The last group has no following number to close it, so it is taken here.
    TakeQuestion(options, questions);
    return questions;
}

std::vector<SPageCall> QuestionnaireCalls(const std::vector<SQuestionItem>& questions)
{
    std::vector<SPageCall> calls;
    if (questions.empty())
        return calls;
    std::string list;
    for (const SQuestionItem& question : questions) {
        if (question.answers.empty())
            continue;
        // Question 3 with the codes A and B gives "&3:A:A、Yes&3:B:B、No".
        std::string options;
        for (const SAnsItem& option : question.answers)
            options += "&" + option.questionNumber + ":" + option.value + ":" + option.text;
        calls.push_back({"addQuestion", {question.answers.front().type, question.text, options}});
        list += "&Q" + question.answers.front().questionNumber;
    }
    calls.push_back({"setQusArray", {list}});
    calls.push_back({"addSubmitBtn", {}});
    return calls;
}

// "Q1:A|Q2:B" gives columns "1|2|" and cells "A|B|". An item adds to both fields or to neither, so
// the n-th column always belongs to the n-th cell.
SSurveyAnswers ParseSurveyPayload(std::string_view payload)
{
    SSurveyAnswers answers;
    while (!payload.empty()) {
        const std::size_t bar = payload.find('|');
        const std::string_view item = payload.substr(0, bar);
        payload = bar == std::string_view::npos ? std::string_view() : payload.substr(bar + 1);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string_view number;
        if (const std::size_t q = item.find('Q'); q != std::string_view::npos) {
            const std::size_t end = item.find(':', q);
            if (end != std::string_view::npos)
                number = item.substr(q + 1, end - q - 1);
        }
        const std::string_view answer = item.substr(colon + 1);
        if (number.empty() || answer.empty())
            continue;
        answers.columns += std::string(number) + "|";
        answers.cells += std::string(answer) + "|";
    }
    return answers;
}
