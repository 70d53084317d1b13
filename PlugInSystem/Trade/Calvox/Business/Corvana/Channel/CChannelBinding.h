#pragma once

// The secure-channel library and the channels made from it: the library is loaded at run time
// by its full path in the program folder (never found through a search, so no other file of
// that name can stand in for it), one logged-in channel per fund account is kept under the
// account's number, and one connected channel may wait for its login. The binding owns every
// channel it holds and releases them all before it unloads the library. UI thread.
#include "Platform/CDynamicLibrary.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

class IKyvernHelper;

class CChannelBinding {
public:
    // The library's file name in the program folder.
    static constexpr const char* kLibraryFileName = "Kyvern.so";

    CChannelBinding() = default;
    ~CChannelBinding();
    CChannelBinding(const CChannelBinding&) = delete;
    CChannelBinding& operator=(const CChannelBinding&) = delete;

    // Loads programFolder + "Kyvern.so" (kept loaded also when the next check fails); true when
    // it loaded and exports its factory.
    [[nodiscard]] bool Bind(const std::string& programFolder);
    // Releases every channel, then unloads the library.
    void Unbind();
    [[nodiscard]] bool IsBound() const { return m_library.IsLoaded(); }

    // A new channel, initialised; the caller owns it. Null without the library, without its
    // factory (looked up again each time) or when the factory fails.
    [[nodiscard]] IKyvernHelper* CreateChannel();

    // The logged-in channel of a fund account; null when there is none.
    [[nodiscard]] IKyvernHelper* Find(std::int64_t fundAccount) const;
    // Keeps channel as the fund account's channel; an older channel under that number is
    // released first. When channel is the pending one it stops being pending.
    void Store(std::int64_t fundAccount, IKyvernHelper* channel);
    // Releases the fund account's channel and forgets it; nothing when the channel under that
    // number is not the given one.
    void Remove(std::int64_t fundAccount, IKyvernHelper* channel);
    [[nodiscard]] std::size_t Count() const { return m_channels.size(); }

    // The connected channel that waits for its login: setting one releases the one before.
    [[nodiscard]] IKyvernHelper* Pending() const { return m_pending; }
    void SetPending(IKyvernHelper* channel);
    // Forgets the pending channel without releasing it (it was released or stored elsewhere).
    void ClearPending() { m_pending = nullptr; }

    // Releases the pending channel and every logged-in channel.
    void ReleaseAll();

    // Told of every channel the binding releases, just before it goes (requests sent on it
    // can no longer be cancelled there).
    void SetReleaseObserver(std::function<void(IKyvernHelper*)> observer) { m_observer = std::move(observer); }

    // The key of a fund account's channel: the number in decimal.
    [[nodiscard]] static std::string KeyOf(std::int64_t fundAccount);

private:
    void Release(IKyvernHelper* channel);

    CDynamicLibrary m_library;
    IKyvernHelper* m_pending = nullptr;
    std::map<std::string, IKyvernHelper*> m_channels;
    std::function<void(IKyvernHelper*)> m_observer;
};
