// The fund documents' answers: the document service's JSON answer (the document's address,
// taken only in the safe form under the configured host, and its version), and the answer of
// the document service behind the trading server (function 15001: its head, its error text, or
// its answer table read as the request bases read it, the value a query answers and the
// document address made of it).
//
// Input: one byte of switches (bit 0: the query kind 1 to 3 is bits 1-2 plus one, else 1; bit 3:
// the test document host), then two length-prefixed pieces: the JSON answer and the 15001
// answer's bytes.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Business/Mirelle/Shared/SMirelleDeployment.h"
#include "Business/Pentrix/Shared/FundDocumentRequest.h"
#include "Common/ReqData/DocumentQuery.h"
#include "Common/Request/CTextTable.h"
#include "Common/TradeHelpers/DocumentPath.h"
#include "Common/Utility/LittleEndian.h"
#include "FuzzInput.h"

#include <string>

namespace {

constexpr std::string_view kPrefix = "https://documents.example/files/";

void JsonAnswer(std::string_view answer)
{
    const std::string address = ParseDocumentAddress(answer, kPrefix);
    CALVOX_FUZZ_CHECK(address.empty() ||
                      (address.starts_with(kPrefix) && IsSafeDocumentPath(address.substr(kPrefix.size()))));
    (void)ParseDocumentVersion(answer);
}

void ServiceAnswer(std::span<const BYTE> bytes, int kind, bool testHost)
{
    const SDocumentAnswer answer = ReadDocumentAnswer(bytes);
    if (!answer.complete)
        return;
    CALVOX_FUZZ_CHECK(bytes.size() >= 24 && answer.text.data() == bytes.data() + 24);
    CALVOX_FUZZ_CHECK(answer.text.size() == le::Get32(bytes.data()));
    CALVOX_FUZZ_CHECK(answer.errorCode == le::Get32(bytes.data() + 20));
    const SDocumentKind* documentKind = FindDocumentKind(kind);
    CALVOX_FUZZ_CHECK(documentKind != nullptr);
    CTextTable table;
    std::string value = "untouched";
    if (answer.errorCode != 0) {
        const std::string error = DocumentErrorText(answer.errorCode, answer.text);
        CALVOX_FUZZ_CHECK(error.starts_with("ErrCode=" + std::to_string(answer.errorCode) + ";"));
        (void)DocumentQueryResult(*documentKind, false, error, table, &value);
        return;
    }
    // As both request bases read it: the text behind the text answer's head, parsed.
    const std::vector<BYTE> text = WrapDocumentText(answer.text);
    std::string function;
    const bool parsed = ParseAnswerBody(text.data(), &function, &table, FALSE) != FALSE;
    const BOOL result = DocumentQueryResult(*documentKind, parsed, {}, table, &value);
    CALVOX_FUZZ_CHECK(result == (parsed ? TRUE : FALSE));
    if (parsed && table.GetRowCount() >= 2)
        CALVOX_FUZZ_CHECK(value == LastRowValue(table, documentKind->valueColumn));
    SMirelleDeployment deployment;
    deployment.documentPrefix = std::string(kPrefix);
    deployment.testDocumentPrefix = "https://test.example/filePath/upload/";
    const std::string address = FundDocumentAddress(deployment, testHost ? 1 : 0, value);
    CALVOX_FUZZ_CHECK(address.empty() || IsSafeDocumentPath(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CFuzzInput input(data, size);
    const std::uint8_t switches = input.Byte();
    const auto json = input.Chunk();
    const auto service = input.Chunk();
    JsonAnswer(CFuzzInput::Text(json));
    const int kind = (switches & 1) != 0 ? 1 + ((switches >> 1) & 3) % 3 : 1;
    ServiceAnswer(service, kind, (switches & 8) != 0);
    return 0;
}
