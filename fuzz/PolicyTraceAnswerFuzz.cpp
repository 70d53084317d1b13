// The risk-matching web service's answers to the flow-agreement checks: the signing record,
// the agreement page and the risk confirmation, each read as the checks read them, and the
// trace form of a text.
//
// Input: one byte choosing the reader, then the answer's text.
#include "Business/Corvana/CapitalFlow/PolicyTraceRequests.h"
#include "FuzzInput.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view answer = CFuzzInput::Text({data + 1, size - 1});
    switch (data[0] % 4) {
    case 0: {
        std::string first;
        const ESigningRecord record = ParseSigningRecordAnswer(answer, &first);
        // Only a signature has a first record, and it is never empty.
        CALVOX_FUZZ_CHECK((record == ESigningRecord::Signed) == !first.empty());
        break;
    }
    case 1: {
        const SFlowTipAnswer page = ParseFlowTipAnswer(answer);
        CALVOX_FUZZ_CHECK(page.ok || (page.page.empty() && page.pageData.empty()));
        CALVOX_FUZZ_CHECK(!page.pageDataNotText || page.pageData.empty());
        const std::string bytes = AgreementPageBytes(page.page);
        CALVOX_FUZZ_CHECK(bytes.compare(0, 3, "\xEF\xBB\xBF") == 0);
        CALVOX_FUZZ_CHECK(bytes.find('%') == std::string::npos);
        break;
    }
    case 2: {
        const SRiskCommitAnswer commit = ParseRiskCommitAnswer(answer, "F");
        CALVOX_FUZZ_CHECK(!commit.ok || commit.error.empty());
        break;
    }
    default: {
        // No ticket or page data value survives, wherever the names stand.
        const std::string traced = RedactForTrace(answer);
        CALVOX_FUZZ_CHECK(RedactForTrace(traced) == traced);
        break;
    }
    }
    return 0;
}
