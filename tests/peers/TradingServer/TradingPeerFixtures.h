#pragma once

// What the trading-server peer answers, read from a fixture folder (texts in UTF-8; the peer
// sends them in the code page):
//   accounts.txt        "account|<fund account>|<password>" lines, each followed by its
//                       "record|<market>|<shareholder account>|<shareholder name>|<fund account>|
//                       <customer id>|<customer name>|<branch>|<certificate>" lines, and
//                       optionally "refuse|<reason>" (the login is refused with that reason)
//                       and "bank|<bank code>|<money type>|<bank password>|<balance>" lines (the
//                       banks linked to the account, for the bank transfers); '#' starts a
//                       comment line.
//   answers/<fun>.txt   the answer text of function <fun> ("FUN=…&TBL_OUT=…"), sent as 2015.
//   answers/<fun>@<value>.txt
//                       the answer of <fun> to a request whose first table value or whose
//                       "stkcode" is <value> (a dictionary item of 410220, a shareholder
//                       account of 410332, a security of 410203), or else whose "market" is
//                       <value> (the Beijing lots of 411547); it goes before answers/<fun>.txt.
//                       answers/410810@<fund code>.txt is one OTC fund's information, which
//                       the counter answers to a 410810 asked with that "ofcode".
//   quotes.txt          "<code>|<previous close>|<last>|<asks, best first, ':' between>|<bids>"
//                       lines: the quote answered to 502 (a code without a line gets a record
//                       without prices).
//   errors/<fun>.txt    an error answer (2009) for function <fun>: the error number on the
//                       first line, the message on the rest; errors/<fun>@<market>.txt (or
//                       SetError("<fun>@<market>")) refuses only the requests of that market.
//   raw/<code>.bin      the body answered to requests of channel code <code>.
//   codes/<market>.txt  the code table of a market word ("SHHQ") for channel code 503:
//                       "<code>|<value>" lines, "|U" after the value sets both suffix flags,
//                       an optional first line "version|<n>" (default 1).
//   public/<name>       a public file (function "PUB0001", channel code 2016), UTF-8.
//   servertime.txt      "<yyyymmdd>|<hhmmss>": the time answered to 601 (default: the peer's
//                       local clock at each request).
//   verification.txt    "<verification id>|<code>|<refetch ms>": the verification record
//                       answered to 112 and the code the login must carry when the server
//                       asks for one.
#include "peers/TradingServer/TradingPeerWire.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace peers::trading {

inline constexpr std::size_t kAccountRecordBytes = 414;

struct SPeerAccountRecord {
    std::string market;  // one character
    std::string shareholderAccount;
    std::string shareholderName;
    std::int64_t fundAccount = 0;
    std::int64_t customerId = 0;
    std::string customerName;
    std::string branch;
    std::string certificate;
};

// A bank linked to a fund account: its code, currency ("0" renminbi, "2" US dollars), password
// and balance in cents.
struct SPeerBank {
    std::string code;
    std::string moneytype;
    std::string password;
    std::int64_t cents = 0;
};

struct SPeerAccount {
    std::string password;
    std::string fundPassword;  // the login password until a change
    std::string refusal;       // non-empty: the login is refused with this reason
    std::vector<SPeerAccountRecord> records;
    std::vector<SPeerBank> banks;
};

struct SPeerError {
    std::uint32_t number = 0;
    std::string message;
};

struct SPeerVerification {
    std::string id = "VC0001";
    std::string code = "1234";
    std::uint32_t refetchMs = 60'000;
};

struct SPeerCode {
    std::string code;
    std::int32_t value = 99'999'999;  // the client keeps entries of at least 99,999,999
    bool suffixFlags = false;
};

// A market's code table. The answer hands back {version, count, 0, 0, 0} as the values the
// client sends with its next request; a request that brings the current version gets an
// answer without table.
struct SPeerCodeTable {
    std::uint32_t version = 1;
    std::vector<SPeerCode> codes;
};

struct SPeerQuote {
    float previousClose = 0;
    float lastPrice = 0;
    float secondPrice = 0;    // the price after the previous close (byte 29), when quotes.txt gives one
    std::vector<float> asks;  // best first
    std::vector<float> bids;
    // The volume of each level, when a book has used some (none: every level holds 1000).
    std::vector<float> askVolumes;
    std::vector<float> bidVolumes;
};
struct SPeerFixtures {
    std::map<std::string, SPeerAccount> accounts;                     // by fund account text
    std::map<std::string, std::string> answers;                       // by function number (or "<fun>@<value>")
    std::map<std::string, SPeerError> errors;                         // by function number
    std::map<std::uint16_t, Bytes> rawBodies;                         // by channel code
    std::map<std::string, SPeerCodeTable> codeTables;                 // by market word
    std::map<std::string, std::string> publicFiles;                   // by file name, UTF-8 content
    std::map<std::string, SPeerQuote> quotes;                         // by security code
    std::optional<std::pair<std::int32_t, std::int32_t>> serverTime;  // yyyymmdd, hhmmss
    SPeerVerification verification;
    std::string policyBook;               // policies.txt: the conditional-order book's lines (PolicyServerBook.h)
    std::string watchedBook;              // watched.txt: the watched stocks per account (HoldingsServerBook.h)
    std::uint32_t policyStaticCodes = 0;  // generated codes per market in the conditional-order static data
};

// Nothing, with the reason in error, when the folder or accounts.txt cannot be read or a line
// is malformed. Missing answers/, errors/, raw/ or verification.txt are fine.
[[nodiscard]] std::optional<SPeerFixtures> LoadPeerFixtures(const std::string& folder, std::string& error);

// The 414-byte record as the server sends it: market code at 2 (2 bytes), shareholder account
// at 4 (11), shareholder name at 15 (17), fund account i64 at 32, customer id i64 at 40,
// customer name at 48 (17), branch at 65 (5), certificate at 82 (129); texts in the code page,
// terminated, the rest zero.
[[nodiscard]] Bytes EncodeAccountRecord(const SPeerAccountRecord& record);

// The verification record answered to 112: id (20 bytes), a 14-byte head with the refetch
// interval at 25 and the image length at 30, then a small bitmap of the code.
[[nodiscard]] Bytes EncodeVerificationRecord(const SPeerVerification& verification);

// The picture of the verification record: an 80 × 25 24-bit bitmap file, white, with the
// code's digits drawn dark, each a 5 × 7 font at twice its size, so a person trying the demo
// reads the code off the picture.
inline constexpr int kVerificationPictureWidth = 80;
inline constexpr int kVerificationPictureHeight = 25;
inline constexpr int kVerificationGlyphScale = 2;
inline constexpr int kVerificationGlyphLeft = 6;
inline constexpr int kVerificationGlyphTop = 5;
inline constexpr int kVerificationGlyphAdvance = 14;
[[nodiscard]] Bytes VerificationPicture(const std::string& code);

}  // namespace peers::trading
