#pragma once

// The order adaptation of the PLRH broker build: its server counts Shanghai bond quantities
// in units of 10, so order requests (204501) have those quantities divided by 10 (and are
// refused locally when a quantity is no multiple of 10), some answers have them multiplied
// back, the security-information answer gets lot units, and one price-limit refusal becomes a
// row that reports zero. Every other build leaves texts alone: the connection calls these
// only when the broker identifier is "PLRH". Texts are the wire's code-page bytes.
#include "Platform/Win32Types.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kOrderFunction = "204501";

// True in the one broker build that adapts its texts ("PLRH"); read the identifier afresh
// (ReadBrokerId) each time, as the installation may change it.
[[nodiscard]] bool OrderPreCheckApplies(std::string_view brokerId);

// Text level.
struct SOrderTextCheck {
    enum class Kind { Unchanged, Replace, Refuse };
    Kind kind = Kind::Unchanged;
    std::string text;  // Replace: the new request text
};
[[nodiscard]] SOrderTextCheck CheckOrderRequestText(std::string_view requestText);
// The replacement answer text, or nothing when the answer stays as it is.
[[nodiscard]] std::optional<std::string> AdaptAnswerText(std::string_view answerText);
// The text of the local refusal of an order whose bond quantity is no multiple of 10.
[[nodiscard]] std::string LocalRefusalText();

// Body level, as the connection sees requests (the text from byte 727 behind a 727-byte head)
// and answers (a u32 length, 16 bytes, the text from byte 20).
inline constexpr std::size_t kRequestTextOffset = 727;
inline constexpr std::size_t kRequestHeadCopied = 707;
inline constexpr std::size_t kRequestTextLengthOffset = 707;
inline constexpr std::size_t kAnswerTextOffset = 20;

struct SOrderRequestCheck {
    enum class Kind { Unchanged, Replace, Refuse };
    Kind kind = Kind::Unchanged;
    // Replace: the request body to send instead. Refuse: the data of the local event 110
    // (function code 2015) that answers the request; nothing goes to the server.
    std::vector<BYTE> body;
};
// Called for every 2015 request before it is queued.
[[nodiscard]] SOrderRequestCheck CheckOrderRequest(std::span<const BYTE> requestBody);
// Called for every 2015 answer before its event 110: the event data to deliver instead.
[[nodiscard]] std::optional<std::vector<BYTE>> AdaptTextAnswer(std::span<const BYTE> answerBody);

// A text answer body: u32 text length, 16 zero bytes, the text and its terminator.
[[nodiscard]] std::vector<BYTE> MakeTextAnswerBody(std::string_view text);
// A request body with text in place of the given body's text: the first 707 bytes of the
// given body, the text length + 1 as u32 at 707, 16 zero bytes, the text and terminator from 727.
[[nodiscard]] std::vector<BYTE> ReplaceRequestText(std::span<const BYTE> requestBody, std::string_view text);
