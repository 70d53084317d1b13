#pragma once

// What the manager checks in a text-table request (function code 2015) before it goes out,
// and the ordered quantity it counts. Both read the request text of the buffer (from byte
// 727 to its terminator or the buffer's end) and never anything beyond the buffer.
#include "Business/Corvana/Requests/CodeTableLookup.h"
#include "Platform/Win32Types.h"

#include <span>
#include <string>

enum class VettingOutcome {
    Accepted,
    Refused,
    // A Beijing order for a code the code table does not have: refused with boxText.
    UnknownCode,
};

struct SVetting {
    VettingOutcome outcome = VettingOutcome::Refused;
    std::string boxText;
};

// A text without any key-value pair is refused. Orders of function 410611 (the markets the
// stock plug-in sends through it) need a "TBL_IN" table; when it has exactly one data row for a
// market starting with 'B' and an order flag of either side, the code must be in the code
// table under "BJHQ" + code. Anything else is accepted.
[[nodiscard]] SVetting VetTextRequest(std::span<const BYTE> buffer, const CodeTableLookup& hasCode);

// The quantity ("qty") of the one data row of an order (functions 410411 and 410611); 0 for
// anything else.
[[nodiscard]] int OrderedQuantity(std::span<const BYTE> buffer);
