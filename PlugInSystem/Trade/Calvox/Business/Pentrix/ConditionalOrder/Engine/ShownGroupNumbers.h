#pragma once

// The numbers the investor saw the groups under, for the groups the group files do not keep: a
// group whose every order is at the server is not written to its date file and is rebuilt from
// the server's list whenever the view opens, where it takes the number it had again instead of
// the next free one in the order the server lists it. Kept in a file of the account folder
// ("PolicyGroupNumbers.ini"; section: the trade date, key: the group id, value:
// "direction,kind,number"), written whole, beside it and renamed over it, when the group store
// saves. A file there that cannot be read whole is never written over: the numbers are then
// kept in memory only. Belongs to the group store (UI thread).
#include "Platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

class CShownGroupNumbers {
public:
    struct SNumber {
        WORD direction = 0;
        BYTE kind = 0;
        int number = 0;
    };

    // Reads the file (an empty path keeps the numbers in memory only); lines that cannot be
    // read are skipped.
    void Load(std::string file);
    // Keeps a group's number; written at the next Save.
    void Remember(std::int32_t groupId, DWORD tradeDate, const SNumber& number);
    // Drops a deleted group's number, so that a later group may take it.
    void Forget(std::int32_t groupId, DWORD tradeDate);
    // Writes the file when a number changed since the last write; false when that failed (the
    // numbers stay to be written by the next Save).
    bool Save();
    // The number kept for the group when it is of that direction.
    [[nodiscard]] std::optional<int> Find(std::int32_t groupId, DWORD tradeDate, WORD direction) const;
    void ForEach(const std::function<void(DWORD tradeDate, std::int32_t groupId, const SNumber& number)>& visit) const;

private:
    std::string m_file;                                           // empty: memory only
    std::map<std::pair<DWORD, std::int32_t>, SNumber> m_numbers;  // by trade date and group id
    bool m_changed = false;
};
