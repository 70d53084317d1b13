/*
 * Converts a string in place by assigning the codec's result to it.
 */
#include "Common/Utility/TextConversion.h"

#include "Platform/GbkCodec.h"

void AnsiToUtf8(std::string& text)
{
    text = plat::GbkToUtf8(text);
}

void Utf8ToAnsi(std::string& text)
{
    text = plat::Utf8ToGbk(text);
}
