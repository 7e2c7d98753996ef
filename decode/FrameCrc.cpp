#include "decode/FrameCrc.h"

#include <array>

namespace aerotrace {

namespace {

// The generator without its x^24 term, aligned to the top of a 24-bit register.
constexpr uint32_t kGenerator = 0xFFF409;

// kCrcTables[k][b] = b * x^(24 + 8k) mod G: the remainder of byte b followed by k zero
// bytes. Table 0 alone is the byte-wise CRC; tables 0..2 together fold the 24-bit register
// with three message bytes in one step of three independent lookups.
using CrcTables = std::array<std::array<uint32_t, 256>, 3>;

constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t reg = byte << 16;
        for (int k = 0; k < 3; ++k) {
            for (int bit = 0; bit < 8; ++bit)
                reg = (reg & 0x800000) ? ((reg << 1) ^ kGenerator) : (reg << 1);
            reg &= 0xFFFFFF;
            tables[std::size_t(k)][byte] = reg;
        }
    }
    return tables;
}

constexpr CrcTables kCrcTables = MakeCrcTables();

}  // namespace

uint32_t FrameCrc(const uint8_t* data, std::size_t byteCount) {
    uint32_t crc = 0;
    std::size_t i = 0;
    for (; i + 3 <= byteCount; i += 3) {
        const uint32_t v =
            crc ^ ((uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2]);
        crc = kCrcTables[2][v >> 16] ^ kCrcTables[1][(v >> 8) & 0xFF] ^ kCrcTables[0][v & 0xFF];
    }
    for (; i < byteCount; ++i)
        crc = ((crc << 8) ^ kCrcTables[0][((crc >> 16) ^ data[i]) & 0xFF]) & 0xFFFFFF;
    return crc;
}

uint32_t FrameCrcBitwise(const uint8_t* data, std::size_t byteCount) {
    // A 32-bit register holds the next 32 message bits, most significant first; bits past
    // the end of the message shift in as 0.
    auto messageBit = [&](std::size_t n) -> uint32_t {
        return n < byteCount * 8 ? (data[n / 8] >> (7 - n % 8)) & 1 : 0;
    };
    uint32_t reg = 0;
    for (std::size_t n = 0; n < 32; ++n) reg = (reg << 1) | messageBit(n);
    for (std::size_t n = 0; n < byteCount * 8; ++n) {
        if (reg & 0x80000000u) reg ^= 0xFFFA0480u;
        reg = (reg << 1) | messageBit(n + 32);
    }
    return reg >> 8;
}

}  // namespace aerotrace
