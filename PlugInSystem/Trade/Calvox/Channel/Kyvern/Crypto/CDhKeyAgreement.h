#pragma once

// The Diffie-Hellman exchange of the channel's packets 101: generator 3 and the deployment's
// modulus (300 bits in the demo deployment; both sides must hold the same). Numbers cross
// this class only as hex texts (HexNumberText.h); the big-number library stays inside.
// One instance serves the whole library; its operations are const and may run on several
// connection workers at once.
#include "Platform/Win32Types.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class CDhKeyAgreement final {
public:
    static constexpr unsigned kGenerator = 3;
    // The private exponent has exactly this many bits: the top one set, the rest random.
    static constexpr int kPrivateExponentBits = 120;

    // The modulus as hex text (read by the hex text rules, so anything after the first run of
    // digits is ignored). A text without digits, an even modulus or one below 5 (no peer value
    // could pass the range check) leaves the object without a modulus: every operation fails.
    explicit CDhKeyAgreement(std::string_view modulusText);
    ~CDhKeyAgreement();
    CDhKeyAgreement(const CDhKeyAgreement&) = delete;
    CDhKeyAgreement& operator=(const CDhKeyAgreement&) = delete;

    [[nodiscard]] bool HasModulus() const;

    // A fresh private exponent x from the system's strong random source and y = g^x mod p.
    [[nodiscard]] bool MakeKey(std::string& privateHex, std::string& publicHex) const;

    // z = peer^x mod p. Fails when the peer value lies outside 2..p-2 (a value of 0, 1 or p-1
    // would force the shared value into a set an eavesdropper can guess), when the private
    // text is not a positive number, or when z comes out as 0 or 1.
    [[nodiscard]] bool Agree(std::string_view peerHex, std::string_view privateHex, std::string& sharedHex) const;

    // A seam for the fuzz targets and tests only; nothing in the product calls it. From now on
    // MakeKey takes this exponent (hex text) instead of a fresh random one, so that a scripted
    // server knows the session key in advance and the bytes after the key agreement mean the
    // same on every run. Set it before the object is shared between threads.
    // The key pair is then the same every time and is computed here, once; so is the shared
    // value with knownPeerHex (the scripted server's key), when given: a fuzz target agrees
    // keys thousands of times a second, and the exponentiations would cost most of its time.
    void FixPrivateExponentForTesting(std::string_view privateHex, std::string_view knownPeerHex = {});

private:
    // The exponentiations, without the fixed values' shortcuts.
    bool ComputeKey(std::string& privateHex, std::string& publicHex) const;
    bool ComputeShared(std::string_view peerHex, std::string_view privateHex, std::string& sharedHex) const;

    struct Numbers;
    std::unique_ptr<Numbers> m_numbers;  // null without a usable modulus
    std::string m_fixedPrivateHex;       // empty: a fresh exponent for every key
    // With a fixed exponent: its key pair as MakeKey gives it, and the shared value with the
    // known peer (each empty when not computed).
    std::string m_fixedKeyPrivateHex;
    std::string m_fixedPublicHex;
    std::string m_knownPeerHex;
    std::string m_knownSharedHex;
};

// The 16-byte session key: MD5 (RFC 1321) of the shared value's hex text, without terminator.
[[nodiscard]] std::array<BYTE, 16> SessionKeyFromSharedText(std::string_view sharedHex);
