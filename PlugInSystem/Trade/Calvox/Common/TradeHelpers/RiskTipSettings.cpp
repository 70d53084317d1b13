/*
 * Loads the risk-disclosure settings and page from the program folder's Settings subfolder. Both
 * loaders first get the ini path from SettingsFile and return otherwise default settings when it
 * is empty. Single values pass through ReadValue, which limits their length; the long tip text and
 * the page are read from whole files and converted from GBK to UTF-8. The loaders keep no state,
 * so each call reads the files again.
 */
#include "Common/TradeHelpers/RiskTipSettings.h"

#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"
#include "Platform/Presenter.h"
#include "Platform/ProfileFile.h"

#include <filesystem>
#include <string_view>

namespace {

constexpr const char* kRiskTipFile = "RiskTipInfo.ini";
constexpr const char* kRiskTipSection = "RiskTip";
constexpr const char* kFundSection = "BaseFundRiskTip";
constexpr const char* kFundBookFile = "BaseFundRiskBook.html";
constexpr const char* kTmpHtmlFile = "tmp.html";
// The profile readers of the other deliverables give at most this many bytes of a value, in the
// file's code page.
constexpr std::size_t kValueLimit = 259;

// The built-in disclosure page, shown when the Settings folder has none.
constexpr const char* kBuiltInFundRiskBook =
    "<html><head><meta charset=\"utf-8\"><title>基础设施基金风险揭示书</title></head><body>"
    "<h3>公开募集基础设施证券投资基金风险揭示书</h3>"
    "<p>基础设施基金主要投资于基础设施资产支持证券，并持有其全部份额，基金通过资产支持证券等特殊目的"
    "载体取得基础设施项目完全所有权或经营权利。基础设施基金存在项目运营风险、现金流波动风险、流动性"
    "风险、估值风险、终止上市风险等，投资者应当认真阅读基金合同、招募说明书等法律文件，了解基金的风险"
    "收益特征，根据自身的投资目的、投资期限、投资经验、资产状况等判断是否与自身风险承受能力相适应。</p>"
    "</body></html>";

// The Settings folder's path of a file, or empty when the host named no folder.
std::string SettingsFile(const std::string& programFolder, const char* name, EEmptyFolder empty)
{
    std::error_code error;
    // The mode counts for an empty folder name alone; a named folder that does not exist is
    // reported in either mode. After the message a named folder still yields a path, so reading
    // goes on and finds what it can.
    const bool missing =
        programFolder.empty() ? empty == EEmptyFolder::Reported : !std::filesystem::exists(programFolder, error);
    if (missing)
        (void)plat::AfxMessageBox(programFolder + "不存在！", MB_OK);
    if (programFolder.empty())
        return {};
    // One trailing separator is dropped, so "C:/App/" and "C:/App" both lead to
    // "C:/App/Settings/".
    std::string folder = programFolder;
    if (folder.back() == '\\' || folder.back() == '/')
        folder.pop_back();
    return folder + "/Settings/" + name;
}

// The limit counts bytes in GBK, not UTF-8. ASCII text has the same length in both and is cut
// directly; other text is converted, cut and converted back.
std::string ReadValue(const std::string& file, const char* section, const char* key)
{
    const std::string value = plat::GetProfileString(file, section, key, "");
    if (plat::IsAscii(value))
        return value.substr(0, kValueLimit);
    return plat::GbkToUtf8(plat::Utf8ToGbkCut(value, kValueLimit));
}

std::string_view TrimBlanks(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    // A text of blanks alone must stop here, since first would be no valid position for the substr
    // below.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// Splits at the first comma: "3,V2" gives type "3" and version "V2", and "3,1,2" gives version
// "1,2". Blanks are trimmed at the outer ends, not around the comma. A value without a comma is
// all version, and the type is cleared so that no earlier one remains.
void SplitSignParam(std::string_view value, std::string& signType, std::string& version)
{
    value = TrimBlanks(value);
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos) {
        signType.clear();
        version.assign(value);
        return;
    }
    signType.assign(value.substr(0, comma));
    version.assign(value.substr(comma + 1));
}

// Collects the tip text across lines, which a profile read of one key does not give. On failure
// out is untouched; on success it is replaced, with an empty text if no line contains "RiskTips=".
bool ReadRawRiskTips(const std::string& filePath, std::string& out)
{
    std::string bytes;
    if (!plat::ReadWholeFile(filePath, bytes))
        return false;
    const std::string text = plat::GbkToUtf8(bytes);
    std::string collected;
    bool collecting = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline; it then ends with the text.
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Once begun, collecting runs to the end of the file, so later keys and sections would
        // become part of the tips. "RiskTips=a" followed by "b" is collected as both lines, each
        // ending in a newline.
        if (!collecting && line.find("RiskTips=") != std::string_view::npos)
            collecting = true;
        if (collecting) {
            collected.append(line);
            collected.push_back('\n');
        }
        start = end + 1;
    }
    // Cuts through the first equals sign, which drops the key; later equals signs stay in the
    // text.
    const std::size_t equals = collected.find('=');
    out = equals == std::string::npos ? collected : collected.substr(equals + 1);
    return true;
}

// An empty filePath in the result tells the caller that no folder was named and nothing was read.
SRiskTipSettings LoadRiskTipSettings(const std::string& programFolder, EEmptyFolder empty)
{
    SRiskTipSettings settings;
    settings.filePath = SettingsFile(programFolder, kRiskTipFile, empty);
    if (settings.filePath.empty())
        return settings;
    const std::string& file = settings.filePath;
    settings.url = ReadValue(file, kRiskTipSection, "URL");
    settings.bookType = ReadValue(file, kRiskTipSection, "RiskTipBookType");
    settings.bookVersion = ReadValue(file, kRiskTipSection, "RiskTipBookVersion");
    // This value, limited in length, survives only if ReadRawRiskTips fails below; a successful
    // raw read overwrites it.
    settings.riskTips = ReadValue(file, kRiskTipSection, "RiskTips");
    settings.isOpenRiskTipBook = ReadValue(file, kRiskTipSection, "IsOpenRiskTipBook");
    settings.useTestUrl = plat::GetProfileInt(file, kRiskTipSection, "USE_TEST_URL", 0);
    settings.operatorUser = ReadValue(file, kRiskTipSection, "F_OP_USER");
    SplitSignParam(ReadValue(file, kRiskTipSection, "SDX_PARAM"), settings.suitableSignType,
                   settings.suitableSignVersion);
    SplitSignParam(ReadValue(file, kRiskTipSection, "BSD_PARAM"), settings.unsuitableSignType,
                   settings.unsuitableSignVersion);
    (void)ReadRawRiskTips(file, settings.riskTips);
    return settings;
}

// Uses the silent mode, so an empty folder name brings no message.
SFundRiskTipSettings LoadFundRiskTipSettings(const std::string& programFolder)
{
    SFundRiskTipSettings settings;
    settings.filePath = SettingsFile(programFolder, kRiskTipFile, EEmptyFolder::Silent);
    if (settings.filePath.empty())
        return settings;
    const std::string& file = settings.filePath;
    settings.signType = ReadValue(file, kFundSection, "RiskTipBookSignType");
    settings.bookVersion = ReadValue(file, kFundSection, "RiskTipBookVersion");
    settings.isOpenRiskTipBook = ReadValue(file, kFundSection, "IsOpenRiskTipBook");
    // Taken from the ini path, so the page and the temporary file lie in the same Settings folder.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::string page;
    // An empty page file counts as missing and gives way to the built-in page, which is used
    // without conversion.
    if (plat::ReadWholeFile(folder + "/" + kFundBookFile, page) && !page.empty())
        settings.baseFundRiskBook = plat::GbkToUtf8(page);
    else
        settings.baseFundRiskBook = kBuiltInFundRiskBook;
    // Only the path is composed here; no file is written.
    settings.tmpHtmlPath = folder + "/" + kTmpHtmlFile;
    return settings;
}
