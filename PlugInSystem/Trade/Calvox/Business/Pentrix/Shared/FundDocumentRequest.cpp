/*
 * Builds the JSON body that asks for a fund document and reads the address or the version out of
 * the answer. Both readers parse the text, go down to the same answer record and copy what they
 * need before the parsed tree is released. A broken or incomplete answer ends as an empty string,
 * not as an error.
 */
#include "Business/Pentrix/Shared/FundDocumentRequest.h"

#include "Common/Utility/JsonDocument.h"

#include <memory>

namespace {

// The answer record: data[0].ANS_COMM_DATA[0][0].
const cJSON* AnswerRecord(const cJSON* root)
{
    // cJSON's lookups return null for a null parent or a missing item, so a gap at one level falls
    // through to the final null. The array tests are needed because cJSON_GetArrayItem would also
    // step through an object's members.
    const cJSON* data = cJSON_GetObjectItemCaseSensitive(root, "data");
    const cJSON* first = cJSON_IsArray(data) ? cJSON_GetArrayItem(data, 0) : nullptr;
    const cJSON* common = cJSON_GetObjectItemCaseSensitive(first, "ANS_COMM_DATA");
    const cJSON* rows = cJSON_IsArray(common) ? cJSON_GetArrayItem(common, 0) : nullptr;
    if (!cJSON_IsArray(rows))
        return nullptr;
    const cJSON* record = cJSON_GetArrayItem(rows, 0);
    return cJSON_IsObject(record) ? record : nullptr;
}

JsonPtr Parse(std::string_view answer)
{
    return JsonPtr(cJSON_ParseWithLength(answer.data(), answer.size()));
}

}  // namespace

std::string BuildFundDocumentBody(const SFundDocumentRequest& request)
{
    // One flag picks both TYPE_ID and SERVICE_ID, so the two cannot name different documents.
    const bool summary = request.document == EFundDocument::Summary;
    JsonPtr action(cJSON_CreateObject());
    if (!request.operatorUser.empty())
        cJSON_AddStringToObject(action.get(), "F_OP_USER", request.operatorUser.c_str());
    cJSON_AddStringToObject(action.get(), "CUST_CODE", request.applicationId.c_str());
    cJSON_AddStringToObject(action.get(), "GRANT_KEY", request.grantKey.c_str());
    cJSON_AddStringToObject(action.get(), "PROD_CODE", request.securityCode.c_str());
    cJSON_AddStringToObject(action.get(), "TYPE_ID", summary ? "3131" : "3010");
    JsonPtr service(cJSON_CreateString(summary ? "ZEZO.S710069" : "ZEZO.710028"));
    // The outer object is joined by hand to place the single blank after the SERVICE_ID colon. The
    // id still passes through PrintJson, which gives it its quotation marks.
    return "{\"ACTION\":" + PrintJson(action.get()) + ",\"SERVICE_ID\": " + PrintJson(service.get()) + "}";
}

std::string ParseDocumentAddress(std::string_view answer, std::string_view prefix)
{
    const JsonPtr root = Parse(answer);
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(AnswerRecord(root.get()), "ATT_CON");
    std::string path;
    if (cJSON_IsString(member))
        path = member->valuestring;
    else if (cJSON_IsNumber(member))
        path = PrintJson(member);
    // The check sees the answer's part alone, before the prefix is joined to it. A member that is
    // neither string nor number arrives here as an empty path.
    if (!IsSafeDocumentPath(path))
        return {};
    return std::string(prefix) + path;
}

std::string ParseDocumentVersion(std::string_view answer)
{
    const JsonPtr root = Parse(answer);
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(AnswerRecord(root.get()), "VERSION");
    return member != nullptr ? PrintJson(member) : std::string();
}
