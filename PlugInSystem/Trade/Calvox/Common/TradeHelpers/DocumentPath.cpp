#include "Common/TradeHelpers/DocumentPath.h"

bool IsSafeDocumentPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find("//") != std::string_view::npos ||
        path.find("..") != std::string_view::npos)
        return false;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // ':' would let the text carry its own scheme; a back slash is a separator to some
        // browsers.
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == ':' || c == '\\')
            return false;
    }
    return true;
}
