/*
 * Parses a VFSO chunk's payload into a table of four ints per entry and answers lookups by
 * resource id, using only the id's low ten bits as the row. init must run first: readBody fills
 * the payload, then the rows are decoded from it. Every row getter goes through rowOf, which
 * checks the index against the count read. File extensions come from one table shared by all
 * instances, built on first use and keyed by the row's type.
 */
#include "tq/io/resource/ChunkVirtualFileSystemOrganization.h"

#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/StringBuffer.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"
#include "wince/byteorder.h"

namespace tq::io::resource {

using java::io::DataInputStream;

namespace {

// Throws IOException whose text is what followed by the number, as in "No VFSO entry 7"; it never
// returns.
[[noreturn]] void throwCount(const char* what, int32_t value)
{
    VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance()->init();
    text->appendCString(what)->append(value);
    vm_throwNew<java::io::IOException>(text->toString());
}

} // namespace

VMPtr<ChunkVirtualFileSystemOrganization>
ChunkVirtualFileSystemOrganization::init(VMPtr<DataInputStream> in)
{
    readBody(ID_VFSO, vm_nonNull(in));
    // The table is read from the payload's bytes in place, big-endian: a
    // count of rows, each a type byte, a pad byte, a 16-bit part, then the
    // offset and the entry's value.
    int32_t length = getLength();
    // The header value and the row count take the first eight bytes, so a shorter payload ended
    // early.
    if (length < 8)
        vm_throwNew<java::io::EOFException>();
    const auto* at = reinterpret_cast<const uint8_t*>(payload->buf->elements());
    headerValue = int32_t(readBE32(at));
    int32_t n = int32_t(readBE32(at + 4));
    if (n < 0)
        throwCount("Negative VFSO entry count ", n);
    // Each row is 12 bytes; dividing the room left instead of multiplying n by 12 keeps a huge
    // count from overflowing. A 32-byte payload, for example, holds at most (32 - 8) / 12 = 2
    // rows.
    if (n > (length - 8) / 12)
        vm_throwNew<java::io::EOFException>();
    VMPtr<IntArray> rows = IntArray::newArray(4 * n);
    int32_t* row = rows->elements();
    at += 8;
    for (int32_t i = 0; i < n; i++, row += 4, at += 12) {
        // The type byte is sign-extended, so 0xFA reads as -6; the pad byte at at[1] is skipped.
        row[0] = int8_t(at[0]);
        row[1] = readBE16(at + 2);
        row[2] = int32_t(readBE32(at + 4));
        row[3] = int32_t(readBE32(at + 8));
    }
    // The fields are set only after every row is decoded, so a throw above leaves them as they
    // were.
    entries = rows;
    entryCount = n;
    return VMPtr<ChunkVirtualFileSystemOrganization>(this);
}

int32_t ChunkVirtualFileSystemOrganization::rowOf(int32_t id)
{
    // The part bits above the low ten are dropped: id (3 << 10) | 5 = 3077 selects row 5, which
    // starts at element 20.
    int32_t index = id & 1023;
    if (index >= entryCount)
        throwCount("No VFSO entry ", index);
    return 4 * index;
}

int32_t ChunkVirtualFileSystemOrganization::getType(int32_t id)
{
    return entries->elements()[rowOf(id)];
}

int32_t ChunkVirtualFileSystemOrganization::getPart(int32_t id)
{
    return entries->elements()[rowOf(id) + 1];
}

int32_t ChunkVirtualFileSystemOrganization::getOffset(int32_t id)
{
    return entries->elements()[rowOf(id) + 2];
}

int32_t ChunkVirtualFileSystemOrganization::getEntryValue(int32_t id)
{
    return entries->elements()[rowOf(id) + 3];
}

int32_t ChunkVirtualFileSystemOrganization::getHeaderValue()
{
    return headerValue;
}

int32_t ChunkVirtualFileSystemOrganization::getEntryCount()
{
    return entryCount;
}

VMPtr<java::lang::String> ChunkVirtualFileSystemOrganization::getExtension(int32_t id)
{
    int32_t type = getType(id);
    VMPtr<java::lang::Object> value = getExtensionTable()->get(type);
    // Any value that is not a String falls back to "rp" below.
    if (VMPtr<java::lang::String> text = vm_cast<java::lang::String>(value))
        return text;
    return _VM_literal("rp");
}

VMPtr<tq::util::IntHashtable> ChunkVirtualFileSystemOrganization::getExtensionTable()
{
    // Runs the class initializer before the static field is tested; the table is built on the
    // first call and returned by every later one.
    _VM_clinit();
    if (!extensionTable) {
        static const struct {
            int32_t type;
            const char* extension;
        } rows[] = {
            {0, "mid"},   {1, "wav"},  {2, "mp3"},  {3, "amr"},   {4, "aac"},  {5, "au"},
            {6, "qcp"},   {7, "ott"},  {8, "jts"},  {9, "imy"},   {10, "mmf"}, {11, "cmx"},
            {12, "adp"},  {14, "3gp"}, {15, "3g2"}, {16, "263"},  {17, "264"}, {18, "mpg"},
            {19, "mp4"},  {20, "rv"},  {21, "wmv"}, {22, "mov"},  {23, "wbxml"}, {24, "gif"},
            {25, "caf"},  {26, "ogg"}, {27, "wma"}, {28, "m4a"},  {-1, "rp"},  {-3, "png"},
            {-4, "jpg"},  {-6, "utf"}, {-7, "txt"}, {-12, "rp"},
        };
        VMPtr<tq::util::IntHashtable> table = tq::util::IntHashtable::newInstance()->init(128);
        for (const auto& row : rows)
            table->put(row.type, _VM_literal(row.extension));
        extensionTable = table;
    }
    return VMPtr<tq::util::IntHashtable>(extensionTable);
}

} // namespace tq::io::resource

// Registered without a creator, with Chunk as its superclass.
VM_REGISTER_CLASS_NO_CREATOR(tq::io::resource::ChunkVirtualFileSystemOrganization,
                             "tq.io.resource.ChunkVirtualFileSystemOrganization",
                             "tq.io.resource.Chunk", "..\\src\\tq_io_resource_ChunkVirtualFileSystemOrganization",
                             nullptr);
