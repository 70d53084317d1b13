#pragma once

// Lays out order summaries as two lines, column titles above their values:
//   "|   代码 |   名称 |"   (with separators)
// Widths are counted in columns of the code page, where a Chinese character is two columns
// wide, so the texts line up in the fixed-pitch font exactly as the code-page texts would.
#include "Common/Utility/CSafeStringBuffer.h"

class CSafeLogLineCanWithoutSeparator {
public:
    // One line holds at most this many bytes; the rest is cut off.
    static constexpr int kLineCapacity = 301;

    explicit CSafeLogLineCanWithoutSeparator(bool withSeparators);
    virtual ~CSafeLogLineCanWithoutSeparator();
    CSafeLogLineCanWithoutSeparator(const CSafeLogLineCanWithoutSeparator&) = delete;
    CSafeLogLineCanWithoutSeparator& operator=(const CSafeLogLineCanWithoutSeparator&) = delete;

    // Empties both lines, then indent spaces and, with separators, "|" on each.
    void Reset(int indent);
    // Three spaces and the title padded to width on the title line; three spaces and the value
    // padded to the title's column on the value line; " |" after each with separators.
    // Nothing when width < 0 or title is null.
    void AddColumn(const char* title, int width, bool leftAlign, const char* value);

    [[nodiscard]] const CSafeStringBuffer& GetTitleLine() const { return m_titleLine; }
    [[nodiscard]] const CSafeStringBuffer& GetValueLine() const { return m_valueLine; }

private:
    char m_scratchText[kLineCapacity];
    char m_titleText[kLineCapacity];
    char m_valueText[kLineCapacity];
    CSafeStringBuffer m_scratch;
    CSafeStringBuffer m_titleLine;
    CSafeStringBuffer m_valueLine;
    int m_withSeparators;
};

// Columns a UTF-8 text takes in the code page: one for an ASCII character, two for any other.
[[nodiscard]] int CodePageColumns(const char* text);
