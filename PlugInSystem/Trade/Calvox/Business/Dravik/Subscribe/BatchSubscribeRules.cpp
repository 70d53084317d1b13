/*
 * Lays out one confirmation line, padding by the name's GBK byte count: a name of four Chinese
 * characters takes 8 bytes and gets 16 spaces, one of 24 or more none.
 */
#include "Business/Dravik/Subscribe/BatchSubscribeRules.h"

#include "Platform/GbkCodec.h"

namespace batch_subscribe {

namespace {

constexpr std::size_t kNameWidth = 24;

}  // namespace

std::string ConfirmLine(const std::string& code, const std::string& name, const std::string& price, int quantity,
                        const std::string& secuid)
{
    const std::size_t width = plat::Utf8ToGbk(name).size();
    const std::string padding(width < kNameWidth ? kNameWidth - width : 0, ' ');
    return code + "\t" + name + padding + "\t" + price + "\t" + std::to_string(quantity) + "\t" + secuid;
}

}  // namespace batch_subscribe
