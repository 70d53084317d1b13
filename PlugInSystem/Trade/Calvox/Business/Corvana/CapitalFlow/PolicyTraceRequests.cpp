/*
 * Turns settings, customer number and page data into request texts, and the service's JSON answers
 * into small result values. The builders leave out empty settings; the readers check the keys they
 * need before using them, so broken JSON ends as a failed result rather than a null access. The
 * last two functions prepare text for other places: one hides values before tracing, the other
 * gives the page the form it has on disk. Nothing here keeps state between calls.
 */
#include "Business/Corvana/CapitalFlow/PolicyTraceRequests.h"

#include "Services/Settings/Base64.h"
#include "Services/Settings/SCapitalFlowInfo.h"

#include "Common/Utility/JsonDocument.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The length is passed because a string_view need not end in a zero byte. Text that is not JSON
// gives a null pointer, which Member accepts.
JsonPtr Parse(std::string_view text)
{
    return JsonPtr(cJSON_ParseWithLength(text.data(), text.size()));
}

// The sign is taken off before the digits are counted. An empty text, a lone "-" and "+5" all
// fail.
bool IsDecimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    // Longer than any 64-bit number: not one.
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives null for a null or non-object parent as well as for a missing key, so the readers can
// chain lookups and test only the end result.
const cJSON* Member(const cJSON* object, const char* name)
{
    return cJSON_IsObject(object) ? cJSON_GetObjectItemCaseSensitive(object, name) : nullptr;
}

// Only the string "0" counts; a JSON number 0 does not.
bool IsZeroText(const cJSON* item)
{
    return cJSON_IsString(item) && std::string_view(item->valuestring) == "0";
}

// Each pair brings its own leading "&", so out must already hold an earlier parameter, as
// "account=" does in BuildRiskCommitBody.
void AppendPair(std::string& out, std::string_view name, std::string_view value)
{
    if (value.empty())
        return;
    out += '&';
    out += name;
    out += '=';
    out += value;
}

}  // namespace

std::optional<std::string> BuildSigningRecordBody(std::string_view customer, std::string_view signType)
{
    // Raw text enters the JSON unchecked, so this test is what keeps a setting from adding keys of
    // its own.
    if (!IsDecimalInteger(customer) || !IsDecimalInteger(signType))
        return std::nullopt;
    const JsonPtr root(cJSON_CreateObject());
    // Raw numbers keep every digit of a 64-bit customer number, which a double would round.
    if (!root || cJSON_AddRawToObject(root.get(), "khbh", std::string(customer).c_str()) == nullptr ||
        cJSON_AddRawToObject(root.get(), "signtype", std::string(signType).c_str()) == nullptr)
        return std::nullopt;
    return PrintJson(root.get());
}

std::string BuildFlowTipUrl(std::string_view address, const SCapitalFlowInfo& s, std::string_view customer)
{
    std::string url(address);
    AppendPair(url, "funcNo", s.flowTipFuncNo);
    AppendPair(url, "type", s.flowTipType);
    AppendPair(url, "produce_code", s.flowTipProduceCode);
    // Written directly because AppendPair would drop the parameter when the customer number is
    // empty.
    url += "&account=";
    url += customer;
    AppendPair(url, "survey_sn", s.flowTipSurveySn);
    AppendPair(url, "signtype_code", s.flowTipSignTypeCode);
    AppendPair(url, "ticket", s.flowTipTicket);
    return url;
}

std::string BuildRiskCommitBody(const SCapitalFlowInfo& s, std::string_view customer, std::string_view pageData)
{
    std::string body = "account=" + std::string(customer) + "&jsonType=1001";
    // The size must match the rows: with fewer than 20, the remaining entries would hold null
    // pointers that the loop below dereferences.
    const std::array<std::pair<const char*, const std::string*>, 20> pairs = {{
        {"customerDeadline", &s.customerDeadline},
        {"customerRiskLevel", &s.customerRiskLevel},
        {"customerVariety", &s.customerVariety},
        {"czzd", &s.czzd},
        {"deadlineMatchResults", &s.deadlineMatchResults},
        {"matchResults", &s.matchResults},
        {"productDeadline", &s.productDeadline},
        {"productRiskLevel", &s.productRiskLevel},
        {"productVariety", &s.productVariety},
        {"product_code", &s.productCode},
        {"product_name", &s.productName},
        {"product_type", &s.productType},
        {"riskMatchResults", &s.riskMatchResults},
        {"server", &s.server},
        {"signtype_code", &s.commitSignTypeCode},
        {"survey_sn", &s.commitSurveySn},
        {"tacode", &s.tacode},
        {"type", &s.commitType},
        {"varietyMatchResults", &s.varietyMatchResults},
        {"ticket", &s.commitTicket},
    }};
    for (const auto& [name, value] : pairs)
        AppendPair(body, name, *value);
    // Base64 text contains no "&", so page data that does cannot split into further parameters.
    std::string encoded;
    (void)Base64Encode(reinterpret_cast<const BYTE*>(pageData.data()), pageData.size(), &encoded);
    return body + "&jsonStr=" + encoded;
}

ESigningRecord ParseSigningRecordAnswer(std::string_view answer, std::string* firstRecord)
{
    const JsonPtr root = Parse(answer);
    const cJSON* results = Member(root.get(), "results");
    // Tests the shape only: a numeric "errorcode", an "errormsg" of whatever type and an array
    // "results". After that the array alone decides.
    if (!cJSON_IsNumber(Member(root.get(), "errorcode")) || Member(root.get(), "errormsg") == nullptr ||
        !cJSON_IsArray(results))
        return ESigningRecord::Failed;
    const cJSON* first = cJSON_GetArrayItem(results, 0);
    if (first == nullptr)
        return ESigningRecord::NotSigned;
    if (firstRecord != nullptr)
        *firstRecord = PrintJson(first);
    return ESigningRecord::Signed;
}

// This answer reports its status as text in "error_no", unlike the signing record with its numeric
// "errorcode". On failure the result keeps its defaults, with ok false.
SFlowTipAnswer ParseFlowTipAnswer(std::string_view answer)
{
    SFlowTipAnswer parsed;
    const JsonPtr root = Parse(answer);
    const cJSON* results = Member(root.get(), "results");
    const cJSON* first = cJSON_IsArray(results) ? cJSON_GetArrayItem(results, 0) : nullptr;
    const cJSON* page = Member(first, "thtml");
    const cJSON* data = Member(first, "jsons");
    if (!IsZeroText(Member(root.get(), "error_no")) || page == nullptr || data == nullptr)
        return parsed;
    parsed.ok = true;
    // A page that is present but not a string counts as an empty page, and the answer is still ok.
    parsed.page = cJSON_IsString(page) ? page->valuestring : "";
    if (cJSON_IsString(data))
        parsed.pageData = data->valuestring;
    else
        parsed.pageDataNotText = true;
    return parsed;
}

// Succeeds only with both keys present and "error_no" the text "0". If "error_no" is missing but
// "error_info" is a string, that string is still the error.
SRiskCommitAnswer ParseRiskCommitAnswer(std::string_view answer, std::string_view fallback)
{
    SRiskCommitAnswer parsed;
    const JsonPtr root = Parse(answer);
    const cJSON* number = Member(root.get(), "error_no");
    const cJSON* info = Member(root.get(), "error_info");
    parsed.ok = number != nullptr && info != nullptr && IsZeroText(number);
    if (!parsed.ok)
        parsed.error = cJSON_IsString(info) ? info->valuestring : std::string(fallback);
    return parsed;
}

std::string RedactForTrace(std::string_view text)
{
    std::string out(text);
    for (const std::string_view name : {"ticket=", "jsonStr="}) {
        for (std::size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + 1)) {
            // Only a whole parameter name: at the start or after a separator.
            if (at != 0 && out[at - 1] != '&' && out[at - 1] != '?')
                continue;
            const std::size_t value = at + name.size();
            const std::size_t end = out.find('&', value);
            // The value runs to the next "&" or to the end: "?ticket=ab&type=1" becomes
            // "?ticket=***&type=1", while "myticket=ab" stays as it is.
            out.replace(value, (end == std::string::npos ? out.size() : end) - value, "***");
        }
    }
    return out;
}

std::string AgreementPageBytes(std::string_view page)
{
    std::string bytes = "\xEF\xBB\xBF";
    // Going byte by byte is sound in UTF-8, where no part of a multi-byte character equals "%" or
    // LF.
    for (const char c : page) {
        if (c == '%')
            bytes += "&#37;";
        else if (c == '\n')
            bytes += "\r\n";
        else
            bytes += c;
    }
    return bytes;
}
