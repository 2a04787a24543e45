/*
 * Tests the byte-order readers, writers and appenders of wince/byteorder.h. One table fixes what
 * each reader returns for four given bytes. The write test feeds those values back through the
 * writers and expects the same bytes, so each writer must invert its reader, and sentinel bytes
 * catch any byte written past the value.
 */
#include "wince/byteorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using OrderBytes = std::array<uint8_t, 4>;

// The readers are usable in constant expressions.
constexpr OrderBytes kOrderSample{0x12, 0x34, 0x56, 0x78};
static_assert(readBE32(kOrderSample.data()) == 0x12345678u && readLE32(kOrderSample.data()) == 0x78563412u);
static_assert(readBE16(kOrderSample.data()) == 0x1234 && readLE16(kOrderSample.data()) == 0x3412);

// Each row: four bytes and what the readers make of them.
struct OrderCase {
    OrderBytes bytes;
    uint32_t be32, le32;
    uint16_t be16, le16;
    int32_t signedBE32;
    int16_t signedBE16;
};

// In the row 80 00 00 00 the big-endian 32-bit read is 0x80000000, which casts to INT32_MIN, while
// the little-endian read is 0x80. The 16-bit reads see only the first two bytes, so the row 00 00
// 00 80 reads 0 for both of them.
const OrderCase kOrderCases[] = {
    {{0x00, 0x00, 0x00, 0x00}, 0x00000000u, 0x00000000u, 0x0000, 0x0000, 0, 0},
    {{0x80, 0x00, 0x00, 0x00}, 0x80000000u, 0x00000080u, 0x8000, 0x0080, INT32_MIN, INT16_MIN},
    {{0x00, 0x00, 0x00, 0x80}, 0x00000080u, 0x80000000u, 0x0000, 0x0000, 128, 0},
    {{0x7F, 0xFF, 0xFF, 0xFF}, 0x7FFFFFFFu, 0xFFFFFF7Fu, 0x7FFF, 0xFF7F, INT32_MAX, INT16_MAX},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFF, 0xFFFF, -1, -1},
    {{0xFF, 0xFF, 0x00, 0x00}, 0xFFFF0000u, 0x0000FFFFu, 0xFFFF, 0xFFFF, -65536, -1},
    {{0x00, 0x00, 0xFF, 0xFF}, 0x0000FFFFu, 0xFFFF0000u, 0x0000, 0x0000, 65535, 0},
    {{0xFF, 0xFF, 0xFF, 0xFE}, 0xFFFFFFFEu, 0xFEFFFFFFu, 0xFFFF, 0xFFFF, -2, -1},
    {{0x01, 0x02, 0x03, 0x04}, 0x01020304u, 0x04030201u, 0x0102, 0x0201, 0x01020304, 0x0102},
};

TEST(ByteOrder, ReadersTakeTheBytesInTheirOrderAndKeepTheSignWhenCast)
{
    for (const OrderCase& c : kOrderCases) {
        const uint8_t* p = c.bytes.data();
        SCOPED_TRACE(testing::Message() << std::hex << c.be32);
        EXPECT_EQ(readBE32(p), c.be32);
        EXPECT_EQ(readLE32(p), c.le32);
        EXPECT_EQ(readBE16(p), c.be16);
        EXPECT_EQ(readLE16(p), c.le16);
        // The signed columns check that casting the unsigned result gives the two's-complement
        // value: FF FF FF FE gives -2.
        EXPECT_EQ(int32_t(readBE32(p)), c.signedBE32);
        EXPECT_EQ(int16_t(readBE16(p)), c.signedBE16);
        // A 16-bit read answers 0..65535: no sign reaches an int.
        EXPECT_GE(int32_t(readBE16(p)), 0);
        EXPECT_GE(int32_t(readLE16(p)), 0);
    }
}

TEST(ByteOrder, WritersStoreWhatTheReadersReadAndNothingBeyond)
{
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.be32);
        // One sentinel byte before and after each value.
        std::array<uint8_t, 6> out;
        // Refills all six bytes with 0xA5 before each write and returns the second byte, so the
        // expected arrays can require 0xA5 at both ends.
        auto at = [&] { out.fill(0xA5); return out.data() + 1; };
        writeBE32(at(), c.be32);
        EXPECT_EQ(out, (std::array<uint8_t, 6>{0xA5, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], 0xA5}));
        writeLE32(at(), c.le32);
        EXPECT_EQ(out, (std::array<uint8_t, 6>{0xA5, c.bytes[0], c.bytes[1], c.bytes[2], c.bytes[3], 0xA5}));
        // A 16-bit write must also leave the last two value bytes as sentinels.
        writeBE16(at(), c.be16);
        EXPECT_EQ(out, (std::array<uint8_t, 6>{0xA5, c.bytes[0], c.bytes[1], 0xA5, 0xA5, 0xA5}));
        writeLE16(at(), c.le16);
        EXPECT_EQ(out, (std::array<uint8_t, 6>{0xA5, c.bytes[0], c.bytes[1], 0xA5, 0xA5, 0xA5}));
    }
    // Only the low bits of a wider or negative value are stored.
    uint8_t two[2];
    writeBE16(two, uint16_t(-2));
    EXPECT_EQ(readBE16(two), 0xFFFE);
    // 0x12345 narrowed to 16 bits keeps 0x2345.
    writeLE16(two, uint16_t(0x12345));
    EXPECT_EQ(readLE16(two), 0x2345);
    uint8_t four[4];
    writeBE32(four, uint32_t(INT32_MIN));
    EXPECT_EQ(int32_t(readBE32(four)), INT32_MIN);
}

TEST(ByteOrder, AppendersGrowStringsAndByteVectors)
{
    std::vector<uint8_t> bytes{0xEE};
    appendBE16(bytes, 0xFFFF);
    appendLE16(bytes, 0x8001);
    appendBE32(bytes, 0x80000000u);
    appendLE32(bytes, 0x01020304u);
    // Traced: 0xEE stays, BE16 0xFFFF gives FF FF, LE16 0x8001 gives 01 80, BE32 gives 80 00 00 00
    // and LE32 0x01020304 gives 04 03 02 01.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xEE, 0xFF, 0xFF, 0x01, 0x80, 0x80, 0, 0, 0, 4, 3, 2, 1}));

    std::string text = "x";
    appendBE32(text, 0xFF00FE01u);
    appendLE16(text, 0x80FF);
    // The explicit length 7 is needed because the expected text holds a zero byte, where the
    // constructor taking only a literal would stop.
    EXPECT_EQ(text, std::string("x\xFF\x00\xFE\x01\xFF\x80", 7));
}

}  // namespace
