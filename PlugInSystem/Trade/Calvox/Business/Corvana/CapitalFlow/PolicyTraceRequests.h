#pragma once

// The three exchanges of the agreement checks with the risk-matching web service: their
// request texts and the readers of their answers. Pure functions; the JSON library builds and
// reads every JSON text, so a setting or an answer can never change the shape of a request.
#include "Business/Corvana/CapitalFlow/WebExchange.h"

#include <optional>
#include <string>
#include <string_view>

struct SCapitalFlowInfo;

// Whether the customer has signed: a failed exchange or a malformed answer (not JSON, a key
// missing or of the wrong type) is no answer at all; an empty "results" array is "not signed".
enum class ESigningRecord { Failed, NotSigned, Signed };

struct SFlowTipAnswer {
    bool ok = false;       // "error_no" is "0" and the first result holds the page and its data
    std::string page;      // "thtml"
    std::string pageData;  // "jsons"; empty when it is not a string
    bool pageDataNotText = false;
};

struct SRiskCommitAnswer {
    bool ok = false;    // "error_no" is "0"
    std::string error;  // "error_info", or fallback when that is not a string
};

// {"khbh":<customer>,"signtype":<signtype>}, both as JSON numbers written as given. Nothing
// when either is not a decimal integer.
[[nodiscard]] std::optional<std::string> BuildSigningRecordBody(std::string_view customer, std::string_view signType);
// address + "&funcNo=…&type=…&produce_code=…&account=<customer>&survey_sn=…&signtype_code=…&ticket=…",
// each pair left out when its setting is empty, "account" always there.
[[nodiscard]] std::string BuildFlowTipUrl(std::string_view address, const SCapitalFlowInfo& settings,
                                          std::string_view customer);
// "account=<customer>&jsonType=1001", the confirmation's settings that are not empty in their
// order, then "&jsonStr=" and the page data in Base64.
[[nodiscard]] std::string BuildRiskCommitBody(const SCapitalFlowInfo& settings, std::string_view customer,
                                              std::string_view pageData);

[[nodiscard]] ESigningRecord ParseSigningRecordAnswer(std::string_view answer, std::string* firstRecord = nullptr);
[[nodiscard]] SFlowTipAnswer ParseFlowTipAnswer(std::string_view answer);
[[nodiscard]] SRiskCommitAnswer ParseRiskCommitAnswer(std::string_view answer, std::string_view fallback);

// A text for the trace: the values of "ticket" and "jsonStr" in a query or form text replaced
// by "***", as they are the customer's credential and personal data.
[[nodiscard]] std::string RedactForTrace(std::string_view text);

// The page as the agreement file holds it: a UTF-8 byte order mark, every "%" as "&#37;" and
// every LF as CR LF.
[[nodiscard]] std::string AgreementPageBytes(std::string_view page);
