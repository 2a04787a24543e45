#pragma once
// Integers of 16 and 32 bits in byte buffers, most significant byte first
// (BE) or least significant first (LE): the one set of readers and writers
// for every file format in the system. Every layer may include it.
//
// Readers answer the bits unsigned; int16_t(readBE16(p)) and
// int32_t(readBE32(p)) give the signed value. Writers store the value's low
// 16 or 32 bits and touch no byte beyond them. The compiler turns each into
// one load or store (with a byte swap where the host's order differs).

#include <cstddef>
#include <cstdint>

constexpr uint16_t readBE16(const uint8_t* p)
{
    return uint16_t(p[0] << 8 | p[1]);
}

constexpr uint32_t readBE32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

constexpr uint16_t readLE16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint32_t readLE32(const uint8_t* p)
{
    return p[0] | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

constexpr void writeBE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

constexpr void writeBE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

constexpr void writeLE16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

constexpr void writeLE32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The same, appended to a growing buffer of one-byte elements
// (std::vector<uint8_t>, std::string).
template<size_t N, class Bytes, class V>
void appendWith(Bytes& out, void (*write)(uint8_t*, V), V v)
{
    uint8_t b[N];
    write(b, v);
    out.insert(out.end(), b, b + N);
}

template<class Bytes> void appendBE16(Bytes& out, uint16_t v) { appendWith<2>(out, writeBE16, v); }
template<class Bytes> void appendBE32(Bytes& out, uint32_t v) { appendWith<4>(out, writeBE32, v); }
template<class Bytes> void appendLE16(Bytes& out, uint16_t v) { appendWith<2>(out, writeLE16, v); }
template<class Bytes> void appendLE32(Bytes& out, uint32_t v) { appendWith<4>(out, writeLE32, v); }
