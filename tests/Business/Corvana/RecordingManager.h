/*
 * Answers the manager's calls from plain members and appends what it was asked to public vectors,
 * so a test prepares the account, clock and confirmation answers first and reads the vectors
 * afterwards. Requests and position queries take their ids from one shared counter, and no reply
 * is ever delivered from here. Parsing is the one part handed on to real code, ParseAnswerBody.
 */
#pragma once

// A manager for the trading view's helpers: a current account of one login record, the
// server's date and time as the test sets them, text answers parsed as the session parses
// them, and a record of the requests, position queries, openings and confirmation dialogs.
#include "Business/Corvana/Answers/ParseAnswerBody.h"
#include "Common/Records/SAccountInfo.h"
#include "Common/Records/SKyvernAccountRecord.h"
#include "Platform/GbkCodec.h"
#include "support/StubTradeBusiWndManager.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace central_test {

class CRecordingManager final : public StubTradeBusiWndManager {
public:
    struct SConfirm {
        std::string text, caption, okText;
        int colour = 0;
    };

    CRecordingManager() { SetAccount("10012345", 900001, 700001); }
    // Replaces the account, so a pointer obtained earlier from GetCurrentAccount is no longer
    // valid. With several records, all get the same numbers.
    void SetAccount(const std::string& text, std::int64_t fundAccount, std::int64_t customerId, int records = 1)
    {
        account = std::make_unique<SAccountInfo>(records);
        std::array<BYTE, 2> kind{'Z', 0};
        // Zero-filled, so a text of up to 64 characters stays terminated; the copy below doesn't
        // check the length.
        std::array<BYTE, 65> accountText{};
        std::array<BYTE, 31> password{};
        std::copy(text.begin(), text.end(), accountText.begin());
        account->SetLoginFields(kind, accountText, password);
        for (int i = 0; i < records; ++i) {
            SKyvernAccountRecord record;
            record.marketCode = "1";
            record.fundAccount = fundAccount;
            record.customerId = customerId;
            account->SetLoginRecord(i, record);
        }
    }

    SAccountInfo* GetCurrentAccount() override { return account.get(); }
    void GetServerDateTime(int* d, int* t) override
    {
        *d = date;
        *t = time;
    }
    BOOL ParseAnswer(const void* body, std::string* function, CTextTable* table, BOOL append) override
    {
        return ParseAnswerBody(body, function, table, append);
    }
    BOOL SendRequestDefault(unsigned* id, int code, const void* buffer, unsigned length, HWND) override
    {
        *id = ++lastId;
        // Copies the bytes by length, zeros included, so the record doesn't depend on the caller's
        // buffer.
        sent.emplace_back(static_cast<const char*>(buffer), length);
        sentCodes.push_back(code);
        return TRUE;
    }
    void CancelRequest(unsigned* id) override
    {
        // The id is noted before it is reset to 0, a value no request gets because the counter is
        // raised before use.
        cancelled.push_back(*id);
        *id = 0;
    }
    void SendPositionQuery(unsigned* id, HWND, const char* poststr) override
    {
        *id = ++lastId;
        positionQueries.emplace_back(poststr != nullptr ? poststr : "");
    }
    BOOL OpenBusinessFunction(const char* path, int) override
    {
        opened.emplace_back(path);
        return TRUE;
    }
    int ShowConfirmDialog(const char* text, const char* caption, int colour, const char* okText) override
    {
        // Recorded before the callback runs, so onConfirm can already inspect this dialog.
        confirms.push_back({text, caption, okText != nullptr ? okText : "", colour});
        if (onConfirm)
            onConfirm();
        // Checked after onConfirm, which may therefore still queue an answer. Without one the
        // dialog counts as cancelled.
        if (confirmAnswers.empty())
            return IDCANCEL;
        const int answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    // The request text of a sent text request (behind its request head), as UTF-8.
    [[nodiscard]] std::string SentText(std::size_t index, std::size_t headSize) const
    {
        const std::string& raw = sent.at(index);
        const std::string text = raw.substr(headSize);
        // Cuts at the first zero byte, or keeps everything if there is none. This works before the
        // conversion because no GBK character contains a zero byte.
        return plat::GbkToUtf8(text.substr(0, text.find('\0')));
    }

    std::unique_ptr<SAccountInfo> account;
    int date = 20250714;  // a Monday
    int time = 90000;
    unsigned lastId = 0;
    // Grows in step with sentCodes, so one index finds both the bytes and the code of a request.
    std::vector<std::string> sent;
    std::vector<int> sentCodes;
    std::vector<unsigned> cancelled;
    std::vector<std::string> positionQueries;
    std::vector<std::string> opened;
    std::vector<SConfirm> confirms;
    // Used up from the front, one per dialog.
    std::deque<int> confirmAnswers;
    std::function<void()> onConfirm;  // runs while the confirmation is up
};

}  // namespace central_test
