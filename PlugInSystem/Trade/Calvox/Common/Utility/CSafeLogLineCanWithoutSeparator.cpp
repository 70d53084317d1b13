/*
 * Builds a title line and a value line together, column by column, in fixed arrays inside the
 * object. Reset starts both lines; each AddColumn then pads the title in the scratch buffer,
 * measures the result and pads the value to that many columns. Padding is counted in code-page
 * columns rather than UTF-8 bytes, because the two differ for Chinese text.
 */
#include "Common/Utility/CSafeLogLineCanWithoutSeparator.h"

namespace {

// The text padded to width code-page columns (a wider text is kept whole).
void AppendPadded(CSafeStringBuffer& line, const char* text, int width, bool leftAlign)
{
    const int columns = CodePageColumns(text);
    const int pad = width > columns ? width - columns : 0;
    if (!leftAlign)
        line.AppendChar(' ', pad);
    line.AppendFormatted(text);
    if (leftAlign)
        line.AppendChar(' ', pad);
}

}  // namespace

int CodePageColumns(const char* text)
{
    int columns = 0;
    for (auto p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p) {
        // Continuation bytes, 0x80 to 0xBF, match neither test and add nothing, so "代码" is six
        // bytes but four columns.
        if (*p < 0x80)
            columns += 1;
        else if (*p >= 0xC0)  // the lead byte of a multi-byte character
            columns += 2;
    }
    return columns;
}

CSafeLogLineCanWithoutSeparator::CSafeLogLineCanWithoutSeparator(bool withSeparators)
    : m_scratch(kLineCapacity, m_scratchText), m_titleLine(kLineCapacity, m_titleText),
      m_valueLine(kLineCapacity, m_valueText), m_withSeparators(withSeparators ? 1 : 0)
{
    Reset(0);
}

CSafeLogLineCanWithoutSeparator::~CSafeLogLineCanWithoutSeparator() = default;

void CSafeLogLineCanWithoutSeparator::Reset(int indent)
{
    m_titleLine.Empty();
    m_valueLine.Empty();
    if (indent > 0) {
        m_titleLine.AppendChar(' ', indent);
        m_valueLine.AppendChar(' ', indent);
    }
    if (m_withSeparators) {
        m_titleLine.AppendFormatted("|");
        m_valueLine.AppendFormatted("|");
    }
}

void CSafeLogLineCanWithoutSeparator::AddColumn(const char* title, int width, bool leftAlign, const char* value)
{
    if (width < 0 || !title)
        return;
    m_scratch.Empty();
    AppendPadded(m_scratch, title, width, leftAlign);
    // A title wider than width widens its column: "代码" with width 3 measures 4, and the value is
    // padded to 4.
    const int columnWidth = CodePageColumns(m_scratch.GetBuffer());

    m_titleLine.AppendChar(' ', 3);
    m_titleLine << m_scratch;
    m_valueLine.AppendChar(' ', 3);
    if (value)
        AppendPadded(m_valueLine, value, columnWidth, leftAlign);
    if (m_withSeparators) {
        m_titleLine.AppendFormatted(" |");
        m_valueLine.AppendFormatted(" |");
    }
}
