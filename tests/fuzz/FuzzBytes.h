#pragma once
// Reads a fuzz input front to back as the values a target needs. Past the end every read gives zero,
// so any input, however short, is a complete command sequence.

#include <cstdint>
#include <cstring>
#include <span>

class FuzzBytes final
{
public:
    explicit FuzzBytes(std::span<const uint8_t> input) noexcept : bytes(input) {}

    bool empty() const noexcept { return position >= bytes.size(); }

    template <typename T> T take() noexcept
    {
        T value{};
        if (bytes.size() - position >= sizeof(T))
        {
            std::memcpy(&value, bytes.data() + position, sizeof(T));
            position += sizeof(T);
        }
        else
            position = bytes.size();
        return value;
    }

    /// A value 0..count-1 (count > 0).
    uint32_t choose(uint32_t count) noexcept { return take<uint8_t>() % count; }

    /// Up to `count` raw bytes, fewer at the end of the input.
    std::span<const uint8_t> takeBytes(std::size_t count) noexcept
    {
        const std::size_t available = bytes.size() - position;
        const std::size_t n = count < available ? count : available;
        const std::span<const uint8_t> taken = bytes.subspan(position, n);
        position += n;
        return taken;
    }

private:
    std::span<const uint8_t> bytes;
    std::size_t position = 0;
};
