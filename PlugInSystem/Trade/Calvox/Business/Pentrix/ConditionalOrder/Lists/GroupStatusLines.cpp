/*
 * Turns a policy group and its server records into display text: lines about the group, a table of
 * status rows and a detail listing of one record. CollectRecords gathers decoded copies from the
 * manager, and the other functions format what they are handed without going back to it.
 * DetailLines derives a form from the record, walks its option blocks and lets CDetail decode them
 * and append lines in block order. The group and the manager are taken as const and serve as
 * sources only.
 */
#include "Business/Pentrix/ConditionalOrder/Lists/GroupStatusLines.h"

#include "Business/Pentrix/ConditionalOrder/Engine/CRichesOrderManagerEx.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionBlockWalk.h"
#include "Business/Pentrix/ConditionalOrder/Engine/OptionType.h"
#include "Business/Pentrix/ConditionalOrder/Engine/TavroOptionBodies.h"
#include "Common/Controls/WindowHelpers.h"

#include <cstdlib>

namespace group_status_lines {

namespace {

namespace head = policy_group_field;
// Closes the raw-field sections that the block methods open with a Detail-STavroOpt line.
constexpr const char* kDetailEnd = "------------Detail-End--------------------------------";

const char* YesNo(bool value)
{
    return value ? "是" : "否";
}

// Gives the argument exactly the type %lld expects, since std::int64_t is a different type on some
// platforms.
long long L(std::int64_t value)
{
    return static_cast<long long>(value);
}

// The format must hold three integer conversions. 93005 splits into 9, 30 and 5, which
// %02d:%02d:%02d shows as 09:30:05.
std::string Hms(const char* format, DWORD hhmmss)
{
    return FormatText(format, static_cast<int>(hhmmss / 10000), static_cast<int>(hhmmss / 100 % 100),
                      static_cast<int>(hhmmss % 100));
}

// The hour, minute and second of a hhmmssmmm time.
std::string HmsOfMilli(const char* format, DWORD value)
{
    // Dropping the last three digits leaves hhmmss: 93005123 becomes 93005 and shows as 09:30:05.
    return Hms(format, value / 1000);
}

std::string StateText(const SPolicyGroup& group, const SPolicyStatus& status)
{
    // The count is tested first because item 0 is dereferenced right after it.
    if (group.ItemCount() == 0 || !group.Item(0)->IsServerMarked())
        return "未提交";
    switch (group.Get(head::kServerGroupStatus)) {
    case 20: return "正在停止";
    case 30: return "已停止";
    case 10:
        switch (status.state) {
        case 40: return "已停止";
        case 50: return "等待执行";
        case 60: return "执行中";
        case 70: return "正在停止";
        default: return "未知状态";
        }
    default: return "未知状态";
    }
}

// What a record is, for the blocks' readable forms.
enum class EForm { Buy, Repo, StopLoss, TakeProfit, FallBack, Extended, Overtime };

// Several record types share one form, and the form selects the wording and the block filter in
// CDetail. 40, 80, 110, 120, 130 and 140 have no case of their own and arrive at FallBack through
// the default, as would an unknown type.
EForm SellForm(WORD type)
{
    switch (type) {
    case 20: return EForm::StopLoss;
    case 30:
    case 70: return EForm::TakeProfit;
    case 50:
    case 90: return EForm::Extended;
    case 60:
    case 100: return EForm::Overtime;
    default: return EForm::FallBack;
    }
}

// Finer than SellForm: the pairs 40/80, 110/120 and 130/140 share the FallBack form but get three
// different names. An unlisted type gives an empty name although SellForm still gives it a form.
const char* SellTypeName(WORD type)
{
    switch (type) {
    case 20: return "止损";
    case 30:
    case 70: return "止盈";
    case 40:
    case 80: return "回落卖出1";
    case 110:
    case 120: return "回落卖出2";
    case 130:
    case 140: return "回落卖出3";
    case 50:
    case 90: return "扩展回落卖出";
    case 60:
    case 100: return "超时卖出";
    default: return "";
    }
}

// Names one type of each pair; the partners 70, 80, 90, 100, 120 and 140 return false and get
// their placement text by market in BSFlag. Stop-loss type 20 also returns false, but BSFlag
// handles that form before it asks here.
bool IsLimitForm(WORD type)
{
    switch (type) {
    case 30:
    case 40:
    case 50:
    case 60:
    case 110:
    case 130: return true;
    default: return false;
    }
}

// Only codes 1 and 2 have a sign. Codes 3 and 4, the line alone and the draw-down, get the text
// for no comparison.
const char* ComparePrefix(BYTE type)
{
    return type == 1 ? ">= " : type == 2 ? "<= " : "无比较方式 ";
}

// Zero counts as plus. PriceFloat prints the magnitude without a sign, so this word is the only
// place the direction shows.
const char* SignWord(std::int64_t offset)
{
    return offset >= 0 ? "加 " : "减 ";
}

// Collects the text for the option blocks of one record. The form, type, cost and market are fixed
// at construction; the caller then asks Shows before it hands a block to Block, because Block does
// not apply that filter itself, and finally reads lines and positionShown.
class CDetail {
public:
    // Without a list record the cost becomes 0, which the block methods take as unknown. The
    // market is compared with the character '1', not with the number 1.
    CDetail(const STavroPolicyItem& record, const std::optional<STavroPolicyGroupGetListAItem>& list, EForm form)
        : m_form(form), m_type(record.policyClass), m_cost(list ? list->group.buyCostPrice : 0),
          m_shanghai(record.market == '1')
    {
    }

    // Each handler decodes its own body and returns before adding a line when DecodeOptionBody
    // reports it too short. A block type without a case adds nothing, so a new type needs a case
    // here as well as a pass in Shows.
    void Block(const SOptionBlock& block)
    {
        switch (block.type) {
        case option_type::kClientUsePosition: Position(block.body); break;
        case option_type::kPriceCompare: PriceCompare(block.body); break;
        case option_type::kRiseJC: RiseJC(block.body); break;
        case option_type::kBSFlagPrice: BSFlag(block.body); break;
        case option_type::kDepend: Depend(block.body); break;
        case option_type::kInvalid: Invalid(block.body); break;
        case option_type::kBuyExit: BuyExit(block.body); break;
        case option_type::kZhangfu: Zhangfu(block.body); break;
        case option_type::kHuiluo: Huiluo(block.body); break;
        case option_type::kNewestIncreaseFromCost: Newest(block.body, true); break;
        case option_type::kNewestDecreaseFromHigh: Newest(block.body, false); break;
        case option_type::kTimeRange: TimeRange(block.body, "TimeRange"); break;
        case option_type::kClientUseTimeRange: TimeRange(block.body, "ClientUse_TimeRange"); break;
        case option_type::kClientUseHoldDays: HoldDays(block.body); break;
        case option_type::kPriceRangeLimit: PriceRangeLimit(block.body); break;
        case option_type::kNextOp2: NextOp2(block.body); break;
        default: break;
        }
    }
    // The blocks a record of the form shows; the others are passed over.
    [[nodiscard]] bool Shows(WORD type) const
    {
        // Buy and Repo list the types they accept, so a new block type stays hidden for them until
        // it is added here.
        if (m_form == EForm::Buy)
            return type == option_type::kClientUsePosition || type == option_type::kPriceCompare ||
                   type == option_type::kRiseJC || type == option_type::kBSFlagPrice || type == option_type::kDepend ||
                   type == option_type::kInvalid || type == option_type::kBuyExit;
        if (m_form == EForm::Repo)
            return type == option_type::kPriceCompare || type == option_type::kDepend ||
                   type == option_type::kInvalid || type == option_type::kBuyExit;
        // Sell forms work the other way round: types below kFirstClientUse pass unless excluded,
        // and client-use types are hidden unless named. A type that passes here but has no case in
        // Block simply prints nothing.
        return type != option_type::kClientUsePosition && type != option_type::kRiseJC &&
               type != option_type::kDepend && type != option_type::kInvalid && type != option_type::kBuyExit &&
               (type < option_type::kFirstClientUse || type == option_type::kClientUseTimeRange ||
                type == option_type::kClientUseHoldDays);
    }

    // Filled in the order of the Block calls; DetailLines appends it after its own header lines.
    std::vector<std::string> lines;
    // Tells DetailLines whether a buy still needs the placeholder for its position.
    bool positionShown = false;

private:
    void Caption(const char* name) { lines.push_back(std::string("------------TAVRO_OPT__") + name + "-------------"); }
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // Any nonzero byte reads as yes here; the raw-field section below shows the actual number.
    void Baselines(BYTE asBaseline, BYTE newestIsLine)
    {
        Add(FormatText("是否作为价格基准线:     %s", YesNo(asBaseline != 0)));
        Add(FormatText("是否以最新价作为价格基准线:     %s", YesNo(newestIsLine != 0)));
    }
    // Requires m_cost above 0, which each caller checks first. Both values are x10000, so the
    // scale cancels: a line of 95000 on a cost of 100000 gives 0.95. The casts prevent integer
    // division.
    [[nodiscard]] double CostRatio(std::int64_t line) const
    {
        return static_cast<double>(line) / static_cast<double>(m_cost);
    }

    void Position(std::span<const BYTE> body)
    {
        STavroOptPosition position;
        if (!DecodeOptionBody(body, position))
            return;
        Caption("ClientUse_Position");
        Add(FormatText("仓号:                   %d", static_cast<int>(position.positionType)));
        // Set only after a successful decode, so a body that is too short still leads to the
        // placeholder.
        positionShown = true;
    }

    // The readable part depends on the form, while the raw-field section after it is the same for
    // each form. The percentages relate the line to the buy cost and are left out when the cost is
    // unknown; the x10000 price does not depend on the cost.
    void PriceCompare(std::span<const BYTE> body)
    {
        STavroOptPriceCompare c;
        if (!DecodeOptionBody(body, c))
            return;
        Caption("PriceCompare");
        const char* prefix = ComparePrefix(c.btPriceCompareType);
        // Each format passed in must take the prefix as %s first and the price as %lld second.
        const auto lineText = [&](const char* format) { Add(FormatText(format, prefix, L(c.n64PriceLine))); };
        switch (m_form) {
        case EForm::Buy:
        case EForm::Repo: lineText("委托价(*10000):         %s%lld"); break;
        case EForm::StopLoss:
            if (m_cost > 0)
                Add(FormatText("止损线(%%):              %.5f", (1 - CostRatio(c.n64PriceLine)) * 100));
            lineText("n64PriceLine(*10000):   %s%lld");
            break;
        case EForm::TakeProfit:
            if (m_cost > 0)
                Add(FormatText("止盈线(%%):              %.5f", (CostRatio(c.n64PriceLine) - 1) * 100));
            lineText("n64PriceLine(*10000):   %s%lld");
            break;
        case EForm::FallBack:
        case EForm::Extended:
            // The lower bound gets a percentage and a price, the upper bound a price only. Other
            // compare types add no line here and appear just in the baselines and the raw fields.
            if (c.btPriceCompareType == 1) {
                if (m_cost > 0)
                    Add(FormatText("涨幅(%%):                %.5f", (CostRatio(c.n64PriceLine) - 1) * 100));
                lineText("PriceLine-Low(*10000):  %s%lld");
            } else if (c.btPriceCompareType == 2) {
                lineText("PriceLine-High(*10000): %s%lld");
            }
            break;
        case EForm::Overtime:
            // The sign is kept, so a line below cost shows as a negative rise: 98000 on a cost of
            // 100000 gives -2.00000.
            if (m_cost > 0)
                Add(FormatText("涨幅(%%):                %.5f", (CostRatio(c.n64PriceLine) - 1) * 100));
            lineText("n64PriceLine(*10000):   %s%lld");
            break;
        }
        Baselines(c.bAsPriceBaseline, c.bNewestIsLine);
        Add("------------Detail-STavroOpt_PriceCompare------------");
        Add(FormatText("bAsPriceBaseline:       %d", c.bAsPriceBaseline));
        Add(FormatText("btPriceCompareType:     %d", c.btPriceCompareType));
        Add(FormatText("n64PriceLine:           %lld", L(c.n64PriceLine)));
        NewestDump(c.bNewestIsLine, c.btNewestIsLineType, c.fNewestDiffRate);
        Add(kDetailEnd);
    }

    // The common tail of the raw sections for PriceCompare, RiseJC, Huiluo and Newest. The rate is
    // printed as the stored fraction, so 0.05 shows as 0.05000 and not as 5.
    void NewestDump(BYTE isLine, BYTE lineType, float rate)
    {
        Add(FormatText("bNewestIsLine:          %d", isLine));
        Add(FormatText("btNewestIsLineType:     %d", lineType));
        Add(FormatText("fNewestDiffRate:        %.5f", static_cast<double>(rate)));
    }

    // Shows lets this block through for buys only, so the prices stay x10000 integers and are not
    // related to a buy cost.
    void RiseJC(std::span<const BYTE> body)
    {
        STavroOptRiseJC r;
        if (!DecodeOptionBody(body, r))
            return;
        Caption("RiseJC");
        Add(FormatText("区间价-低(*10000):      %lld", L(r.n64PriceLineLow)));
        Add(FormatText("区间价-高(*10000):      %lld", L(r.n64PriceLineHigh)));
        Add(FormatText("委托价(*10000):         %lld", L(r.n64PriceLine)));
        Baselines(r.bAsPriceBaseline, r.bNewestIsLine);
        Add("------------Detail-STavroOpt_RiseJC------------");
        Add(FormatText("n64PriceLineLow:        %lld", L(r.n64PriceLineLow)));
        Add(FormatText("n64PriceLineHigh:       %lld", L(r.n64PriceLineHigh)));
        Add(FormatText("bAsPriceBaseline:       %d", r.bAsPriceBaseline));
        Add(FormatText("n64PriceLine:           %lld", L(r.n64PriceLine)));
        NewestDump(r.bNewestIsLine, r.btNewestIsLineType, r.fNewestDiffRate);
        Add(kDetailEnd);
    }

    // The sign travels as a word and the magnitude as a price: an n64PriceAdd of -200 gives the
    // minus word and 0.02000.
    void PriceFloat(const STavroOptBSFlagPrice& b)
    {
        Add(FormatText("价格浮动:               %s %.5f", SignWord(b.n64PriceAdd),
                       static_cast<double>(std::llabs(b.n64PriceAdd)) * 0.0001));
    }
    // Type 30 prints the latest price and its margin in percent, so a rate of 0.02 shows as
    // 2.00000. Any other type prints the limit-down price without a margin. The decoder fills
    // these fields for placement type 40 alone; for other placements they are zero and the
    // limit-down text results.
    void Protection(const STavroOptBSFlagPrice& b)
    {
        if (b.btPriceProtectType == 30) {
            Add(FormatText("保护限价类型:           %s", "最新价"));
            Add(FormatText("保护限价下浮:           %.5f", static_cast<double>(b.fProtectDiffRate) * 100));
        } else {
            Add(FormatText("保护限价类型:           %s", "跌停价"));
        }
    }
    void Method(const char* name) { Add(FormatText("委托方式:               %s", name)); }
    // Called only for blocks with bIsNextOp set, hence the fixed yes. The format must contain one
    // %s for the placement name.
    void Repost(const char* format, const char* name)
    {
        Add(FormatText("撤单重挂:               %s", YesNo(true)));
        Add(FormatText(format, name));
    }

    // Chooses the readable text by form, then by market and by first order or re-post. The order
    // of the branches matters: stop-loss is taken out before IsLimitForm is asked, and the last
    // two branches catch the remaining sell types. The raw fields at the end depend on btBSType
    // alone, so they can be compared with the wording above them.
    void BSFlag(std::span<const BYTE> body)
    {
        STavroOptBSFlagPrice b;
        if (!DecodeOptionBody(body, b))
            return;
        Caption("BSFlag_Price");
        const bool repost = b.bIsNextOp != 0;
        if (m_form == EForm::Buy || m_form == EForm::Repo) {
            // A re-post block on this side gets no readable line, just the raw fields.
            if (!repost) {
                Method(b.btBSType == 30   ? "五档即成剩撤"
                       : b.btBSType == 10 ? "限价委托"
                       : b.btBSType == 50 ? "跌停价委托"
                                          : "");
                if (b.btBSType == 10)
                    PriceFloat(b);
            }
        } else if (m_form == EForm::StopLoss && !m_shanghai) {
            // In the sell branches a re-post is named by the market and not by btBSType; a first
            // stop-loss order is named by btBSType.
            if (repost) {
                Repost("委托方式-重挂:          %s", "对方最优");
            } else {
                Method(b.btBSType == 30   ? "五档即成剩撤"
                       : b.btBSType == 10 ? "限价止损委托"
                       : b.btBSType == 50 ? "跌停价委托"
                                          : "");
                if (b.btBSType == 10)
                    PriceFloat(b);
            }
        } else if (m_form == EForm::StopLoss) {
            if (repost)
                Repost("委托方式-重挂:          %s", "五档即成转限价");
            else
                Method(b.btBSType == 10   ? "限价止损委托"
                       : b.btBSType == 50 ? "跌停价委托"
                       : b.btBSType == 40 ? "五档即成转限价"
                                          : "");
            // A re-post is described as five-level to limit whatever btBSType holds, so the
            // protection lines follow it too. A first order gets them for type 40 only.
            if (b.btBSType == 40 || repost)
                Protection(b);
        } else if (IsLimitForm(m_type)) {
            if (repost) {
                Repost("重挂-委托方式:          %s", m_shanghai ? "五档即成转限价" : "对方最优");
            } else {
                // The limit wording comes from the record type, not from btBSType.
                // bLowestWhenLower is decoded for placement type 10 only, so with another
                // placement the answer below reads as no.
                Method("限价");
                PriceFloat(b);
                Add(FormatText("委托价格低于跌停价时，是否以跌停价下单:  %s", YesNo(b.bLowestWhenLower != 0)));
            }
        } else if (!m_shanghai) {
            if (repost)
                Repost("重挂-委托方式:               %s", "对方最优");
            else
                Method("五档即成剩撤");
        } else {
            if (repost)
                Repost("重挂-委托方式:          %s", "五档即成转限价");
            else
                Method("五档即成转限价");
            // Printed for the first order and the re-post alike, since both are described as
            // five-level to limit on this market.
            Protection(b);
        }
        Add("------------Detail-STavroOpt_BSFlag_Price------------");
        Add(FormatText("bIsNextOp:                                   %d", b.bIsNextOp));
        Add(FormatText("btBSType:                                    %d", b.btBSType));
        Add(FormatText("n64PriceAdd:                                 %lld", L(b.n64PriceAdd)));
        // Mirrors DecodePlacement: the trailing fields mean something only for their own placement
        // type, so just that group is printed. Types 20 and 30 have none and stop after the three
        // common fields.
        if (b.btBSType == 40) {
            Add(FormatText("s5ToLimt.btPriceProtectType:                 %d", b.btPriceProtectType));
            Add(FormatText("s5ToLimt.sNewestDiffRate.btDiffType:         %d", b.btPriceProtectType));
            Add(FormatText("s5ToLimt.sNewestDiffRate.fNewestDiffRate:    %.5f",
                           static_cast<double>(b.fProtectDiffRate)));
        } else if (b.btBSType == 10) {
            Add(FormatText("sLimit.bLowest_When_Lower:                   %d", b.bLowestWhenLower));
        } else if (b.btBSType == 50) {
            Add(FormatText("sLimitLowest.bNewestIsLine:                  %d", b.bNewestIsLine));
            Add(FormatText("sLimitLowest.btNewestIsLineType:\t            %d", b.btNewestIsLineType));
            Add(FormatText("sLimitLowest.fNewestDiffRate:                %.2f",
                           static_cast<double>(b.fNewestDiffRate)));
        }
        Add(kDetailEnd);
    }

    // Buys and repos print nothing from this block, even when it decodes.
    void NextOp2(std::span<const BYTE> body)
    {
        STavroOptNextOp2 n;
        if (!DecodeOptionBody(body, n) || m_form == EForm::Buy || m_form == EForm::Repo)
            return;
        const double ratio = static_cast<double>(n.fillRatio);
        const int seconds = static_cast<int>(n.seconds);
        // A stop-loss adds its two lines without a caption of their own, so they continue the
        // lines of the block before, and it adds them for market '1' only.
        if (m_form == EForm::StopLoss) {
            if (!m_shanghai)
                return;
            Add(FormatText("重挂-成交比例(%%):        %.5f", ratio));
            Add(FormatText("重挂-时间(s):             %d", seconds));
            return;
        }
        Caption("NextOp2");
        // The two branches differ only in the padding after the labels.
        if (IsLimitForm(m_type)) {
            Add(FormatText("重挂-成交比例(%%):      %.5f", ratio));
            Add(FormatText("重挂-时间(s):           %d", seconds));
        } else {
            Add(FormatText("重挂-成交比例(%%):       %.5f", ratio));
            Add(FormatText("重挂-时间(s):            %d", seconds));
        }
    }

    void Depend(std::span<const BYTE> body)
    {
        STavroOptDepend d;
        if (!DecodeOptionBody(body, d))
            return;
        Caption("Depend");
        Add(FormatText("DependPolicyId:         %d", static_cast<int>(d.dependPolicyId)));
        // Only dependType 0 has a name here; any nonzero value reads as none.
        Add(FormatText("DependType:             %s", d.dependType != 0 ? "无" : "TAVRO_Depend_Full "));
    }

    void Invalid(std::span<const BYTE> body)
    {
        STavroOptInvalid i;
        if (!DecodeOptionBody(body, i))
            return;
        Caption("Invalid");
        Add(FormatText("OtherPolicy_MinMatchRate:     %.2f", i.otherPolicyMinMatchRate));
    }

    // exitPercent is already in percent, so unlike the rates of Zhangfu and Huiluo it is not
    // multiplied by 100: 3 shows as 3.00000.
    void BuyExit(std::span<const BYTE> body)
    {
        STavroOptBuyExit e;
        if (!DecodeOptionBody(body, e))
            return;
        Caption("BuyExit");
        Add(FormatText("退出条件(%%):            %.5f", static_cast<double>(e.exitPercent)));
    }

    // The compare type selects the label. A code other than 1, 2 or 4 gets no readable line, but
    // the raw section still shows it. A rate of 0.05 appears as 5.00000 above and as 0.05000 in
    // the raw section.
    void Zhangfu(std::span<const BYTE> body)
    {
        STavroOptZhangfu z;
        if (!DecodeOptionBody(body, z))
            return;
        Caption("Zhangfu");
        const double rate = static_cast<double>(z.fZhangfu) * 100;
        if (z.btCompareType == 1)
            Add(FormatText("最大涨幅区间-Low(%%):            %.5f", rate));
        else if (z.btCompareType == 2)
            Add(FormatText("最大涨幅区间-High(%%):            %.5f", rate));
        else if (z.btCompareType == 4)
            Add(FormatText("最大涨幅区间-退出(%%):            %.5f", rate));
        Add("------------Detail-STavroOpt_Zhangfu-----------------");
        Add(FormatText("fZhangfu:\t           %.5f", static_cast<double>(z.fZhangfu)));
        Add(FormatText("btTavroHoldType:       %d", z.btTavroHoldType));
        Add(FormatText("btCompareType:          %d", z.btCompareType));
        Add(kDetailEnd);
    }

    // The amplitude appears twice, as a percentage for reading and as the stored fraction. The
    // constant byte 8 that the encoder writes is not a member of the body, so it cannot show here.
    void Huiluo(std::span<const BYTE> body)
    {
        STavroOptHuiluo h;
        if (!DecodeOptionBody(body, h))
            return;
        Caption("Huiluo");
        Add(FormatText("回落幅度(%%):            %.5f", static_cast<double>(h.fFudu) * 100));
        Baselines(h.bAsPriceBaseline, h.bNewestIsLine);
        Add("------------Detail-STavroOpt_Huiluo------------------");
        Add(FormatText("bAsPriceBaseline:\t   %d", h.bAsPriceBaseline));
        Add(FormatText("fFudu:                  %.5f", static_cast<double>(h.fFudu)));
        Add(FormatText("btTavroHoldType:       %d", h.btTavroHoldType));
        NewestDump(h.bNewestIsLine, h.btNewestIsLineType, h.fNewestDiffRate);
        Add(kDetailEnd);
    }

    // Two block types share one body layout, and increase tells them apart for the caption and
    // labels. The rise labels compare types 1 and 2, the decrease type 2 only. btSellUpperMark is
    // decoded but not printed.
    void Newest(std::span<const BYTE> body, bool increase)
    {
        STavroOptNewestRate n;
        if (!DecodeOptionBody(body, n))
            return;
        const double rate = static_cast<double>(n.fRate) * 100;
        if (increase) {
            Caption("Newest_Increase_From_Cost");
            if (n.btCompareType == 2)
                Add(FormatText("区间涨幅-High(%%):            %.5f", rate));
            else if (n.btCompareType == 1)
                Add(FormatText("区间涨幅-Low(%%):            %.5f", rate));
            Add("------------Detail-STavroOpt_Newest_Increase_From_Cost-----------------");
            Add(FormatText("fRate:\t\t\t\t   %.5f", static_cast<double>(n.fRate)));
        } else {
            Caption("Newest_Decrease_From_High");
            if (n.btCompareType == 2)
                Add(FormatText("跌幅(%%):            %.5f", rate));
            Add("------------Detail-STavroOpt_Newest_Decrease_From_High-----------------");
            Add(FormatText("fRate:\t               %.5f", static_cast<double>(n.fRate)));
        }
        Add(FormatText("btTavroHoldType:       %d", n.btTavroHoldType));
        Add(FormatText("btCompareType:          %d", n.btCompareType));
        Add(FormatText("bAsPriceBaseline:\t   %d", n.bAsPriceBaseline));
        NewestDump(n.bNewestIsLine, n.btNewestIsLineType, n.fNewestDiffRate);
        Add(kDetailEnd);
    }

    // name separates the two block types that share this layout. An overtime record shows the
    // window from begin to end; other forms show the end time and whether selling before it is
    // forbidden. Times stay plain integers, so half past nine reads 93000.
    void TimeRange(std::span<const BYTE> body, const char* name)
    {
        STavroOptTimeRange t;
        if (!DecodeOptionBody(body, t))
            return;
        Caption(name);
        if (m_form == EForm::Overtime)
            Add(FormatText("生效时间:               (%d-%d)", static_cast<int>(t.timeBegin),
                           static_cast<int>(t.timeEnd)));
        else
            Add(FormatText("限制条件:               (%d)前 %s", static_cast<int>(t.timeEnd),
                           t.restricted != 0 ? "禁止" : "不禁止"));
    }

    void HoldDays(std::span<const BYTE> body)
    {
        STavroOptHoldDays h;
        if (!DecodeOptionBody(body, h))
            return;
        Caption("ClientUse_HoldDays");
        Add(FormatText("持仓周期(K线):          %d", static_cast<int>(h.periods)));
    }

    // Has no readable part: the caption is followed directly by the raw fields, with prices
    // x10000.
    void PriceRangeLimit(std::span<const BYTE> body)
    {
        STavroOptPriceRangeLimit p;
        if (!DecodeOptionBody(body, p))
            return;
        Caption("PriceRange_Limit");
        Add("------------Detail-STavroOpt_PriceRange_Limit------------");
        Add(FormatText("n64PriceLineLow:        %lld", L(p.n64PriceLineLow)));
        Add(FormatText("n64PriceLineHigh:       %lld", L(p.n64PriceLineHigh)));
        Add(FormatText("dwBeforeThisTime:       %d", static_cast<int>(p.dwBeforeThisTime)));
        Add(kDetailEnd);
    }

    // Drives both the block filter and the wording.
    EForm m_form;
    // Kept beside the form because IsLimitForm needs the exact type: 40 and 80 share a form but
    // are placed differently.
    WORD m_type;
    // Buy cost x10000; 0 when unknown, which suppresses the percentages.
    std::int64_t m_cost;
    bool m_shanghai;
};

}  // namespace

// Lookups that fail raise no error: the matching part of the result stays empty, and entries that
// cannot be decoded are left out. An empty list therefore does not tell a failed call from a group
// without records.
SGroupRecords CollectRecords(const CRichesOrderManagerEx& manager, const SPolicyGroup& group, bool live)
{
    SGroupRecords records;
    const std::int32_t id = group.Get(head::kGroupId);
    const DWORD date = group.Get(head::kTradeDate);
    CRichesOrderManagerEx::GroupListRecord listed{};
    if (manager.GetPolicyGroupListItem(id, listed)) {
        STavroPolicyGroupGetListAItem item;
        // The optional is set only when the lookup and the decoding both succeed; the formatters
        // then replace an absent record with zeros.
        if (ReadTavroPolicyGroupGetListAItem(listed, item))
            records.listRecord = item;
    }
    std::vector<CRichesOrderManagerEx::StatusElement> elements;
    // The live path asks by group id alone, the other one needs the trade date as well. Both fill
    // elements in the same raw form, so one loop below decodes either source.
    if (live) {
        (void)manager.GetPolicyStatusList(id, elements);
        std::vector<const STavroPolicyItem*> policies;
        (void)manager.GetServerPolicyItems(id, policies);
        // The manager hands out pointers here; copying the items keeps the result independent of
        // them. Null entries are skipped.
        for (const STavroPolicyItem* policy : policies)
            if (policy != nullptr)
                records.policies.push_back(*policy);
    } else {
        (void)manager.BuildStatusFromGroup(date, id, elements);
        (void)manager.GetServerGroupSignals(date, id, records.policies);
    }
    for (const auto& element : elements) {
        STavroPolicyStatusItem status;
        if (ReadTavroPolicyStatusItem(element, status))
            records.statuses.push_back(status);
    }
    // Orders are fetched in both modes, by group id without the date.
    std::vector<CRichesOrderManagerEx::ExecGateOrder> orders;
    (void)manager.GetExecGateOrderList(id, orders);
    for (const auto& raw : orders) {
        STavroExecGateOrderItem order;
        if (ReadTavroExecGateOrderItem(raw, order))
            records.orders.push_back(order);
    }
    return records;
}

// Expects hhmmssmmm: 93005123 splits into 9, 30, 5 and 123 and shows as 09:30:05.123.
std::string TimeText(DWORD value)
{
    return FormatText("%02d:%02d:%02d.%03d", static_cast<int>(value / 10000000), static_cast<int>(value / 100000 % 100),
                      static_cast<int>(value / 1000 % 100), static_cast<int>(value % 1000));
}

std::vector<std::string> GroupInfoLines(const SPolicyGroup& group,
                                        const std::optional<STavroPolicyGroupGetListAItem>& listRecord,
                                        const std::string& statusText, const std::optional<std::string>& serverVersion)
{
    // Without a list record the creation date prints as 0 and the creation time as 00:00:00.
    const STavroPolicyGroupItem listed = listRecord ? listRecord->group : STavroPolicyGroupItem{};
    const std::int32_t number = group.Get(head::kGroupNo);
    const BYTE kind = group.Get(head::kGroupKind);
    // A group number of -1 prints as none, and the restart line inverts its field, so a
    // kRestartDenied of 0 reads as yes. Amounts are x10000, and the added 5 is 0.0005: 123450
    // becomes 12.3455 and prints as 12.35, where 12.345 itself could round either way in binary.
    std::vector<std::string> lines{
        number == -1 ? FormatText("组号:                    %s", "无")
                     : FormatText("组号:                    %d", number),
        FormatText("买卖类型:                %s", group.Get(head::kDirection) != 0 ? "卖" : "买"),
        FormatText("品种类型:                %s", kind == 0   ? "股票"
                                                  : kind == 1 ? "国债逆回购"
                                                              : ""),
        FormatText("组ID:                    %d", group.Get(head::kGroupId)),
        FormatText("CreateDate:              %d", static_cast<int>(listed.createDate)),
        Hms("CreateTime:              %02d:%02d:%02d", listed.createTime),
        "TradeStatus:             " + statusText,
        FormatText("成交量:                  %lld", L(group.Get(head::kTradedQty))),
        FormatText("成交额:                  %.2f", static_cast<double>(group.Get(head::kTradedAmount) + 5) * 0.0001),
        "最近计算时间:            " + TimeText(group.Get(head::kLastCalcTime)),
        FormatText("当前准备执行的条件单ID:  %d", static_cast<int>(group.Get(head::kNextPolicyId))),
        FormatText("当前正在执行的条件单ID:  %d", static_cast<int>(group.Get(head::kRunningPolicyId))),
        FormatText("是否允许重启:            %s", YesNo(group.Get(head::kRestartDenied) == 0)),
        "源代码文件:              " + group.Text(head::kSourceFile),
        FormatText("源代码位置:              %d", static_cast<int>(group.Get(head::kSourceLine))),
        "最近错误:                " + group.Text(head::kLastError) +
            HmsOfMilli("（%02d:%02d:%02d）", group.Get(head::kLastErrorTime)) +
            FormatText("，失败次数：%d，", static_cast<int>(group.Get(head::kFailCount))) +
            Hms("上次停止时间（%02d:%02d:%02d）", group.Get(head::kLastStopTime)),
        FormatText("StopErrorLevelCode:      %d", static_cast<int>(group.Get(head::kStopErrorLevelCode))),
        FormatText("MaxOrderFailedCount:     %d", static_cast<int>(group.Get(head::kMaxOrderFailedCount))),
        FormatText("CheckDrawDown:           %s", YesNo(group.Get(head::kCheckDrawDown) != 0)),
        FormatText("DrawDownPercent:         %.3f%%", static_cast<double>(group.Get(head::kDrawDownPercent))),
        FormatText("DenyModify:              %s", YesNo(group.Get(head::kDenyModify) != 0)),
    };
    // This line is the only optional one and comes last, so the positions of the others do not
    // shift.
    if (serverVersion)
        lines.push_back("ServerVersion:           " + *serverVersion);
    return lines;
}

// Gives one row per status, in the order of statuses, and looks up the matching policy and order
// by id. Policies or orders without a status produce no row of their own.
std::vector<StatusRow> StatusRows(const SPolicyGroup& group, const std::vector<STavroPolicyStatusItem>& statuses,
                                  const std::vector<STavroPolicyItem>& policies,
                                  const std::vector<STavroExecGateOrderItem>& orders)
{
    std::vector<StatusRow> rows;
    for (const STavroPolicyStatusItem& item : statuses) {
        const SPolicyStatus& s = item.status;
        // Stays 0, shown as no, when no policy has this id; the first match wins.
        BYTE notDue = 0;
        for (const STavroPolicyItem& policy : policies)
            if (policy.policyId == item.policyId) {
                notDue = policy.notDue;
                break;
            }
        StatusRow row;
        row[0] = std::to_string(item.policyId);
        row[1] = YesNo(notDue != 0);
        row[2] = YesNo(s.cancelled != 0);
        row[3] = StateText(group, s);
        row[4] = std::to_string(s.execCount);
        row[5] = std::to_string(s.tradedQty);
        row[6] = FormatText("%.2f", static_cast<double>(s.tradedAmount + 5) * 0.0001);
        row[7] = TimeText(s.lastCalcTime);
        row[8] = TimeText(s.lastExecTime);
        row[9] = std::to_string(item.signalId);
        row[10] = std::to_string(item.signalGroupId);
        row[11] = s.sourceFile;
        row[12] = std::to_string(s.sourceLine);
        row[13] = s.lastError + HmsOfMilli("（%02d:%02d:%02d）", s.lastErrorTime) +
                  FormatText("，失败次数：%d", static_cast<int>(s.failCount));
        // The cast prints the number as signed 32-bit, so 0xFFFFFFFF shows as -1. The order time
        // and number below are treated the same way.
        row[14] = std::to_string(static_cast<std::int32_t>(s.orderSno));
        for (const STavroExecGateOrderItem& order : orders) {
            // Group and policy id must both match. The first matching order fills cells 15 to 19
            // and ends the search; later orders of the same policy are not shown, and without a
            // match the cells are not filled.
            if (order.groupId != item.groupId || order.policyId != item.policyId)
                continue;
            row[15] = std::to_string(static_cast<std::int32_t>(order.orderTime));
            row[16] = std::to_string(static_cast<std::int32_t>(order.orderNo));
            row[17] = order.orderId;
            row[18] = std::to_string(order.firstValue);
            row[19] = std::to_string(order.secondValue);
            break;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Writes the header lines for the record's side first, then the option blocks in stored order,
// then the position placeholder if a buy needs it. record.policyClass is used only for sells that
// are not repos.
std::vector<std::string> DetailLines(const SPolicyGroup& group, const STavroPolicyItem& record,
                                     const std::optional<STavroPolicyGroupGetListAItem>& listRecord)
{
    const bool buy = record.isBuy != 0;
    // Repo is considered only for non-buy records; a buy in a group of kind 1 still takes the Buy
    // form.
    const bool repo = !buy && group.Get(head::kGroupKind) == 1;
    const EForm form = buy ? EForm::Buy : repo ? EForm::Repo : SellForm(record.policyClass);
    std::vector<std::string> lines;
    if (buy || repo) {
        lines.push_back(Hms("BeginTime:              %02d:%02d:%02d", record.timeBegin));
        lines.push_back(Hms("EndTime:                %02d:%02d:%02d", record.timeEnd));
        lines.push_back(FormatText("前收价(*10000):         %lld", L(record.refPrice)));
        lines.push_back(FormatText("委托数量:               %lld", L(record.qty)));
    } else {
        // Without a list record the cost, buy date and range high print as 0, and CDetail drops
        // its percentages for the same reason.
        const STavroPolicyGroupItem listed = listRecord ? listRecord->group : STavroPolicyGroupItem{};
        lines.push_back(FormatText("卖出类型:               %s", SellTypeName(record.policyClass)));
        lines.push_back(Hms("TimeBegin:              %02d:%02d:%02d", record.timeBegin));
        lines.push_back(Hms("TimeEnd:                %02d:%02d:%02d", record.timeEnd));
        lines.push_back(FormatText("委托数量:               %lld", L(record.qty)));
        lines.push_back(FormatText("买入成本(*10000):       %lld", L(listed.buyCostPrice)));
        lines.push_back(FormatText("买入日期:               %d", static_cast<int>(listed.buyDate)));
        lines.push_back(FormatText("基准区间最高价(*10000): %lld", L(listed.baseRangeHighPrice)));
        lines.push_back(FormatText("前收价(*10000):         %lld", L(record.refPrice)));
    }
    CDetail detail(record, listRecord, form);
    std::vector<SOptionBlock> blocks;
    // A malformed run ends the walk: the blocks before it are still shown.
    (void)WalkOptionBlocks(record.options, record.blockCount, blocks);
    // The filter has to run before Block, which would otherwise print any type it has a case for.
    for (const SOptionBlock& block : blocks)
        if (detail.Shows(block.type))
            detail.Block(block);
    lines.insert(lines.end(), detail.lines.begin(), detail.lines.end());
    // A buy whose position block is absent or too short still shows the section, at the end
    // instead of in block order. The caption repeats the text that Caption builds for
    // ClientUse_Position, so the two must be changed together.
    if (buy && !detail.positionShown) {
        lines.emplace_back("------------TAVRO_OPT__ClientUse_Position-------------");
        lines.emplace_back("仓号:                   ---");
    }
    return lines;
}

}  // namespace group_status_lines
