#pragma once
// Bounded little-endian reads of bytes that come from outside the program: pre-dive blocks, log
// blobs, memory images, answers of a dive computer, files. Nothing read is trusted: a field that
// lies wholly or partly outside the bytes present reads as absent, that is 0.
//
// A reader is a view: it neither copies nor owns the bytes, which must outlive it. Plain value:
// no thread affinity, nothing thrown.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::bytes {

// A contiguous container of char-sized bytes (QByteArray, std::string, std::vector<uint8_t>...).
template <class C>
concept ByteContainer = requires(const C& c) {
    {c.data()};
    {c.size()};
}
&&sizeof(*std::declval<const C&>().data()) == 1;

class ByteReader {
public:
    constexpr ByteReader() = default;
    ByteReader(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(data ? size : 0) {}
    template <ByteContainer C>
    explicit ByteReader(const C& bytes)
        : ByteReader(bytes.data(), static_cast<std::size_t>(bytes.size())) {}
    // A reader of a temporary would dangle.
    template <ByteContainer C>
    requires(!std::is_lvalue_reference_v<C>) explicit ByteReader(C&&) = delete;

    std::size_t size() const { return m_size; }

    // True when all width bytes from offset are present.
    bool has(std::ptrdiff_t offset, std::size_t width) const {
        return offset >= 0 && static_cast<std::size_t>(offset) <= m_size &&
               m_size - static_cast<std::size_t>(offset) >= width;
    }

    // Unsigned little-endian value of width 0-4 bytes; a wider or absent field reads 0.
    std::uint32_t uint(std::ptrdiff_t offset, std::size_t width) const {
        if (width > 4 || !has(offset, width))
            return 0;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v |= std::uint32_t{m_data[static_cast<std::size_t>(offset) + i]} << (8 * i);
        return v;
    }

    std::uint8_t u8(std::ptrdiff_t offset) const {
        return static_cast<std::uint8_t>(uint(offset, 1));
    }
    std::uint16_t u16(std::ptrdiff_t offset) const {
        return static_cast<std::uint16_t>(uint(offset, 2));
    }
    std::uint32_t u32(std::ptrdiff_t offset) const { return uint(offset, 4); }
    std::int8_t i8(std::ptrdiff_t offset) const { return static_cast<std::int8_t>(u8(offset)); }
    std::int16_t i16(std::ptrdiff_t offset) const { return static_cast<std::int16_t>(u16(offset)); }
    std::int32_t i32(std::ptrdiff_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

private:
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform::bytes
