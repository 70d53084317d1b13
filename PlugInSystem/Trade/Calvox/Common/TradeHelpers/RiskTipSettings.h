#pragma once

// The risk-tip settings of "RiskTipInfo.ini" in the program's Settings folder (GBK): what the
// stock and fund order windows need before an order for a fund-type security (the sign type and
// version of the product summary, the risk text, whether documents are read at all), the
// signing records of the suitability match and mismatch, and the choice between the document
// service's production and test addresses. One reader serves every plug-in; each reads the
// values it needs. Text values are cut at 259 bytes of the code page, never inside a character.
#include <string>
#include <string_view>

struct SRiskTipSettings {
    std::string filePath;  // empty: the program folder was not known
    std::string url;
    std::string bookType;
    std::string bookVersion;
    std::string riskTips;  // may span many lines; ends with a line feed when read from the file
    std::string isOpenRiskTipBook;
    int useTestUrl = 0;
    std::string operatorUser;
    // "SDX_PARAM" (suitability match) and "BSD_PARAM" (mismatch): "<sign type>,<version>".
    std::string suitableSignType;
    std::string suitableSignVersion;
    std::string unsuitableSignType;
    std::string unsuitableSignVersion;

    // What the buy windows need; an empty one counts as a missing file there.
    [[nodiscard]] bool Complete() const
    {
        return !bookType.empty() && !bookVersion.empty() && !riskTips.empty() && !isOpenRiskTipBook.empty();
    }
};

// The infrastructure-fund section and its disclosure page; kept for the windows that show it.
struct SFundRiskTipSettings {
    std::string filePath;
    std::string signType;
    std::string bookVersion;
    std::string isOpenRiskTipBook;
    std::string baseFundRiskBook;  // the HTML text of "BaseFundRiskBook.html" or the built-in page
    std::string tmpHtmlPath;
};

// What a reader does with a program folder named by the empty text: it reads nothing either way,
// and tells the investor the folder is missing only when Reported (the fund plug-in's reader).
enum class EEmptyFolder { Silent, Reported };

// programFolder is the host's folder, with or without one trailing separator. A folder that
// does not exist is reported in a message box and reading goes on; an empty one reads
// nothing and is reported as empty says.
[[nodiscard]] SRiskTipSettings LoadRiskTipSettings(const std::string& programFolder,
                                                   EEmptyFolder empty = EEmptyFolder::Silent);
[[nodiscard]] SFundRiskTipSettings LoadFundRiskTipSettings(const std::string& programFolder);

// A "<sign type>,<version>" value, trimmed of blanks as a whole and then split at its first ','
// (the halves keep the blanks next to the comma); without ',' the sign type is empty and the
// whole text is the version.
void SplitSignParam(std::string_view value, std::string& signType, std::string& version);

// The raw "RiskTips" text: from the first line containing "RiskTips=" to the end of the file,
// each line followed by a line feed, less everything up to the first '='. Empty without such a
// line; none when the file cannot be read.
[[nodiscard]] bool ReadRawRiskTips(const std::string& filePath, std::string& out);
