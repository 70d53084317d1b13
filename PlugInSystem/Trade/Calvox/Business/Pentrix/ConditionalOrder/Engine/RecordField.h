#pragma once

// Named fields of the conditional-order records: a field is its offset (and for text its width)
// inside a record's bytes, read and written little-endian at any offset, so no field needs
// to be aligned and no struct is ever laid over the bytes. A field that does not fit in the
// bytes given reads as zero and is not written: a view over a short buffer cannot run past it.
#include "Common/Utility/LittleEndian.h"
#include "Common/Utility/RecordText.h"
#include "Platform/Win32Types.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

template <class T> struct RecordField {
    static_assert(std::is_arithmetic_v<T>, "fields are integers or IEEE floats");
    std::size_t offset;
};

// Zero-terminated GBK text: size bytes hold at most size - 1 bytes of text.
struct RecordTextField {
    std::size_t offset;
    std::size_t size;
};

namespace record_field_detail {
template <std::size_t N>
using Uint = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t, std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

template <class U> [[nodiscard]] U GetRaw(const BYTE* p)
{
    if constexpr (sizeof(U) == 1)
        return p[0];
    else if constexpr (sizeof(U) == 2)
        return le::Get16(p);
    else if constexpr (sizeof(U) == 4)
        return le::Get32(p);
    else
        return le::Get64(p);
}

template <class U> void PutRaw(BYTE* p, U value)
{
    if constexpr (sizeof(U) == 1)
        p[0] = value;
    else if constexpr (sizeof(U) == 2)
        le::Put16(p, value);
    else if constexpr (sizeof(U) == 4)
        le::Put32(p, value);
    else
        le::Put64(p, value);
}
}  // namespace record_field_detail

template <class T> [[nodiscard]] T GetField(std::span<const BYTE> bytes, RecordField<T> field)
{
    using U = record_field_detail::Uint<sizeof(T)>;
    if (field.offset + sizeof(T) > bytes.size())
        return T{};
    const U value = record_field_detail::GetRaw<U>(bytes.data() + field.offset);
    if constexpr (std::is_floating_point_v<T>)
        return std::bit_cast<T>(value);
    else
        return static_cast<T>(value);
}

template <class T> void SetField(std::span<BYTE> bytes, RecordField<T> field, T value)
{
    using U = record_field_detail::Uint<sizeof(T)>;
    if (field.offset + sizeof(T) > bytes.size())
        return;
    if constexpr (std::is_floating_point_v<T>)
        record_field_detail::PutRaw<U>(bytes.data() + field.offset, std::bit_cast<U>(value));
    else
        record_field_detail::PutRaw<U>(bytes.data() + field.offset, static_cast<U>(value));
}

// UTF-8 in and out; the field's bytes are GBK, cut on a character boundary.
[[nodiscard]] inline std::string GetTextField(std::span<const BYTE> bytes, RecordTextField field)
{
    if (field.offset + field.size > bytes.size())
        return {};
    return GetRecordText(bytes.subspan(field.offset, field.size));
}

inline void SetTextField(std::span<BYTE> bytes, RecordTextField field, std::string_view utf8)
{
    if (field.offset + field.size <= bytes.size())
        PutRecordText(bytes.subspan(field.offset, field.size), utf8);
}

// The accessors every byte-backed record of the engine offers, over Derived's Bytes().
template <class Derived> class CRecordFields {
public:
    template <class T> [[nodiscard]] T Get(RecordField<T> field) const { return GetField(Self().Bytes(), field); }
    template <class T, class V> void Set(RecordField<T> field, V value)
    {
        SetField(Self().MutableBytes(), field, static_cast<T>(value));
    }
    [[nodiscard]] std::string Text(RecordTextField field) const { return GetTextField(Self().Bytes(), field); }
    void SetText(RecordTextField field, std::string_view utf8) { SetTextField(Self().MutableBytes(), field, utf8); }

    bool operator==(const CRecordFields&) const = default;

private:
    [[nodiscard]] const Derived& Self() const { return static_cast<const Derived&>(*this); }
    [[nodiscard]] Derived& Self() { return static_cast<Derived&>(*this); }
};
