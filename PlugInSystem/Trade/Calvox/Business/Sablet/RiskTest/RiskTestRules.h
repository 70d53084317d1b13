#pragma once

// The risk questionnaire's plain rules: the questions built from the counter's question table,
// the page calls that show them, and the answers read back from the page's payload.
#include "Business/Sablet/WebPage/PageCall.h"

#include <string>
#include <string_view>
#include <vector>

class CTextTable;

// One answer option. Texts are cut to their fields' widths (UTF-8, whole characters).
struct SAnsItem {
    std::string type;   // "radio" or "checkbox"
    std::string value;  // the option code
    std::string text;   // code, "、", option text
    std::string questionNumber;
    std::string questionText;
};

// One question: number, "、", text, and its options in the order of the rows.
struct SQuestionItem {
    std::string text;
    std::vector<SAnsItem> answers;
};

// The questions of a question table, rows of kinds other than single ("0") and multiple ("1")
// choice left out; options of one number split by another number make two questions.
[[nodiscard]] std::vector<SQuestionItem> BuildQuestions(const CTextTable& table);
// addQuestion per question, then setQusArray and addSubmitBtn; nothing for no question.
[[nodiscard]] std::vector<SPageCall> QuestionnaireCalls(const std::vector<SQuestionItem>& questions);

// The answer fields of a "Q<number>:<answer>|…" payload, each value followed by "|"; items
// without a number or an answer are left out.
struct SSurveyAnswers {
    std::string columns;
    std::string cells;
};
[[nodiscard]] SSurveyAnswers ParseSurveyPayload(std::string_view payload);
