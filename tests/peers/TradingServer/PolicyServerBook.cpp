/*
 * Plays a condition-order server in memory, so that tests can ask for, add, stop and page through
 * order groups without a real one. Load fills one book per account from a fixture text; Answer
 * first applies the script set for the request kind and otherwise lets Normal read or change the
 * account's book. Groups are held as the raw bytes that go out, so answers are mostly built by
 * copying records and patching fields at fixed offsets. A policy is kept as a pair, its record as
 * received and a status element derived from it, and state changes touch only the status. Load has
 * to run before the requests that expect fixture data.
 */
#include "peers/TradingServer/PolicyServerBook.h"

#include "Platform/GbkCodec.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace peers::trading {
namespace {

// The policies of an add request start behind these 145 bytes. Their count sits at byte 125 and
// the withdraw mark at 129, just past the part that is kept for the list.
constexpr std::size_t kGroupHeadSize = 145;
constexpr std::size_t kListedPart = 125;  // of the group head, in a group-list record
// 125 bytes of group head followed by 175 bytes of group status.
constexpr std::size_t kListRecordSize = 300;
constexpr std::size_t kGroupTimeBegin = 31;  // of the group head: its hours, begin and end (hhmmss)
constexpr std::size_t kCreateDate = 89;      // of the group head: the date and time the server took it
constexpr std::size_t kPolicyHeadSize = 120;
constexpr std::size_t kStatusElementSize = 198;
constexpr std::size_t kOrderSize = 136;
constexpr std::size_t kPageHeadSize = 37;
constexpr std::size_t kHistoryHeadSize = 49;
constexpr std::uint32_t kHistoryPageSize = 4096;
constexpr std::size_t kOrdersPerPage = 100;
constexpr std::size_t kMaxPoliciesPerGroup = 15;

// Group states at byte 8 of the group status, policy states at byte 1 of its status block.
constexpr std::uint8_t kGroupRunning = 10;
constexpr std::uint8_t kGroupStopped = 30;
constexpr std::uint8_t kPolicyCancelled = 40;
constexpr std::uint8_t kPolicyWaiting = 50;
// Counted from the start of the list record, so 125 + 8 = 133. An answer that sends only the
// status part has the same byte at 8.
constexpr std::size_t kGroupState = kListedPart + 8;
constexpr std::size_t kGroupDeleted = kListedPart + 162;
// The status block starts at byte 10 of the status element, which puts its byte 1, the state, at
// 11.
constexpr std::size_t kPolicyCancelledFlag = 10;
constexpr std::size_t kPolicyState = 11;

std::uint16_t GetU16(const std::uint8_t* p)
{
    // Low byte first: 0x2C 0x01 reads as 0x012C, which is 300.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void PutU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void AppendU32(Bytes& out, std::uint32_t v)
{
    // The offset is taken before the resize and the pointer after it, since growing may move the
    // buffer.
    const std::size_t at = out.size();
    out.resize(at + 4);
    PutU32(out.data() + at, v);
}

// The result record of a change: date, group id and 1 for done.
Bytes Result(std::uint32_t date, std::int32_t groupId)
{
    Bytes body(24, 0);
    PutU32(body.data(), date);
    PutU32(body.data() + 4, static_cast<std::uint32_t>(groupId));
    PutU32(body.data() + 8, 1);
    return body;
}

// Body of a 2009 answer: eight zero bytes, then the message in GBK with a closing zero.
Bytes ErrorBody(const std::string& utf8)
{
    const std::string text = plat::Utf8ToGbk(utf8);
    Bytes body(8, 0);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return body;
}

// Body of a 6100 answer: a 20-byte head that starts with the reject number, then the message as in
// ErrorBody.
Bytes RejectBody(std::int32_t number, const std::string& utf8)
{
    Bytes body(20, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(number));
    const std::string text = plat::Utf8ToGbk(utf8);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back(0);
    return body;
}

// A synthetic policy record of the fixture: one position block.
Bytes FixturePolicy(std::uint32_t date, std::int32_t groupId, std::uint16_t policyId, bool buy)
{
    Bytes record(kPolicyHeadSize, 0);
    PutU32(record.data() + 16, date);
    PutU32(record.data() + 20, static_cast<std::uint32_t>(groupId));
    record[24] = buy ? 1 : 0;
    PutU16(record.data() + 25, policyId);
    PutU32(record.data() + 27, 93000);
    PutU32(record.data() + 31, 150000);
    std::memcpy(record.data() + 38, "A123456789", 10);
    record[51] = '1';
    std::memcpy(record.data() + 52, "600000", 6);
    PutU32(record.data() + 61, 100);
    PutU16(record.data() + 86, buy ? 10 : 20);
    PutU16(record.data() + 88, 1);
    const Bytes block = {0x55, 0xC3, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};  // 50005, position 1
    // The head states how many bytes of blocks follow it. ReadPolicies finds the end of a record
    // by the same field: 120 + 15 = 135 bytes for this one.
    PutU32(record.data() + 90, static_cast<std::uint32_t>(block.size()));
    record.insert(record.end(), block.begin(), block.end());
    return record;
}

Bytes Md5(const Bytes& bytes)
{
    Bytes digest(16, 0);
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

}  // namespace

// The range is wider than the cases in Normal; a code inside it without a case is answered with
// error 2009.
bool CPolicyServerBook::IsPolicyKind(std::uint16_t code)
{
    return code == 5400 || code == 5401 || code == 6105 || (code >= 6110 && code <= 6161);
}

// Reads one entry a line: "holiday date", "group account date id buy policies", "order account
// date serial id policy" or "deleted account date id". Text from '#' on is dropped and blank lines
// are skipped, but both still count for the line number in the error. An unknown word or a missing
// value stops the load, and entries from earlier lines stay in the books.
bool CPolicyServerBook::Load(const std::string& text, std::string& error)
{
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string what;
        if (!(words >> what))
            continue;
        std::string account;
        std::uint32_t date = 0;
        std::int32_t groupId = 0;
        bool ok = false;
        if (what == "holiday") {
            ok = static_cast<bool>(words >> date);
            m_holidays.insert(date);
        } else if (what == "group") {
            int buy = 0;
            std::size_t policies = 0;
            ok = words >> account >> date >> groupId >> buy >> policies && policies <= kMaxPoliciesPerGroup;
            if (ok) {
                SGroup group;
                group.list.assign(kListRecordSize, 0);
                PutU32(group.list.data() + 8, date);
                PutU32(group.list.data() + 12, static_cast<std::uint32_t>(groupId));
                group.list[30] = buy != 0 ? 1 : 0;
                // It runs in the hours of its policies, and the server took it before the market opened.
                PutU32(group.list.data() + kGroupTimeBegin, 93000);
                PutU32(group.list.data() + kGroupTimeBegin + 4, 150000);
                PutU32(group.list.data() + kCreateDate, date);
                PutU32(group.list.data() + kCreateDate + 4, 90000);
                // The status part repeats date and group id, because it is also sent without the
                // head in front of it.
                PutU32(group.list.data() + kListedPart, date);
                PutU32(group.list.data() + kListedPart + 4, static_cast<std::uint32_t>(groupId));
                group.list[kGroupState] = kGroupRunning;
                for (std::size_t p = 1; p <= policies; ++p) {
                    Bytes record = FixturePolicy(date, groupId, static_cast<std::uint16_t>(p), buy != 0);
                    group.policies.push_back({record, StatusElement(record)});
                }
                // A second line with the same account, date and id replaces the first group.
                m_books[account].groups[{date, groupId}] = std::move(group);
            }
        } else if (what == "order") {
            std::uint32_t serial = 0;
            std::uint16_t policyId = 0;
            ok = static_cast<bool>(words >> account >> date >> serial >> groupId >> policyId);
            // The record is filled before the line is known to be good, but it joins the book only
            // when all the values were read.
            Bytes order(kOrderSize, 0);
            PutU32(order.data(), date);
            PutU32(order.data() + 4, serial);
            PutU32(order.data() + 8, static_cast<std::uint32_t>(groupId));
            PutU16(order.data() + 12, policyId);
            PutU32(order.data() + 87, 1000 + serial);
            if (ok)
                m_books[account].orders.push_back(order);
        } else if (what == "deleted") {
            // Another client stopped and deleted the group: the list reports it so.
            ok = words >> account >> date >> groupId && m_books[account].groups.contains({date, groupId});
            // The group's own line must come earlier in the text. The record is only marked and
            // stays in the book, so lists go on showing it.
            if (ok) {
                Bytes& list = m_books[account].groups[{date, groupId}].list;
                list[kGroupState] = kGroupStopped;
                list[kGroupDeleted] = 1;
            }
        }
        if (!ok) {
            error = "policy book line " + std::to_string(number) + " is malformed";
            return false;
        }
    }
    return true;
}

// Builds the first status of a policy from its record: date and group id come from bytes 16 to 23,
// the policy id from byte 25, and byte 24 between them is left out. A new policy starts as waiting
// and not cancelled. The record must hold at least its 120-byte head, which ReadPolicies checks.
Bytes CPolicyServerBook::StatusElement(const Bytes& record)
{
    Bytes element(kStatusElementSize, 0);
    std::memcpy(element.data(), record.data() + 16, 8);  // trade date, group id
    std::memcpy(element.data() + 8, record.data() + 25, 2);
    element[kPolicyState] = kPolicyWaiting;
    std::memcpy(element.data() + 166, record.data(), 16);  // signal ids
    return element;
}

// Reads count records of varying length from position at, which must not lie past the end, since
// the remaining size is an unsigned difference. Both callers check their fixed head first. On
// false, out may already hold some records, so callers read into a local list and drop it.
bool CPolicyServerBook::ReadPolicies(const Bytes& bytes, std::size_t at, std::uint32_t count, std::vector<SPolicy>& out)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        if (bytes.size() - at < kPolicyHeadSize)
            return false;
        // The sum is made in 64 bits: a stated length of 0xFFFFFFFF would wrap to 119 in 32 bits
        // and pass the next check.
        const std::uint64_t length = kPolicyHeadSize + std::uint64_t{GetU32(bytes.data() + at + 90)};
        if (length > bytes.size() - at)
            return false;
        Bytes record(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                     bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
        out.push_back({record, StatusElement(record)});
        at += static_cast<std::size_t>(length);
    }
    // Bytes left over behind the last record make the request malformed too.
    return at == bytes.size();
}

SPolicyAnswer CPolicyServerBook::Answer(const std::string& account, std::uint16_t kind, const Bytes& request, SNow now)
{
    const auto script = m_scripts.find(kind);
    const PolicyScript how = script != m_scripts.end() ? script->second : PolicyScript::Normal;
    // These three scripts answer before the book is touched, so a scripted failure changes no
    // group.
    switch (how) {
    case PolicyScript::Silent: return {true, 0, {}};
    case PolicyScript::ErrorAnswer: return {false, 2009, ErrorBody("模拟条件单服务器出错")};
    case PolicyScript::Reject: return {false, 6100, RejectBody(-1, "模拟条件单服务器拒绝")};
    default: break;
    }
    // An account seen for the first time gets an empty book here, so its queries give empty lists
    // and not an error.
    SPolicyAnswer answer = Normal(m_books[account], kind, request, now);
    // The page scripts spoil a finished list page. Byte 9 holds the page number ListPage echoed,
    // so a request for page 3 is answered as page 4; the other script adds one byte behind the
    // last group.
    if ((kind == 6160 || kind == 6161) && answer.code == kind && answer.body.size() >= kPageHeadSize) {
        if (how == PolicyScript::WrongPageHead)
            PutU32(answer.body.data() + 9, GetU32(answer.body.data() + 9) + 1);
        else if (how == PolicyScript::PageOneByteLonger)
            answer.body.push_back(0);
    }
    return answer;
}

SPolicyAnswer CPolicyServerBook::Normal(SAccountBook& book, std::uint16_t kind, const Bytes& request, SNow now)
{
    // A request too short for a field reads as 0 there, so an empty request asks for date 0 and
    // group 0.
    const auto word = [&](std::size_t at) { return request.size() >= at + 4 ? GetU32(request.data() + at) : 0u; };
    const std::uint32_t date = word(0);
    const auto groupId = static_cast<std::int32_t>(word(4));
    // Looked up once for the kinds that start with date and group id. Add requests carry the two
    // at other offsets, so AddGroup reads its own.
    const auto group = book.groups.find({date, groupId});
    const auto unknownGroup = [] { return SPolicyAnswer{false, 2009, ErrorBody("条件单组不存在")}; };
    switch (kind) {
    case 6112: return AddGroup(book, request, now);
    case 6141: return AddPolicies(book, request);
    case 6113:
    case 6145:
    case 6143: {
        if (group == book.groups.end())
            return unknownGroup();
        SGroup& g = group->second;
        // Only 6143 uses the policy id; 6113 and 6145 go through the whole group.
        const std::uint16_t policyId = request.size() >= 10 ? GetU16(request.data() + 8) : 0;
        if (kind == 6113) {
            g.list[kGroupState] = kGroupStopped;
            // A stop request can also ask for deletion with byte 24. The group is flagged and
            // kept, as with a deleted line in the fixture.
            if (request.size() > 24 && request[24] != 0)
                g.list[kGroupDeleted] = 1;
        } else if (kind == 6145) {
            g.list[kGroupState] = kGroupRunning;
        }
        // 6145 sets the policies back to waiting and clears the cancelled flag, while 6113 and
        // 6143 cancel. Flag and state are written together so that they agree.
        for (SPolicy& p : g.policies) {
            if (kind == 6143 && GetU16(p.record.data() + 25) != policyId)
                continue;
            p.status[kPolicyCancelledFlag] = kind == 6145 ? 0 : 1;
            p.status[kPolicyState] = kind == 6145 ? kPolicyWaiting : kPolicyCancelled;
        }
        return {false, kind, Result(date, groupId)};
    }
    case 6160:
    case 6161: return {false, kind, ListPage(book, request, kind == 6161)};
    // Sends the full list records of one date in a single answer, without paging. The count is
    // known only after the loop and is then written into the head at byte 4.
    case 6110: {
        Bytes body(24, 0);
        PutU32(body.data(), date);
        std::uint32_t count = 0;
        for (const auto& [key, g] : book.groups)
            if (key.first == date) {
                body.insert(body.end(), g.list.begin(), g.list.end());
                ++count;
            }
        PutU32(body.data() + 4, count);
        return {false, kind, body};
    }
    case 6111:
    // Both kinds describe one group. 6111 sends a 28-byte head, then the status elements and after
    // them the records; 6120 sends the 175-byte group status, the count and the status elements
    // alone. For two fixture policies that is 28 + 396 + 270 = 694 bytes against 175 + 4 + 396 =
    // 575.
    case 6120: {
        if (group == book.groups.end())
            return unknownGroup();
        const SGroup& g = group->second;
        Bytes body;
        if (kind == 6111) {
            body.assign(28, 0);
            PutU32(body.data(), date);
            PutU32(body.data() + 4, static_cast<std::uint32_t>(groupId));
            PutU32(body.data() + 8, static_cast<std::uint32_t>(g.policies.size()));
        } else {
            body.assign(g.list.begin() + kListedPart, g.list.end());
            AppendU32(body, static_cast<std::uint32_t>(g.policies.size()));
        }
        for (const SPolicy& p : g.policies)
            body.insert(body.end(), p.status.begin(), p.status.end());
        if (kind == 6111)
            for (const SPolicy& p : g.policies)
                body.insert(body.end(), p.record.begin(), p.record.end());
        return {false, kind, body};
    }
    case 6131: return {false, kind, ExecGateOrders(book, request)};
    case 6151:
    // Both answers open with 16 bytes. 6152 puts the server's date and time there; 6151 leaves
    // them zero and appends the holiday count and the dates, so three holidays make 16 + 4 + 12 =
    // 32 bytes.
    case 6152: {
        Bytes body(16, 0);
        if (kind == 6152) {
            PutU32(body.data(), now.date);
            PutU32(body.data() + 4, now.time);
            return {false, kind, body};
        }
        AppendU32(body, static_cast<std::uint32_t>(m_holidays.size()));
        for (const std::uint32_t holiday : m_holidays)
            AppendU32(body, holiday);
        return {false, kind, body};
    }
    case 5400: return {false, kind, HistoryPage(book, request)};
    // Answered as done, with group id 0 and no change to the book.
    case 5401: return {false, kind, Result(date, 0)};
    case 6105: return {false, kind, Bytes{1, 0, 0, 0, 0, 0, 0, 0}};  // version 1.0.0.0
    default: return {false, 2009, ErrorBody("模拟条件单服务器没有此功能")};
    }
}

// Checks run from the outside in: length, policies, then whether the group exists. The new group
// is built in a local and stored at the end, so a refused request leaves the book as it was.
SPolicyAnswer CPolicyServerBook::AddGroup(SAccountBook& book, const Bytes& request, SNow now)
{
    if (request.size() < kGroupHeadSize)
        return {false, 6100, RejectBody(-2, "条件单组数据长度错误")};
    const std::uint32_t date = GetU32(request.data() + 8);
    const auto groupId = static_cast<std::int32_t>(GetU32(request.data() + 12));
    const std::uint32_t count = GetU32(request.data() + 125);
    SGroup group;
    // The count must be 1 to 20, and the records must fill the rest of the request exactly.
    if (count == 0 || count > 20 || !ReadPolicies(request, kGroupHeadSize, count, group.policies))
        return {false, 6100, RejectBody(-3, "条件单数据错误")};
    // A withdrawn group replaces the one the server holds; any other must be new.
    const bool withdraw = GetU32(request.data() + 129) != 0;
    if (book.groups.contains({date, groupId}) && !withdraw)
        return {false, 6100, RejectBody(-4, "条件单组已存在")};
    // Of the 145 head bytes the first 125 are kept. The record is then widened with zeros, which
    // gives a status part that is not deleted.
    group.list.assign(request.begin(), request.begin() + kListedPart);
    group.list.resize(kListRecordSize, 0);
    // The server fills in when it took the group.
    PutU32(group.list.data() + kCreateDate, now.date);
    PutU32(group.list.data() + kCreateDate + 4, now.time);
    PutU32(group.list.data() + kListedPart, date);
    PutU32(group.list.data() + kListedPart + 4, static_cast<std::uint32_t>(groupId));
    group.list[kGroupState] = kGroupRunning;
    // For a withdrawn group this drops the old policies along with their states.
    book.groups[{date, groupId}] = std::move(group);
    return {false, 6112, Result(date, groupId)};
}

// Adds policies behind those the group already has. The request has a 28-byte head with date,
// group id and the count at byte 8.
SPolicyAnswer CPolicyServerBook::AddPolicies(SAccountBook& book, const Bytes& request)
{
    if (request.size() < 28)
        return {false, 6100, RejectBody(-2, "条件单数据长度错误")};
    const std::uint32_t date = GetU32(request.data());
    const auto groupId = static_cast<std::int32_t>(GetU32(request.data() + 4));
    const auto group = book.groups.find({date, groupId});
    if (group == book.groups.end())
        return {false, 2009, ErrorBody("条件单组不存在")};
    // Records are read into a separate list first, so one bad record keeps the whole request out
    // of the group.
    std::vector<SPolicy> added;
    if (!ReadPolicies(request, 28, GetU32(request.data() + 8), added))
        return {false, 6100, RejectBody(-3, "条件单数据错误")};
    for (SPolicy& policy : added)
        group->second.policies.push_back(std::move(policy));
    return {false, 6141, Result(date, groupId)};
}

// Builds one page of the groups of a date. The request gives date, cursor, page size and page
// number; the cursor is the index of the first group wanted, and the answer returns the next one
// at byte 17. With five groups, size 2 and cursor 4, the page holds one group, is marked as the
// last and gives 5 as the next cursor.
Bytes CPolicyServerBook::ListPage(const SAccountBook& book, const Bytes& request, bool statusList) const
{
    const std::uint32_t date = request.size() >= 16 ? GetU32(request.data()) : 0;
    const std::uint32_t cursor = request.size() >= 16 ? GetU32(request.data() + 4) : 0;
    // A size of 0 counts as 1; otherwise the cursor would never move on.
    const std::uint32_t size = request.size() >= 16 ? std::max(1u, GetU32(request.data() + 8)) : 1;
    const std::uint32_t page = request.size() >= 16 ? GetU32(request.data() + 12) : 0;
    std::vector<const SGroup*> groups;
    for (const auto& [key, g] : book.groups)
        if (key.first == date)
            groups.push_back(&g);
    // A cursor past the end is pulled back to it, which gives an empty last page and keeps the
    // subtraction below from wrapping.
    const std::size_t start = std::min<std::size_t>(cursor, groups.size());
    const std::size_t count = std::min<std::size_t>(size, groups.size() - start);
    Bytes body(kPageHeadSize, 0);
    PutU32(body.data(), date);
    PutU32(body.data() + 4, static_cast<std::uint32_t>(count));
    body[8] = start + count == groups.size() ? 1 : 0;
    PutU32(body.data() + 9, page);
    PutU32(body.data() + 13, cursor);
    PutU32(body.data() + 17, static_cast<std::uint32_t>(start + count));
    for (std::size_t i = start; i < start + count; ++i) {
        const SGroup& g = *groups[i];
        if (statusList)
            body.insert(body.end(), g.list.begin() + kListedPart, g.list.end());
        else
            body.insert(body.end(), g.list.begin(), g.list.end());
        // Each group is followed by its policy count and eight zero bytes. Here a record stands
        // directly before its own status, unlike in the 6111 answer, where the statuses come
        // first.
        AppendU32(body, static_cast<std::uint32_t>(g.policies.size()));
        body.resize(body.size() + 8, 0);
        for (const SPolicy& p : g.policies) {
            if (!statusList)
                body.insert(body.end(), p.record.begin(), p.record.end());
            body.insert(body.end(), p.status.begin(), p.status.end());
        }
    }
    return body;
}

// Builds the whole history download of a date: a 44-byte head, then a body with a 718-byte
// opening, the orders and the groups. One order and one group with one fixture policy give 718 +
// 136 + 307 + 322 + 15 = 1498 bytes of body and 1542 in all.
Bytes CPolicyServerBook::HistoryData(const SAccountBook& book, std::uint32_t date) const
{
    const Bytes key = {'H', 'I', 'S', 'T', 'O', 'R', 'Y', '1'};
    Bytes body(718, 0);
    std::copy(key.begin(), key.end(), body.begin());
    std::uint32_t orders = 0;
    for (const Bytes& order : book.orders)
        if (GetU32(order.data()) == date) {
            body.insert(body.end(), order.begin(), order.end());
            ++orders;
        }
    std::uint32_t groups = 0;
    for (const auto& [k, g] : book.groups) {
        if (k.first != date)
            continue;
        Bytes record(307, 0);
        std::copy(g.list.begin(), g.list.begin() + kListedPart, record.begin());
        PutU32(record.data() + 287, static_cast<std::uint32_t>(g.policies.size()));
        body.insert(body.end(), record.begin(), record.end());
        for (const SPolicy& p : g.policies) {
            // The fixed head is padded to 322 bytes to make room for the state and the cancelled
            // flag. The position blocks follow unpadded, and their length can still be read from
            // byte 90 of the head.
            Bytes item(p.record.begin(), p.record.begin() + kPolicyHeadSize);
            item.resize(322, 0);
            PutU32(item.data() + 120, p.status[kPolicyState]);
            item[133] = p.status[kPolicyCancelledFlag];
            body.insert(body.end(), item.begin(), item.end());
            body.insert(body.end(), p.record.begin() + kPolicyHeadSize, p.record.end());
        }
        ++groups;
    }
    Bytes data(44, 0);
    std::copy(key.begin(), key.end(), data.begin());
    // Size and digest cover the body alone, so they can be set only once the last group is in it.
    PutU32(data.data() + 16, static_cast<std::uint32_t>(body.size()));
    const Bytes digest = Md5(body);
    std::copy(digest.begin(), digest.end(), data.begin() + 20);
    PutU32(data.data() + 36, orders);
    PutU32(data.data() + 40, groups);
    data.insert(data.end(), body.begin(), body.end());
    return data;
}

// Cuts at most 4096 bytes out of the history at the asked offset; with 10000 bytes in all, offset
// 8192 gives the last 1808. An offset at or past the end gives a page of length 0. The data is
// built anew for each page, so a change to the date's groups between two pages changes the bytes,
// the total and the digest.
Bytes CPolicyServerBook::HistoryPage(const SAccountBook& book, const Bytes& request) const
{
    const std::uint32_t date = request.size() >= 8 ? GetU32(request.data()) : 0;
    const std::uint32_t offset = request.size() >= 8 ? GetU32(request.data() + 4) : 0;
    const Bytes data = HistoryData(book, date);
    const std::size_t start = std::min<std::size_t>(offset, data.size());
    const std::size_t length = std::min<std::size_t>(kHistoryPageSize, data.size() - start);
    Bytes body(kHistoryHeadSize, 0);
    PutU32(body.data(), date);
    PutU32(body.data() + 4, static_cast<std::uint32_t>(data.size()));
    PutU32(body.data() + 8, static_cast<std::uint32_t>(start));
    PutU32(body.data() + 12, static_cast<std::uint32_t>(length));
    body.insert(body.end(), data.begin() + static_cast<std::ptrdiff_t>(start),
                data.begin() + static_cast<std::ptrdiff_t>(start + length));
    return body;
}

// Returns up to 100 orders with a serial above the given one, whatever their date. Byte 4 is 1
// when nothing is left. With serials 1 to 250, asking after 0, 100 and 200 gives 100, 100 and 50
// orders, and only the last answer has the mark.
Bytes CPolicyServerBook::ExecGateOrders(const SAccountBook& book, const Bytes& request) const
{
    const std::uint32_t after = request.size() >= 4 ? GetU32(request.data()) : 0;
    std::vector<const Bytes*> later;
    for (const Bytes& order : book.orders)
        if (GetU32(order.data() + 4) > after)
            later.push_back(&order);
    // Orders lie in the order they were loaded. Without the sort, a caller going on from the last
    // serial it got could skip lower ones.
    std::sort(later.begin(), later.end(),
              [](const Bytes* a, const Bytes* b) { return GetU32(a->data() + 4) < GetU32(b->data() + 4); });
    const std::size_t count = std::min(later.size(), kOrdersPerPage);
    Bytes body(21, 0);
    PutU32(body.data(), static_cast<std::uint32_t>(count));
    body[4] = count == later.size() ? 1 : 0;
    for (std::size_t i = 0; i < count; ++i)
        body.insert(body.end(), later[i]->begin(), later[i]->end());
    return body;
}

// Groups flagged as deleted still count; an unknown account gives 0.
std::size_t CPolicyServerBook::GroupCount(const std::string& account) const
{
    const auto book = m_books.find(account);
    return book == m_books.end() ? 0 : book->second.groups.size();
}

std::uint8_t CPolicyServerBook::GroupState(const std::string& account, std::int32_t groupId) const
{
    const auto book = m_books.find(account);
    if (book == m_books.end())
        return 0;
    // The id is compared without its date, so the first match counts if several dates use it. A
    // result of 0 means no such group, as the states set here are 10 and 30.
    for (const auto& [key, g] : book->second.groups)
        if (key.second == groupId)
            return g.list[kGroupState];
    return 0;
}

// Really removes the group, under each date that has the id, so that it can be added again without
// the withdraw mark. An unknown account is left without a book.
void CPolicyServerBook::ForgetGroup(const std::string& account, std::int32_t groupId)
{
    const auto book = m_books.find(account);
    if (book != m_books.end())
        std::erase_if(book->second.groups, [groupId](const auto& entry) { return entry.first.second == groupId; });
}

}  // namespace peers::trading
