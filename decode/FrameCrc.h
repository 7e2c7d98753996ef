#pragma once
// The 24-bit Mode-S parity (CRC-24, generator 0x1FFF409) of a frame's data bits.
#include <cstddef>
#include <cstdint>

namespace aerotrace {

// Parity over the first byteCount bytes: 4 for a short frame, 11 for a long one.
uint32_t FrameCrc(const uint8_t* data, std::size_t byteCount);

// Parity of a 7- or 14-byte frame; the downlink format in byte 0 says which (16 and up: long).
inline uint32_t FrameCrc(const uint8_t* frame) {
    return FrameCrc(frame, (frame[0] >> 3) >= 16 ? 11 : 4);
}

// The same parity computed bit by bit, one register shift per data bit. The table form above
// must always agree with it; it is kept as the reference for that check.
uint32_t FrameCrcBitwise(const uint8_t* data, std::size_t byteCount);

}  // namespace aerotrace
