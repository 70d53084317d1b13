#pragma once

// The Beijing-exchange subscription view ("\股票\新股申购\北交所新股申购", form 5032): the single
// subscription view with the Beijing form. Its issues come from 410663 with a price range; the
// investor types a price inside it, the largest quantity is the maximum, and the order
// goes as 410611 with "8B". UI thread.
#include "Business/Dravik/Subscribe/CViewNewGoodsBuy.h"

class CViewNewGoodsBuyBJ final : public CViewNewGoodsBuy {
public:
    static const SNewGoodsForm kForm;

    CViewNewGoodsBuyBJ() : CViewNewGoodsBuy(kForm) {}

    ITradeBusiWnd* NewInstance() override { return new CViewNewGoodsBuyBJ; }
    [[nodiscard]] static ITradeBusiWnd* MakePrototype(const char*, bool) { return new CViewNewGoodsBuyBJ; }
};
