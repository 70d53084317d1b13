// The risk-tip settings file ("Settings/RiskTipInfo.ini", GBK) as the stock and fund plug-ins
// read it: every value of both sections, the sign parameters split, the raw risk text that may
// span lines.
//
// Input: the file's bytes. Every value but the risk text is cut to 259 bytes; the risk text is
// empty exactly when no line holds "RiskTips=" (the raw reading starts there), and otherwise
// ends with a line feed.
#include "Common/TradeHelpers/RiskTipSettings.h"
#include "FuzzInput.h"
#include "FuzzScratch.h"
#include "Platform/FileIo.h"
#include "Platform/GbkCodec.h"

#include <filesystem>
#include <string>

namespace {

// Values of the code page's single bytes are cut by bytes; others as their characters allow.
void CheckCut(const std::string& value)
{
    if (plat::IsAscii(value))
        CALVOX_FUZZ_CHECK(value.size() <= 259);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string folder = [] {
        std::filesystem::create_directories(FuzzScratchFolder() + "Settings");
        return FuzzScratchFolder();
    }();
    const std::string bytes(CFuzzInput::Text({data, size}));
    if (!plat::WriteFileAtomic(folder + "Settings/RiskTipInfo.ini", bytes))
        return 0;

    const SRiskTipSettings settings = LoadRiskTipSettings(folder);
    CALVOX_FUZZ_CHECK(!settings.filePath.empty());
    for (const std::string* value :
         {&settings.url, &settings.bookType, &settings.bookVersion, &settings.isOpenRiskTipBook, &settings.operatorUser,
          &settings.suitableSignType, &settings.suitableSignVersion, &settings.unsuitableSignType,
          &settings.unsuitableSignVersion})
        CheckCut(*value);
    const bool hasTips = plat::GbkToUtf8(bytes).find("RiskTips=") != std::string::npos;
    CALVOX_FUZZ_CHECK(settings.riskTips.empty() == !hasTips);
    CALVOX_FUZZ_CHECK(!hasTips || settings.riskTips.back() == '\n');

    const SFundRiskTipSettings fund = LoadFundRiskTipSettings(folder);
    for (const std::string* value : {&fund.signType, &fund.bookVersion, &fund.isOpenRiskTipBook})
        CheckCut(*value);
    CALVOX_FUZZ_CHECK(!fund.baseFundRiskBook.empty());
    return 0;
}
