#pragma once

// The ways a text reaches an order window's number field, and the bad inputs every such field
// is tried with: letters, an exponent, a thousands comma, a sign, too many decimals, a number
// past the field's range and zero. Typed goes a key at a time (the keys the field takes stay);
// pasted and set go whole (taken or refused). Each row says what a field keeps of its input
// either way; the window's table says what its submit then does with that text.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace order_field_test {

enum class EInputWay { Typed, Pasted, Set };

inline const char* WayName(EInputWay way)
{
    return way == EInputWay::Typed ? "typed" : way == EInputWay::Pasted ? "pasted" : "set";
}

inline constexpr EInputWay kWays[] = {EInputWay::Typed, EInputWay::Pasted, EInputWay::Set};

// Empties the edit, then enters text the given way.
inline void Enter(QLineEdit* edit, EInputWay way, const std::string& text)
{
    edit->setFocus();
    edit->clear();
    const QString value = QString::fromStdString(text);
    switch (way) {
    case EInputWay::Typed: QTest::keyClicks(edit, value); break;
    case EInputWay::Pasted:
        QApplication::clipboard()->setText(value);
        edit->paste();
        break;
    case EInputWay::Set: edit->setText(value); break;
    }
}

struct SInputCase {
    const char* kind;
    const char* text;
    const char* typed;  // what the field keeps when it is typed
    const char* whole;  // what it keeps when it is pasted or set
};

// A whole quantity of ten digits.
inline const std::vector<SInputCase> kQuantityInputs = {
    {"letters", "12abc", "12", ""},
    {"exponent", "1e3", "13", ""},
    {"thousandsComma", "5,000", "5000", ""},
    {"sign", "-5", "5", ""},
    {"decimals", "1.5", "15", ""},
    {"pastRange", "3000000000", "3000000000", "3000000000"},
    {"zero", "0", "0", "0"},
};

// A sum in yuan and fen of twelve characters.
inline const std::vector<SInputCase> kAmountInputs = {
    {"letters", "12abc", "12", ""},
    {"exponent", "1e9", "19", ""},
    {"thousandsComma", "5,000", "5000", ""},
    {"sign", "-500", "500", ""},
    {"decimals", "0.001", "0.00", ""},
    {"pastRange", "9999999999999", "999999999999", ""},
    {"zero", "0", "0", "0"},
};

// What a window's submit does with what a field kept of each input, by the input's kind: typed
// and whole. "box:<text>" is the window's box with nothing sent, "<field>:<value>" the one order
// carrying value.
using SOutcomes = std::map<std::string, std::pair<std::string, std::string>>;

// A field of yuan and fen (kAmountInputs) whose text the order carries as field: the typed rows
// keep a number, save too many decimals (0.00) and zero, which refusal refuses; so it refuses
// every whole row (nothing or zero stays).
inline SOutcomes AmountOutcomes(const std::string& field, const std::string& refusal)
{
    const std::string box = "box:" + refusal;
    return {{"letters", {field + ":12", box}},
            {"exponent", {field + ":19", box}},
            {"thousandsComma", {field + ":5000", box}},
            {"sign", {field + ":500", box}},
            {"decimals", {box, box}},
            {"pastRange", {field + ":999999999999", box}},
            {"zero", {box, box}}};
}

// A whole quantity (kQuantityInputs): the same, but ten digits past the order's field are
// refused with pastRange however they came.
inline SOutcomes QuantityOutcomes(const std::string& field, const std::string& refusal, const std::string& pastRange)
{
    const std::string box = "box:" + refusal;
    const std::string past = "box:" + pastRange;
    return {{"letters", {field + ":12", box}},
            {"exponent", {field + ":13", box}},
            {"thousandsComma", {field + ":5000", box}},
            {"sign", {field + ":5", box}},
            {"decimals", {field + ":15", box}},
            {"pastRange", {past, past}},
            {"zero", {box, box}}};
}

}  // namespace order_field_test
