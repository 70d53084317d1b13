/*
 * Splits the body's text into key-value pairs, returns the function number as UTF-8 and leaves the
 * table text to the table's own parser. Each earlier failure returns before that parser runs, so
 * the caller's table then keeps its rows.
 */
#include "Business/Corvana/Answers/ParseAnswerBody.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Common/Request/RequestTextEscape.h"
#include "Platform/GbkCodec.h"
#include "Services/Parser/TextSplitters.h"

#include <cstring>

BOOL ParseAnswerBody(const void* body, std::string* function, CTextTable* table, BOOL append)
{
    if (body == nullptr || table == nullptr)
        return FALSE;
    CKeyValueMap pairs;
    SplitKeyValues(pairs, static_cast<const char*>(body) + kTextAnswerTextOffset, '&', '=', true);
    if (pairs.IsEmpty())
        return FALSE;
    const std::string* fun = pairs.Lookup("FUN");
    if (fun == nullptr)
        return FALSE;
    bool ok = true;
    const std::string decoded = UnescapeText(*fun, ok);
    // Written before the table text is looked up, so the caller can get the function number even
    // when the result is FALSE.
    if (function != nullptr)
        *function = ok ? plat::GbkToUtf8(decoded) : std::string();
    if (!ok)
        return FALSE;
    const std::string* text = pairs.Lookup("TBL_OUT");
    if (text == nullptr)
        return FALSE;
    const bool parsed = append ? table->ParseAppend(*text) : table->Parse(*text);
    return parsed ? TRUE : FALSE;
}
