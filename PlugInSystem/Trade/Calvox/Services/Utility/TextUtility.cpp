/*
 * Splits text into trimmed pieces and passes variadic formatting on to SafeFormatV.
 */
#include "Services/Utility/TextUtility.h"

#include "Common/Utility/SafeString.h"

#include <cstdarg>

namespace {

// The blanks a trim removes: space, tab and the line and page breaks.
constexpr const char* kBlanks = " \t\r\n\v\f";

}  // namespace

void SplitToStringArray(const std::string& text, std::vector<std::string>* out, char separator)
{
    if (!out)
        return;
    std::size_t start = 0;
    // For " a ,,b" and ',' this appends "a" and "b". The last piece sets end to text.size(), so
    // start becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        const std::size_t first = text.find_first_not_of(kBlanks, start);
        // The search for a non-blank can run past the separator, so a hit at or after end belongs
        // to a later piece.
        if (first != std::string::npos && first < end) {
            const std::size_t last = text.find_last_not_of(kBlanks, end - 1);
            out->push_back(text.substr(first, last - first + 1));
        }
        start = end + 1;
    }
}

int SafeFormat(char* buffer, int bufferSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = SafeFormatV(buffer, bufferSize, kSafeNoCountLimit, format, args);
    va_end(args);
    return result;
}
