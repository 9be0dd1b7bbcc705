#pragma once
// The scale's sixteen system parameter bytes, Config1 to Config16.

#include <array>
#include <cstdint>

struct ParameterBlock {
    static constexpr int Count = 16;

    /// Byte number k (1..16) is Bytes[k - 1].
    std::array<std::uint8_t, Count> Bytes{};

    std::uint8_t &Config(int k) { return Bytes.at(static_cast<std::size_t>(k - 1)); }
    std::uint8_t Config(int k) const { return Bytes.at(static_cast<std::size_t>(k - 1)); }

    bool operator==(const ParameterBlock &) const = default;
};
