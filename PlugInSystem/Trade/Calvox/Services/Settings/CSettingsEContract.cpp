// The e-contract lines (EContract.ini) and the fund list text built from them.
#include "Services/Settings/CSettings.h"

#include "Platform/ProfileFile.h"
#include "Services/Settings/ProfileIndexedKeys.h"
#include "Services/Settings/RecordFields.h"

namespace {

constexpr std::string_view kEContractSection = "EContract";
constexpr std::string_view kEContractPrefix = "LccpCode_";
// A line is read with a 1,000-byte buffer.
constexpr std::size_t kEContractLineMaxBytes = 999;

// The head of an answer of function 410231, whose rows the list text carries.
constexpr std::string_view kFundListHead = "FUN=410231&TBL_OUT=ofcode,ofname,ectype,status;";

std::vector<std::string_view> NonEmptyPieces(std::string_view line)
{
    std::vector<std::string_view> pieces;
    while (!line.empty()) {
        const std::size_t comma = line.find(',');
        const std::string_view piece = line.substr(0, comma);
        if (!piece.empty())
            pieces.push_back(piece);
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    return pieces;
}

}  // namespace

void CSettings::ReadEContract(const std::string& path)
{
    const int count = plat::GetProfileInt(path, kEContractSection, "LccpCode_Num", 0);
    m_eContractLines.clear();
    m_eContractIndex.clear();
    // Missing keys read as empty lines, which are skipped: only the keys present matter.
    for (const int i : PresentIndexedKeys(path, kEContractSection, kEContractPrefix, 1, count)) {
        std::string line = CutToCodePageBytes(
            plat::GetProfileString(path, kEContractSection, std::string(kEContractPrefix) + std::to_string(i), ""),
            kEContractLineMaxBytes);
        const std::size_t comma = line.find(',');
        if (comma == std::string::npos || comma == 0)
            continue;
        m_eContractIndex[line.substr(0, comma)] = m_eContractLines.size();  // a repeated code takes its latest line
        m_eContractLines.push_back(std::move(line));
    }
}

std::string CSettings::GetFundListText(std::string_view code, int field) const
{
    if (field == -1) {
        // The whole list, however long: a cut text would drop the last contracts without a word.
        std::string text(kFundListHead);
        for (const std::string& line : m_eContractLines) {
            const auto pieces = NonEmptyPieces(line);
            if (pieces.size() < 7)
                continue;
            text.append(pieces[0]).append(",").append(pieces[5]).append(",").append(pieces[6]).append(",;");
        }
        return text;
    }
    if (field < 0)
        return {};
    const auto it = m_eContractIndex.find(code);
    if (it == m_eContractIndex.end() || it->second >= m_eContractLines.size())
        return {};
    // Here empty fields count; the first two (code and name) are passed over.
    std::string_view line = m_eContractLines[it->second];
    const long long wanted = static_cast<long long>(field) + 2;
    for (long long n = 0;; ++n) {
        const std::size_t comma = line.find(',');
        if (n == wanted)
            return std::string(line.substr(0, comma));
        if (comma == std::string_view::npos)
            return {};
        line.remove_prefix(comma + 1);
    }
}
