/*
 * Reads one resource file at a position the stream keeps itself, passing each platform read an
 * explicit offset. init opens the handle and fetches the size. Each read method checks the handle,
 * cuts its request to size - pos and goes through readAt, which serves bytes from the read-ahead
 * block first, then either refills the block or reads straight into the caller's buffer. skip,
 * mark and reset only move pos or markPosition. close releases the handle and the block, and the
 * destructor does the same for a stream that was never closed.
 */
#include "com/tarquel/velto/cldc/io/ResourceInputStream.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "hal/device.h"
#include "java/io/IOException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "vm/VMHeap.h"

namespace com::tarquel::velto::cldc::io {

using java::io::IOException;

namespace {

// The end-of-data status of the platform's resource reads.
constexpr int32_t kEndOfData = 3;

// Throws an IOException whose message carries the platform status; for example, status 5 gives
// "Resource error: 5".
[[noreturn]] void throwResourceError(int32_t status)
{
    VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance();
    text->init("Resource error: ");
    text->append(status);
    vm_throwNew<IOException>(text->toString());
}

} // namespace

ResourceInputStream::~ResourceInputStream()
{
    if (handle)
        HAL_closeResource(handle);
    freeAhead();
}

void ResourceInputStream::freeAhead()
{
    _VM_free(ahead);
    ahead = nullptr;
    aheadCount = 0;
}

VMPtr<ResourceInputStream> ResourceInputStream::init(VMPtr<java::lang::String> name)
{
    InputStream::init();
    handle = nullptr;
    java::lang::String* text = vm_nonNull(name);
    int32_t status = HAL_openResource(&handle, text->chars(), text->length());
    if (status != 0)
        throwResourceError(status);
    // A zero status that still yields no handle also fails, with no message.
    if (!handle)
        vm_throwNew<IOException>();
    size = HAL_getResourceSize(handle);
    if (size < 0) { // unreadable or too large for an int
        // Releases the handle that was just opened at once, rather than leaving it for the
        // destructor.
        close();
        vm_throwNew<IOException>();
    }
    pos = 0;
    markPosition = 0;
    return VMPtr<ResourceInputStream>(this);
}

void ResourceInputStream::checkOpen()
{
    if (!handle)
        vm_throwNew<IOException>();
}

int32_t ResourceInputStream::readDirect(void* buffer, int32_t at, int32_t count)
{
    // count goes in as the number of bytes wanted and comes back as the number the platform read.
    int32_t status = HAL_readResource(handle, buffer, at, &count);
    // The platform reports the end of the file as a short count, with
    // status 0 or the end-of-data status.
    if ((status == 0 || status == kEndOfData) && count < 1)
        return -1;
    if (status != 0)
        throwResourceError(status);
    return count;
}

int32_t ResourceInputStream::readAt(void* buffer, int32_t count)
{
    auto* to = static_cast<uint8_t*>(buffer);
    // Bytes read ahead come first, so the file is then read on from where
    // the read ahead ended. The position moves only once nothing can fail.
    int32_t at = pos;
    int32_t done = 0;
    // Example with size 100000, so the block holds 32768 bytes: a 10-byte read at pos 0 misses,
    // fills the block with bytes 0 to 32767 and copies 10. A following 40000-byte read at pos 10
    // takes 32758 from the block. The 7242 bytes left are fewer than the block size, so the block
    // is refilled from 32768 and they are copied, leaving pos at 40010.
    if (at >= aheadStart && at < aheadStart + aheadCount) {
        done = std::min(count, aheadStart + aheadCount - at);
        std::memcpy(to, ahead + (at - aheadStart), size_t(done));
        at += done;
    }
    int32_t aheadSize = std::min(size, kAheadMost);
    // A remainder at least as large as the block would gain nothing from it, so it goes straight
    // into the caller's buffer and the block keeps its old contents.
    if (done < count && count - done >= aheadSize) {
        int32_t n = readDirect(to + done, at, count - done);
        if (n > 0) {
            at += n;
            done += n;
        }
    } else if (done < count) {
        if (!ahead)
            ahead = static_cast<uint8_t*>(_VM_malloc(uint32_t(aheadSize), true));
        // Emptied before the refill, so that if readDirect throws, the block no longer claims
        // bytes it may have partly overwritten.
        aheadCount = 0;
        int32_t n = readDirect(ahead, at, std::min(aheadSize, size - at));
        if (n > 0) {
            aheadStart = at;
            aheadCount = n;
            int32_t k = std::min(count - done, n);
            std::memcpy(to + done, ahead, size_t(k));
            at += k;
            done += k;
        }
    }
    pos = at;
    return done > 0 ? done : -1;
}

int32_t ResourceInputStream::read()
{
    checkOpen();
    uint8_t byte = 0;
    return readAt(&byte, 1) < 0 ? -1 : byte;
}

int32_t ResourceInputStream::read(VMPtr<ByteArray> b, int32_t off, int32_t len)
{
    checkOpen();
    java::io::_VM_checkRange(vm_nonNull(b)->length, off, len);
    if (len == 0)
        return 0;
    // At the end, -1 is answered with no platform call; otherwise the request is cut to the bytes
    // left, so readAt never reads past size.
    if (pos >= size)
        return -1;
    return readAt(b->elements() + off, std::min(len, size - pos));
}

int32_t ResourceInputStream::readBytes(uint8_t* to, int32_t count)
{
    // A subclass is sent through the base InputStream::readBytes instead of this direct copy from
    // the resource.
    if (typeid(*this) != typeid(ResourceInputStream))
        return InputStream::readBytes(to, count);
    checkOpen();
    if (count <= 0 || pos >= size)
        return 0;
    // Unlike read, end of data gives 0 here, not -1.
    return std::max(readAt(to, std::min(count, size - pos)), 0);
}

int64_t ResourceInputStream::skip(int64_t n)
{
    checkOpen();
    if (n <= 0)
        return 0;
    // For example, at pos 10 of size 100, skip(1000) moves pos to 100 and returns 90.
    if (n > size - pos) // not pos + n: that overflows for a huge n
        n = size - pos;
    pos += int32_t(n);
    return n;
}

void ResourceInputStream::reset()
{
    checkOpen();
    // mark keeps no read limit, so reset can go back any distance and can be repeated.
    pos = markPosition;
}

void ResourceInputStream::close()
{
    if (handle) {
        HAL_closeResource(handle);
        handle = nullptr;
    }
    freeAhead();
}

} // namespace com::tarquel::velto::cldc::io

VM_REGISTER_CLASS_NO_CREATOR(com::tarquel::velto::cldc::io::ResourceInputStream,
                             "com.tarquel.velto.cldc.io.ResourceInputStream",
                             "java.io.InputStream",
                             "target/winmo/pb_src/j2me/com_tarquel_velto_cldc_io_ResourceInputStream",
                             nullptr);
