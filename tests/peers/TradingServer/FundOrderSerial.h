#pragma once

// The numbers of the peer's OTC fund orders (purchases, redemptions, conversions, dividend
// settings, of every account): one rising serial, starting past every number the fixtures' fund
// order lists give (today's 410815, the cooling-off 410863, the histories 411808 and 411811,
// also per account) and never below kFirstNumber. With a file it also starts past the last
// number it handed out before, which it keeps there (written beside it and renamed over it), so
// a peer started again never hands a number out twice. The owner serialises calls.
#include <map>
#include <string>

namespace peers::trading {

class CFundOrderSerial {
public:
    static constexpr int kFirstNumber = 8001;

    // The first number past the fixtures' (answers: by "<function>" or "<function>@<value>").
    [[nodiscard]] static int FirstPast(const std::map<std::string, std::string>& answers);

    // Starts past the fixtures' numbers and, with a file, past the number it keeps; false with
    // the reason when the file holds something else than a number.
    bool Start(const std::map<std::string, std::string>& answers, const std::string& file, std::string* error);
    // The next number, kept in the file first when there is one.
    [[nodiscard]] int Next();

private:
    int m_next = kFirstNumber;
    std::string m_file;
};

}  // namespace peers::trading
