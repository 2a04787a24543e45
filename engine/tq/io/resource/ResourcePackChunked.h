#pragma once
// tq.io.resource.ResourcePackChunked: the engine's pack. Parts 1 to 7 are
// chunked: a main file "/RP<p>part0.rp" holding the marker "%RP%", version 4,
// a 16-bit chunk count and the chunks: "RPHe" (the entry tables, always),
// then "VFSO" (each entry in a data file of its own at an offset; preferred)
// or "FSLM" (data files 1 .. m read in turn into one block of the listed
// total, whose bytes past the files stay 0). Other parts are
// plain packs. Failures while a main file is read become RuntimeException
// "<file>: damaged (<the failure's text>)"; a missing file throws IOException
// "<file>: missing".

#include <cstdint>
#include <vector>

#include "tq/io/resource/Chunk.h"
#include "tq/io/resource/ChunkVirtualFileSystemOrganization.h"
#include "tq/io/resource/ResourcePackExtension.h"

namespace tq::io::resource {

class ResourcePackChunked : public ResourcePackExtension {
    VM_CLASS(ResourcePackChunked, ResourcePackExtension)

    using ChunkArray = VMArray<Chunk, 1>;

    static constexpr int32_t VERSION = 4;

    VMPtr<ResourcePackChunked> init();

    // Without a palette, a VFSO entry that is a whole data file is decoded
    // from the file by name.
    VMPtr<javax::microedition::lcdui::Image> getImage(int32_t id, VMPtr<ByteArray> palette) override;
    VMPtr<java::lang::String> getEntryFileName(int32_t id) override;
    // Also forgets the data-file table and the data files' lengths, so
    // tables read later from a stream never resolve through the previous
    // part's files.
    void close() override;
    // In a part held in one block, the data file the entry's first byte
    // came from (the main file for the zeros past the files).
    VMPtr<java::lang::String> getSourceFile(int32_t id) override;
    // Reads a chunked part's tables and data layout; answers null.
    VMPtr<java::io::DataInputStream> openPart(int32_t part) override;
    // The first chunk with the id, else IOException "Missing RP chunk '<id>'".
    virtual VMPtr<Chunk> getChunk(int32_t id);

    // Reads and checks the marker and the version.
    static void open(VMPtr<java::io::DataInputStream> in);
    void readChunks(VMPtr<java::io::DataInputStream> in);
    VMPtr<Chunk> findChunk(int32_t id);
    bool hasChunk(int32_t id);
    void useFileSystem();
    void loadFileList(int32_t part);

    VMField<ChunkArray> chunks;
    VMField<ChunkVirtualFileSystemOrganization> fileSystem;
    // The data files' lengths of an FSLM part.
    VMField<IntArray> fileLengths;

protected:
    // With a VFSO table, these rules run, in turn, before a data file that
    // is missing or shorter than its entry is named alone; the first that
    // holds throws IOException with the message under it (<main> the part's
    // main file, <file> the data file, <other> another data file).
    // - A row names the main file (number 0, extension rp):
    //     <main>: damaged (entry <i> names data file 0, the main file)
    // - A missing file's number is past the highest the other rows use, plus one:
    //     <main>: damaged (entry <i> names data file <n>, the other entries use numbers up to <h>)
    //     (", the only entry" or ", the other entries use no other number from 1 up" when
    //     no other row uses one; ", or <file>: missing" after it where their numbers have gaps)
    // - A missing file's row is of another type than its entry:
    //     <main>: damaged (entry <i> of type <t> names <file>)
    // - A missing file's lone row has bytes that fit unused in another file of its type:
    //     <main>: damaged (entry <i> names the missing <file>; its bytes fit at <offset> of <other>)
    // - A missing file's lone row has the number of another type's file that is there:
    //     <main>: damaged (entry <i> of type <t> names data file <n>, that of <other>), or <file>: missing
    //     (without the "or" for an empty entry)
    // - A short file's entries are not back to back from its start:
    //     <main>: damaged (entry <i> at <offset> of <file>, not at <end>)
    // - A short last entry's bytes are whole by their own format (RIFF, PNG):
    //     <main> and <file> do not match (entry <i> ends at <end>, <file> is whole at <length>)
    // - A short last entry starts where the file ends, and so does a later one:
    //     <main>: damaged (entry <i> is <size> bytes at <offset>, where <file> ends and entry <j> starts)
    // - A short last entry's bytes show nothing:
    //     <main>: damaged (entry <i> is <size> bytes at <offset>, <file> ends at <length>), or <file>: cut short
    // - A file ends before several entries, and another is whole past where the table ends it
    //   (not tried when the first short entry's own bytes show it cut, RIFF or PNG: the file
    //   is then named alone):
    //     <main> and <file> do not match (entry <i> is <size> bytes at <offset>, <file> ends at
    //     <length>; entry <j> ends at <end>, <other> is whole at <l>)
    void blameMissing(int32_t part, int32_t index, VMPtr<java::lang::String> name) override;
    void blameShort(int32_t part, int32_t index, VMPtr<java::lang::String> name,
                    int32_t length) override;
    // With a VFSO table, the entry's data file and its offset there.
    VMPtr<java::lang::String> entryFile(int32_t index, int32_t& skip) override;
    // "/RP<p>part0.rp" for the chunked parts.
    VMPtr<java::lang::String> partFile(int32_t part) override;

private:
    // An entry of the VFSO table as it places it.
    struct Placed {
        int32_t index;
        int32_t offset;
        int32_t size;
    };

    // What a data file's own format tells of its bytes from an offset to
    // its end (RIFF and PNG; a .png or .wav too short for its head is cut).
    enum class Shown { Nothing, Whole, Cut };
    static Shown formatShows(const VMPtr<java::io::DataInputStream>& in, int32_t offset,
                             int32_t length, bool typed);
    Shown fileShows(VMPtr<java::lang::String> name, VMPtr<java::lang::String> extension,
                    int32_t offset, int32_t length);
    // The data file the row names.
    VMPtr<java::lang::String> rowFile(int32_t part, int32_t index);
    // The entries other than except that the table puts in the data file of
    // that number and extension.
    std::vector<Placed> placedIn(int32_t number, VMPtr<java::lang::String> extension,
                                 int32_t except);
    // The rules of blameMissing and blameShort, one a function.
    // A data-file number its writer cannot have made: the main file's; with
    // missing, one past the highest the other rows use plus one.
    void blameNumber(int32_t part, int32_t index, VMPtr<java::lang::String> name, bool missing);
    // A row of another type than its entry.
    void blameType(int32_t part, int32_t index, VMPtr<java::lang::String> name);
    // A row alone in naming a missing file, whose bytes fit in another.
    void blameMoved(int32_t part, int32_t index, VMPtr<java::lang::String> name);
    // A row alone in naming a missing file, under another type's number.
    void blameSharedNumber(int32_t part, int32_t index, VMPtr<java::lang::String> name);
    // A file that ends before several of its entries, while another is
    // whole where the table ends it elsewhere.
    void blameOtherTable(int32_t part, int32_t index, VMPtr<java::lang::String> name,
                         int32_t length);
    // "entry <i> ends at <end>, <file> is whole at <length>" for the first
    // data file of the part other than except that is whole by its own
    // format where the table ends its last entry elsewhere; else null.
    VMPtr<java::lang::String> wholeElsewhere(int32_t part, VMPtr<java::lang::String> except);
    // A zero-filled block for an FSLM part; a size the heap cannot hold
    // throws IOException before any room is made.
    static VMPtr<ByteArray> newBlock(int32_t size);
    // The entries that have both a size and a VFSO row.
    int32_t rows();

    VM_FIELDS(chunks, fileSystem, fileLengths)
};

} // namespace tq::io::resource
