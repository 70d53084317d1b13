#pragma once

// The trading view the central object makes for itself while the trading screen does not exist
// yet: a window nobody sees that receives the channel's events of every login and routes the
// answers to the central object's own requests (the post-login downloads) as the trading view
// does. It has no menus, opens no business window and has no market-data link. The real
// trading view replaces it by SetTradeView. UI thread.
#include "Business/Corvana/Session/ITradeViewLink.h"
#include "Platform/CWnd.h"

class CCorvanaObject;

class CInterimTradeView final : public ITradeViewLink {
public:
    explicit CInterimTradeView(CCorvanaObject& central);
    ~CInterimTradeView();
    CInterimTradeView(const CInterimTradeView&) = delete;
    CInterimTradeView& operator=(const CInterimTradeView&) = delete;

    HWND GetHwnd() override { return m_window.GetSafeHwnd(); }
    void BringToTop() override {}
    void SetZeltClientFundId(DWORD, DWORD) override {}
    BOOL OpenBusinessFunction(const char*, int) override { return FALSE; }
    int GetLockState() override { return 0; }
    ICommandItem* GetMenuCommandItem(int) override { return nullptr; }
    // No link: the packet is freed at once.
    BOOL SendToZeltClient(void* packet) override;
    unsigned* StatusRequestSlot() override { return &m_statusSlot; }

private:
    CWnd m_window;
    unsigned m_statusSlot = 0;
};
