#pragma once

// The process-wide objects the open conditional-order view owns, reached by the other
// conditional-order windows: the data manager (null while no view has made one) and the
// trade calendar it keeps on the process's server clock. UI thread.
#include <functional>
#include <memory>

class CRichesDataManagerEx;
class CTradeCalendar;
class CTransDataManager;

[[nodiscard]] CRichesDataManagerEx* PolicyDataManager();
void SetPolicyDataManager(CRichesDataManagerEx* manager);

// The data service for the market-data client the view made; null while there is none.
[[nodiscard]] CTransDataManager* PolicyTransferManager();
void SetPolicyTransferManager(CTransDataManager* manager);

// The calendar of the process, on CPolicyClock::Process().
[[nodiscard]] CTradeCalendar& ProcessTradeCalendar();

// How the view makes the data-transfer manager the market-data client's requests use, where a
// test or another build wants its own. The view keeps what it returns alive until it is
// destroyed; a null result is a failure to make it. Without a maker the view makes the data
// service itself.
using TransferManagerMaker = std::function<std::shared_ptr<void>()>;
void SetTransferManagerMaker(TransferManagerMaker maker);
[[nodiscard]] const TransferManagerMaker& GetTransferManagerMaker();
