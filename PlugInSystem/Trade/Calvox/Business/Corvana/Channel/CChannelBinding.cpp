/*
 * Loads the channel library, makes channels through its exported factory and keeps them until they
 * are released. A new channel belongs to the caller until SetPending or Store takes it over.
 * Releases made here go through Release, which tells the observer while the channel still exists.
 * Channels go before the library does, because their code lives in it.
 */
#include "Business/Corvana/Channel/CChannelBinding.h"

#include "Business/Corvana/Base/CentralLog.h"
#include "Common/Interfaces/IKyvernHelper.h"

CChannelBinding::~CChannelBinding()
{
    Unbind();
}

bool CChannelBinding::Bind(const std::string& programFolder)
{
    std::string error;
    if (!m_library.Load(programFolder + kLibraryFileName, &error)) {
        qCWarning(lcCentral) << "the secure-channel library did not load:" << error.c_str();
        return false;
    }
    if (m_library.Symbol(kCreateKyvernHelperName) == nullptr) {
        qCWarning(lcCentral) << "the secure-channel library has no" << kCreateKyvernHelperName;
        return false;
    }
    return true;
}

void CChannelBinding::Unbind()
{
    ReleaseAll();
    m_library.Unload();
}

IKyvernHelper* CChannelBinding::CreateChannel()
{
    const auto create = m_library.SymbolAs<CreateKyvernHelperFunction>(kCreateKyvernHelperName);
    if (create == nullptr)
        return nullptr;
    IKyvernHelper* channel = create();
    if (channel != nullptr)
        (void)channel->Init();
    return channel;
}

IKyvernHelper* CChannelBinding::Find(std::int64_t fundAccount) const
{
    const auto it = m_channels.find(KeyOf(fundAccount));
    return it != m_channels.end() ? it->second : nullptr;
}

void CChannelBinding::Store(std::int64_t fundAccount, IKyvernHelper* channel)
{
    // A new account gets a null slot here, so its first Store releases nothing; storing the same
    // channel again leaves it alive.
    IKyvernHelper*& slot = m_channels[KeyOf(fundAccount)];
    if (slot != nullptr && slot != channel)
        Release(slot);
    slot = channel;
    if (m_pending == channel)
        m_pending = nullptr;
}

void CChannelBinding::Remove(std::int64_t fundAccount, IKyvernHelper* channel)
{
    const auto it = m_channels.find(KeyOf(fundAccount));
    // A caller still holding a replaced channel must not drop the newer one kept under the same
    // account.
    if (it == m_channels.end() || it->second != channel)
        return;
    // Erased before the release, so an observer that calls Find for this account no longer gets
    // the dying channel.
    m_channels.erase(it);
    Release(channel);
}

void CChannelBinding::SetPending(IKyvernHelper* channel)
{
    if (m_pending != nullptr && m_pending != channel)
        Release(m_pending);
    m_pending = channel;
}

void CChannelBinding::ReleaseAll()
{
    if (m_pending != nullptr) {
        IKyvernHelper* pending = m_pending;
        m_pending = nullptr;
        Release(pending);
    }
    // The map is emptied before the loop, so an observer calling back in finds no held channels
    // and cannot disturb the iteration.
    auto channels = std::move(m_channels);
    m_channels.clear();
    for (auto& [key, channel] : channels)
        Release(channel);
}

std::string CChannelBinding::KeyOf(std::int64_t fundAccount)
{
    return std::to_string(fundAccount);
}

void CChannelBinding::Release(IKyvernHelper* channel)
{
    if (channel == nullptr)
        return;
    if (m_observer)
        m_observer(channel);
    channel->Release();
}
