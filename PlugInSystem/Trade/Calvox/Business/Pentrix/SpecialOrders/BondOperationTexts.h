#pragma once

// What a convertible bond's conversion and put-back say and send, wherever they are placed:
// the captions, the word of the messages, the maximum's and the order's bsflag and the
// confirmation's warning. Index 0 the conversion, 1 the put-back.
struct SBondOperationTexts {
    const char* codeCaption;
    const char* nameCaption;
    const char* maximumCaption;
    const char* word;
    const char* maximumFlag;
    const char* orderFlag;
    const char* exceedsLine;
};

inline constexpr SBondOperationTexts kBondOperations[] = {
    {"转股代码：", "转股名称：", "最大可转：", "转股", "G", "0G", "转股数量若大于最大可转，交易可能不会成功！"},
    {"回售代码：", "回售名称：", "最大可回：", "回售", "H", "0H", "回售数量若大于最大可售，交易可能不会成功！"},
};
