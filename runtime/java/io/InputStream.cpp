/*
 * Gives java.io.InputStream its default behaviour, all resting on the abstract single-byte read().
 * The array reads, skip and readBytes loop over read() one byte at a time. readNBytes fills its
 * buffer through the virtual read(b, off, len), so a subclass that overrides that method speeds it
 * up as well. available, mark, markSupported and reset report that there is no buffering and no
 * marking.
 */
#include "java/io/InputStream.h"

#include <algorithm>

#include "java/io/IOException.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/IndexOutOfBoundsException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/System.h"
#include "vm/VMStringLiterals.h"
#include "vm/VMSynchronized.h"

namespace java::io {

void _VM_checkRange(int32_t length, int32_t off, int32_t len)
{
    // For example, with length 20, off 10 and len INT32_MAX the sum wraps negative, and only the
    // end < 0 test catches it.
    int32_t end = off + len; // wraps negative on overflow (-fwrapv)
    if (off < 0 || off > length || len < 0 || end > length || end < 0)
        vm_throwNew<java::lang::IndexOutOfBoundsException>();
}

VMPtr<InputStream> InputStream::init()
{
    Object::init();
    return VMPtr<InputStream>(this);
}

int32_t InputStream::read(VMPtr<ByteArray> b, int32_t off, int32_t len)
{
    _VM_checkRange(vm_nonNull(b)->length, off, len);
    if (len == 0)
        return 0;
    // The first byte is read outside the try, so an IOException here reaches the caller, and -1
    // here means the stream ended before any byte.
    int32_t c = read();
    if (c == -1)
        return -1;
    (*b)[off] = static_cast<int8_t>(c);
    int32_t i = 1;
    try {
        for (; i < len; i++) {
            c = read();
            if (c == -1)
                break;
            (*b)[off + i] = static_cast<int8_t>(c);
        }
    } catch (IOException* caught) {
        // An IOException after at least one byte is dropped, so the caller still gets the bytes
        // stored so far.
        VMPtr<IOException> ignored(caught);
    }
    // i is the number of bytes stored: len, or the index at which read() gave -1.
    return i;
}

int32_t InputStream::read(VMPtr<ByteArray> b)
{
    return read(b, 0, vm_nonNull(b)->length);
}

int64_t InputStream::skip(int64_t n)
{
    int64_t skipped = 0;
    // A zero or negative n returns 0 without reading.
    while (skipped < n && read() >= 0)
        skipped++;
    return skipped;
}

int32_t InputStream::available()
{
    return 0;
}

void InputStream::close() {}

void InputStream::mark(int32_t) {}

void InputStream::reset()
{
    VMSynchronized guard(this);
    vm_throwNew<IOException>(_VM_literal("mark/reset not supported"));
}

bool InputStream::markSupported()
{
    return false;
}

int32_t InputStream::readBytes(uint8_t* to, int32_t count)
{
    int32_t got = count;
    // All count calls are made even after the end. got becomes the index of the first -1, so with
    // count 5 and the end after 3 bytes the result is 3.
    for (int32_t i = 0; i < count; i++) {
        int32_t b = read();
        if (b < 0)
            got = std::min(got, i);
        else
            to[i] = uint8_t(b);
    }
    return got;
}

VMPtr<InputStream::ByteArray> InputStream::readNBytes(int32_t len)
{
    if (len < 0)
        vm_throwNew<java::lang::IllegalArgumentException>(_VM_literal("len < 0"));
    // The first array is at most 1 << 20 bytes, and each time it fills it doubles, capped at len.
    // For len 3000000 the sizes are 1048576, then 2097152, then 3000000.
    constexpr int32_t piece = 1 << 20;
    VMPtr<ByteArray> bytes = ByteArray::newArray(std::min(len, piece));
    int32_t n = 0;
    while (n < len) {
        if (n == bytes->length) {
            VMPtr<ByteArray> bigger =
                ByteArray::newArray(int32_t(std::min<int64_t>(len, 2 * int64_t(n))));
            java::lang::System::arraycopy(bytes, 0, bigger, 0, n);
            bytes = bigger;
        }
        int32_t count = read(bytes, n, bytes->length - n);
        if (count < 0)
            break;
        n += count;
    }
    // An exact fill returns the working array itself; a short read is copied into an array of
    // exactly n bytes. A len of 0 returns an empty array.
    if (n == bytes->length)
        return bytes;
    VMPtr<ByteArray> got = ByteArray::newArray(n);
    java::lang::System::arraycopy(bytes, 0, got, 0, n);
    return got;
}

} // namespace java::io

VM_REGISTER_ABSTRACT_CLASS(java::io::InputStream, "java.io.InputStream", "java.lang.Object",
                           "target/winmo/pb_src/j2me/java_io_InputStream", nullptr);
