/*
 * Builds the shared failure text and writes bare heads; Failed returns false, so a writer can hand
 * back its result directly.
 */
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWriters.h"

bool option_writer_detail::Failed(std::string_view name, std::string& error)
{
    error += "Fill_STavroOpt_";
    error += name;
    error += "()\tError";
    return false;
}

bool Fill_STavroOpt_Head(COptionCursor* cursor, WORD type, BYTE role, std::string& error)
{
    std::span<BYTE> body;
    return (cursor != nullptr && cursor->AppendBlock(type, role, body)) || option_writer_detail::Failed("Head", error);
}
