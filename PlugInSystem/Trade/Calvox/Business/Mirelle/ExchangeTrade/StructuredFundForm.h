#pragma once

// What tells the two structured-fund windows apart: merging the graded shares into the parent
// fund and splitting it. Each path has its own table; the shared view reads nothing else to
// know which one it is.
#include <span>
#include <string_view>

struct SStructuredFundForm {
    const char* path = "";
    const char* quantityCaption = "";  // label 11102
    const char* orderFlag = "";        // bsflag of the order
    const char* operation = "";        // the confirmation's kind of operation
    const char* amountLabel = "";      // the confirmation's line of the amount
    const char* unit = "";             // the amount's unit in the confirmation (the form keeps "份")
    const char* zeroQuantityText = "";
};

// The two paths' tables, in the window table's order.
[[nodiscard]] std::span<const SStructuredFundForm> StructuredFundForms();
// The table of path; null for another path.
[[nodiscard]] const SStructuredFundForm* StructuredFundFormOf(std::string_view path);
