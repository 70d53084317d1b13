/*
 * Keeps one heap block with a used length and a capacity, and hands out room at its end. Growing
 * moves the bytes to a new block, so pointers from earlier calls to Append or GetData become
 * invalid.
 */
#include "Common/Utility/CByteBuffer.h"

#include <cstring>

CByteBuffer::CByteBuffer(int growBy, int growByCurrentSize)
    // A negative step would make a block smaller than the bytes asked for.
    : m_growBy(static_cast<std::size_t>(growBy > 0 ? growBy : kDefaultGrowBy)), m_growByCurrentSize(growByCurrentSize)
{
}

CByteBuffer::~CByteBuffer()
{
    Free();
}

unsigned char* CByteBuffer::Append(unsigned n, bool zero)
{
    if (m_capacity - m_length < n) {
        const std::size_t step = (m_growByCurrentSize && m_capacity >= m_growBy) ? m_capacity : m_growBy;
        // The step is spare room beyond the request: with a step of 1000, Append(10) on an empty
        // buffer allocates 1010 bytes.
        const std::size_t capacity = n + m_length + step;
        auto* block = new unsigned char[capacity];
        if (m_length)
            std::memcpy(block, m_data, m_length);
        delete[] m_data;
        m_data = block;
        m_capacity = capacity;
    }
    unsigned char* reserved = m_data + m_length;
    if (zero && n)
        std::memset(reserved, 0, n);
    m_length += n;
    return reserved;
}

void CByteBuffer::Reset(unsigned keepLimit, bool wipe)
{
    if (m_data) {
        if (keepLimit < m_capacity)
            Free();
        else if (wipe)
            std::memset(m_data, 0, m_length);
    }
    m_length = 0;
}

void CByteBuffer::Free()
{
    delete[] m_data;
    m_data = nullptr;
    m_capacity = 0;
    m_length = 0;
}
