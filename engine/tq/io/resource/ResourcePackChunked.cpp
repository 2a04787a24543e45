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

// ---- Blaming a VFSO table ----

namespace {

VMPtr<StringBuffer> entryText(int32_t index)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("entry ");
    text->append(index);
    return text;
}

// "entry <i> is <size> bytes at <offset>".
VMPtr<StringBuffer> placedText(int32_t index, int32_t size, int32_t offset)
{
    VMPtr<StringBuffer> text = entryText(index);
    text->appendCString(" is ")->append(size)->appendCString(" bytes at ")->append(offset);
    return text;
}

// "entry <i> ends at <end>, <file> is whole at <length>".
VMPtr<StringBuffer> wholeText(int32_t index, int64_t end, VMPtr<String> file, int32_t length)
{
    VMPtr<StringBuffer> text = entryText(index);
    text->appendCString(" ends at ")->appendCString(std::to_string(end).c_str());
    text->appendCString(", ")->append(file)->appendCString(" is whole at ")->append(length);
    return text;
}

// "<table text>, or <file>: <what>", where either may be at fault.
VMPtr<String> eitherText(VMPtr<String> table, VMPtr<String> file, const char* what)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init(table);
    text->appendCString(", or ")->append(file)->appendCString(": ")->appendCString(what);
    return text->toString();
}

// "<table> and <file> do not match (<what>)", where the two disagree and
// either may be the wrong one.
VMPtr<String> mismatchText(VMPtr<String> table, VMPtr<String> file, VMPtr<StringBuffer> what)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init(table);
    text->appendCString(" and ")->append(file)->appendCString(" do not match (");
    text->append(what->toString())->appendCString(")");
    return text->toString();
}

} // namespace

// A RIFF whose length field counts the bytes, or a PNG that ends with its
// IEND chunk at the file's end, is whole there; a RIFF that counts more, a
// PNG that does not end so, and an entry of either type too short for its
// head, or an empty file, are cut (a table cannot make a file so).
ResourcePackChunked::Shown ResourcePackChunked::formatShows(const VMPtr<DataInputStream>& in,
                                                            int32_t offset, int32_t length,
                                                            bool typed)
{
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static const uint8_t iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (offset < 0)
        return Shown::Nothing;
    int32_t rest = length - offset;
    if (rest < 12)
        return typed || length == 0 ? Shown::Cut : Shown::Nothing;
    try {
        VMPtr<ResourcePack::ByteArray> head = ResourcePack::ByteArray::newArray(12);
        in->skipBytes(offset);
        in->readFully(head);
        const auto* h = reinterpret_cast<const uint8_t*>(head->elements());
        if (std::equal(h, h + 4, reinterpret_cast<const uint8_t*>("RIFF"))) {
            int64_t counted = int64_t(readLE32(h + 4)) + 8;
            return counted == rest ? Shown::Whole : counted > rest ? Shown::Cut : Shown::Nothing;
        }
        if (!std::equal(png, png + 8, h))
            return Shown::Nothing;
        if (rest < 24)
            return Shown::Cut;
        in->skipBytes(rest - 24);
        in->readFully(head);
        bool ends = std::equal(iend, iend + 12, reinterpret_cast<const uint8_t*>(head->elements()));
        return ends ? Shown::Whole : Shown::Cut;
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> unreadable(caught);
        return Shown::Nothing;
    }
}

ResourcePackChunked::Shown ResourcePackChunked::fileShows(VMPtr<String> name,
                                                          VMPtr<String> extension,
                                                          int32_t offset, int32_t length)
{
    bool typed = extension->equals(_VM_literal("png")) || extension->equals(_VM_literal("wav"));
    VMPtr<DataInputStream> in = openResource(name);
    if (!in)
        return Shown::Nothing;
    Shown shown = formatShows(in, offset, length, typed);
    closeStream(in);
    return shown;
}

int32_t ResourcePackChunked::rows()
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    return std::min({sizes->length, table->getEntryCount(), kEntriesPerPart});
}

VMPtr<String> ResourcePackChunked::rowFile(int32_t part, int32_t index)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    return getFileName(part, table->getPart(index), table->getExtension(index));
}

std::vector<ResourcePackChunked::Placed> ResourcePackChunked::placedIn(int32_t number,
                                                                      VMPtr<String> extension,
                                                                      int32_t except)
{
    // A file's name is its number and extension: rows are matched by those.
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    std::vector<Placed> entries;
    for (int32_t i = 0; i < rows(); i++) {
        if (i != except && table->getPart(i) == number && table->getExtension(i)->equals(extension))
            entries.push_back({i, table->getOffset(i), sizes->elements()[i]});
    }
    return entries;
}

void ResourcePackChunked::blameNumber(int32_t part, int32_t index, VMPtr<String> name, bool missing)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    int32_t file = table->getPart(index);
    VMPtr<StringBuffer> what = entryText(index);
    what->appendCString(" names data file ")->append(file);
    // Its writer keeps the entries out of the main file, number 0 with the
    // extension rp; 0 with another extension is a data file's.
    if (name->equals(partFile(part))) {
        what->appendCString(", the main file");
        vm_throwNew<java::io::IOException>(damagedText(partFile(part), what->toString()));
    }
    if (!missing)
        return;
    std::vector<int32_t> others;
    for (int32_t i = 0; i < rows(); i++) {
        if (table->getPart(i) != file && table->getPart(i) > 0)
            others.push_back(table->getPart(i));
    }
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    int32_t highest = others.empty() ? 0 : others.back();
    // It numbers the data files from 1 on without gaps: one past the
    // highest the others use, plus one, is none it made. One gap in the
    // others may be this row's own file; more, which the format allows,
    // show a pack made otherwise, whose file of that number may have been
    // lost.
    if (file <= int64_t(highest) + 1)
        return;
    if (!others.empty())
        what->appendCString(", the other entries use numbers up to ")->append(highest);
    else if (rows() == 1)
        what->appendCString(", the only entry");
    else
        what->appendCString(", the other entries use no other number from 1 up");
    VMPtr<String> damaged = damagedText(partFile(part), what->toString());
    bool gaps = highest - int32_t(others.size()) > 1;
    if (gaps)
        vm_throwNew<java::io::IOException>(eitherText(damaged, name, "missing"));
    vm_throwNew<java::io::IOException>(damaged);
}

void ResourcePackChunked::blameType(int32_t part, int32_t index, VMPtr<String> name)
{
    // The file's name takes its extension from the row's type.
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    if (types->elements()[index] == table->getType(index))
        return;
    VMPtr<StringBuffer> what = entryText(index);
    what->appendCString(" of type ")->append(int32_t(types->elements()[index]));
    what->appendCString(" names ")->append(name);
    vm_throwNew<java::io::IOException>(damagedText(partFile(part), what->toString()));
}

void ResourcePackChunked::blameMoved(int32_t part, int32_t index, VMPtr<String> name)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    int32_t file = table->getPart(index);
    VMPtr<String> extension = table->getExtension(index);
    int64_t offset = table->getOffset(index);
    int64_t end = offset + sizes->elements()[index];
    // Where an empty entry fits tells nothing.
    if (end <= offset)
        return;
    // The file it came from: one another row names, or one without a row
    // beside those (its writer numbers them without gaps).
    std::vector<int64_t> numbers;
    for (int32_t i = 0; i < rows(); i++) {
        int64_t number = table->getPart(i);
        if (i != index && number != file)
            numbers.insert(numbers.end(), {number - 1, number, number + 1});
    }
    for (int32_t k = 1; k <= rows() + 1; k++)
        numbers.push_back(k);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (int64_t number : numbers) {
        if (number < 0 || number > INT32_MAX || number == file)
            continue;
        VMPtr<String> home = getFileName(part, int32_t(number), extension);
        int32_t length = home->equals(partFile(part)) ? -1 : fileLength(home);
        if (offset < 0 || end > length)
            continue;
        bool from = offset == 0, to = end == length, unused = true;
        for (const Placed& e : placedIn(int32_t(number), extension, index)) {
            int64_t last = int64_t(e.offset) + e.size;
            from = from || last == offset;
            to = to || e.offset == end;
            unused = unused && (e.offset >= end || last <= offset);
        }
        if (from && to && unused) {
            VMPtr<StringBuffer> what = entryText(index);
            what->appendCString(" names the missing ")->append(name);
            what->appendCString("; its bytes fit at ");
            what->appendCString(std::to_string(offset).c_str());
            what->appendCString(" of ")->append(home);
            vm_throwNew<java::io::IOException>(damagedText(partFile(part), what->toString()));
        }
    }
}

void ResourcePackChunked::blameSharedNumber(int32_t part, int32_t index, VMPtr<String> name)
{
    // Its writer gives each file a number of its own, so a number that
    // names a file of another type that is there is damaged; unless the
    // entry's bytes fit nowhere else, when its own file may be what was
    // lost.
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    int32_t file = table->getPart(index);
    for (int32_t i = 0; i < rows(); i++) {
        if (table->getPart(i) != file)
            continue;
        VMPtr<String> other = rowFile(part, i);
        if (other->equals(name) || fileLength(other) < 0)
            continue;
        VMPtr<StringBuffer> what = entryText(index);
        what->appendCString(" of type ")->append(int32_t(types->elements()[index]));
        what->appendCString(" names data file ")->append(file)->appendCString(", that of ");
        what->append(other);
        VMPtr<String> damaged = damagedText(partFile(part), what->toString());
        vm_throwNew<java::io::IOException>(sizes->elements()[index] > 0
                                               ? eitherText(damaged, name, "missing")
                                               : damaged);
    }
}

void ResourcePackChunked::blameMissing(int32_t part, int32_t index, VMPtr<String> name)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    if (!table || index >= rows())
        return;
    blameNumber(part, index, name, true);
    blameType(part, index, name);
    // A file lost takes all its rows with it; one damaged number moves one
    // row out of the file that holds its bytes, leaving its place there
    // free: between that file's other entries, or the whole file.
    if (!placedIn(table->getPart(index), table->getExtension(index), index).empty())
        return;
    blameMoved(part, index, name);
    blameSharedNumber(part, index, name);
}

void ResourcePackChunked::blameShort(int32_t part, int32_t index, VMPtr<String> name,
                                     int32_t length)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    if (!table || index >= rows())
        return;
    blameNumber(part, index, name, false);
    // Its writer lays each file's entries back to back from its start: a
    // file cut short leaves them so, a damaged offset or size does not.
    VMPtr<String> extension = table->getExtension(index);
    std::vector<Placed> entries = placedIn(table->getPart(index), extension, -1);
    std::sort(entries.begin(), entries.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.offset, a.size) < std::tie(b.offset, b.size);
    });
    int64_t end = 0;
    for (const Placed& e : entries) {
        if (e.offset != end) {
            VMPtr<StringBuffer> what = entryText(e.index);
            what->appendCString(" at ")->append(e.offset)->appendCString(" of ")->append(name);
            what->appendCString(", not at ")->appendCString(std::to_string(end).c_str());
            vm_throwNew<java::io::IOException>(damagedText(partFile(part), what->toString()));
        }
        end += e.size;
    }
    // Back to back, only the last entry runs past the end. Where its own
    // format shows it whole there, the file and the table disagree and
    // either may be the wrong one (a damaged size, or another whole file
    // put in its place).
    int32_t offset = table->getOffset(index);
    end = int64_t(offset) + sizes->elements()[index];
    Shown shown = fileShows(name, extension, offset, length);
    if (shown == Shown::Whole) {
        vm_throwNew<java::io::IOException>(
            mismatchText(partFile(part), name, wholeText(index, end, name, length)));
    }
    // The file holds all its other entries and its end cuts this one, whose
    // bytes do not tell: its size is damaged, or the file was cut within
    // it. Its writer places each entry where the one before ends, so a
    // later entry placed at the file's end, where this one starts, shows
    // this one held no bytes.
    if (shown == Shown::Cut)
        return;
    const Placed* after = nullptr;
    for (const Placed& e : entries) {
        if (e.index != index && int64_t(e.offset) + e.size > length)
            return blameOtherTable(part, index, name, length);
        bool later = e.index > index && e.offset == offset && offset == length;
        if (later && (!after || e.index < after->index))
            after = &e;
    }
    VMPtr<StringBuffer> what = placedText(index, sizes->elements()[index], offset);
    if (after) {
        what->appendCString(", where ")->append(name)->appendCString(" ends and entry ");
        what->append(after->index)->appendCString(" starts");
        vm_throwNew<java::io::IOException>(damagedText(partFile(part), what->toString()));
    }
    what->appendCString(", ")->append(name)->appendCString(" ends at ")->append(length);
    vm_throwNew<java::io::IOException>(
        eitherText(damagedText(partFile(part), what->toString()), name, "cut short"));
}

void ResourcePackChunked::blameOtherTable(int32_t part, int32_t index, VMPtr<String> name,
                                          int32_t length)
{
    // A file cut short ends before its entries, and so do whole files read
    // through a table made for others (another part's): a file whole by its
    // own format where the table ends it elsewhere shows the table may be
    // the wrong one.
    VMPtr<String> elsewhere = wholeElsewhere(part, name);
    if (!elsewhere)
        return;
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    VMPtr<StringBuffer> what = placedText(index, sizes->elements()[index], table->getOffset(index));
    what->appendCString(", ")->append(name)->appendCString(" ends at ")->append(length);
    what->appendCString("; ")->append(elsewhere);
    vm_throwNew<java::io::IOException>(mismatchText(partFile(part), name, what));
}

VMPtr<String> ResourcePackChunked::wholeElsewhere(int32_t part, VMPtr<String> except)
{
    VMPtr<ChunkVirtualFileSystemOrganization> table(fileSystem);
    // A file's last entry is the one that ends last, not an empty one there.
    auto byEnd = [](const Placed& a, const Placed& b) {
        return std::make_tuple(int64_t(a.offset) + a.size, a.size) <
               std::make_tuple(int64_t(b.offset) + b.size, b.size);
    };
    for (int32_t i = 0; i < rows(); i++) {
        // Each file once, at its first row.
        VMPtr<String> extension = table->getExtension(i);
        std::vector<Placed> entries = placedIn(table->getPart(i), extension, -1);
        if (entries.front().index != i)
            continue;
        VMPtr<String> name = rowFile(part, i);
        int32_t length = fileLength(name);
        if (name->equals(except) || name->equals(partFile(part)) || length < 0)
            continue;
        const Placed& last = *std::max_element(entries.begin(), entries.end(), byEnd);
        int64_t end = int64_t(last.offset) + last.size;
        if (end != length && fileShows(name, extension, last.offset, length) == Shown::Whole)
            return wholeText(last.index, end, name, length)->toString();
    }
    return nullptr;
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
