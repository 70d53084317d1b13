/*
 * Keeps handed-over records in one process-wide queue behind a mutex until a receiver claims them
 * by number and kind. Handing over appends at the back and, at the limit, first drops the front,
 * so the queue stays in order of age; taking moves the ownership out. The number counter has no
 * lock of its own and relies on the queue's.
 */
#include "Platform/HandedRecord.h"

#include <deque>
#include <mutex>
#include <string>

namespace plat {
namespace {

struct SHanded {
    int number;
    std::string kind;
    std::shared_ptr<const void> record;
};

// Numbers start high so they are never mistaken for the small command words other windows
// take as their item.
constexpr int kFirstNumber = 0x40000000;

std::mutex& Lock()
{
    static std::mutex mutex;
    return mutex;
}

std::deque<SHanded>& Waiting()
{
    static std::deque<SHanded> waiting;
    return waiting;
}

int NextNumber()
{
    static int next = kFirstNumber;
    const int number = next;
    // Wraps before the int would overflow, so a number stays positive.
    next = next == 0x7FFFFFFF ? kFirstNumber : next + 1;
    return number;
}

}  // namespace

int HandOverRecord(const char* kind, std::shared_ptr<const void> record)
{
    if (kind == nullptr || record == nullptr)
        return 0;
    const std::lock_guard lock(Lock());
    std::deque<SHanded>& waiting = Waiting();
    if (waiting.size() >= kHandedRecordLimit)
        waiting.pop_front();
    const int number = NextNumber();
    waiting.push_back({number, kind, std::move(record)});
    return number;
}

std::shared_ptr<const void> TakeHandedRecord(const char* kind, int number)
{
    if (kind == nullptr)
        return nullptr;
    const std::lock_guard lock(Lock());
    std::deque<SHanded>& waiting = Waiting();
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->number != number)
            continue;
        // A wrong kind leaves the record waiting, so a later call with the right kind still gets
        // it.
        if (it->kind != kind)
            return nullptr;
        std::shared_ptr<const void> record = std::move(it->record);
        waiting.erase(it);
        return record;
    }
    return nullptr;
}

}  // namespace plat
