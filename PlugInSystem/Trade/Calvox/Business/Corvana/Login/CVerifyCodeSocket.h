#pragma once

// The plain TCP exchange with the verification-code server: once connected it sends the
// 35-byte request for a picture of the given size and receives one answer, a 6-byte head
// {u16 function 100, u32 body length} and the body (the verification record). A failure sets
// an error text (and closes the socket) where the server or the system said why; a connection
// that just ends leaves the text empty and the fetch ends with its time-out. Owned and polled by
// the thread that fetches. Notifications must not delete the socket.
#include "Business/Corvana/Login/SVerifyCodeRecord.h"
#include "Services/Transport/CTSProxySocket.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CVerifyCodeSocket final : public CTSProxySocket {
public:
    CVerifyCodeSocket(CTSSocketMap* socketMap, std::uint32_t pictureWidth, std::uint32_t pictureHeight);
    ~CVerifyCodeSocket() override;

    void OnConnect(int error) override;
    void OnReceive(int error) override;
    void OnSend(int error) override;
    void OnClose(int error) override;
    void OnProxyError(int code, const char* message) override;
    void OnProxyReady() override;
    // error 0 closes without a text; another number sets "连接关闭！" with the number and the
    // system's text for it.
    void OnSocketError(int error);

    [[nodiscard]] std::string GetErrorText() const { return m_errorText; }
    [[nodiscard]] bool IsDone() const { return m_done; }
    // Head and body once the answer is complete.
    [[nodiscard]] const std::vector<BYTE>& Answer() const { return m_answer; }

private:
    void ReceiveHead();
    void ReceiveBody();

    std::array<BYTE, kVerifyRequestSize> m_request;
    bool m_done = false;
    std::uint32_t m_sent = 0;
    std::uint32_t m_received = 0;
    std::string m_errorText;
    std::array<BYTE, kVerifyAnswerHeadSize> m_head{};
    std::vector<BYTE> m_answer;
};
