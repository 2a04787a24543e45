/*
 * Wraps another InputStream and decodes Java's big-endian binary formats from it. Each plain
 * stream operation is passed to the wrapped stream through source(), which applies vm_nonNull to
 * `in` before each call. The typed readers pull their bytes through readBytes and turn a short
 * read into EOFException. readBytes copies straight from the wrapped stream only when the object
 * is exactly a DataInputStream. readUTF reads a two-byte length prefix and validates the modified
 * UTF-8 before decoding.
 */
#include "java/io/DataInputStream.h"

#include <bit>
#include <typeinfo>

#include "java/io/EOFException.h"
#include "java/io/UTFDataFormatException.h"
#include "java/lang/IndexOutOfBoundsException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/String.h"
#include "vm/VMUtf8.h"
#include "wince/byteorder.h"

namespace java::io {

namespace {

// True when bytes hold only whole modified UTF-8 sequences of one to three
// bytes (the decoder itself stands in a replacement for broken ones).
bool isWellFormedUtf8(const uint8_t* bytes, int32_t count)
{
    int32_t at = 0;
    while (at < count) {
        uint8_t lead = bytes[at];
        // The lead byte gives the length: 0x41 gives 1, 0xC3 gives 2 and 0xE2 gives 3. A
        // continuation byte (0x80 to 0xBF) or a lead of 0xF0 and up gives 0 and is rejected. Only
        // the shape is checked, so the modified UTF-8 null C0 80 passes.
        int32_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
        // A sequence cut off by the end of the bytes also fails.
        if (length == 0 || length > count - at)
            return false;
        for (int32_t i = 1; i < length; i++) {
            if ((bytes[at + i] & 0xC0) != 0x80)
                return false;
        }
        at += length;
    }
    return true;
}

} // namespace

VMPtr<DataInputStream> DataInputStream::init(VMPtr<InputStream> in)
{
    InputStream::init();
    this->in = in;
    return VMPtr<DataInputStream>(this);
}

InputStream* DataInputStream::source()
{
    return vm_nonNull(in);
}

// ---- Forwarded operations -------------------------------------------------

int32_t DataInputStream::read(VMPtr<ByteArray> b, int32_t off, int32_t len)
{
    return source()->read(b, off, len);
}

int32_t DataInputStream::read(VMPtr<ByteArray> b)
{
    return source()->read(b, 0, vm_nonNull(b)->length);
}

int32_t DataInputStream::read()
{
    return source()->read();
}

int64_t DataInputStream::skip(int64_t n)
{
    return source()->skip(n);
}

int32_t DataInputStream::available()
{
    return source()->available();
}

void DataInputStream::close()
{
    source()->close();
}

void DataInputStream::mark(int32_t readlimit)
{
    source()->mark(readlimit);
}

void DataInputStream::reset()
{
    source()->reset();
}

bool DataInputStream::markSupported()
{
    return source()->markSupported();
}

// ---- Reading --------------------------------------------------------------

int32_t DataInputStream::readBytes(uint8_t* to, int32_t count)
{
    // read() only forwards, so the source may copy at once; a subclass with
    // a read() of its own is called byte by byte.
    if (typeid(*this) == typeid(DataInputStream))
        return source()->readBytes(to, count);
    return InputStream::readBytes(to, count);
}

uint32_t DataInputStream::readBigEndian(int32_t count)
{
    uint8_t bytes[4] = {};
    // Fewer than count bytes, even at a clean end of data, throws EOFException.
    if (readBytes(bytes, count) < count)
        vm_throwNew<EOFException>();
    // Bytes 01 02 with count 2 give 0x0102 (258); with count 1 the single byte is returned as 0 to
    // 255.
    return count == 4 ? readBE32(bytes) : count == 2 ? readBE16(bytes) : bytes[0];
}

void DataInputStream::readFully(VMPtr<ByteArray> b, int32_t off, int32_t len)
{
    // A negative length throws before anything is read; off and the array bounds are left to read.
    if (len < 0)
        vm_throwNew<java::lang::IndexOutOfBoundsException>();
    int32_t n = 0;
    while (n < len) {
        int32_t count = read(b, off + n, len - n);
        // Each pass takes what the source gives, so a source that returns short reads still fills
        // the range. Reaching the end first throws EOFException, leaving the bytes already read in
        // b.
        if (count < 0)
            vm_throwNew<EOFException>();
        n += count;
    }
}

void DataInputStream::readFully(VMPtr<ByteArray> b)
{
    readFully(b, 0, vm_nonNull(b)->length);
}

int32_t DataInputStream::skipBytes(int32_t n)
{
    int32_t total = 0;
    while (total < n) {
        // Stops at the first skip that moves nothing, so the result can fall short of n; an n of
        // zero or less returns 0.
        int64_t k = skip(n - total);
        if (k <= 0)
            break;
        total += int32_t(k);
    }
    return total;
}

bool DataInputStream::readBoolean()
{
    return readBigEndian(1) != 0;
}

int8_t DataInputStream::readByte()
{
    return int8_t(readBigEndian(1));
}

int32_t DataInputStream::readUnsignedByte()
{
    return int32_t(readBigEndian(1));
}

int16_t DataInputStream::readShort()
{
    // The same bytes give different values: FF FE is -2 here and 65534 from readUnsignedShort.
    return int16_t(readBigEndian(2));
}

int32_t DataInputStream::readUnsignedShort()
{
    return int32_t(readBigEndian(2));
}

char16_t DataInputStream::readChar()
{
    return char16_t(readBigEndian(2));
}

int32_t DataInputStream::readInt()
{
    return int32_t(readBigEndian(4));
}

int64_t DataInputStream::readLong()
{
    // Each half goes through uint32_t so a negative low word is not sign-extended over the high
    // word: 00000001 FFFFFFFF gives 0x1FFFFFFFF, not -1.
    uint64_t high = uint32_t(readInt());
    uint64_t low = uint32_t(readInt());
    return int64_t((high << 32) | low);
}

float DataInputStream::readFloat()
{
    // Keeps the four bytes' bits unchanged as a float, the inverse of
    // DataOutputStream::writeFloat.
    return std::bit_cast<float>(readInt());
}

double DataInputStream::readDouble()
{
    return std::bit_cast<double>(readLong());
}

VMPtr<java::lang::String> DataInputStream::readUTF()
{
    using CharArray = java::lang::String::CharArray;
    int32_t utflen = readUnsignedShort();
    // Each sequence of one to three bytes decodes to one UTF-16 unit, so utflen chars always give
    // enough room.
    VMPtr<CharArray> chars = CharArray::newArray(utflen);
    VMPtr<ByteArray> bytes = ByteArray::newArray(utflen);
    readFully(bytes, 0, utflen);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes->elements());
    if (!isWellFormedUtf8(data, utflen))
        vm_throwNew<UTFDataFormatException>();
    int32_t decoded = utflen;
    bool valid = true;
    // decoded goes in as the room in chars and comes back as the number of units written. The
    // decoder must consume every byte and report no bad sequence, or the string is rejected.
    int32_t consumed = _VM_utf8ToUtf16(chars->elements(), &decoded, data, utflen, &valid);
    if (!valid || consumed != utflen)
        vm_throwNew<UTFDataFormatException>();
    return java::lang::String::newInstance()->init(chars, 0, decoded);
}

} // namespace java::io

VM_REGISTER_CLASS_NO_CREATOR(java::io::DataInputStream, "java.io.DataInputStream",
                             "java.io.InputStream",
                             "target/winmo/pb_src/j2me/java_io_DataInputStream", nullptr);
VM_IMPLEMENTS(java::io::DataInputStream, "java.io.DataInput");
