#pragma once

// The peer's rising serials, one for each kind of number a client keeps: the OTC fund orders'
// (purchases, redemptions, conversions, dividend settings, of every account), the stock and bond
// orders' (委托编号 of the paper counter, of every account) and the periodic purchase plans'. Each
// starts past every number the fixtures' lists of its kind give (also per account) and never
// below its lowest number. With a file it also starts past the last number it handed out before,
// which it keeps there (written beside it and renamed over it), so a peer started again never
// hands a number out twice, whatever its book of the day forgot. The owner serialises calls.
#include <map>
#include <string>
#include <vector>

namespace peers::trading {

// What a serial numbers: the fixture lists that hold numbers of its kind ("<function>", also
// answered per value as "<function>@<value>"), the columns they hold them in, its lowest number
// and the name of its numbers in a refusal of its file.
struct SSerialKind {
    std::vector<std::string> lists;
    std::vector<std::string> columns;
    int firstNumber = 1;
    std::string numbers;
};

class CPeerSerial {
public:
    explicit CPeerSerial(SSerialKind kind);

    // The first number past the fixtures' (answers: by "<function>" or "<function>@<value>").
    [[nodiscard]] static int FirstPast(const SSerialKind& kind, const std::map<std::string, std::string>& answers);

    // Starts past the fixtures' numbers and, with a file, past the number it keeps; false with
    // the reason when the file holds something else than a number.
    bool Start(const std::map<std::string, std::string>& answers, const std::string& file, std::string* error);
    // The next number, kept in the file first when there is one.
    [[nodiscard]] int Next();

private:
    SSerialKind m_kind;
    int m_next = 1;
    std::string m_file;
};

// The OTC fund orders: past today's 410815, the cooling-off 410863 and the histories 411808 and
// 411811, never below kFirstNumber.
class CFundOrderSerial : public CPeerSerial {
public:
    static constexpr int kFirstNumber = 8001;
    CFundOrderSerial();
    [[nodiscard]] static int FirstPast(const std::map<std::string, std::string>& answers);
};

// The stock and bond orders of the paper counter: past the orders of the day (410510).
class CStockOrderSerial : public CPeerSerial {
public:
    static constexpr int kFirstNumber = 1;
    CStockOrderSerial();
    [[nodiscard]] static int FirstPast(const std::map<std::string, std::string>& answers);
};

// The periodic purchase plans: past the fixture's plans (410849), never below kFirstNumber.
class CFundPlanSerial : public CPeerSerial {
public:
    static constexpr int kFirstNumber = 9001;
    CFundPlanSerial();
    [[nodiscard]] static int FirstPast(const std::map<std::string, std::string>& answers);
};

}  // namespace peers::trading
