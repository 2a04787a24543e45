/*
 * Checks the pack format end to end: savedPack builds a pack with ResourcePackSaver, and
 * ResourcePack reads it from a stream, from rsc/RP<part>.rp files it loads when an id of that part
 * is first asked for, or as bare tables whose entries sit in separate files. An id carries its
 * part above bit 10 and its entry index in the low ten bits. The static ResourcePack::currentPart
 * is shared by every pack object and is checked after each load or failure, so the order of calls
 * within a case matters. Later cases probe the size-width flag, file names, palette replacement on
 * images and the exceptions damaged packs raise.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "engine/support/PackFolderTest.h"
#include "java/io/ByteArrayInputStream.h"
#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "java/lang/RuntimeException.h"
#include "support/LangTestSupport.h"
#include "support/PngWriter.h"
#include "support/VMFixture.h"
#include "tq/Resources.h"
#include "tq/TqCanvas.h"
#include "tq/io/resource/ResourcePack.h"
#include "tq/io/resource/ResourcePackSaver.h"

using java::io::DataInputStream;
using tq::io::resource::ResourcePack;
using tq::io::resource::ResourcePackSaver;

namespace {

// Adds nothing to PackFolderTest; its app folder is where the cases write the rsc files a pack
// loads.
class ResourcePackTest : public PackFolderTest {};

// A 1x1 palette PNG whose one pixel uses palette index 0, an opaque red; as entry 2 it gives
// getImage something to decode.
std::string red = vxtest::pngPalette(1, 1, {0xFFFF0000u}, {0});

// The pack the saver writes for these entries and types.
Bytes savedPack(const std::vector<Bytes>& entries, const Bytes& types)
{
    // Entries go into a VM array in order, so index i of the vector becomes entry i of the saved
    // pack and pairs with types[i].
    VMPtr<ResourcePackSaver::ByteArrays> list =
        ResourcePackSaver::ByteArrays::newArray(int32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); i++)
        list->set(int32_t(i), vmBytes(entries[i]));
    return bytesOf(ResourcePackSaver::save(list, vmBytes(types)));
}

// The empty entry checks a zero size and an immediate end of stream; the lone 0xFF checks that a
// data byte of 255 is not taken for the -1 of end of stream.
const std::vector<Bytes> entries = {{1, 2, 3}, {}, Bytes(red.begin(), red.end()), {0xFF}};
// 0x80 and 0xFD must come back from getType as the signed bytes -128 and -3.
const Bytes types = {5, 0x80, 0xFD, 0};

void expectEntries(const VMPtr<ResourcePack>& pack, int32_t part)
{
    for (size_t i = 0; i < entries.size(); i++) {
        // For part 8 and entry 2 this is 8 << 10 | 2 = 8194.
        int32_t id = (part << 10) | int32_t(i);
        EXPECT_EQ(bytesOf(pack->getBytes(id)), entries[i]) << i;
        EXPECT_EQ(pack->getType(id), int8_t(types[i])) << i;
        EXPECT_EQ(pack->getSize(id), int32_t(entries[i].size())) << i;
        VMPtr<DataInputStream> in = pack->getDataInputStream(id);
        for (uint8_t b : entries[i])
            EXPECT_EQ(in->read(), b);
        EXPECT_EQ(in->read(), -1);
    }
    // A null palette keeps the image's own colours; only its width is checked here.
    EXPECT_EQ(pack->getImage((part << 10) | 2, nullptr)->getWidth(), 1);
}

TEST_F(ResourcePackTest, SavedPacksReadBackFromMemory)
{
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    // The false here reads the entry data from the same stream after the tables, unlike the true
    // of the separate-files case.
    EXPECT_TRUE(pack->readFrom(vmDataStream(savedPack(entries, types)), false));
    EXPECT_EQ(ResourcePack::currentPart, 0);
    EXPECT_EQ(pack->getOffset(0), 0);
    // Offsets are the sizes before an entry summed: 3 for entry 0, plus 0 for the empty entry 1,
    // plus the PNG's size for entry 2.
    EXPECT_EQ(pack->getOffset(3), 3 + int32_t(red.size()));
    expectEntries(pack, 0);
    // Ids 1023 and 5 of part 0 never load a part.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes(1023); },
                                                "No pack entry 1023"));
    // Clearing the static read position first shows that selectForStaticRead moves it; the call
    // returns 1, the size of entry 3.
    tq::TqCanvas::staticInputPosition = -1;
    EXPECT_EQ(pack->selectForStaticRead(3), 1);
    EXPECT_EQ(tq::TqCanvas::readByte(), -1);
    // A null stream makes readFrom return false, set currentPart to -1 and leave the pack with no
    // entries, as the getSize below shows.
    EXPECT_FALSE(pack->readFrom(nullptr, false));
    EXPECT_EQ(ResourcePack::currentPart, -1);
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getSize(0); }, "No pack entry 0"));
}

TEST_F(ResourcePackTest, PartsLoadOnDemandFromTheirFiles)
{
    Bytes pack8 = savedPack(entries, types);
    // No readFrom here: the first id of part 8 makes the pack load /RP8.rp itself, so currentPart
    // becomes 8.
    app.write("rsc/RP8.rp", std::string(pack8.begin(), pack8.end()));
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    expectEntries(pack, 8);
    EXPECT_EQ(ResourcePack::currentPart, 8);
    // A missing part names its file and leaves no part current.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes(9 << 10); },
                                                "/RP9.rp: missing"));
    EXPECT_EQ(ResourcePack::currentPart, -1);
    // After the failed part 9, an id of part 8 loads RP8.rp again and answers.
    EXPECT_EQ(pack->getSize((8 << 10) | 2), int32_t(red.size()));
}

TEST_F(ResourcePackTest, SeparateFilesHoldTheirEntries)
{
    // Tables only (2-byte sizes), entries in /RP0part<i>.rp.
    Bytes tables = {0x00, 0, 2, 0, 3, 0, 4, 7, 8};
    // The tables read as flag 0x00, count 2, sizes 3 and 4, types 7 and 8; RP0part0.rp holds all
    // three bytes of entry 0, RP0part1.rp only two of entry 1's four.
    app.write("rsc/RP0part0.rp", "abc");
    app.write("rsc/RP0part1.rp", "de");
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    EXPECT_TRUE(pack->readFrom(vmDataStream(tables), true));
    EXPECT_EQ(bytesOf(pack->getBytes(0)), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(vmText(pack->getEntryFileName(1)), "/RP0part1.rp");
    // Each entry starts its own file, so its offset is 0.
    EXPECT_EQ(pack->getOffset(1), 0);
    EXPECT_EQ(pack->getType(1), 8);
    // A file shorter than its entry.
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>(
        [&] { pack->getBytes(1); }, "/RP0part1.rp: damaged (java.io.EOFException)"));
}

// Bit 0 of the flag byte alone picks 4-byte sizes; every byte of a size
// counts, the first most.
TEST_F(ResourcePackTest, SizeWidthFollowsBitZeroOfTheFlag)
{
    // Two sizes in each width, the second with its high bits set so it must read unsigned: 0xFFFE
    // is 65534, not -2.
    const Bytes shortSizes = {0x01, 0x02, 0xFF, 0xFE};
    const Bytes longSizes = {0x01, 0x02, 0x03, 0x04, 0x7F, 0xFF, 0xFF, 0xFE};
    // 0xFE has every bit but bit 0 and still reads 2-byte sizes; 0x41 has bit 0 and one other and
    // reads 4-byte ones.
    struct Case {
        uint8_t flag;
        const Bytes& sizes;
        int32_t first;
        int32_t second;
    } cases[] = {
        {0x00, shortSizes, 0x0102, 0xFFFE},
        {0xFE, shortSizes, 0x0102, 0xFFFE},
        {0x01, longSizes, 0x01020304, 0x7FFFFFFE},
        {0x41, longSizes, 0x01020304, 0x7FFFFFFE},
    };
    for (const Case& c : cases) {
        // The tables: the flag, a 2-byte count of 2, the two sizes, then the types 9 and 8.
        Bytes tables = {c.flag, 0, 2};
        tables.insert(tables.end(), c.sizes.begin(), c.sizes.end());
        tables.insert(tables.end(), {9, 8});
        VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
        ASSERT_TRUE(pack->readFrom(vmDataStream(tables), true)) << int(c.flag);
        EXPECT_EQ(pack->getSize(0), c.first) << int(c.flag);
        EXPECT_EQ(pack->getSize(1), c.second) << int(c.flag);
        // Entry 1's type landing on 8 shows the sizes took exactly their width.
        EXPECT_EQ(pack->getType(1), 8) << int(c.flag);
    }
}

TEST_F(ResourcePackTest, FileNames)
{
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    // Part -1 names the whole-part file, a part number adds partN, and the optional third argument
    // replaces the rp extension.
    EXPECT_EQ(vmText(pack->getFileName(3, -1)), "/RP3.rp");
    EXPECT_EQ(vmText(pack->getFileName(3, 0)), "/RP3part0.rp");
    EXPECT_EQ(vmText(pack->getFileName(12, 7, vmString("png"))), "/RP12part7.png");
}

TEST_F(ResourcePackTest, PaletteReplacementLeavesBothArraysAsTheyWere)
{
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    ASSERT_TRUE(pack->readFrom(vmDataStream(savedPack(entries, types)), false));
    // A second 1x1 PNG whose palette entry 0 is opaque blue supplies the replacement palette.
    std::string blue = vxtest::pngPalette(1, 1, {0xFF0000FFu}, {0});
    VMPtr<VMByteArray> palette = tq::Resources::readPalette(
        tq::Resources::openDataStream(vmBytes(blue), 0, int32_t(blue.size())));
    Bytes paletteBefore = bytesOf(palette);
    VMPtr<javax::microedition::lcdui::Image> image = pack->getImage(2, palette);
    VMPtr<VMArray<int32_t, 1>> rgb = VMArray<int32_t, 1>::newArray(1);
    image->getRGB(rgb, 0, 1, 0, 0, 1, 1);
    // The red pixel comes out blue; the expected value has the low three bits of blue clear, 0xF8
    // where the palette holds 0xFF.
    EXPECT_EQ(uint32_t((*rgb)[0]), 0xFF0000F8u);
    // Neither the palette passed in nor the entry's stored PNG bytes are changed by the
    // replacement.
    EXPECT_EQ(bytesOf(palette), paletteBefore);
    EXPECT_EQ(bytesOf(pack->getBytes(2)), entries[2]);
}

TEST_F(ResourcePackTest, DamagedPacksFailWithIOExceptions)
{
    // Two entries of sizes 2 and 1, small enough to cut at every byte.
    Bytes whole = savedPack({{1, 2}, {3}}, {0, 0});
    // Truncated at every byte of the tables and the data.
    for (size_t cut = 0; cut < whole.size(); cut++) {
        VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
        // Each prefix of length cut, from empty to one byte short of the whole.
        Bytes part(whole.begin(), whole.begin() + long(cut));
        EXPECT_TRUE(vmThrows<java::io::EOFException>(
            [&] { pack->readFrom(vmDataStream(part), false); }))
            << cut;
        // A failed read leaves no entries behind.
        EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes(0); },
                                                     "No pack entry 0"));
    }
    // All three use flag 0x41 (4-byte sizes), then a 2-byte count, the sizes, one type byte per
    // entry and a 4-byte data total: 0x80000000 is a negative size, a total of 1 cannot hold a
    // size of 2, and 0xFFFFFFFF is a total of -1.
    struct Case {
        const char* what;
        Bytes pack;
        const char* message;
    } cases[] = {
        {"size with the top bit", {0x41, 0, 1, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}, "Pack entry size out of range"},
        {"total below the sizes", {0x41, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 9}, "Pack entries beyond the data block"},
        {"negative total", {0x41, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, "Negative pack data length"},
    };
    for (const Case& c : cases) {
        VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
        EXPECT_TRUE(vmThrows<java::io::IOException>(
            [&] { pack->readFrom(vmDataStream(c.pack), false); }, c.message))
            << c.what;
    }
    // A huge total fails at the end of the data.
    VMPtr<ResourcePack> pack = ResourcePack::newInstance()->init();
    // A total of 0x7FFFFFFF passes the checks but only two data bytes follow, so the read runs off
    // the stream.
    EXPECT_TRUE(vmThrows<java::io::EOFException>(
        [&] { pack->readFrom(vmDataStream({0x41, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF, 1, 2}), false); }));
}

} // namespace
