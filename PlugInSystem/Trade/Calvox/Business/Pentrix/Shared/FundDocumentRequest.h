#pragma once

// The document service's request body and the readers of its answer. The body is built by
// the JSON library and never cut; the document address of an answer is taken only in the safe
// form, so a document always comes from the configured document host.
#include "Common/TradeHelpers/DocumentPath.h"

#include <string>
#include <string_view>

enum class EFundDocument {
    Summary,         // the product summary
    RiskDisclosure,  // the risk disclosure of a first trade
};

struct SFundDocumentRequest {
    EFundDocument document = EFundDocument::Summary;
    std::string operatorUser;  // empty: the member is left out
    std::string applicationId;
    std::string grantKey;
    std::string securityCode;
};

// {"ACTION":{...},"SERVICE_ID": "..."}: no white space but the one blank the service expects
// after the service id's colon.
[[nodiscard]] std::string BuildFundDocumentBody(const SFundDocumentRequest& request);

// prefix followed by the answer's "ATT_CON"; empty when the answer does not parse, a level of
// the path is missing, or the address is not in the safe form.
[[nodiscard]] std::string ParseDocumentAddress(std::string_view answer, std::string_view prefix);
// The answer's "VERSION" as the JSON library prints it (a string keeps its quotation marks);
// empty when missing.
[[nodiscard]] std::string ParseDocumentVersion(std::string_view answer);
