#pragma once

// The one question the send path asks of the stock code table, which the post-login downloads
// fill: is there an entry under this key (market word and code, "BJHQ430047")? Installed on
// the central object by whoever owns the table; without one the table counts as empty, as it
// is before the first download.
#include <functional>
#include <string_view>

using CodeTableLookup = std::function<bool(std::string_view key)>;
