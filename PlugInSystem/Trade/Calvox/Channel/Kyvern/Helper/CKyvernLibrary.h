#pragma once

// What every channel of the library shares: the key agreement with the deployment's modulus,
// the deployment's CBC vector, the product id, the machine's identifiers for the virtual-
// machine probes, and the one terminal-information record (filled from the machine once,
// updated with the address the server saw after each key agreement and with the account of
// each login).
#include "Channel/Kyvern/Crypto/Sm4Cipher.h"
#include "Channel/Kyvern/Terminal/IHardwareProbe.h"
#include "Channel/Kyvern/Terminal/KyvernLoginPacket.h"
#include "Channel/Kyvern/Terminal/KyvernTerminalInfo.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class CDhKeyAgreement;

class CKyvernLibrary final {
public:
    // The library of this process, made on first use from the program folder: the deployment
    // file for modulus and vector, Product.ini for the product id, the machine for the
    // terminal record. A deployment without channel values leaves a library whose key
    // agreement fails, so every connection closes after its TCP connect. any thread
    [[nodiscard]] static std::shared_ptr<CKyvernLibrary> Instance();

    // A library from given parts (tests, and Instance itself).
    CKyvernLibrary(std::string_view modulusText, const Sm4Block& iv, int productId, KyvernTerminalInfo terminalInfo,
                   std::unique_ptr<IHardwareProbe> probe);
    ~CKyvernLibrary();
    CKyvernLibrary(const CKyvernLibrary&) = delete;
    CKyvernLibrary& operator=(const CKyvernLibrary&) = delete;

    [[nodiscard]] const CDhKeyAgreement& KeyAgreement() const { return *m_keyAgreement; }
    [[nodiscard]] const Sm4Block& Iv() const { return m_iv; }
    [[nodiscard]] int ProductId() const { return m_productId; }

    // any thread
    [[nodiscard]] KyvernTerminalInfo TerminalInfo() const;
    // After a key agreement: the address and port under which the server sees us.
    void SetReportedAddress(const std::string& address, const std::string& port);
    // The login body of a login block (the account goes into the terminal record, the time
    // stamp into its scratch field). The caller wipes the body: it holds the password.
    [[nodiscard]] KyvernLoginBody PrepareLogin(const SKyvernLoginBlock& block, std::string_view brokerId);

    // UI thread: the record in its 302-byte form, valid until the next call.
    [[nodiscard]] const BYTE* EncodedTerminalInfo();

private:
    std::unique_ptr<CDhKeyAgreement> m_keyAgreement;
    Sm4Block m_iv;
    int m_productId;
    std::unique_ptr<IHardwareProbe> m_probe;
    mutable std::mutex m_mutex;
    KyvernTerminalInfo m_terminalInfo;                // guarded by m_mutex
    std::array<BYTE, kTerminalInfoSize> m_encoded{};  // guarded by m_mutex
};
