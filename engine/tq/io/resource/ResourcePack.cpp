/*
 * Holds one part's entry tables at a time and serves entries by id, loading the part named by id
 * >> 10 before each lookup and checking the index with entryIndex. readTables decodes a table
 * stream; loadPart, through openPart, opens a part's file and feeds it to readTables. Two modes
 * share the lookups: in in-memory mode an entry is a slice of the data block at the sum of the
 * sizes before it, otherwise the entry is read from a file of its own through entryFile and
 * readNamedFile. currentPart is static, so every instance shares which part is current. checkPart,
 * checkEntryFile and the blame hooks check each entry's file without reading the entries.
 */
#include "tq/io/resource/ResourcePack.h"

#include <algorithm>

#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "java/lang/Class.h"
#include "java/lang/Exception.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/RuntimeException.h"
#include "java/lang/System.h"
#include "tq/Resources.h"
#include "tq/TqCanvas.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"
#include "wince/byteorder.h"

namespace tq::io::resource {

using java::io::DataInputStream;
using java::lang::String;
using java::lang::StringBuffer;

VMPtr<ResourcePack> ResourcePack::init()
{
    return VMPtr<ResourcePack>(this);
}

void ResourcePack::throwMissing(VMPtr<String> name)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init(name);
    text->appendCString(": missing");
    vm_throwNew<java::io::IOException>(text->toString());
}

VMPtr<String> ResourcePack::damagedText(VMPtr<String> name, VMPtr<String> what)
{
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init(name);
    text->appendCString(": damaged (")->append(what)->appendCString(")");
    return text->toString();
}

void ResourcePack::rethrowAsDamaged(VMPtr<String> name, java::lang::Object* caught)
{
    // caught must be a Throwable; its toString text becomes the part in parentheses.
    VMPtr<java::lang::Throwable> e(dynamic_cast<java::lang::Throwable*>(caught));
    vm_throwNew<java::lang::RuntimeException>(damagedText(name, e->toString()));
}

int32_t ResourcePack::entryIndex(int32_t id)
{
    // id (2 << 10) | 7 = 2055 gives index 7; sizes is null while the pack is closed, which throws
    // here too.
    int32_t index = id & 1023;
    if (!sizes || index >= sizes->length) {
        VMPtr<StringBuffer> text = StringBuffer::newInstance()->init("No pack entry ");
        text->append(index);
        vm_throwNew<java::io::IOException>(text->toString());
    }
    return index;
}

VMPtr<ResourcePack::ByteArray> ResourcePack::readBlock(DataInputStream* in, int32_t length)
{
    VMPtr<DataInputStream> source(in);
    if (length < 0)
        vm_throwNew<java::io::IOException>(_VM_literal("Negative pack data length"));
    VMPtr<ByteArray> block = source->readNBytes(length);
    // readNBytes returns fewer bytes when the data ends, so a short block is reported as
    // EOFException.
    if (block->length < length)
        vm_throwNew<java::io::EOFException>();
    return block;
}

void ResourcePack::closeStream(VMPtr<DataInputStream> in)
{
    try {
        if (in)
            in->close();
    } catch (java::lang::Exception* caught) {
        // An exception from close is caught and dropped, so callers already handling another
        // failure keep theirs.
        VMPtr<java::lang::Exception> dropped(caught);
    }
}

void ResourcePack::close()
{
    types = nullptr;
    sizes = nullptr;
    data = nullptr;
    currentPart = -1;
    // A hook for subclasses; the base does nothing.
    clearExtension();
}

bool ResourcePack::readTables(VMPtr<DataInputStream> in)
{
    // Closing first means the tables stay null if any read below throws; the new arrays are stored
    // only at the end.
    close();
    currentPart = 0;
    // Bit 0 of the flag byte picks 4-byte sizes, else 2-byte; the count is unsigned 16-bit, so raw
    // is at most 65535 * 4 bytes.
    int32_t width = (vm_nonNull(in)->read() & 1) ? 4 : 2;
    int32_t count = in->readChar();
    VMPtr<ByteArray> raw = ByteArray::newArray(count * width);
    in->readFully(raw);
    VMPtr<IntArray> entrySizes = IntArray::newArray(count);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(raw->elements());
    int32_t* out = entrySizes->elements();
    // The sum is 64-bit, so many large sizes cannot wrap before it is compared with the block
    // length.
    int64_t total = 0;
    for (int32_t i = 0; i < count; i++, p += width) {
        uint32_t size = width == 4 ? readBE32(p) : readBE16(p);
        if (size > uint32_t(INT32_MAX))
            vm_throwNew<java::io::IOException>(_VM_literal("Pack entry size out of range"));
        out[i] = int32_t(size);
        total += size;
    }
    VMPtr<ByteArray> entryTypes = ByteArray::newArray(count);
    in->readFully(entryTypes);
    VMPtr<ByteArray> block;
    if (readsData) {
        int32_t length = in->readInt();
        // A negative length skips this test and is rejected by readBlock; e.g. sizes totalling 300
        // against a block of 200 throw here before any block is read.
        if (length >= 0 && total > length)
            vm_throwNew<java::io::IOException>(_VM_literal("Pack entries beyond the data block"));
        block = readBlock(in.get(), length);
    }
    sizes = entrySizes;
    types = entryTypes;
    data = block;
    return true;
}

bool ResourcePack::readFrom(VMPtr<DataInputStream> in, bool keepMode)
{
    if (!in) {
        close();
        return false;
    }
    // With keepMode true the current mode flags are kept.
    if (!keepMode) {
        inMemory = true;
        readsData = true;
    }
    return readTables(in);
}

void ResourcePack::loadPart(int32_t id)
{
    // Part 3 for id 3077. A negative part closes the pack and leaves no part current, so the
    // lookup then throws "No pack entry".
    int32_t part = id >> 10;
    if (part == 0 || part == currentPart)
        return;
    close();
    if (part > 0) {
        VMPtr<DataInputStream> in = openPart(part);
        // A null stream means openPart read the tables itself, so only currentPart is set.
        if (in) {
            try {
                readTables(in);
            } catch (...) {
                // readTables set currentPart to 0 before failing; close puts it back to -1.
                close();
                closeStream(in);
                throw;
            }
            in->close();
        }
        currentPart = part;
    }
}

void ResourcePack::checkPart(int32_t part)
{
    try {
        // Index 0 of the part; only the part number matters to loadPart.
        loadPart(part << 10);
        if (!inMemory && sizes) {
            // Entries beyond 1024 are unreachable by any id, so they are not checked.
            int32_t reached = std::min(sizes->length, kEntriesPerPart);
            for (int32_t index = 0; index < reached; index++)
                checkEntryFile(part, index);
        }
    } catch (...) {
        close();
        throw;
    }
    close();
}

void ResourcePack::checkEntryFile(int32_t part, int32_t index)
{
    int32_t skip = 0;
    VMPtr<String> name;
    try {
        // entryFile can fail in subclasses whose tables name the file.
        name = entryFile(index, skip);
    } catch (java::lang::Exception* caught) {
        // The tables disagree on the entry.
        VMPtr<java::lang::Exception> e(caught);
        rethrowAsDamaged(partFile(part), e.get());
    }
    int32_t length = fileLength(name);
    if (length < 0) {
        blameMissing(part, index, name);
        throwMissing(name);
    }
    int32_t size = sizes->elements()[index];
    // The sum is 64-bit so a large skip plus size cannot wrap; e.g. skip 100 and size 50 in a
    // 120-byte file gives "120 bytes, entry i is 50 bytes at 100".
    if (skip < 0 || int64_t(skip) + size > length) {
        blameShort(part, index, name, length);
        VMPtr<StringBuffer> what = StringBuffer::newInstance()->init();
        what->append(length)->appendCString(" bytes, entry ")->append(index);
        what->appendCString(" is ")->append(size)->appendCString(" bytes at ")->append(skip);
        vm_throwNew<java::io::IOException>(damagedText(name, what->toString()));
    }
}

int32_t ResourcePack::fileLength(VMPtr<String> name)
{
    VMPtr<DataInputStream> in = openResource(name);
    if (!in)
        return -1;
    // The length is what the stream reports as available right after opening.
    int32_t length = in->available();
    closeStream(in);
    return length;
}

// Hooks called before a missing or short file is named; subclasses throw their own text.
void ResourcePack::blameMissing(int32_t, int32_t, VMPtr<String>) {}

void ResourcePack::blameShort(int32_t, int32_t, VMPtr<String>, int32_t) {}

VMPtr<String> ResourcePack::partFile(int32_t part)
{
    // File number -1 leaves out the "part" suffix: "/RP", the part number, ".rp".
    return getFileName(part, -1);
}

VMPtr<DataInputStream> ResourcePack::openPart(int32_t part)
{
    // Both flags are set before the file is opened, so the tables read from it carry a data block.
    inMemory = true;
    readsData = true;
    VMPtr<String> name = partFile(part);
    VMPtr<DataInputStream> in = openResource(name);
    if (!in)
        throwMissing(name);
    return in;
}

VMPtr<DataInputStream> ResourcePack::openResource(VMPtr<String> name)
{
    // Resources are looked up through this object's class; no stream means no resource.
    VMPtr<java::lang::Object> stream = classRecord()->getResourceAsStream(name);
    if (!stream)
        return nullptr;
    return DataInputStream::newInstance()->init(vm_cast<java::io::InputStream>(stream));
}

VMPtr<String> ResourcePack::getFileName(int32_t part, int32_t fileNumber, VMPtr<String> extension)
{
    // The buffer is static and shared, cleared on each call; only the String returned is kept.
    VMPtr<StringBuffer> name(nameBuffer);
    if (!name) {
        name = StringBuffer::newInstance()->init(8);
        nameBuffer = name;
    }
    name->setLength(0);
    name->appendCString("/RP");
    tq::TqCanvas::appendNumber(name, part);
    if (fileNumber != -1) {
        name->appendCString("part");
        tq::TqCanvas::appendNumber(name, fileNumber);
    }
    name->appendCString(".");
    if (extension)
        name->append(extension);
    else
        name->appendCString("rp");
    return name->toString();
}

VMPtr<String> ResourcePack::getFileName(int32_t part, int32_t fileNumber)
{
    return getFileName(part, fileNumber, nullptr);
}

VMPtr<String> ResourcePack::getEntryFileName(int32_t id)
{
    // In-memory entries have no file of their own.
    if (inMemory)
        return nullptr;
    return getFileName(id >> 10, id & 1023);
}

int32_t ResourcePack::getType(int32_t id)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    return types->elements()[index];
}

int32_t ResourcePack::getSize(int32_t id)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    return sizes->elements()[index];
}

int32_t ResourcePack::getOffset(int32_t id)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    // In separate-file mode getDataArray returns the entry's own bytes, so it starts at 0.
    if (!inMemory)
        return 0;
    // Sums the sizes before the entry: sizes {10, 20, 5} give offset 30 for index 2.
    int32_t offset = 0;
    const int32_t* s = sizes->elements();
    for (int32_t i = 0; i < index; i++)
        offset += s[i];
    return offset;
}

VMPtr<ResourcePack::ByteArray> ResourcePack::getBytes(int32_t id)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    int32_t size = sizes->elements()[index];
    if (!inMemory) {
        // Read as a block, so a size beyond the file fails at its end before
        // a large array is made.
        VMPtr<ByteArray> bytes;
        int32_t skip = 0;
        VMPtr<String> name = entryFile(index, skip);
        readNamedFile(name, skip,
                      [&](const VMPtr<DataInputStream>& in) { bytes = readBlock(in.get(), size); });
        return bytes;
    }
    VMPtr<ByteArray> bytes = ByteArray::newArray(size);
    // getOffset loads nothing more here, since the part is already current.
    java::lang::System::arraycopy(VMPtr<ByteArray>(data), getOffset(id), bytes, 0, size);
    return bytes;
}

VMPtr<String> ResourcePack::getSourceFile(int32_t id)
{
    loadPart(id);
    int32_t index = entryIndex(id);
    // Part 0 tables came from a stream and -1 means none, so there is no file to name.
    if (currentPart <= 0)
        return nullptr;
    if (inMemory)
        return partFile(currentPart);
    int32_t skip = 0;
    return entryFile(index, skip);
}

VMPtr<ResourcePack::ByteArray> ResourcePack::getDataArray(int32_t id)
{
    loadPart(id);
    // Called for its check only; it throws when the index is beyond the tables.
    entryIndex(id);
    if (inMemory)
        return VMPtr<ByteArray>(data);
    return getBytes(id);
}

VMPtr<DataInputStream> ResourcePack::getDataInputStream(int32_t id)
{
    VMPtr<ByteArray> array = getDataArray(id);
    return tq::Resources::openDataStream(array, getOffset(id), getSize(id));
}

int32_t ResourcePack::selectForStaticRead(int32_t id)
{
    VMPtr<ByteArray> array = getDataArray(id);
    // Sets the canvas's shared static input, which stays pointed at this array until changed.
    tq::TqCanvas::staticInput = array;
    tq::TqCanvas::staticInputPosition = getOffset(id);
    return getSize(id);
}

VMPtr<javax::microedition::lcdui::Image> ResourcePack::getImage(int32_t id, VMPtr<ByteArray> palette)
{
    VMPtr<ByteArray> array = getDataArray(id);
    int32_t offset = getOffset(id);
    // Called once before decoding and once after, on failure as well, so the second call undoes
    // the first.
    tq::Resources::swapPalette(array, offset, palette);
    VMPtr<javax::microedition::lcdui::Image> image;
    try {
        image = tq::Resources::createImage(array, offset, getSize(id));
    } catch (...) {
        tq::Resources::swapPalette(array, offset, palette);
        throw;
    }
    tq::Resources::swapPalette(array, offset, palette);
    return image;
}

VMPtr<String> ResourcePack::entryFile(int32_t index, int32_t& skip)
{
    // The base names the file by the current part and the index, with no bytes before the entry.
    skip = 0;
    return getFileName(currentPart, index);
}

void ResourcePack::readEntryFile(int32_t index, VMPtr<ByteArray> buffer)
{
    int32_t skip = 0;
    VMPtr<String> name = entryFile(index, skip);
    // readFully reads exactly buffer's length, so a shorter file fails and is reported as damaged.
    readNamedFile(name, skip, [&](const VMPtr<DataInputStream>& in) { in->readFully(buffer); });
}

void ResourcePack::readNamedFile(VMPtr<String> name, int32_t skip,
                                 const std::function<void(const VMPtr<DataInputStream>&)>& read)
{
    VMPtr<DataInputStream> in = openResource(name);
    // Thrown outside the try, so a missing file stays IOException and is not wrapped.
    if (!in)
        throwMissing(name);
    try {
        // A skip that reaches the file's end throws EOFException, which the handler below turns
        // into "damaged".
        if (skip != 0 && in->skipBytes(skip) != skip)
            vm_throwNew<java::io::EOFException>();
        read(in);
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> e(caught);
        closeStream(in);
        rethrowAsDamaged(name, e.get());
    } catch (...) {
        closeStream(in);
        throw;
    }
    closeStream(in);
}

// Empty hooks for subclasses; the base ignores text and has no extension state.
void ResourcePack::ignoreText(VMPtr<String>) {}

void ResourcePack::clearExtension() {}

void ResourcePack::readExtension(VMPtr<DataInputStream>) {}

} // namespace tq::io::resource

// Registered with a creator, as a subclass of java.lang.Object.
VM_REGISTER_CLASS(tq::io::resource::ResourcePack, "tq.io.resource.ResourcePack", "java.lang.Object",
                  "..\\src\\tq_io_resource_ResourcePack", nullptr);
