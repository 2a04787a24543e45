/*
 * Checks reading and writing of resource chunks. On a stream a chunk is a big-endian 32-bit id,
 * length and value, followed by length payload bytes. readChunk picks the class by the id, so a
 * VFSO chunk comes back as the table subclass. A chunk that was read writes back byte for byte,
 * bytes written to its output stream extend both the payload and the length, and its input stream
 * reads the payload. Ids are shown as text lowest byte first with control bytes escaped, and
 * damaged or truncated input fails with EOFException or IOException.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "engine/support/EngineBytes.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "tq/io/resource/Chunk.h"
#include "tq/io/resource/ChunkVirtualFileSystemOrganization.h"

using java::io::DataInputStream;
using tq::io::resource::Chunk;
using tq::io::resource::ChunkVirtualFileSystemOrganization;

namespace {

class ChunkTest : public VMFixture {};

// Writes the 12-byte header and then the payload; the length is given apart from the payload so a
// test can write a length that does not match it. For example an id, 4, -77 and four payload bytes
// make 16 bytes.
Bytes chunkBytes(uint32_t id, int32_t length, int32_t value, const Bytes& payload)
{
    Bytes b;
    appendBE32(b, id);
    appendBE32(b, uint32_t(length));
    appendBE32(b, uint32_t(value));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

TEST_F(ChunkTest, ReadChunksWriteBackUnchanged)
{
    // Each known id with an empty and a four-byte payload; the value -77 checks that the signed
    // field comes back unchanged.
    for (uint32_t id : {uint32_t(Chunk::ID_RPHE), uint32_t(Chunk::ID_FSLM)}) {
        for (const Bytes& payload : {Bytes{}, Bytes{1, 2, 3, 0xFF}}) {
            Bytes file = chunkBytes(id, int32_t(payload.size()), -77, payload);
            VMPtr<Chunk> c = Chunk::readChunk(vmDataStream(file));
            EXPECT_TRUE(c->hasId(int32_t(id)));
            EXPECT_EQ(c->getValue(), -77);
            EXPECT_EQ(c->getLength(), int32_t(payload.size()));
            EXPECT_EQ(bytesOf(c->getData()), payload);
            EXPECT_EQ(bytesOf(c->toByteArray()), file);
            // Appending to a read payload; the stream over it ends with it.
            c->getOutputStream()->writeByte(0x5A);
            Bytes longer = payload;
            longer.push_back(0x5A);
            EXPECT_EQ(bytesOf(c->getData()), longer);
            // The input stream starts at the payload's first byte and returns -1 after the
            // appended byte.
            VMPtr<DataInputStream> in = c->getInputStream();
            for (uint8_t b : longer)
                EXPECT_EQ(in->read(), b);
            EXPECT_EQ(in->read(), -1);
        }
    }
}

TEST_F(ChunkTest, AppendedBytesGrowTheWrittenLength)
{
    VMPtr<Chunk> c = Chunk::newInstance()->init(Chunk::ID_FSLM);
    c->setValue(5);
    // writeInt adds 4 bytes and writeChar 2, so the length is 6, written big-endian as 01 02 03 04
    // AB CD.
    c->getOutputStream()->writeInt(0x01020304);
    c->getOutputStream()->writeChar(0xABCD);
    EXPECT_EQ(c->getLength(), 6);
    EXPECT_EQ(bytesOf(c->toByteArray()),
              chunkBytes(Chunk::ID_FSLM, 6, 5, Bytes{1, 2, 3, 4, 0xAB, 0xCD}));
    // Read back through the factory.
    VMPtr<Chunk> again = Chunk::readChunk(vmDataStream(bytesOf(c->toByteArray())));
    EXPECT_EQ(bytesOf(again->getData()), (Bytes{1, 2, 3, 4, 0xAB, 0xCD}));
}

TEST_F(ChunkTest, IdTextListsTheLowestByteFirst)
{
    // The id's bytes are listed from the least significant byte up.
    EXPECT_EQ(vmText(Chunk::idToString(Chunk::ID_VFSO)), "OSFV");
    EXPECT_EQ(vmText(Chunk::idToString(Chunk::ID_MARKER)), "%PR%");
    // 0x41424344 holds A, B, C, D from the top byte down, so its text is DCBA, and an id no chunk
    // class knows is refused with that text.
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [] { Chunk::readChunk(vmDataStream(chunkBytes(0x41424344, 0, 0, {}))); },
        "Unknown RP chunk id 'DCBA'"));
    // The marker has a text but is not a chunk id, so readChunk refuses it as well.
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [] { Chunk::readChunk(vmDataStream(chunkBytes(Chunk::ID_MARKER, 0, 0, {}))); },
        "Unknown RP chunk id '%PR%'"));
    // Bytes that are no UTF-8 (a damaged file) are still told, one a character.
    EXPECT_EQ(vmText(Chunk::idToString(int32_t(0x41E2A525))), "%\u00A5\u00E2A");
    // Control bytes are shown escaped, never written as they are.
    EXPECT_EQ(vmText(Chunk::idToString(int32_t(0x25525005))), "\\x05PR%");
    // Above, 0x25525005 lowest first is 0x05, P, R, %, and only 0x05 is escaped, in lower-case
    // two-digit hex; here 0x00, 0x0a, 0x7f and 0x9f are each escaped, while 0xa5 and 0xe2 above
    // were kept as characters.
    EXPECT_EQ(vmText(Chunk::idToString(int32_t(0x9F7F0A00))), "\\x00\\x0a\\x7f\\x9f");
    // Escapes also reach the error text: 0x1B5B3143 lowest first is C, 1, [ and the escape byte
    // 0x1b.
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [] { Chunk::readChunk(vmDataStream(chunkBytes(0x1B5B3143, 0, 0, {}))); },
        "Unknown RP chunk id 'C1[\\x1b'"));
}

TEST_F(ChunkTest, DamagedChunksFailWithIOExceptions)
{
    // 16 bytes, 12 of header and 4 of payload.
    Bytes whole = chunkBytes(Chunk::ID_RPHE, 4, 9, {1, 2, 3, 4});
    // Truncated at every byte: inside the id, the length, the value, the payload.
    for (size_t cut = 0; cut < whole.size(); cut++) {
        // Cut 0 is an empty stream, and cut 15 lacks only the last payload byte.
        Bytes part(whole.begin(), whole.begin() + cut);
        EXPECT_TRUE(vmThrows<java::io::EOFException>([&] { Chunk::readChunk(vmDataStream(part)); }))
            << cut;
    }
    // A length far beyond the data ends without allocating it first.
    EXPECT_TRUE(vmThrows<java::io::EOFException>(
        [] { Chunk::readChunk(vmDataStream(chunkBytes(Chunk::ID_FSLM, 0x7FFFFFFF, 0, {1}))); }));
    // A negative length is refused with a message of its own rather than with EOF.
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [] { Chunk::readChunk(vmDataStream(chunkBytes(Chunk::ID_FSLM, -1, 0, {}))); },
        "Negative RP chunk length -1"));
}

// Builds a VFSO payload: a 32-bit header value and entry count, then 12 bytes per row. The count
// is written as given, so it can claim more or fewer rows than actually follow.
Bytes vfsoPayload(int32_t header, int32_t count,
                  const std::vector<std::vector<int32_t>>& rows)
{
    Bytes b;
    appendBE32(b, uint32_t(header));
    appendBE32(b, uint32_t(count));
    for (const auto& r : rows) {
        // Each row is a type byte, a reserved byte, a 16-bit data-file number, a 32-bit offset and
        // a 32-bit value.
        b.push_back(uint8_t(r[0]));
        b.push_back(uint8_t(r[1])); // reserved
        appendBE16(b, uint16_t(r[2]));
        appendBE32(b, uint32_t(r[3]));
        appendBE32(b, uint32_t(r[4]));
    }
    return b;
}

TEST_F(ChunkTest, VfsoEntriesAndExtensions)
{
    // type, reserved, data-file number, offset, value
    Bytes payload = vfsoPayload(0x11, 5,
                                {{-3, 0xEE, 1, 0, 7},
                                 {13, 0, 0xFFFF, 1234, -1},
                                 {23, 0x55, 2, 8, 0},
                                 {-12, 0, 3, 0, 0},
                                 {99, 0, 4, 0x7FFFFFFF, 0}});
    // 8 bytes of header and five 12-byte rows make a 68-byte payload.
    Bytes file = chunkBytes(Chunk::ID_VFSO, int32_t(payload.size()), 3, payload);
    VMPtr<ChunkVirtualFileSystemOrganization> v =
        vm_cast<ChunkVirtualFileSystemOrganization>(Chunk::readChunk(vmDataStream(file)));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getHeaderValue(), 0x11);
    EXPECT_EQ(v->getEntryCount(), 5);
    EXPECT_EQ(v->getType(0), -3);
    // The extension follows the type byte: -3 gives png, 23 gives wbxml, and 13, -12 and 99 all
    // give rp.
    EXPECT_EQ(vmText(v->getExtension(0)), "png");
    // The 16-bit number 0xFFFF reads back unsigned, as 65535.
    EXPECT_EQ(v->getPart(1), 0xFFFF);
    EXPECT_EQ(v->getOffset(1), 1234);
    EXPECT_EQ(v->getEntryValue(1), -1);
    EXPECT_EQ(vmText(v->getExtension(1)), "rp");
    EXPECT_EQ(vmText(v->getExtension(2)), "wbxml");
    EXPECT_EQ(vmText(v->getExtension(3)), "rp");
    EXPECT_EQ(vmText(v->getExtension(4)), "rp");
    // The part bits of an id are ignored.
    EXPECT_EQ(v->getOffset(1024 + 1), 1234);
    EXPECT_EQ(v->getOffset((7 << 10) | 4), 0x7FFFFFFF);
    // The chunk writes back as read.
    EXPECT_EQ(bytesOf(v->toByteArray()), file);
    // One extension table for every chunk.
    EXPECT_TRUE(ChunkVirtualFileSystemOrganization::getExtensionTable() ==
                ChunkVirtualFileSystemOrganization::getExtensionTable());
    EXPECT_EQ(ChunkVirtualFileSystemOrganization::getExtensionTable()->size(), 34);
    // An entry number at or beyond the count is refused.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { v->getOffset(5); }, "No VFSO entry 5"));
    // 1023, the largest 10-bit entry number, is still checked against the count of 5.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { v->getExtension(1023); },
                                                "No VFSO entry 1023"));
}

TEST_F(ChunkTest, DamagedVfsoTablesFail)
{
    // A count of 0 with no rows is a valid empty table.
    Bytes empty = vfsoPayload(0, 0, {});
    VMPtr<ChunkVirtualFileSystemOrganization> v = vm_cast<ChunkVirtualFileSystemOrganization>(
        Chunk::readChunk(vmDataStream(chunkBytes(Chunk::ID_VFSO, 8, 0, empty))));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getEntryCount(), 0);

    struct Case {
        const char* what;
        Bytes payload;
        bool eof;
    } cases[] = {
        {"payload shorter than the header", Bytes{0, 0, 0}, true},
        {"count beyond the rows", vfsoPayload(0, 2, {{1, 0, 1, 0, 0}}), true},
        {"huge count", vfsoPayload(0, 0x7FFFFFFF, {}), true},
        {"negative count", vfsoPayload(0, -1, {}), false},
    };
    // Each payload's length matches its bytes, so any EOF comes from reading the payload and not
    // the chunk: 3 bytes end inside the 8-byte header, a count of 2 over one row runs out at the
    // second row, and 0x7FFFFFFF over no rows also ends in EOF.
    for (const Case& c : cases) {
        Bytes file = chunkBytes(Chunk::ID_VFSO, int32_t(c.payload.size()), 0, c.payload);
        if (c.eof)
            EXPECT_TRUE(vmThrows<java::io::EOFException>([&] { Chunk::readChunk(vmDataStream(file)); }))
                << c.what;
        else
            EXPECT_TRUE(vmThrows<java::io::IOException>([&] { Chunk::readChunk(vmDataStream(file)); },
                                                        "Negative VFSO entry count -1"))
                << c.what;
    }
}

} // namespace
