#pragma once

// The fund risk-disclosure signing of the peer (411018): every signing is answered with the
// peer's next serial, rising from one peer start to the end of it.
#include <atomic>
#include <cstdint>
#include <string>

namespace peers::trading {

class CFundSigningSerial {
public:
    // The answer text (code page) of one signing.
    [[nodiscard]] std::string Sign();

private:
    std::atomic<std::uint32_t> m_next{5001};
};

}  // namespace peers::trading
