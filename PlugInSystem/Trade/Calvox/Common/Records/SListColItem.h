#pragma once

// One column of a report list's layout: the central plug-in hands layouts to the business
// plug-ins (ITradeBusiWndManager::GetListColumnConfig), whose lists and holdings cells read
// them; the settings store keeps the user's own layouts as 162-byte records (its codec is in
// Services/Settings/ListColItemCodec.h).
#include <cstdint>
#include <string>

struct SListColItem {
    std::string title;          // UTF-8; at most 50 code-page bytes
    std::int32_t width = 0;     // pixels at 96 dpi
    std::int32_t format = 0;    // list-column format (alignment)
    std::int32_t sortType = 0;  // sort kind, kept with the header item
    std::string defaultText;    // UTF-8; at most 50 code-page bytes
    std::string key;            // answer column that fills the list column; at most 50 bytes
    bool operator==(const SListColItem&) const = default;
};
