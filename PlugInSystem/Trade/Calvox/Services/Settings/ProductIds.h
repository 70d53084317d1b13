#pragma once

// The editions of the client, as the key ID of section Common of Settings/Product.ini names
// them. The settings and the channel read the same file, so both take the ids from here.
inline constexpr int kDefaultProductId = 3;  // the conditional-order edition; also a missing ID
inline constexpr int kMarginProductId = 5;   // the margin edition
