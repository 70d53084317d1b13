#pragma once

// A socket handle: the descriptor of the POSIX socket. The invalid value stands for "none
// open", as INVALID_SOCKET does in the client's original vocabulary.
using SOCKET = int;
inline constexpr SOCKET INVALID_SOCKET = -1;
