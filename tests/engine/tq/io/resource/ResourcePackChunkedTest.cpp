/*
 * Checks the chunked resource pack against part files written under rsc/ of a test app folder. The
 * main file of part n, RP<n>part0.rp, holds a marker, a version and a chunk count, followed by
 * chunks. RPHE gives each entry's size and type, VFSO rows name a data file RP<n>part<k>.<ext> and
 * an offset for each entry, and FSLM lists data files that are joined into one block. An entry id
 * holds the part number from bit 10 up and the entry number in its low 10 bits, and parts 8 and up
 * are read from a plain RP8.rp. A failed load names the damaged or missing file and leaves the
 * part unloaded, while checkPart reads only the tables and sizes each entry's file to decide
 * whether the table, the file or both are at fault.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "engine/support/PackFolderTest.h"
#include "engine/support/TightHeap.h"
#include "java/io/ByteArrayOutputStream.h"
#include "java/io/DataOutputStream.h"
#include "java/io/IOException.h"
#include "java/lang/RuntimeException.h"
#include "support/LangTestSupport.h"
#include "support/PngWriter.h"
#include "support/VMFixture.h"
#include "tq/io/resource/Chunk.h"
#include "tq/io/resource/ResourcePackChunked.h"

using java::io::DataOutputStream;
using tq::io::resource::Chunk;
using tq::io::resource::ResourcePack;
using tq::io::resource::ResourcePackChunked;

namespace {

class ResourcePackChunkedTest : public PackFolderTest {};

// One VFSO row as the tests write it: the row's type byte, its data-file number and the entry's
// offset in that file.
struct VfsoRow {
    int type;
    int file;
    int offset;
};

// Chunks written by the engine's own chunk writer.
// Type byte i for entry i unless types are given.
VMPtr<Chunk> headerChunk(const std::vector<int32_t>& sizes, const std::vector<int>& types = {})
{
    // RPHE payload: a 0x41 byte, a 16-bit entry count, a 32-bit size for each entry, then one type
    // byte for each entry. Sizes {5, 7, 2} make 1 + 2 + 12 + 3 = 18 bytes.
    VMPtr<Chunk> c = Chunk::newInstance()->init(Chunk::ID_RPHE);
    VMPtr<DataOutputStream> out = c->getOutputStream();
    out->write(0x41);
    out->writeChar(int32_t(sizes.size()));
    for (int32_t s : sizes)
        out->writeInt(s);
    for (size_t i = 0; i < sizes.size(); i++)
        out->write(types.empty() ? int32_t(i) : types[i]);
    return c;
}

// VFSO payload: header value 0 and the row count, then 12 bytes per row: type, a zero pad byte, a
// 16-bit data-file number, the offset and a zero value.
VMPtr<Chunk> vfsoChunk(const std::vector<VfsoRow>& rows)
{
    VMPtr<Chunk> c = Chunk::newInstance()->init(Chunk::ID_VFSO);
    VMPtr<DataOutputStream> out = c->getOutputStream();
    out->writeInt(0);
    out->writeInt(int32_t(rows.size()));
    for (const VfsoRow& r : rows) {
        out->write(r.type);
        out->write(0);
        out->writeChar(r.file);
        out->writeInt(r.offset);
        out->writeInt(0);
    }
    return c;
}

// count overrides the number of data files written before the lengths.
VMPtr<Chunk> fileListChunk(int32_t total, const std::vector<int32_t>& lengths, int32_t count = -1)
{
    // FSLM payload: the block's total size, the number of data files, then each file's length;
    // files 1, 2 ... fill the block in that order, as the block tests show.
    VMPtr<Chunk> c = Chunk::newInstance()->init(Chunk::ID_FSLM);
    VMPtr<DataOutputStream> out = c->getOutputStream();
    out->writeInt(total);
    out->writeInt(count >= 0 ? count : int32_t(lengths.size()));
    for (int32_t l : lengths)
        out->writeInt(l);
    return c;
}

// A main file is a 32-bit marker, a 16-bit version, a 16-bit chunk count and then each chunk
// whole, so bytes 6 and 7 hold the count and the first chunk starts at byte 8. The reader wants
// version 4, as the wrong-version case's message shows.
std::string mainFile(const std::vector<VMPtr<Chunk>>& chunks, int32_t marker = Chunk::ID_MARKER,
                     int32_t version = 4)
{
    VMPtr<java::io::ByteArrayOutputStream> bytes = java::io::ByteArrayOutputStream::newInstance()->init();
    VMPtr<DataOutputStream> out = DataOutputStream::newInstance()->init(bytes);
    out->writeInt(marker);
    out->writeChar(version);
    out->writeChar(int32_t(chunks.size()));
    for (const VMPtr<Chunk>& c : chunks)
        c->write(out);
    Bytes b = bytesOf(bytes->toByteArray());
    return std::string(b.begin(), b.end());
}

Bytes text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A 2 x 1 palette PNG with one red and one green pixel; its encoded length sets the sizes of
// picture entries.
const std::string picture = vxtest::pngPalette(2, 1, {0xFFFF0000u, 0xFF00FF00u}, {0, 1});
// Another picture, longer.
const std::string bigPicture =
    vxtest::pngPalette(4, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0, 1, 2, 0, 1, 2, 0, 1});

// The part checks whole: no exception, else what it threw.
::testing::AssertionResult checksWhole(int32_t part)
{
    // Runs checkPart on a fresh pack; any Throwable, which is thrown as a pointer, becomes a
    // failure carrying its text, so a failing test shows what was thrown.
    try {
        ResourcePackChunked::newInstance()->init()->checkPart(part);
    } catch (java::lang::Throwable* caught) {
        VMPtr<java::lang::Throwable> e(caught);
        return ::testing::AssertionFailure() << "threw " << vmText(e->toString());
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ResourcePackChunkedTest, VfsoPartsReadEachEntryFromItsDataFile)
{
    // Entry 0: "hello" at offset 3 of data file 1; entry 1: a whole PNG in
    // data file 2 (type -3, png); entry 2: "xy" at offset 0 of file 1.
    app.write("rsc/RP1part0.rp",
              mainFile({vfsoChunk({{-1, 1, 3}, {-3, 2, 0}, {-1, 1, 0}}),
                        headerChunk({5, int32_t(picture.size()), 2}),
                        fileListChunk(1, {1})}));
    // Entry 0 is bytes 3 to 7 of xy-hello, and entry 2 is bytes 0 and 1.
    app.write("rsc/RP1part1.rp", "xy-hello");
    app.write("rsc/RP1part2.png", picture);
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    EXPECT_EQ(bytesOf(pack->getBytes(1024)), text("hello"));
    // Loading entry 0 of part 1 makes part 1 the current part.
    EXPECT_EQ(ResourcePack::currentPart, 1);
    EXPECT_EQ(bytesOf(pack->getBytes(1024 + 2)), text("xy"));
    // readEntryFile takes the entry number alone and fills the 5-byte buffer with entry 0's bytes.
    VMPtr<VMByteArray> buffer = VMByteArray::newArray(5);
    pack->readEntryFile(0, buffer);
    EXPECT_EQ(bytesOf(buffer), text("hello"));
    EXPECT_EQ(bytesOf(pack->getBytes(1024 + 1)), text(picture));
    // The name comes from the VFSO row's type -3, so the extension is png.
    EXPECT_EQ(vmText(pack->getEntryFileName(1024 + 1)), "/RP1part2.png");
    // headerChunk gave entry i the type byte i, so entry 2 has type 2.
    EXPECT_EQ(pack->getType(1024 + 2), 2);
    EXPECT_EQ(pack->getImage(1024 + 1, nullptr)->getWidth(), 2);
    // With a palette the picture is decoded from its bytes.
    VMPtr<VMByteArray> palette = vmBytes(Bytes{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0});
    VMPtr<javax::microedition::lcdui::Image> image = pack->getImage(1024 + 1, palette);
    VMPtr<VMArray<int32_t, 1>> rgb = VMArray<int32_t, 1>::newArray(1);
    image->getRGB(rgb, 0, 1, 0, 0, 1, 1);
    EXPECT_EQ(uint32_t((*rgb)[0]), 0xFF0000F8u);
    EXPECT_EQ(bytesOf(palette), (Bytes{0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0}));
    EXPECT_FALSE(pack->hasExtension());
}

TEST_F(ResourcePackChunkedTest, FileListPartsHoldOneBlockInMemory)
{
    // Sizes 3, 0 and 4 lie back to back in the 7-byte block made of abcd and efg: entry 0 at 0,
    // the empty entry 1 at 3, and entry 2 from 3 through 6.
    app.write("rsc/RP2part0.rp",
              mainFile({headerChunk({3, 0, 4}), fileListChunk(7, {4, 3})}));
    app.write("rsc/RP2part1.rp", "abcd");
    app.write("rsc/RP2part2.rp", "efg");
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    EXPECT_EQ(bytesOf(pack->getBytes(2048)), text("abc"));
    EXPECT_EQ(bytesOf(pack->getBytes(2048 + 1)), Bytes{});
    EXPECT_EQ(bytesOf(pack->getBytes(2048 + 2)), text("defg"));
    EXPECT_EQ(pack->getOffset(2048 + 2), 3);
    // Block entries have no file name of their own.
    EXPECT_FALSE(pack->getEntryFileName(2048));
    EXPECT_EQ(bytesOf(pack->getDataArray(2048)), text("abcdefg"));
}

// The block has the listed total: what the files leave of it reads as 0.
TEST_F(ResourcePackChunkedTest, FileListBlocksAreZeroPastTheFiles)
{
    struct Case {
        const char* what;
        int32_t total;
        std::vector<std::string> files;  // RP2part1.rp, RP2part2.rp ...
        Bytes block;
    } cases[] = {
        {"no files", 5, {}, Bytes(5, 0)},
        {"one file short of the total", 7, {"abcd"}, {'a', 'b', 'c', 'd', 0, 0, 0}},
        {"files filling the total", 7, {"abcd", "efg"}, text("abcdefg")},
        {"an empty file", 4, {"", "efg"}, {'e', 'f', 'g', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int32_t> lengths;
        for (size_t k = 0; k < c.files.size(); k++) {
            app.write("rsc/RP2part" + std::to_string(k + 1) + ".rp", c.files[k]);
            lengths.push_back(int32_t(c.files[k].size()));
        }
        // Entries of 2 and 1 bytes, so entry 1 is block byte 2, which is checked against each
        // block's expected bytes.
        app.write("rsc/RP2part0.rp", mainFile({headerChunk({2, 1}), fileListChunk(c.total, lengths)}));
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        EXPECT_EQ(bytesOf(pack->getDataArray(2048)), c.block);
        EXPECT_EQ(bytesOf(pack->getBytes(2048 + 1)), Bytes(c.block.begin() + 2, c.block.begin() + 3));
        // The pack is closed before the next case rewrites the files.
        pack->close();
    }
}

// The file an entry's bytes come from: its data file, the data file of a
// block its first byte came from, the part's file, or none for tables read
// from a stream.
TEST_F(ResourcePackChunkedTest, EntriesNameTheFileTheirBytesComeFrom)
{
    app.write("rsc/RP1part0.rp", mainFile({vfsoChunk({{-1, 1, 0}, {-3, 2, 0}}), headerChunk({2, 1})}));
    // Part 2 has sizes 3, 2, 2, 2 at 0, 3, 5 and 7 of a 9-byte block whose first 7 bytes come from
    // the two files. Entry 1 starts at byte 3, still in the first file, and entry 3 at 7 lies in
    // the zero fill.
    app.write("rsc/RP2part0.rp", mainFile({headerChunk({3, 2, 2, 2}), fileListChunk(9, {4, 3})}));
    app.write("rsc/RP2part1.rp", "abcd");
    app.write("rsc/RP2part2.rp", "efg");
    app.write("rsc/RP8.rp", std::string("\x41\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\x01z", 13));
    struct Case {
        int32_t id;
        const char* file;
    } cases[] = {
        {1 << 10, "/RP1part1.rp"},
        {(1 << 10) | 1, "/RP1part2.png"},
        {2 << 10, "/RP2part1.rp"},
        {(2 << 10) | 1, "/RP2part1.rp"},
        {(2 << 10) | 2, "/RP2part2.rp"},
        {(2 << 10) | 3, "/RP2part0.rp"},  // the zeros past the files
        {8 << 10, "/RP8.rp"},
    };
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    for (const Case& c : cases)
        EXPECT_EQ(vmText(pack->getSourceFile(c.id)), c.file) << c.id;
    // A one-entry table read from a stream: its entry has no source file, and entry 1 does not
    // exist.
    ASSERT_TRUE(pack->readFrom(vmDataStream({0x41, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), false));
    EXPECT_FALSE(pack->getSourceFile(0));
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getSourceFile(1); }, "No pack entry 1"));
}

TEST_F(ResourcePackChunkedTest, PartsEightAndUpArePlain)
{
    // The saver's layout: one entry "z", type 1.
    app.write("rsc/RP8.rp", std::string("\x41\x00\x01\x00\x00\x00\x01\x01\x00\x00\x00\x01z", 13));
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    // Part 8 is read from RP8.rp itself, with no part0 main file.
    EXPECT_EQ(bytesOf(pack->getBytes(8 << 10)), text("z"));
    EXPECT_EQ(pack->getType(8 << 10), 1);
}

TEST_F(ResourcePackChunkedTest, DamagedMainFilesFailAndTheNextRequestRetries)
{
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"wrong marker", mainFile({}, 0x41424344),
         "java.io.IOException: Invalid chunked RP file marker, expecting '%PR%' instead of 'DCBA'"},
        {"a marker with control bytes, shown escaped", mainFile({}, int32_t(0x9F525005)),
         "java.io.IOException: Invalid chunked RP file marker, expecting '%PR%' instead of "
         "'\\x05PR\\x9f'"},
        {"wrong version", mainFile({}, Chunk::ID_MARKER, 3),
         "java.io.IOException: Invalid RP version, expecting '4' instead of '3'"},
        {"no header chunk", mainFile({fileListChunk(0, {})}),
         "java.io.IOException: Missing RP chunk 'eHPR'"},
        {"no data layout", mainFile({headerChunk({1})}),
         "java.io.IOException: Missing RP chunk 'MLSF'"},
        {"bytes after the last chunk are not read", mainFile({headerChunk({1})}) + "ABCD",
         "java.io.IOException: Missing RP chunk 'MLSF'"},
        {"list beyond the block", mainFile({headerChunk({1}), fileListChunk(1, {2})}),
         "java.io.IOException: FSLM sizes beyond the data block"},
        {"entries beyond the block", mainFile({headerChunk({4}), fileListChunk(1, {})}),
         "java.io.IOException: FSLM sizes beyond the data block"},
        {"negative data size", mainFile({headerChunk({1}), fileListChunk(-1, {})}),
         "java.io.IOException: Negative FSLM size"},
        {"negative file length", mainFile({headerChunk({0}), fileListChunk(1, {-1})}),
         "java.io.IOException: Negative FSLM size"},
        {"more files than lengths", mainFile({headerChunk({1}), fileListChunk(1, {1}, 0x10000)}),
         "java.io.EOFException"},
        {"truncated", mainFile({headerChunk({1, 2})}).substr(0, 20), "java.io.EOFException"},
        {"missing data file", mainFile({headerChunk({1}), fileListChunk(1, {1})}),
         "java.io.IOException: /RP3part1.rp: missing"},
    };
    // Each failure names the main file and carries the failure's text.
    for (const Case& c : cases) {
        // A new pack for each case; each failure is a RuntimeException that names the main file
        // around the inner exception's text.
        app.write("rsc/RP3part0.rp", c.file);
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        std::string message = std::string("/RP3part0.rp: damaged (") + c.message + ")";
        EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { pack->getBytes(3 << 10); },
                                                           message.c_str()))
            << c.what;
        // A failed part is not left current, so the next request opens it again.
        EXPECT_NE(ResourcePack::currentPart, 3) << c.what;
    }
    // A chunk id the factory does not know.
    std::string unknown = mainFile({headerChunk({1})});
    // Byte 7 is the low byte of the chunk count, so there are now 2 chunks and the appended ABCD
    // is read as the second chunk's id, shown lowest byte first as DCBA.
    unknown[7] = 2;
    unknown += "ABCD";
    app.write("rsc/RP3part0.rp", unknown);
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>(
        [&] { pack->getBytes(3 << 10); },
        "/RP3part0.rp: damaged (java.io.IOException: Unknown RP chunk id 'DCBA')"));
    // A missing main file names it.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes(4 << 10); },
                                                "/RP4part0.rp: missing"));
    // A repaired file opens on the next request.
    app.write("rsc/RP3part0.rp", mainFile({headerChunk({1}), fileListChunk(1, {1})}));
    app.write("rsc/RP3part1.rp", "q");
    // The same pack, after the failed loads, opens the repaired part on this request.
    EXPECT_EQ(bytesOf(pack->getBytes(3 << 10)), text("q"));
}

// Sizes far beyond the files fail at the files' end, and a block the heap
// cannot hold is refused before room is made for it: they fail as damaged
// data, not as a full heap.
TEST_F(ResourcePackChunkedTest, DamagedSizesFailBeforeRoomIsMadeForThem)
{
    // huge is 0x3FFFFFFF, the 1073741823 bytes in the refusal text; large is 64 MiB.
    const int32_t huge = 0x3FFFFFFF, large = 64 << 20;
    struct Case {
        const char* what;
        std::string file;
        const char* message;
    } cases[] = {
        {"huge VFSO entry", mainFile({vfsoChunk({{-1, 1, 2}}), headerChunk({huge})}),
         "/RP4part1.rp: damaged (java.io.EOFException)"},
        {"large VFSO entry", mainFile({vfsoChunk({{-1, 1, 0}}), headerChunk({large})}),
         "/RP4part1.rp: damaged (java.io.EOFException)"},
        {"huge FSLM file", mainFile({headerChunk({1}), fileListChunk(huge, {huge})}),
         "/RP4part0.rp: damaged (java.io.IOException: FSLM data block of 1073741823 bytes beyond "
         "the heap)"},
        {"FSLM file shorter than listed", mainFile({headerChunk({1}), fileListChunk(1 << 20, {1 << 20})}),
         "/RP4part0.rp: damaged (java.io.EOFException)"},
        {"huge FSLM block without files", mainFile({headerChunk({huge}), fileListChunk(huge, {})}),
         "/RP4part0.rp: damaged (java.io.IOException: FSLM data block of 1073741823 bytes beyond "
         "the heap)"},
        {"huge FSLM block past its file", mainFile({headerChunk({1}), fileListChunk(huge, {8})}),
         "/RP4part0.rp: damaged (java.io.IOException: FSLM data block of 1073741823 bytes beyond "
         "the heap)"},
    };
    // One 8-byte data file is shared by every case: a VFSO entry at 2 or 0 reads past its end, and
    // the FSLM lists ask for far more than it holds.
    app.write("rsc/RP4part1.rp", "abcdefgh");
    for (const Case& c : cases) {
        app.write("rsc/RP4part0.rp", c.file);
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        {
            // The TightHeap exists only while the part loads; the pack is closed after it.
            TightHeap heap;
            EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { pack->getBytes(4 << 10); },
                                                               c.message))
                << c.what;
        }
        pack->close();
    }
    // A chunk count of 65535 over two chunks: the file ends long before a
    // table of 65535 would be full.
    std::string counted = mainFile({headerChunk({1}), fileListChunk(1, {1})});
    // Bytes 6 and 7 are the chunk count, and 0xFFFF is 65535; with only two chunks in the file,
    // reading the third id hits the end.
    counted[6] = counted[7] = char(0xFF);
    app.write("rsc/RP4part0.rp", counted);
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    TightHeap heap(64 << 10);
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { pack->getBytes(4 << 10); },
                                                       "/RP4part0.rp: damaged (java.io.EOFException)"));
}

TEST_F(ResourcePackChunkedTest, DataFilesShorterThanTheirEntriesFail)
{
    // Entry 0 needs bytes 6 to 9 of the 7-byte file and runs out, while entry 1 is byte 2, which
    // is c.
    app.write("rsc/RP5part0.rp",
              mainFile({vfsoChunk({{-1, 1, 6}, {-1, 1, 2}}), headerChunk({4, 1})}));
    app.write("rsc/RP5part1.rp", "abcdefg");
    VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { pack->getBytes(5 << 10); },
                                                       "/RP5part1.rp: damaged (java.io.EOFException)"));
    // The failed entry does not spoil the others, so entry 1 still loads.
    EXPECT_EQ(bytesOf(pack->getBytes((5 << 10) | 1)), text("c"));
    // The RPHE table has two entries, so entry 2 does not exist.
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes((5 << 10) | 2); },
                                                "No pack entry 2"));
    // Entry tables longer than the VFSO table: the entries without a row.
    app.write("rsc/RP6part0.rp", mainFile({vfsoChunk({{-3, 1, 0}}), headerChunk({1, 1})}));
    app.write("rsc/RP6part1.png", picture);
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getBytes((6 << 10) | 1); },
                                                "No VFSO entry 1"));
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getImage((6 << 10) | 1, nullptr); },
                                                "No VFSO entry 1"));
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->getEntryFileName((6 << 10) | 1); },
                                                "No VFSO entry 1"));
    // Entry 0 has its row and loads as the PNG.
    EXPECT_EQ(pack->getImage(6 << 10, nullptr)->getWidth(), 2);
}

// The check reads a part's tables and looks at each entry's file without
// reading it: what is missing or short is named, and the pack is closed.
TEST_F(ResourcePackChunkedTest, CheckingAPartNamesWhatIsMissingOrShort)
{
    struct Case {
        const char* what;
        std::string main;     // "" for no main file
        std::string data;     // "" for no data file
        bool runtime;         // RuntimeException, else IOException
        const char* message;  // null when the part is whole
    } cases[] = {
        {"whole", mainFile({vfsoChunk({{-1, 1, 3}, {-1, 1, 0}}), headerChunk({4, 3})}), "abcdefg",
         false, nullptr},
        {"whole, in one block", mainFile({headerChunk({1, 2}), fileListChunk(3, {3})}), "xyz",
         false, nullptr},
        {"no main file", "", "abcdefg", false, "/RP5part0.rp: missing"},
        {"no data file", mainFile({vfsoChunk({{-1, 1, 0}}), headerChunk({4}, {-1})}), "", false,
         "/RP5part1.rp: missing"},
        {"short data file", mainFile({vfsoChunk({{-1, 1, 0}, {-1, 1, 4}}), headerChunk({4, 4})}),
         "abcdefg", false,
         "/RP5part0.rp: damaged (entry 1 is 4 bytes at 4, /RP5part1.rp ends at 7), or /RP5part1.rp: "
         "cut short"},
        {"entries without a data-file row",
         mainFile({vfsoChunk({{-1, 1, 0}}), headerChunk({1, 1})}), "abcdefg", true,
         "/RP5part0.rp: damaged (java.io.IOException: No VFSO entry 1)"},
        {"damaged main file", mainFile({vfsoChunk({{-1, 1, 0}}), headerChunk({1})}).substr(0, 30),
         "abcdefg", true, "/RP5part0.rp: damaged (java.io.EOFException)"},
    };
    // In the short case entry 1 is 4 bytes at 4 and ends at 8, past the 7-byte file; since it is
    // the last entry, the table and the file are both named.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files of part 5 are removed first, so each case sees only its own files.
        std::filesystem::remove(app.path() + "/rsc/RP5part0.rp");
        std::filesystem::remove(app.path() + "/rsc/RP5part1.rp");
        if (!c.main.empty())
            app.write("rsc/RP5part0.rp", c.main);
        if (!c.data.empty())
            app.write("rsc/RP5part1.rp", c.data);
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        auto check = [&] { pack->checkPart(5); };
        // A whole part returns normally, and a throw would fail the test.
        if (!c.message)
            check();
        else if (c.runtime)
            EXPECT_TRUE(vmThrows<java::lang::RuntimeException>(check, c.message));
        else
            EXPECT_TRUE(vmThrows<java::io::IOException>(check, c.message));
        // checkPart leaves no part current, whether it passes or fails.
        EXPECT_EQ(ResourcePack::currentPart, -1);
    }
}

// The same on the bytes of a part the pack builder wrote: its main file
// holds the VFSO rows from byte 28, 12 bytes each (type, pad, data-file
// number, offset, value), then the RPHe chunk with 4-byte sizes from byte
// 115. Entries 0 and 2 share /RP1part1.txt (21 and 20 bytes), entry 1 is
// the 92-byte /RP1part2.png, entries 3 and 4 the pictures 3 and 4, entry 5
// the 53-byte /RP1part5.rp.
TEST_F(ResourcePackChunkedTest, CheckingABuiltPartNamesTheDamagedFile)
{
    struct Case {
        const char* what;
        // Byte 31 is the low byte of row 0's number (row r starts at 28 + 12 r, its number at +2
        // and +3), 91 is the same byte of row 5, and 40 is row 1's type byte; 0xFC there is -4,
        // which names a jpg.
        std::string file;  // in rsc/
        // Row 2's offset is bytes 56 to 59, and entry e's big-endian size is at 115 + 4 e, so byte
        // 121 is the second byte of entry 1's size and 126 the low byte of entry 2's.
        size_t at;
        // At 42, row 1's number becomes two ASCII 0 bytes, 0x3030 = 12336. At 59, entry 2's offset
        // 21 = 0x15 becomes 0x14, which is 20 and inside entry 0's bytes and so allowed, or 0x35,
        // which is 53.
        std::string with;  // written from at on; "" cuts the file at `at`
        // At 121 the size 92 = 0x5C gets 0x01 in its second byte, giving 0x015C = 348. At 126 the
        // size 20 = 0x14 becomes 21, so entry 2 ends at 42, past the 41-byte text file.
        std::string message;  // "" when the part checks whole
    } cases[] = {
        {"a data-file number overwritten", "RP1part0.rp", 42, "00",
         "/RP1part0.rp: damaged (entry 1 names data file 12336, the other entries use numbers up to 5)"},
        {"a data-file number one bit off", "RP1part0.rp", 31, "\x11",
         "/RP1part0.rp: damaged (entry 0 names data file 17, the other entries use numbers up to 5)"},
        {"an offset one bit lower, sharing bytes", "RP1part0.rp", 59, "\x14", ""},
        {"an offset one bit off", "RP1part0.rp", 59, "\x35",
         "/RP1part0.rp: damaged (entry 2 at 53 of /RP1part1.txt, not at 21)"},
        {"a picture's size one bit off", "RP1part0.rp", 121, "\x01",
         "/RP1part0.rp and /RP1part2.png do not match (entry 1 ends at 348, /RP1part2.png is whole "
         "at 92)"},
        {"a picture's type one bit off", "RP1part0.rp", 40, "\xFC",
         "/RP1part0.rp: damaged (entry 1 of type -3 names /RP1part2.jpg)"},
        {"a shared entry's number one bit off, a picture's", "RP1part0.rp", 31, "\x03",
         "/RP1part0.rp: damaged (entry 0 names the missing /RP1part3.txt; its bytes fit at 0 of "
         "/RP1part1.txt)"},
        {"an own file's number one bit off, a picture's", "RP1part0.rp", 91, "\x04",
         "/RP1part0.rp: damaged (entry 5 names the missing /RP1part4.rp; its bytes fit at 0 of "
         "/RP1part5.rp)"},
        {"the last shared entry's size one bit off", "RP1part0.rp", 126, "\x15",
         "/RP1part0.rp: damaged (entry 2 is 21 bytes at 21, /RP1part1.txt ends at 41), or "
         "/RP1part1.txt: cut short"},
        {"a shared file cut within its last entry", "RP1part1.txt", 30, "",
         "/RP1part0.rp: damaged (entry 2 is 20 bytes at 21, /RP1part1.txt ends at 30), or "
         "/RP1part1.txt: cut short"},
        {"a shared file cut within its first entry", "RP1part1.txt", 10, "",
         "/RP1part1.txt: damaged (10 bytes, entry 0 is 21 bytes at 0)"},
        {"a picture cut", "RP1part2.png", 50, "",
         "/RP1part2.png: damaged (50 bytes, entry 1 is 92 bytes at 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy of the built pack.
        copyPack(VX_FACADE_PACK);
        std::string path = app.path() + "/rsc/" + c.file;
        // The file is read whole and then cut or overwritten in place before it is written back.
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        if (c.with.empty())
            bytes.resize(c.at);
        else
            bytes.replace(c.at, c.with.size(), c.with);
        app.write("rsc/" + c.file, bytes);
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        // A whole part is checked through checksWhole, which opens a pack of its own.
        if (c.message.empty())
            EXPECT_TRUE(checksWhole(1));
        else
            EXPECT_TRUE(vmThrows<java::io::IOException>([&] { pack->checkPart(1); }, c.message.c_str()));
    }
}

// A data file that is missing or shorter than its entry is blamed on the
// table when the table shows the fault is its own: a data-file number past
// those the other entries use, a row of another type than its entry, a lone
// row naming a missing file whose bytes fit free in another file of its
// type, a short file whose entries are not back to back from its start, or
// a short last entry at the file's end where a later entry starts. Where
// either may be at fault both are named: a lone row under the number of a
// file of another type, a last entry cut by the file's end whose bytes do
// not tell; and as not matching, the table and a short last entry's file
// that is whole by its own format, or the table and a file cut through
// more than one entry while another file is whole past where the table
// ends it. A file lost with several rows, or cut through more than one
// entry while the other files end where the table has them, is named
// alone. What the format allows (numbers with gaps, two names for one
// number, shared bytes, gaps between entries, bytes after the last) checks
// whole.
TEST_F(ResourcePackChunkedTest, CheckingNamesTheTableWhereItsOwnNumbersShowTheFault)
{
    // A 20-byte WAV: RIFF, a little-endian chunk size of 12, then the 12 bytes WAVEfmt abcd, so by
    // its own size it is whole at 4 + 4 + 12 = 20.
    std::string riff = "RIFF";
    riff += std::string("\x0c\x00\x00\x00", 4) + "WAVEfmt abcd";
    struct File {
        std::string name;
        std::string bytes;
    };
    // The data files every case starts from; a case then replaces or removes some of them.
    const std::vector<File> files = {
        {"RP6part1.rp", "abcdefg"}, {"RP6part2.png", picture}, {"RP6part3.wav", riff}};
    // Picture sizes come from the encoded PNGs, so the expected messages are built from them.
    const int32_t png = int32_t(picture.size());
    const int32_t bigPng = int32_t(bigPicture.size());
    // More rows than ids reach: the last of them are never checked.
    std::vector<VfsoRow> manyRows(1100, VfsoRow{-1, 1, 7});
    // Row 0 covers all 7 bytes of file 1, and every other row is an empty entry at 7, the file's
    // end.
    manyRows[0] = {-1, 1, 0};
    std::vector<int32_t> manySizes(1100, 0);
    manySizes[0] = 7;
    const std::vector<int> manyTypes(1100, -1);
    std::vector<VfsoRow> manyRowsOneMoved = manyRows;
    // Row 5 moved to data file 2 names RP6part2.rp, which does not exist, so the check reports it
    // missing.
    manyRowsOneMoved[5].file = 2;
    // Entries 0 and 1 share file 1; entry 2 is the picture, entry 3 the sound.
    struct Case {
        const char* what;
        // Rows are type, data-file number and offset. In the whole layout, entries 0 and 1 take
        // bytes 0 to 2 and 3 to 6 of the 7-byte RP6part1.rp, entry 2 the whole PNG in file 2, and
        // entry 3 the 20-byte WAV in file 3.
        std::vector<VfsoRow> rows;
        // One size per entry; the RPHE type bytes may differ from the row types, as in the jpg
        // case where row type -4 sits under entry type -3.
        std::vector<int32_t> sizes;
        std::vector<int> types;
        std::vector<File> replaced;  // files written over the whole ones; "" removes
        // In the case of a last entry's size past its file's end, entry 1 is 5 bytes at 3 and ends
        // at 8 past the 7-byte file; as the last entry either side may be at fault, so both are
        // named. In the case of data file 0 for a picture, the name RP6part0.png is not the main
        // file, and its bytes fit the now unnamed RP6part2.png.
        std::string message;         // "" when the part is whole
    } cases[] = {
        {"whole", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {}, ""},
        {"data-file numbers with a gap", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 5, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part5.wav", riff}}, ""},
        {"a picture and a file under one number", {{-1, 1, 0}, {-3, 1, 0}, {-3, 2, 0}, {1, 3, 0}},
         {3, png, png, 20}, {-1, -3, -3, 1}, {{"RP6part1.png", picture}}, ""},
        {"two entries sharing bytes", {{-1, 1, 0}, {-1, 1, 0}, {-3, 2, 0}, {1, 3, 0}},
         {3, 3, png, 20}, {-1, -1, -3, 1}, {}, ""},
        {"entries overlapping", {{-1, 1, 0}, {-1, 1, 2}, {-3, 2, 0}, {1, 3, 0}}, {3, 5, png, 20},
         {-1, -1, -3, 1}, {}, ""},
        {"gaps before and between entries", {{-1, 1, 1}, {-1, 1, 4}, {-3, 2, 0}, {1, 3, 0}},
         {2, 3, png, 20}, {-1, -1, -3, 1}, {}, ""},
        {"bytes after the last entry", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 3, png, 20}, {-1, -1, -3, 1}, {}, ""},
        {"a data file beyond the numbers in use", {{-1, 1, 0}, {-1, 1, 3}, {-3, 17, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 2 names data file 17, the other entries use numbers up to 3)"},
        {"a picture moved to data file 0", {{-1, 1, 0}, {-1, 1, 3}, {-3, 0, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 2 names the missing /RP6part0.png; its bytes fit at 0 of "
         "/RP6part2.png)"},
        {"a picture that is data file 0", {{-1, 1, 0}, {-1, 1, 3}, {-3, 0, 0}, {1, 3, 0}}, {3, 4, png, 20},
         {-1, -1, -3, 1}, {{"RP6part2.png", ""}, {"RP6part0.png", picture}}, ""},
        {"a picture that is data file 0 cut short", {{-1, 1, 0}, {-1, 1, 3}, {-3, 0, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part2.png", ""}, {"RP6part0.png", picture.substr(0, 40)}},
         "/RP6part0.png: damaged (40 bytes, entry 2 is " + std::to_string(png) + " bytes at 0)"},
        {"a picture that is data file 0 missing", {{-1, 1, 0}, {-1, 1, 3}, {-3, 0, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part2.png", ""}}, "/RP6part0.png: missing"},
        {"a lone row past data file 1", {{-1, 5, 0}}, {3}, {-1}, {},
         "/RP6part0.rp: damaged (entry 0 names data file 5, the only entry)"},
        {"rows of one file past data file 1", {{-1, 5, 0}, {-1, 5, 3}}, {3, 4}, {-1, -1}, {},
         "/RP6part0.rp: damaged (entry 0 names data file 5, the other entries use no other number "
         "from 1 up)"},
        {"a row of another type than its entry", {{-1, 1, 0}, {-1, 1, 3}, {-4, 2, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {}, "/RP6part0.rp: damaged (entry 2 of type -3 names /RP6part2.jpg)"},
        {"a short entry past the one before it", {{-1, 1, 0}, {-1, 1, 5}, {-3, 2, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {}, "/RP6part0.rp: damaged (entry 1 at 5 of /RP6part1.rp, not at 3)"},
        {"a short picture past the start", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 8}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {}, "/RP6part0.rp: damaged (entry 2 at 8 of /RP6part2.png, not at 0)"},
        {"a negative offset", {{-1, 1, -1}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {4, 4, png, 20},
         {-1, -1, -3, 1}, {}, "/RP6part0.rp: damaged (entry 0 at -1 of /RP6part1.rp, not at 0)"},
        {"a whole picture shorter than its entry", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png + 64, 20}, {-1, -1, -3, 1}, {},
         ("/RP6part0.rp and /RP6part2.png do not match (entry 2 ends at " + std::to_string(png + 64) +
          ", /RP6part2.png is whole at " + std::to_string(png) + ")")},
        {"a whole sound shorter than its entry", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 21}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp and /RP6part3.wav do not match (entry 3 ends at 21, /RP6part3.wav is whole at 20)"},
        {"the last of two whole sounds shorter than its entry",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {1, 3, 20}}, {3, 4, png, 20, 21},
         {-1, -1, -3, 1, 1}, {{"RP6part3.wav", riff + riff}},
         "/RP6part0.rp and /RP6part3.wav do not match (entry 4 ends at 41, /RP6part3.wav is whole at 40)"},
        {"a smaller whole picture in a picture's place",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-3, 4, 0}}, {3, 4, png, 20, bigPng},
         {-1, -1, -3, 1, -3}, {{"RP6part4.png", picture}},
         "/RP6part0.rp and /RP6part4.png do not match (entry 4 ends at " + std::to_string(bigPng) +
             ", /RP6part4.png is whole at " + std::to_string(png) + ")"},
        {"a picture in a sound's place", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}},
         {3, 4, png, bigPng}, {-1, -1, -3, 1}, {{"RP6part3.wav", picture}},
         "/RP6part0.rp and /RP6part3.wav do not match (entry 3 ends at " + std::to_string(bigPng) +
             ", /RP6part3.wav is whole at " + std::to_string(png) + ")"},
        {"a file cut through several entries, a picture whole past its entry",
         {{-1, 1, 0}, {-1, 1, 8}, {-3, 2, 0}, {1, 3, 0}}, {8, 6, png - 8, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp and /RP6part1.rp do not match (entry 0 is 8 bytes at 0, /RP6part1.rp ends at "
         "7; entry 2 ends at " + std::to_string(png - 8) + ", /RP6part2.png is whole at " +
             std::to_string(png) + ")"},
        {"a file cut through several entries, the other files as the table has them",
         {{-1, 1, 0}, {-1, 1, 8}, {-3, 2, 0}, {1, 3, 0}}, {8, 6, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part1.rp: damaged (7 bytes, entry 0 is 8 bytes at 0)"},
        {"the last of two sounds cut short", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {1, 3, 20}},
         {3, 4, png, 20, 20}, {-1, -1, -3, 1, 1}, {{"RP6part3.wav", riff + riff.substr(0, 19)}},
         "/RP6part3.wav: damaged (39 bytes, entry 4 is 20 bytes at 20)"},
        {"a picture cut short", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part2.png", picture.substr(0, 40)}},
         "/RP6part2.png: damaged (40 bytes, entry 2 is " + std::to_string(png) + " bytes at 0)"},
        {"a sound cut short", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part3.wav", riff.substr(0, 19)}},
         "/RP6part3.wav: damaged (19 bytes, entry 3 is 20 bytes at 0)"},
        {"a shared file cut short", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part1.rp", "ab"}},
         "/RP6part1.rp: damaged (2 bytes, entry 0 is 3 bytes at 0)"},
        {"a missing picture", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part2.png", ""}},
         "/RP6part2.png: missing"},
        {"a missing last data file", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part3.wav", ""}},
         "/RP6part3.wav: missing"},
        {"a picture moved onto a number in a gap, its own file left without a row",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {-3, 6, 0}, {-3, 4, 0}}, {3, 4, png, png, png},
         {-1, -1, -3, -3, -3}, {{"RP6part3.wav", ""}, {"RP6part5.png", picture}, {"RP6part6.png", picture}},
         "/RP6part0.rp: damaged (entry 4 names the missing /RP6part4.png; its bytes fit at 0 of "
         "/RP6part5.png)"},
        {"an empty entry's own file missing", {{-1, 4, 0}, {-1, 1, 0}, {-3, 2, 0}, {1, 3, 0}},
         {0, 4, png, 20}, {-1, -1, -3, 1}, {}, "/RP6part4.rp: missing"},
        {"data file 0 for an entry longer than the main file",
         {{-1, 0, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {5000, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 0 names data file 0, the main file)"},
        {"a picture cut to 5 bytes", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}}, {3, 4, png, 20},
         {-1, -1, -3, 1}, {{"RP6part2.png", picture.substr(0, 5)}},
         "/RP6part2.png: damaged (5 bytes, entry 2 is " + std::to_string(png) + " bytes at 0)"},
        {"more rows than ids reach", manyRows, manySizes, manyTypes, {}, ""},
        {"more rows than ids reach, one moved", manyRowsOneMoved, manySizes, manyTypes, {},
         "/RP6part2.rp: missing"},
        {"a missing last data file past numbers with a gap",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 5, 0}, {1, 6, 0}}, {3, 4, png, 20, 20},
         {-1, -1, -3, 1, 1}, {{"RP6part3.wav", ""}, {"RP6part5.wav", riff}}, "/RP6part6.wav: missing"},
        {"a data file beyond numbers with gaps", {{-1, 1, 0}, {-1, 1, 3}, {-3, 7, 0}, {1, 5, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {{"RP6part5.wav", riff}},
         "/RP6part0.rp: damaged (entry 2 names data file 7, the other entries use numbers up to 5), "
         "or /RP6part7.png: missing"},
        {"a shared entry under a picture's number", {{-1, 1, 0}, {-1, 2, 3}, {-3, 2, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 1 names the missing /RP6part2.rp; its bytes fit at 3 of /RP6part1.rp)"},
        {"a shared entry one past the numbers in use", {{-1, 4, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}},
         {3, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 0 names the missing /RP6part4.rp; its bytes fit at 0 of /RP6part1.rp)"},
        {"an empty entry under a picture's number",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-1, 2, 7}}, {3, 4, png, 20, 0},
         {-1, -1, -3, 1, -1}, {},
         "/RP6part0.rp: damaged (entry 4 of type -1 names data file 2, that of /RP6part2.png)"},
        {"a picture under a shared file's number, its own file left without a row",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 1, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 2 names the missing /RP6part1.png; its bytes fit at 0 of /RP6part2.png)"},
        {"a lone picture missing under a shared file's number",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 1, 0}, {1, 3, 0}}, {3, 4, png, 20}, {-1, -1, -3, 1},
         {{"RP6part2.png", ""}},
         "/RP6part0.rp: damaged (entry 2 of type -3 names data file 1, that of /RP6part1.rp), or "
         "/RP6part1.png: missing"},
        {"a missing picture beside a whole one of its size",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-3, 4, 0}}, {3, 4, png, 20, png},
         {-1, -1, -3, 1, -3}, {}, "/RP6part4.png: missing"},
        {"a shared file lost with its rows, another with a gap they fit",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-1, 4, 3}}, {3, 4, png, 20, 3},
         {-1, -1, -3, 1, -1}, {{"RP6part1.rp", ""}, {"RP6part4.rp", "___xyz"}}, "/RP6part1.rp: missing"},
        {"an empty entry's size damaged where its file ends and the next starts",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-1, 1, 7}, {-1, 1, 7}}, {3, 4, png, 20, 8192, 0},
         {-1, -1, -3, 1, -1, -1}, {},
         "/RP6part0.rp: damaged (entry 4 is 8192 bytes at 7, where /RP6part1.rp ends and entry 5 starts)"},
        {"the last empty entry's size damaged where its file ends",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-1, 1, 7}, {-1, 1, 7}}, {3, 4, png, 20, 0, 8192},
         {-1, -1, -3, 1, -1, -1}, {},
         "/RP6part0.rp: damaged (entry 5 is 8192 bytes at 7, /RP6part1.rp ends at 7), or /RP6part1.rp: cut short"},
        {"the last entry's size past its file's end", {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}},
         {3, 5, png, 20}, {-1, -1, -3, 1}, {},
         "/RP6part0.rp: damaged (entry 1 is 5 bytes at 3, /RP6part1.rp ends at 7), or /RP6part1.rp: cut short"},
        {"a file cut where its last entry starts, empty entries after it",
         {{-1, 1, 0}, {-1, 1, 3}, {-3, 2, 0}, {1, 3, 0}, {-1, 1, 7}, {-1, 1, 7}}, {3, 4, png, 20, 0, 0},
         {-1, -1, -3, 1, -1, -1}, {{"RP6part1.rp", "abc"}}, "/RP6part1.rp: damaged (3 bytes, entry 1 is 4 bytes at 3)"},
    };
    for (const Case& c : cases) {
        // In a file cut through several entries, sizes 8 and 6 at 0 and 8 need 14 bytes of the
        // 7-byte file. When the PNG also runs past its png - 8 entry, the table and the file are
        // named as not matching; when the other files end where the table puts them, the file
        // alone is blamed.
        SCOPED_TRACE(c.what);
        // No file of part 6 left from an earlier case or test.
        std::vector<std::filesystem::path> earlier;
        // Part 6 files from earlier cases are collected first and removed afterwards, so the
        // folder does not change while it is iterated; the error code ends the loop instead of
        // throwing when rsc does not exist yet.
        std::error_code noFolder;
        for (const auto& f : std::filesystem::directory_iterator(app.path() + "/rsc", noFolder)) {
            if (f.path().filename().string().rfind("RP6part", 0) == 0)
                earlier.push_back(f.path());
        }
        for (const std::filesystem::path& f : earlier)
            std::filesystem::remove(f);
        // The default files are written first, then each replacement, and a replacement with no
        // bytes only removes its file.
        for (const std::vector<File>* set : {&files, &c.replaced}) {
            for (const File& f : *set) {
                std::filesystem::remove(app.path() + "/rsc/" + f.name);
                if (set == &files || !f.bytes.empty())
                    app.write("rsc/" + f.name, f.bytes);
            }
        }
        // The main file holds the VFSO chunk before the RPHE chunk and no FSLM, so every entry
        // comes from its row's data file.
        app.write("rsc/RP6part0.rp", mainFile({vfsoChunk(c.rows), headerChunk(c.sizes, c.types)}));
        VMPtr<ResourcePackChunked> pack = ResourcePackChunked::newInstance()->init();
        auto check = [&] { pack->checkPart(6); };
        if (!c.message.empty())
            EXPECT_TRUE(vmThrows<java::io::IOException>(check, c.message.c_str()));
        else
            EXPECT_TRUE(checksWhole(6));
        // No part stays current after a check.
        EXPECT_EQ(ResourcePack::currentPart, -1);
    }
}

} // namespace
