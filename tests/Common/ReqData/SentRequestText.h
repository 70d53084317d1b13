#pragma once

// What a scripted manager's recorded text request says: its function and its fields.
#include "Common/ReqData/ReqDataTestKit.h"

#include <string>

namespace reqdata_test {

// The function of a sent text request (its text when it is no text request).
inline std::string SentFunctionOf(const SentRequest& request)
{
    if (request.text.rfind("FUN=", 0) != 0)
        return request.text;
    return request.text.substr(4, request.text.find('&') - 4);
}

// A field of a sent text request ("(none)" when the request lacks it).
inline std::string SentFieldOf(const SentRequest& request, const char* name)
{
    const std::size_t table = request.text.find("&TBL_IN=");
    CTextTable fields;
    if (table == std::string::npos || !fields.Parse(plat::Utf8ToGbk(request.text.substr(table + 8))))
        return "(none)";
    const char* value = fields.GetValue(1, name);
    return value != nullptr ? value : "(none)";
}

}  // namespace reqdata_test
