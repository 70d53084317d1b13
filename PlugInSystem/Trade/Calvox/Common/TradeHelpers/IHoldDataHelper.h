#pragma once

// What a window that lists holdings tells GetHoldingCellText: its holdings table, its columns
// and the few figures some cells are computed from. Every holdings list of the plug-ins
// implements it. UI thread.
#include "Platform/Win32Types.h"

#include <array>
#include <cstdint>
#include <vector>

class CTextTable;
class ITradeBusiWndManager;
struct SListColItem;

class IHoldDataHelper {
public:
    // The holdings answer (row 0 the titles, data from row 1), or null.
    virtual CTextTable* GetHoldTable() = 0;
    // Total assets for the asset share; 0.0 where the window keeps none.
    virtual double GetTotalAssets() = 0;
    virtual int GetPriceUnit() = 0;
    // The current account's shareholder code for the market, or null.
    virtual const char* GetShareholderCode(const char* market, std::int64_t customerId) = 0;
    virtual ITradeBusiWndManager* GetManager() = 0;
    // The list's columns: each shows the answer column named by its key, under its title.
    virtual const std::vector<SListColItem>* GetColumnItems() = 0;
    // Reserved: all zero in every window.
    virtual std::array<BYTE, 16> GetExtraRecord() = 0;
    virtual double GetExtraValue() = 0;

protected:
    ~IHoldDataHelper() = default;
};
