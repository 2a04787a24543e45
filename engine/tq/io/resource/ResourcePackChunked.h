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
    // With a VFSO table, a data file that is missing or shorter than its
    // entry is blamed on the main file when the table shows the fault is
    // its own (IOException "<main file>: damaged (<what>)"): a file number
    // below 1, or past the highest the other entries use plus one; a row
    // whose type differs from its entry's; a row alone in naming a missing
    // file whose bytes (one or more) fit unused between the entries of
    // another file of its type (or a whole file no row names), or whose
    // entry is empty under the number of a file of another type that is
    // there;
    // entries of the short file that are not back to back from its start,
    // a short last entry whose bytes show themselves whole (RIFF, PNG), or
    // one that starts where the file ends and a later entry of the file
    // starts too. Where either may be at fault both are named, "<main
    // file>: damaged (<what>), or <file>: missing" for a number past the
    // others where they have gaps, or a lone row under the number of a file
    // of another type otherwise, and "..., or <file>: cut short" for a last
    // entry that the file's end cuts and whose bytes do not show it cut.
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

    // The data file the row names.
    VMPtr<java::lang::String> rowFile(int32_t part, int32_t index);
    // The entries other than except that the table puts in the data file of
    // that number and extension.
    std::vector<Placed> placedIn(int32_t number, VMPtr<java::lang::String> extension,
                                 int32_t except);
    // Blames the table for a data-file number its writer cannot have made
    // (below 1; with missing, past the highest the other rows use plus one),
    // and the named file too where gaps in the other numbers leave room for
    // a pack made otherwise.
    void blameNumber(int32_t part, int32_t index, VMPtr<java::lang::String> name, bool missing);
    // A zero-filled block for an FSLM part; a size the heap cannot hold
    // throws IOException before any room is made.
    static VMPtr<ByteArray> newBlock(int32_t size);
    // The entries that have both a size and a VFSO row.
    int32_t rows();

    VM_FIELDS(chunks, fileSystem, fileLengths)
};

} // namespace tq::io::resource
