// CFundDataReq: the two suitability notices the suitability step shows before an OTC fund is
// bought: a one-table HTML document with the investor's and the fund's profile and the
// investor's confirmation below it.
#include "Business/Mirelle/FundRequest/CFundDataReq.h"

#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/FundRequest/SplitString.h"
#include "Common/Interfaces/ITradeBusiWndManager.h"

#include <QString>

namespace {

// Makes a value fit to stand inside markup: a "<" in it becomes "&lt;" and is shown instead of
// starting a tag.
std::string Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped().toStdString();
}

// Opens the document and the table body that kEnd closes; the rows have to be added between the
// two.
constexpr const char* kHead = "<HTML><HEAD></HEAD><BODY>"
                              "<TABLE style=\"WIDTH: 550px; BORDER-COLLAPSE: collapse\" cellSpacing=0><TBODY>";
constexpr const char* kEnd = "</TBODY></TABLE></BODY></HTML>";
constexpr const char* kCell = "border: 1px solid black;";

// The title spans both columns because the rows below it have a label cell and a text cell. It is
// inserted as it is, so it has to be valid markup.
std::string HeadRow(const char* title)
{
    return std::string("<TR style=\"HEIGHT: 35px\"><TD style=\"") + kCell +
           " FONT-SIZE: 17px; FONT-WEIGHT: bold; TEXT-ALIGN: center\" colSpan=2>" + title + "</TD></TR>";
}

// Writes one cell and no row tags; the notice builders open and close the rows. The label is not
// escaped because it carries its own <BR> breaks.
std::string LabelCell(const char* width, const char* align, bool bold, const std::string& label)
{
    return std::string("<TD style=\"") + kCell + " WIDTH: " + width + "; FONT-SIZE: 16px; TEXT-ALIGN: " + align +
           (bold ? "; FONT-WEIGHT: bold" : "") + "\">" + label + "</TD>";
}

// The body is finished markup made of paragraphs, so values must be escaped before they get here.
std::string TextCell(const std::string& body)
{
    return std::string("<TD style=\"") + kCell + " FONT-SIZE: 13px; PADDING-LEFT: 4px\">" + body + "</TD>";
}

std::string Prose(const std::string& text, bool bold = false)
{
    return std::string("<P style=\"LINE-HEIGHT: 18px") + (bold ? "; FONT-WEIGHT: bold" : "") + "\">" + text + "</P>";
}

// Puts the value in bold square brackets after the label. The value is not escaped here; DictName
// and InvestorTypeNames already return escaped text.
std::string Value(const char* label, const std::string& value)
{
    return std::string("<P style=\"LINE-HEIGHT: 9px\">") + label + "<B>[" + value + "]</B></P>";
}

std::string Underlined(const std::string& code)
{
    return "<U>" + code + "</U>";
}

constexpr const char* kEmpty = "<P>&nbsp;</P>";
constexpr const char* kNotGiven = "未提供";

// The numbered points of the investor's confirmation: each field of the fund that does not
// agree with the investor's, and only those.
std::string MismatchPoints(const SSuitabilityMatchRecord& record)
{
    const SSuitabilityFields fields = MatchSuitabilityFields(record);
    std::string points;
    int number = 0;
    // The number rises only for a field that does not match, so the points are numbered without
    // gaps. If just the period and the investment type disagree, they become 1 and 2, with one
    // <BR> between them.
    const auto add = [&](bool matches, const char* text) {
        if (matches)
            return;
        if (!points.empty())
            points += "<BR>";
        points += std::to_string(++number) + ". " + text;
    };
    add(fields.riskLevel, "该产品的风险等级高于本人的风险承受能力；");
    add(fields.period, "该产品的投资期限与本人的投资期限不匹配；");
    add(fields.investmentType, "该产品的投资品种不在本人的投资品种之内；");
    // Both "；" and "。" take three bytes in UTF-8, so the last three bytes are exactly the closing
    // semicolon. Each text above must therefore end in "；". The check for empty keeps size() - 3
    // from wrapping round when all fields match.
    if (!points.empty())
        points.replace(points.size() - 3, 3, "。");  // the last point ends the list
    return points;
}

// The characters of a label, one a line.
std::string Vertical(const QString& label)
{
    std::string lines;
    // Walks a QString because stepping through UTF-8 bytes would cut a Chinese character apart. A
    // label of four characters gives four lines with three breaks.
    for (const QChar c : label) {
        if (!lines.empty())
            lines += "<BR>";
        lines += QString(c).toStdString();
    }
    return lines;
}

}  // namespace

std::string CFundDataReq::DictName(const char* dictionary, const std::string& code) const
{
    // Never an empty pair of brackets or a bare code the investor cannot read: a field the
    // counter left empty says so, and a code the dictionary lacks is named as unknown.
    if (code.empty())
        return kNotGiven;
    // The lookup uses the raw code; escaping is applied to what is shown. A missing manager is
    // treated like a missing entry, so code 9 would then read "未知（代码9）".
    const char* name = m_manager != nullptr ? m_manager->GetDictItemName(dictionary, code.c_str()) : nullptr;
    if (name == nullptr || *name == '\0')
        return "未知（代码" + Escaped(code) + "）";
    return Escaped(name);
}

// Splits the comma-separated codes and names each one, so "1,3" gives two names joined by "、". An
// unknown code is reported in its own place without dropping the others, and a list that yields no
// codes reads "未提供".
std::string CFundDataReq::InvestorTypeNames(const std::string& types) const
{
    std::vector<std::string> codes;
    SplitString(&codes, types, ',', true, false);
    std::string names;
    for (const std::string& code : codes) {
        if (!names.empty())
            names += "、";
        names += DictName("Ntzpz", code);
    }
    return names.empty() ? kNotGiven : names;
}

// States that everything matches without checking the record, so the caller must have established
// the match first. Of period and type it shows the fund's values alone.
std::string CFundDataReq::BuildSuitableNoticeHtml(const SSuitabilityMatchRecord& record,
                                                  const std::string& companyName) const
{
    // Escaped first and underlined second; the other way round the <U> tags would appear as text.
    const std::string code = "[" + Underlined(Escaped(record.fundCode)) + "]";
    std::string html = kHead;
    html += HeadRow("适当性匹配结果确认书（一式两份）");
    html += "<TR>" + LabelCell("40px", "center", true, Vertical(QStringLiteral("适当性匹配结果")));
    html += TextCell(
        Prose("尊敬的客户：") +
        Prose("本公司已向您充分揭示了该金融产品的特征与风险，根据您的风险承受能力评估结果及该产品的风险评级：") +
        Value("您的风险承受能力等级为：", DictName("Bkhfxjb", record.investorRiskLevel)) +
        Prose("您拟投资的金融产品" + code) + Value("风险等级为：", DictName("Bcpfxdj", record.fundRiskLevel)) +
        Value("投资期限为：", DictName("Ntzqx", record.fundPeriod)) +
        Value("所属投资品种为：", DictName("Ntzpz", record.fundType)) +
        Prose("经评估，您的风险承受能力、投资期限和投资品种与金融产品" + code +
              "的风险等级、投资期限和投资品种相匹配。本公司的匹配意见不构成对该产品收益或本金安全的保证。") +
        Prose("请您审慎考虑，作出投资决定。") + kEmpty);
    // Closes the first row and opens the confirmation row, whose last tag is added after its text
    // cell.
    html += "</TR><TR>" + LabelCell("40px", "center", true, Vertical(QStringLiteral("客户确认")));
    html += TextCell(Prose(Escaped(companyName)) +
                     Prose("本人已阅读并签署金融产品" + code +
                           "的风险揭示书，知晓本人的风险承受能力、投资期限和投资品种与该产品相匹配，"
                           "投资该产品是本人独立、自主、真实的意愿。") +
                     kEmpty);
    html += "</TR>";
    html += kEnd;
    return html;
}

// Sets the investor's value beside the fund's for risk level, period and type, so the reader can
// see where they differ. The investor may have several types and goes through InvestorTypeNames;
// the fund has one and goes through DictName.
std::string CFundDataReq::BuildUnsuitableNoticeHtml(const SSuitabilityMatchRecord& record,
                                                    const std::string& companyName) const
{
    const std::string code = Underlined(Escaped(record.fundCode));
    std::string html = kHead;
    html += HeadRow("金融产品不适当警示及客户投资确认书");
    html += "<TR>" + LabelCell("80px", "left", false, "风险等级、<BR>投资期限、<BR>投资品种<BR>不匹配警<BR>示");
    html += TextCell(Prose("尊敬的客户：") + Prose("您拟投资的金融产品" + code) +
                     Value("您的风险承受能力等级为：", DictName("Bkhfxjb", record.investorRiskLevel)) +
                     Value("您拟投资的金融产品风险等级为：", DictName("Bcpfxdj", record.fundRiskLevel)) +
                     Value("您的投资期限为：", DictName("Ntzqx", record.investorPeriod)) +
                     Value("您拟投资的金融产投资期限为：", DictName("Ntzqx", record.fundPeriod)) +
                     Value("您的投资品种为：", InvestorTypeNames(record.investorTypes)) +
                     Value("您拟投资的金融产品投资品种为：", DictName("Ntzpz", record.fundType)) +
                     Prose("警示：您的风险承受能力、投资期限或投资品种与该金融产品不匹配，投资该产品可能使您承担超出"
                           "您承受能力的损失。") +
                     Prose("如您仍坚持购买该产品，请签署下方的客户投资确认书。") + kEmpty);
    html += "</TR><TR>" + LabelCell("80px", "left", false, "客户投资<BR>确认书");
    // The list of mismatches is worked out from the same record as the values above. It is
    // inserted as markup because it contains <BR>, and would be an empty paragraph if all three
    // fields matched.
    html += TextCell(
        Prose(Escaped(companyName)) +
        Prose("本人已认真阅读贵公司就金融产品" + code + "出具的不适当警示，知晓该产品与本人的适当性不匹配：") +
        Prose(MismatchPoints(record), true) + Prose("本人坚持购买该产品，自愿承担由此产生的一切后果。", true) + kEmpty);
    html += "</TR>";
    html += kEnd;
    return html;
}
