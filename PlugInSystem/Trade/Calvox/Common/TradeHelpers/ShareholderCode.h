#pragma once

// Which shareholder account of a fund account a holdings row belongs to, when the row does not
// name it: the first login record of the row's market and customer. Shared by the lists of the
// query and bond plug-ins.
#include <cstdint>
#include <string>

class SAccountInfo;

// The shareholder account of the first login record of the account whose market text is
// `market` (without case) and, when customerId is above 0, whose customer number it is; empty
// without an account, a market or such a record.
[[nodiscard]] std::string ShareholderCodeOf(SAccountInfo* account, const char* market, std::int64_t customerId);
