#pragma once

// A group taken over from another program as the store keeps it: the import head and the
// server body it announces.
#include "Business/Pentrix/ConditionalOrder/Engine/SPolicyGroupImport.h"

#include <vector>

struct SPolicyGroupImportRecord {
    SPolicyGroupImportHead head;
    std::vector<BYTE> body;  // head.bodyLength bytes

    bool operator==(const SPolicyGroupImportRecord&) const = default;
};
