#include "tq/io/resource/ResourcePackChunked.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "java/lang/Exception.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/Runtime.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"
#include "wince/byteorder.h"

namespace tq::io::resource {

using java::io::DataInputStream;
using java::lang::String;
using java::lang::StringBuffer;
using javax::microedition::lcdui::Image;

VMPtr<ResourcePackChunked> ResourcePackChunked::init()
{
    ResourcePackExtension::init();
    return VMPtr<ResourcePackChunked>(this);
}

void ResourcePackChunked::open(VMPtr<DataInputStream> in)
{
    int32_t marker = vm_nonNull(in)->readInt();
    if (marker != Chunk::ID_MARKER) {
        VMPtr<StringBuffer> text =
            StringBuffer::newInstance()->init("Invalid chunked RP file marker, expecting '");
        text->append(Chunk::idToString(Chunk::ID_MARKER))->appendCString("' instead of '");
        text->append(Chunk::idToString(marker))->appendCString("'");
        vm_throwNew<java::io::IOException>(text->toString());
    }
    int32_t version = in->readChar();
    if (version != VERSION) {
        VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("Invalid RP version, expecting '");
        text->append(VERSION)->appendCString("' instead of '")->append(version)->appendCString("'");
        vm_throwNew<java::io::IOException>(text->toString());
    }
}

void ResourcePackChunked::readChunks(VMPtr<DataInputStream> in)
{
    int32_t n = vm_nonNull(in)->readChar();
    // The table grows with the chunks read, so a damaged count ends at the
    // file's end before room is made for all it claims.
    VMPtr<ChunkArray> table = ChunkArray::newArray(std::min(n, 8));
    chunks = table;
    for (int32_t i = 0; i < n; i++) {
        if (i == table->length) {
            VMPtr<ChunkArray> bigger = ChunkArray::newArray(std::min(n, 2 * i));
            java::lang::System::arraycopy(table, 0, bigger, 0, i);
            table = bigger;
            chunks = table;
        }
        table->set(i, Chunk::readChunk(in));
    }
}

VMPtr<Chunk> ResourcePackChunked::findChunk(int32_t id)
{
    VMPtr<ChunkArray> table(chunks);
    if (!table)
        return nullptr;
    for (int32_t i = 0; i < table->length; i++) {
        VMPtr<Chunk> chunk = table->get(i);
        if (chunk && chunk->hasId(id))
            return chunk;
    }
    return nullptr;
}

bool ResourcePackChunked::hasChunk(int32_t id)
{
    return bool(findChunk(id));
}

VMPtr<Chunk> ResourcePackChunked::getChunk(int32_t id)
{
    VMPtr<Chunk> chunk = findChunk(id);
    if (!chunk) {
        VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("Missing RP chunk '");
        text->append(Chunk::idToString(id))->appendCString("'");
        vm_throwNew<java::io::IOException>(text->toString());
    }
    return chunk;
}

void ResourcePackChunked::useFileSystem()
{
    inMemory = false;
    fileSystem = vm_cast<ChunkVirtualFileSystemOrganization>(findChunk(Chunk::ID_VFSO));
}

void ResourcePackChunked::loadFileList(int32_t part)
{
    VMPtr<DataInputStream> list = getChunk(Chunk::ID_FSLM)->getInputStream();
    inMemory = true;
    int32_t total = list->readInt();
    int32_t m = list->readInt();
    if (total < 0 || m < 0)
        vm_throwNew<java::io::IOException>(_VM_literal("Negative FSLM size"));
    // Every length is checked before the block is made or a file is opened.
    if (m > (list->available() / 4))
        vm_throwNew<java::io::EOFException>();
    VMPtr<IntArray> lengths = IntArray::newArray(m);
    int64_t sum = 0;
    for (int32_t k = 0; k < m; k++) {
        int32_t length = list->readInt();
        if (length < 0)
            vm_throwNew<java::io::IOException>(_VM_literal("Negative FSLM size"));
        lengths->elements()[k] = length;
        sum += length;
    }
    int64_t entries = 0;
    for (int32_t i = 0; i < sizes->length; i++)
        entries += sizes->elements()[i];
    if (sum > total || entries > total)
        vm_throwNew<java::io::IOException>(_VM_literal("FSLM sizes beyond the data block"));
    // The files fill the block from its start; bytes past them stay 0.
    VMPtr<ByteArray> block = newBlock(total);
    for (int32_t k = 1, position = 0; k <= m; k++) {
        VMPtr<String> name = getFileName(part, k);
        VMPtr<DataInputStream> in = openResource(name);
        if (!in)
            throwMissing(name);
        int32_t length = lengths->elements()[k - 1];
        try {
            in->readFully(block, position, length);
        } catch (...) {
            closeStream(in);
            throw;
        }
        closeStream(in);
        position += length;
    }
    data = block;
    fileLengths = lengths;
}

VMPtr<ResourcePackChunked::ByteArray> ResourcePackChunked::newBlock(int32_t size)
{
    // Room for the array's own records besides its bytes.
    constexpr int64_t overhead = 256;
    VMPtr<java::lang::Runtime> runtime = java::lang::Runtime::getRuntime();
    if (size + overhead > runtime->freeMemory()) {
        runtime->gc();
        if (size + overhead > runtime->freeMemory()) {
            VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("FSLM data block of ");
            text->append(size)->appendCString(" bytes beyond the heap");
            vm_throwNew<java::io::IOException>(text->toString());
        }
    }
    return ByteArray::newArray(size);
}

VMPtr<DataInputStream> ResourcePackChunked::openPart(int32_t part)
{
    chunks = nullptr;
    fileSystem = nullptr;
    if (part < 1 || part > 7)
        return ResourcePack::openPart(part);
    VMPtr<String> name = partFile(part);
    VMPtr<DataInputStream> in = openResource(name);
    if (!in)
        throwMissing(name);
    try {
        open(in);
        readChunks(in);
        VMPtr<Chunk> header = getChunk(Chunk::ID_RPHE);
        readsData = false;
        readTables(header->getInputStream());
        if (hasChunk(Chunk::ID_VFSO))
            useFileSystem();
        else
            loadFileList(part);
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> e(caught);
        closeStream(in);
        chunks = nullptr;
        rethrowAsDamaged(name, e.get());
    } catch (...) {
        closeStream(in);
        chunks = nullptr;
        throw;
    }
    closeStream(in);
    chunks = nullptr;
    return nullptr;
}

void ResourcePackChunked::close()
{
    fileSystem = nullptr;
    fileLengths = nullptr;
    ResourcePackExtension::close();
}

VMPtr<String> ResourcePackChunked::getSourceFile(int32_t id)
{
    loadPart(id);
    VMPtr<IntArray> lengths(fileLengths);
    if (!lengths)
        return ResourcePackExtension::getSourceFile(id);
    int64_t offset = getOffset(id), end = 0;
    for (int32_t k = 0; k < lengths->length; k++) {
        end += lengths->elements()[k];
        if (offset < end)
            return getFileName(currentPart, k + 1);
    }
    return partFile(currentPart);
}

VMPtr<Image> ResourcePackChunked::getImage(int32_t id, VMPtr<ByteArray> palette)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    VMPtr<ChunkVirtualFileSystemOrganization> files(fileSystem);
    if (!palette && files && files->getOffset(index) == 0) {
        VMPtr<Image> image = Image::createImage(
            getFileName(currentPart, files->getPart(index), files->getExtension(index)));
        if (image)
            return image;
    }
    return ResourcePack::getImage(id, palette);
}

VMPtr<String> ResourcePackChunked::getEntryFileName(int32_t id)
{
    loadPart(id);
    VMPtr<ChunkVirtualFileSystemOrganization> files(fileSystem);
    if (!files)
        return ResourcePack::getEntryFileName(id);
    return getFileName(currentPart, files->getPart(id), files->getExtension(id));
}

// ---- Checking a VFSO part ----

namespace {

// One entry as the tables place it.
struct Placed {
    int32_t index;
    int32_t file;
    int32_t offset;
    int32_t size;
    int64_t end() const { return int64_t(offset) + size; }
};

// IOException "<name>: damaged (<what>)".
[[noreturn]] void throwDamaged(const VMPtr<String>& name, const VMPtr<StringBuffer>& what)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init(name);
    text->appendCString(": damaged (")->append(what->toString())->appendCString(")");
    vm_throwNew<java::io::IOException>(text->toString());
}

VMPtr<StringBuffer> entryText(int32_t index)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("entry ");
    text->append(index);
    return text;
}

// Whether the file's own format shows all of its length bytes are there: a
// PNG that ends with its IEND chunk, a RIFF file whose length field counts
// them. in is at the file's start; it is read from.
bool showsWhole(const VMPtr<DataInputStream>& in, int32_t length)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (length < 20)
        return false;
    try {
        VMPtr<ResourcePack::ByteArray> head = ResourcePack::ByteArray::newArray(12);
        in->readFully(head);
        const auto* h = reinterpret_cast<const uint8_t*>(head->elements());
        if (std::equal(h, h + 4, reinterpret_cast<const uint8_t*>("RIFF")))
            return readLE32(h + 4) == uint32_t(length) - 8;
        if (!std::equal(png, png + 8, h))
            return false;
        in->skipBytes(length - 24);
        in->readFully(head);
        return std::equal(iend, iend + 12, reinterpret_cast<const uint8_t*>(head->elements()));
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> unreadable(caught);
        return false;
    }
}

// How many data files the entries use; an entry whose file is not one of
// 1 to that many contradicts the numbering from 1 without gaps.
int32_t checkNumbering(const std::vector<Placed>& entries, const VMPtr<String>& main)
{
    std::vector<int32_t> numbers;
    for (const Placed& e : entries)
        numbers.push_back(e.file);
    std::sort(numbers.begin(), numbers.end());
    int32_t files = int32_t(std::unique(numbers.begin(), numbers.end()) - numbers.begin());
    for (const Placed& e : entries) {
        if (e.file < 1 || e.file > files) {
            VMPtr<StringBuffer> what = entryText(e.index);
            what->appendCString(" names data file ")->append(e.file);
            throwDamaged(main, what->appendCString(", not one of 1 to ")->append(files));
        }
    }
    return files;
}

// Where each file's entries end; they must lie back to back from its start.
std::vector<int64_t> checkBackToBack(std::vector<Placed> entries,
                                     const VMPtr<VMArray<String, 1>>& names,
                                     const VMPtr<String>& main)
{
    std::sort(entries.begin(), entries.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.file, a.offset, a.size) < std::tie(b.file, b.offset, b.size);
    });
    std::vector<int64_t> ends(size_t(names->length), 0);
    for (const Placed& e : entries) {
        int64_t& end = ends[size_t(e.file)];
        if (e.offset != end) {
            VMPtr<StringBuffer> what = entryText(e.index);
            what->appendCString(" at ")->append(e.offset)->appendCString(" of ");
            what->append(names->get(e.file))->appendCString(", not at ");
            throwDamaged(main, what->appendCString(std::to_string(end).c_str()));
        }
        end = e.end();
    }
    return ends;
}

} // namespace

void ResourcePackChunked::checkEntryFiles(int32_t part)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    if (!table) {
        ResourcePackExtension::checkEntryFiles(part);
        return;
    }
    VMPtr<String> main = partFile(part);
    std::vector<Placed> entries;
    try {
        for (int32_t i = 0; i < sizes->length; i++)
            entries.push_back({i, table->getPart(i), table->getOffset(i), sizes->elements()[i]});
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> e(caught);
        rethrowAsDamaged(main, e.get());
    }
    int32_t files = checkNumbering(entries, main);

    // One name for each file, taken from its first entry.
    VMPtr<VMArray<String, 1>> names = VMArray<String, 1>::newArray(files + 1);
    std::vector<int32_t> first(size_t(files) + 1, -1);
    for (const Placed& e : entries) {
        VMPtr<String> name = getEntryFileName(e.index);
        if (first[size_t(e.file)] < 0) {
            first[size_t(e.file)] = e.index;
            names->set(e.file, name);
        } else if (!name->equals(names->get(e.file))) {
            VMPtr<StringBuffer> what = entryText(e.index);
            what->appendCString(" names ")->append(name)->appendCString(", entry ");
            what->append(first[size_t(e.file)])->appendCString(" ")->append(names->get(e.file));
            throwDamaged(main, what);
        }
    }
    std::vector<int64_t> ends = checkBackToBack(entries, names, main);

    // Each file found and as long as its entries.
    for (int32_t file = 1; file <= files; file++) {
        const Placed& e = entries[size_t(first[size_t(file)])];
        VMPtr<String> name = names->get(file);
        VMPtr<DataInputStream> in = openResource(name);
        if (!in) {
            // An entry of another type than its row says names a file its
            // writer never made.
            if (types->elements()[e.index] != table->getType(e.index)) {
                VMPtr<StringBuffer> what = entryText(e.index);
                what->appendCString(" of type ")->append(int32_t(types->elements()[e.index]));
                throwDamaged(main, what->appendCString(" names ")->append(name));
            }
            throwMissing(name);
        }
        int32_t length = in->available();
        int64_t end = ends[size_t(file)];
        bool whole = length < end && showsWhole(in, length);
        closeStream(in);
        if (length > end || whole) {
            VMPtr<StringBuffer> what = StringBuffer::newInstance()->init(name);
            what->appendCString(" has ")->append(length)->appendCString(" bytes, its entries end at ");
            throwDamaged(main, what->appendCString(std::to_string(end).c_str()));
        }
        for (const Placed& cut : entries) {
            if (cut.file == file && cut.end() > length)
                throwShort(name, length, cut.index, cut.size, cut.offset);
        }
    }
}

VMPtr<String> ResourcePackChunked::partFile(int32_t part)
{
    if (part < 1 || part > 7)
        return ResourcePack::partFile(part);
    return getFileName(part, 0);
}

VMPtr<String> ResourcePackChunked::entryFile(int32_t index, int32_t& skip)
{
    VMPtr<ChunkVirtualFileSystemOrganization> files(fileSystem);
    if (!files)
        return ResourcePack::entryFile(index, skip);
    VMPtr<String> name = getEntryFileName(index);
    skip = files->getOffset(index);
    return name;
}

} // namespace tq::io::resource

VM_REGISTER_CLASS(tq::io::resource::ResourcePackChunked, "tq.io.resource.ResourcePackChunked",
                  "tq.io.resource.ResourcePackExtension",
                  "..\\src\\tq_io_resource_ResourcePackChunked", nullptr);
