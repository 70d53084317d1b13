/*
 * Gathers fields in a current row, and ending the row moves them into one flat list of committed
 * values. The first committed row fixes the columns, so the list's length stays a multiple of
 * their number and the build step can cut it back into rows by position alone. Text is handled as
 * UTF-8 until the final conversion to GBK.
 */
#include "Common/Request/CRequestTable.h"

#include "Common/Request/RequestTextEscape.h"
#include "Platform/GbkCodec.h"

#include <utility>

CRequestTable::CRequestTable(std::string functionNumber) : m_functionNumber(std::move(functionNumber)) {}

void CRequestTable::BeginRow()
{
    m_currentRow.clear();
}

void CRequestTable::AddField(std::string_view name, std::string_view value)
{
    unsigned bucket = 0;
    const bool known = m_columnMap.Find(name, bucket) != nullptr;
    if (ColumnsOpen()) {
        if (known)
            return;
        // The index is the name count before the append, so the first column gets 0.
        m_columnMap.SetAt(name, static_cast<int>(m_columnNames.size()));
        m_columnNames.emplace_back(name);
    } else if (!known) {
        return;
    }
    m_currentRow.emplace_back(value);
}

void CRequestTable::AddIntField(std::string_view name, int value)
{
    AddField(name, std::to_string(value));
}

void CRequestTable::EndRow()
{
    if (!m_columnNames.empty() && m_currentRow.size() == m_columnNames.size()) {
        // Reserving first means a failed allocation leaves the committed values as they were, with
        // no partial row.
        m_committedValues.reserve(m_committedValues.size() + m_currentRow.size());
        for (CValue& value : m_currentRow)
            m_committedValues.push_back(std::move(value));
    }
    m_currentRow.clear();
}

int CRequestTable::GetCommittedRowCount() const noexcept
{
    // Without columns the division would be by zero. Six values in three columns make two rows.
    return m_columnNames.empty() ? 0 : static_cast<int>(m_committedValues.size() / m_columnNames.size());
}

std::string CRequestTable::BuildRequestText() const
{
    return BuildText("FUN=");
}

std::string CRequestTable::BuildPublicRequestText() const
{
    return BuildText("PUBLICID=");
}

// The whole text is built and sent: a cut text would carry a truncated row, which the server
// would read as a different request. The manager's limit on the request size is the only limit.
std::string CRequestTable::BuildText(std::string_view head) const
{
    CValue text(head);
    text += m_functionNumber;
    if (!m_columnNames.empty()) {
        text += "&TBL_IN=";
        for (std::size_t i = 0; i < m_columnNames.size(); ++i) {
            text += m_columnNames[i];
            text.push_back(i + 1 < m_columnNames.size() ? ',' : ';');
        }
        const std::size_t columns = m_columnNames.size();
        // With two columns, value 0 is followed by ',' and value 1 by ';', which closes the row.
        for (std::size_t i = 0; i < m_committedValues.size(); ++i) {
            AppendEscapedText(text, m_committedValues[i]);
            text.push_back((i + 1) % columns == 0 ? ';' : ',');
        }
    }
    return plat::Utf8ToGbk(text);
}
