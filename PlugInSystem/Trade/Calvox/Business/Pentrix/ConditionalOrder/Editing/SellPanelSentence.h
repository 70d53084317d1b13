#pragma once

// A condition panel says its condition as a sentence: text runs with the panel's edits placed
// between them, on one or more lines. The words are per panel and form (concise or full); the
// places are a function of the words, the text widths, the edits' sizes and the dpi, so both
// are tested without a screen. The panel paints the runs and moves its edits.
#include <QColor>
#include <QRect>
#include <QString>

#include <functional>
#include <span>
#include <vector>

struct SSentencePart {
    QString text;  // a run; empty for an edit
    int editId = 0;
    bool bold = false;
    QColor colour = Qt::black;
    bool newLine = false;  // starts the next line
    int link = 0;          // a link run: the id of the tip it shows
};

struct SSentenceRun {
    QString text;
    bool bold = false;
    QColor colour;
    QRect rect;
    int link = 0;
};
struct SSentenceEdit {
    int id = 0;
    QRect rect;
};
struct SSentenceLayout {
    std::vector<SSentenceRun> runs;
    std::vector<SSentenceEdit> edits;
};

// Where the lines go, in pixels at the screen's dpi: the first line starts at (left, top); each
// further line starts at left, lineGap below the one before; every line is lineHeight high.
struct SSentenceFrame {
    int left = 0;
    int top = 0;
    int lineHeight = 0;
    int lineGap = 0;
    int runGap = 0;  // after every run and every edit
};
// The frame of the condition panels: lines as high as the condition's check box, from 115 px,
// the first at the box's top, the next 8 px below the box; 3 px between parts.
[[nodiscard]] SSentenceFrame ConditionSentenceFrame(const QRect& checkBox, int dpi);

using SentenceTextWidth = std::function<int(const QString& text, bool bold)>;
using SentenceEditSize = std::function<QSize(int editId)>;
// An edit is centred on its line's height (never above the line before it).
[[nodiscard]] SSentenceLayout LayoutSentence(std::span<const SSentencePart> parts, const SSentenceFrame& frame,
                                             const SentenceTextWidth& width, const SentenceEditSize& editSize);

// The links "(查看定义)" of the fall-back sentences, by the tip they show.
inline constexpr int kMaxRiseLink = 10021;
inline constexpr int kRangeHighLink = 10022;
// The text of a link run's tip; empty for an id no link shows.
[[nodiscard]] QString SentenceLinkTip(int link);

// The sentences of the panels. Red and blue are the key words' colours.
[[nodiscard]] std::vector<SSentencePart> StopLossSentence(bool concise, int priceId, int percentId);
[[nodiscard]] std::vector<SSentencePart> TakeProfitSentence(bool concise, int priceId, int percentId);
// unit: the holding period's bar as the sentence names it.
[[nodiscard]] std::vector<SSentencePart> OvertimeSentence(bool concise, const QString& unit, int periodId, int priceId,
                                                          int percentId);
// The holding period's unit: the full sentence says "日" for the daily bar.
[[nodiscard]] QString OvertimeUnit(bool concise, int sellType, const QString& sellTypeText);
// The restrict-submission panel's second and third lines (its radios keep their own places).
struct SRestrictSentenceIds {
    int lowPrice, highPrice, lowPercent, highPercent, hour, minute, scopeAll, scopeSome;
};
[[nodiscard]] std::vector<SSentencePart> RestrictSentence(bool concise, const SRestrictSentenceIds& ids);

// The fall-back sentences. Their first line bounds the range high (lower bound only, or a band)
// and its maximum rise over the cost; links: the links are drawn (the first panel of a type),
// otherwise the word before a link and the sign after it are one run.
struct SFallBackRangeIds {
    int lowPrice, highPrice, lowPercent, highPercent;
};
struct SFallBackForm {
    bool concise = false;
    bool lowerOnly = true;
    bool links = true;
};
// Fall-back 1 and the extended fall-back: a fall-back ratio of the range rise and a floor over
// the cost. joinTail: the last line's two closing runs are drawn as one.
[[nodiscard]] std::vector<SSentencePart> FallBack1Sentence(const SFallBackForm& form, const SFallBackRangeIds& range,
                                                           int ratio, int floorPrice, int rise, int calculator,
                                                           bool joinTail);
// Fall-back 2: the current price in a band over the cost.
[[nodiscard]] std::vector<SSentencePart> FallBack2Sentence(const SFallBackForm& form, const SFallBackRangeIds& range,
                                                           int lowPrice, int highPrice, int lowRise, int highRise,
                                                           int calculator);
// Fall-back 3: a fall from the range high and a floor over the cost.
[[nodiscard]] std::vector<SSentencePart> FallBack3Sentence(const SFallBackForm& form, const SFallBackRangeIds& range,
                                                           int fall, int floorPrice, int rise, int calculator);
