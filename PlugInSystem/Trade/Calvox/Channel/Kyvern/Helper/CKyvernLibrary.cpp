/*
 * Builds and holds what the channels of this process share: key agreement, initial vector, product
 * id and terminal record. Instance assembles it once; after that the first three stay as they were
 * made and are read without a lock, while the terminal record keeps changing and is touched only
 * under m_mutex. SetReportedAddress and PrepareLogin update the record, and TerminalInfo and
 * EncodedTerminalInfo give it out.
 */
#include "Channel/Kyvern/Helper/CKyvernLibrary.h"

#include "Channel/Kyvern/Crypto/CDhKeyAgreement.h"
#include "Channel/Kyvern/Crypto/KyvernChannelSecrets.h"
#include "Channel/Kyvern/Terminal/CLinuxHardwareProbe.h"
#include "Channel/Kyvern/Terminal/CTradeErrorLog.h"
#include "Channel/Kyvern/Terminal/KyvernProductSettings.h"
#include "Channel/Kyvern/Terminal/TerminalInfoGathering.h"
#include "Common/Utility/SecureWipe.h"

#include <cstdio>

std::shared_ptr<CKyvernLibrary> CKyvernLibrary::Instance()
{
    static std::mutex mutex;
    static std::shared_ptr<CKyvernLibrary> instance;
    // Held through the whole build: a second thread asking meanwhile waits and then gets the same
    // library instead of gathering the machine's data again.
    std::lock_guard lock(mutex);
    if (!instance) {
        std::string reason;
        const auto secrets = LoadKyvernChannelSecrets(&reason);
        if (!secrets)
            std::fprintf(stderr, "Kyvern: %s; no channel can agree keys\n", reason.c_str());
        const int productId = ReadKyvernProductId();
        auto probe = std::make_unique<CLinuxHardwareProbe>();
        // Must come before the call below, which moves probe into the library.
        KyvernTerminalInfo terminalInfo = GatherTerminalInfo(*probe, productId, CTradeErrorLog());
        // Kept even when the secrets could not be loaded, so later calls do not try the load
        // again.
        instance = std::make_shared<CKyvernLibrary>(
            secrets ? std::string_view(secrets->modulusHex) : std::string_view(), secrets ? secrets->iv : Sm4Block{},
            productId, std::move(terminalInfo), std::move(probe));
    }
    return instance;
}

CKyvernLibrary::CKyvernLibrary(std::string_view modulusText, const Sm4Block& iv, int productId,
                               KyvernTerminalInfo terminalInfo, std::unique_ptr<IHardwareProbe> probe)
    : m_keyAgreement(std::make_unique<CDhKeyAgreement>(modulusText)), m_iv(iv), m_productId(productId),
      m_probe(std::move(probe)), m_terminalInfo(std::move(terminalInfo))
{
}

CKyvernLibrary::~CKyvernLibrary()
{
    SecureWipe(m_iv.data(), m_iv.size());
}

KyvernTerminalInfo CKyvernLibrary::TerminalInfo() const
{
    // The copy is made under the lock, so the caller can use it without holding anything.
    std::lock_guard lock(m_mutex);
    return m_terminalInfo;
}

void CKyvernLibrary::SetReportedAddress(const std::string& address, const std::string& port)
{
    // One lock for both fields, so no reader gets a new address with an old port.
    std::lock_guard lock(m_mutex);
    m_terminalInfo.internetAddress = address;
    m_terminalInfo.internetPort = port;
}

KyvernLoginBody CKyvernLibrary::PrepareLogin(const SKyvernLoginBlock& block, std::string_view brokerId)
{
    // The probes run at each login, outside the lock: they may take a moment.
    const BYTE vmFlags = m_probe ? VirtualMachineFlags(*m_probe) : BYTE{0};
    std::lock_guard lock(m_mutex);
    return PrepareLoginBody(block, m_terminalInfo, brokerId, vmFlags);
}

const BYTE* CKyvernLibrary::EncodedTerminalInfo()
{
    // The lock covers the encoding only. The returned pointer still refers to m_encoded after it
    // is released, and the next call writes over the same bytes.
    std::lock_guard lock(m_mutex);
    WriteTerminalInfo(m_terminalInfo, m_encoded);
    return m_encoded.data();
}
