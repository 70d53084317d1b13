// The fund plug-in's windows (on-exchange and OTC trading, the fund lists and holdings, the
// cancels, the investment plans, the customer forms, the e-contracts) opened as the central
// plug-in opens them and answered from the script (FuzzPluginWindows.h): its request base's
// answer routines with their pages, the rules over the answer tables and the lists' cells.
// The readers only a submit reaches follow: the suitability record of every fund row against
// the risk profile, and the signing serial.
//
// Input: as FuzzPluginWindows.h has it. With switch bit 2 the first two text pieces are read as
// well as the risk profile (411015) and the fund information (410810) a submit compares, and
// every cell of the first as a signing serial.
#include "Business/Mirelle/FundRequest/FundRequestRules.h"
#include "Business/Mirelle/FundRequest/SSuitabilityMatchRecord.h"
#include "Business/Mirelle/Plugin/CMirelleObject.h"
#include "Common/Request/CTextTable.h"
#include "FuzzPluginWindows.h"

#include <cstdint>
#include <limits>

namespace {

fuzz_windows::SHarness* g_harness = nullptr;

// The table of a text piece, as the central plug-in parses the answer.
bool TableOf(const fuzz_windows::SPiece& piece, CTextTable& table)
{
    std::vector<BYTE> body(kTextAnswerTextOffset, 0);
    body.insert(body.end(), piece.bytes.begin(), piece.bytes.end());
    body.push_back(0);
    std::string function;
    return ParseAnswerBody(body.data(), &function, &table, FALSE) != FALSE;
}

// A serial read plainly: blanks and tabs around decimal digits that fit in 32 bits.
std::optional<std::uint32_t> PlainSerial(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.size() > 10 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const std::uint64_t value = std::stoull(std::string(text));
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void SubmitReaders(const std::vector<fuzz_windows::SPiece>& pieces)
{
    std::vector<const fuzz_windows::SPiece*> texts;
    for (const fuzz_windows::SPiece& piece : pieces)
        if ((piece.how & 3) == 0 && texts.size() < 2)
            texts.push_back(&piece);
    if (texts.size() < 2)
        return;
    CTextTable profile;
    CTextTable funds;
    if (!TableOf(*texts[0], profile) || !TableOf(*texts[1], funds))
        return;
    for (int row = 0; row <= funds.GetRowCount(); ++row) {
        const char* code = funds.GetValue(row, "ofcode");
        const SSuitabilityMatchRecord record = MakeSuitabilityMatchRecord(code, profile, funds, row);
        // Each field cut to its width; a row that is no fund row gives the fund nothing.
        CALVOX_FUZZ_CHECK(record.fundCode.size() <= SSuitabilityMatchRecord::kFundCodeWidth);
        CALVOX_FUZZ_CHECK(record.fundRiskLevel.size() <= SSuitabilityMatchRecord::kCodeWidth);
        CALVOX_FUZZ_CHECK((row >= 1 && row < funds.GetRowCount()) ||
                          (record.fundRiskLevel.empty() && record.fundPeriod.empty() && record.fundType.empty()));
        (void)IsSuitable(record);
    }
    for (int row = 0; row < profile.GetRowCount(); ++row)
        for (int column = 0; column < profile.GetColumnCount(); ++column) {
            const char* cell = profile.GetValueAt(row, column);
            CALVOX_FUZZ_CHECK(ParseSigningSerial(cell) == PlainSerial(cell));
        }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_harness = fuzz_windows::StartHarness<CMirelleObject>(
        argc, argv,
        {{"Settings/RiskTipInfo.ini",
          "[RiskTip]\nRiskTipBookType=1\nRiskTipBookVersion=2\nIsOpenRiskTipBook=0\nRiskTips=read\n"}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_windows::RunWindow(*g_harness, data, size);
    if (size > 1 && (data[1] & 4) != 0)
        SubmitReaders(g_harness->pieces);
    return 0;
}
