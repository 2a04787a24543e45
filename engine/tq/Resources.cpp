/*
 * Static access to the current resource pack and to formats read from it: the methods that reach
 * currentPack first run the class initialiser, which creates the pack, then pass the id on to it.
 * Gob sets are parsed here from a column-per-field record table with an optional two-bit
 * transparency table, and become Gobs cut from their picture. PNG resources are walked chunk by
 * chunk to find, read or swap their palette, with the static paletteOffset carrying the palette's
 * position from findPalette to its callers. buildBitmap re-encodes an image as an 8-bit BMP by
 * borrowing TqCanvas's shared output buffer and restoring it afterwards.
 */
#include "tq/Resources.h"

#include <algorithm>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "java/io/IOException.h"
#include "java/lang/Exception.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/NullPointerException.h"
#include "tq/AnimSet.h"
#include "tq/Gob.h"
#include "tq/TqCanvas.h"
#include "tq/io/resource/ResourcePackChunked.h"
#include "tq/io/resource/ResourcePackSaver.h"
#include "tq/util/text/Translation.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"
#include "wince/byteorder.h"

namespace tq {

using java::io::DataInputStream;

namespace {

// Chunk types as readInt returns the four ASCII type bytes of a PNG chunk header.
constexpr int32_t PNG_PLTE = 0x504C5445;
constexpr int32_t PNG_IEND = 0x49454E44;
constexpr int32_t PNG_TRNS = 0x74524E53;

// The BMP's fixed parts: file header, info header, 256-entry palette.
constexpr int32_t BMP_HEADERS = 54;
// 256 palette entries of four bytes each, so the pixel data starts at byte 54 + 1024 = 1078.
constexpr int32_t BMP_PALETTE = 1024;

// This is registered below as the class initialiser; every method that touches currentPack calls
// _VM_clinit first, so the pack exists by then.
void initialiseResources()
{
    Resources::currentPack = io::resource::ResourcePackChunked::newInstance()->init();
}

} // namespace

VMPtr<DataInputStream> Resources::openResourceStream(int32_t id)
{
    _VM_clinit();
    VMPtr<DataInputStream> in = currentPack->getDataInputStream(id);
    if (in->markSupported())
        in->mark(0);
    return in;
}

VMPtr<Resources::ByteArray> Resources::getResourceBytes(int32_t id)
{
    _VM_clinit();
    return currentPack->getBytes(id);
}

VMPtr<Resources::ByteArray> Resources::getResourceData(int32_t id)
{
    _VM_clinit();
    return currentPack->getDataArray(id);
}

int32_t Resources::getResourceOffset(int32_t id)
{
    _VM_clinit();
    return currentPack->getOffset(id);
}

int32_t Resources::getEntryByte(int32_t id)
{
    _VM_clinit();
    return currentPack->getType(id);
}

int32_t Resources::getEntryInt(int32_t id)
{
    _VM_clinit();
    return currentPack->getSize(id);
}

bool Resources::openPack(VMPtr<DataInputStream> in)
{
    _VM_clinit();
    return currentPack->readFrom(in, false);
}

bool Resources::openPackFromRecord(int32_t storeId)
{
    // Store id -1, or a store that yields no bytes, leaves the stream null, and that null is still
    // handed to openPack.
    VMPtr<ByteArray> bytes = storeId == -1 ? nullptr : TqCanvas::loadRecordStore(storeId);
    VMPtr<DataInputStream> in;
    if (bytes)
        in = DataInputStream::newInstance()->init(
            java::io::ByteArrayInputStream::newInstance()->init(bytes));
    return openPack(in);
}

void Resources::closePack()
{
    _VM_clinit();
    currentPack->close();
}

void Resources::checkPart(int32_t part)
{
    _VM_clinit();
    currentPack->checkPart(part);
}

VMPtr<java::lang::String> Resources::getResourceFile(int32_t id)
{
    _VM_clinit();
    try {
        // Any Exception from the pack gives null instead of propagating.
        return currentPack->getSourceFile(id);
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> unknown(caught);
        return nullptr;
    }
}

namespace {

// The picture a Gob set is cut from: its stored image id with the part bits
// (10-15) of the set's own id ORed in.
int32_t gobSetPicture(VMPtr<DataInputStream> in, int32_t id)
{
    // Example: a stored 0x0012 read for set id 0x0C05 gives 0x0012 | 0x0C00 = 0x0C12; the final
    // mask keeps the result within 16 bits.
    return (in->readUnsignedShort() | (id & 0xFC00)) & 0xFFFF;
}

} // namespace

int32_t Resources::getGobSetPicture(int32_t id)
{
    try {
        // -1 answers any Exception while opening the stream or reading the picture id.
        return gobSetPicture(openResourceStream(id), id);
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> unreadable(caught);
        return -1;
    }
}

VMPtr<Resources::ByteArray> Resources::buildPack(VMPtr<ByteArrays> entries,
                                                 VMPtr<ByteArray> entryBytes)
{
    return io::resource::ResourcePackSaver::save(entries, entryBytes);
}

VMPtr<javax::microedition::lcdui::Image> Resources::loadImage(int32_t id, VMPtr<ByteArray> palette)
{
    _VM_clinit();
    return currentPack->getImage(id, palette);
}

VMPtr<javax::microedition::lcdui::Image> Resources::loadImage(int32_t id)
{
    return loadImage(id, nullptr);
}

VMPtr<AnimSet> Resources::loadAnimSet(int32_t id)
{
    return AnimSet::load(id);
}

VMPtr<util::text::Translation> Resources::loadTranslation(int32_t id)
{
    // The entry's getEntryInt value is passed to the translation's load along with the stream.
    return util::text::Translation::newInstance()->load(openResourceStream(id), getEntryInt(id));
}

VMPtr<Resources::ByteArray> Resources::getPalette(int32_t id)
{
    return readPalette(openResourceStream(id));
}

int32_t Resources::getTransparentIndex(int32_t id)
{
    return readTransparentIndex(openResourceStream(id));
}

namespace {

// The ten record fields' groups: offsets, source rectangle, collision area.
constexpr int32_t GROUP_OF_FIELD[10] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
// Fields whose one-byte values are signed.
constexpr bool SIGNED_FIELD[10] = {true, true, false, false, false, false, true, true, false, false};

} // namespace

VMPtr<VMArray<Gob, 1>> Resources::loadGobSet(int32_t id, VMPtr<ByteArray> palette,
                                            VMPtr<DataInputStream> in, VMPtr<DataInputStream> passOn)
{
    _VM_clinit();
    try {
        // The header is read in this order: picture id, one skipped byte, a length, then flags and
        // count word; data is sized length - 4 and filled after those two words.
        int32_t imageId = gobSetPicture(in, id);
        in->readByte();
        int32_t length = in->readShort();
        VMPtr<ByteArray> data = ByteArray::newArray(length - 4);
        int32_t flags = in->readUnsignedShort();
        int32_t countWord = in->readUnsignedShort();
        in->readFully(data);
        // The scratch arrays are static, made once and shared by every call; record is overwritten
        // for each Gob before it goes to Gob::load.
        if (!gobBits) {
            gobBits = BoolArray::newArray(20);
            gobWidths = ByteArray::newArray(10);
            gobRecord = ShortArray::newArray(10);
        }
        VMPtr<BoolArray> bits(gobBits);
        VMPtr<ByteArray> widths(gobWidths);
        VMPtr<ShortArray> record(gobRecord);
        VMPtr<ByteArray> attributes;
        // Bit 13 of the count word announces an attribute table; its length counts five bytes
        // besides the attributes, the int and byte skipped here.
        if (countWord & 0x2000) {
            int32_t tableLength = in->readShort();
            attributes = ByteArray::newArray(tableLength - 5);
            in->readInt();
            in->readByte();
            in->readFully(attributes);
        }
        // The Gob count is the low 12 bits of the count word, so at most 4095.
        int32_t n = countWord & 0xFFF;
        for (int32_t b = 0; b < 16; b++)
            (*bits)[b] = (flags >> b) & 1;
        // Flag bits 0-2 drop whole field groups, whose fields read as zero; each present field in
        // turn takes the next flag bit from bit 5, one byte if set, two if clear or past bit 15.
        // Example: flags 0x0004 drop group 2, fields 0-5 use bits 5-10, all clear, giving 12 bytes
        // per Gob.
        int32_t nextBit = 5;
        for (int32_t f = 0; f < 10; f++) {
            if ((*bits)[GROUP_OF_FIELD[f]]) {
                (*widths)[f] = 0;
            } else {
                (*widths)[f] = int8_t(nextBit < 16 && (*bits)[nextBit] ? 1 : 2);
                nextBit++;
            }
        }
        // Columns and attributes too short for n Gobs are refused before the
        // Gobs and their picture are made.
        int64_t perGob = 0;
        for (int32_t f = 0; f < 10; f++)
            perGob += (*widths)[f];
        // Attributes pack four Gobs per byte, so n Gobs need (n + 3) / 4 bytes; 5 Gobs need 2.
        if (n * perGob > data->length || (attributes && attributes->length < (n + 3) / 4))
            vm_throwNew<java::io::IOException>(_VM_literal("Gob set shorter than its Gobs"));
        VMPtr<VMArray<Gob, 1>> gobs = VMArray<Gob, 1>::newArray(n);
        for (int32_t i = 0; i < n; i++) {
            VMPtr<Gob> gob = Gob::newInstance()->init();
            if (attributes)
                gob->transparency = int8_t(((*attributes)[i / 4] >> (2 * (i % 4))) & 3);
            gobs->set(i, gob);
        }
        // assignImage and beginPixelCapture run before any record is loaded, and cutImages only
        // after every Gob has loaded its record.
        Gob::assignImage(gobs, imageId, palette, passOn);
        Gob::beginPixelCapture(gobs);
        for (int32_t i = 0; i < n; i++) {
            // The data is column-major: each present field stores all n values in one run. p steps
            // to Gob i's value in the current column, then past the column's end. Example: n = 3
            // and a two-byte field: Gob 1 reads bytes 2-3 and p ends at 6, where the next column
            // starts.
            int32_t p = 0;
            for (int32_t f = 0; f < 10; f++) {
                int32_t width = (*widths)[f];
                int32_t value = 0;
                if (width != 0) {
                    int32_t s = width - 1;
                    p += i << s;
                    // One-byte values are sign-extended only for fields 0, 1, 6 and 7, as
                    // SIGNED_FIELD marks; two-byte values are big-endian and become signed once
                    // stored as int16.
                    if (width == 1) {
                        value = SIGNED_FIELD[f] ? (*data)[p] : (*data)[p] & 0xFF;
                    } else {
                        // Both bytes are range-checked because the read below goes through a raw
                        // pointer.
                        data->checkIndex(p);
                        data->checkIndex(p + 1);
                        value = readBE16(reinterpret_cast<const uint8_t*>(data->elements()) + p);
                    }
                    p += (n - i) << s;
                }
                (*record)[f] = int16_t(value);
            }
            gobs->get(i)->load(record);
        }
        Gob::cutImages(gobs);
        return gobs;
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> dropped(caught);
        // The pixels captured so far go with the Gobs.
        Gob::pixelStore = nullptr;
        return nullptr;
    }
}

VMPtr<Resources::ByteArray> Resources::buildBitmap(int32_t id)
{
    // TqCanvas's write helpers append to its static output buffer, so the caller's buffer and
    // position are saved here and put back before returning.
    VMPtr<ByteArray> savedOutput(TqCanvas::staticOutput);
    int32_t savedPosition = TqCanvas::staticOutputPosition;
    VMPtr<javax::microedition::lcdui::Image> image = loadImage(id);
    int32_t w = image->getWidth();
    int32_t h = image->getHeight();
    VMPtr<TqCanvas::IntArray> colours = TqCanvas::IntArray::newArray(256);
    VMPtr<ByteArray> indices = TqCanvas::toPalettedIndices(image, colours);
    // Rows are padded to a multiple of four bytes; for w = 5, pad is 3 and each row takes 8 bytes.
    int32_t pad = (4 - w % 4) % 4;
    int32_t row = w + pad;
    int32_t pixelBytes = row * h;
    VMPtr<ByteArray> out = ByteArray::newArray(BMP_HEADERS + BMP_PALETTE + pixelBytes);
    TqCanvas::staticOutput = out;
    TqCanvas::staticOutputPosition = 0;
    // The 14-byte file header: signature, file size, reserved zero, offset of the pixels.
    TqCanvas::writeShortLE(0x4D42);
    TqCanvas::writeIntLE(out->length);
    TqCanvas::writeIntLE(0);
    TqCanvas::writeIntLE(BMP_HEADERS + BMP_PALETTE);
    // The 40-byte info header: positive height, one plane, 8 bits per pixel, no compression, pixel
    // byte count, zero resolution, 256 colours used and important.
    TqCanvas::writeIntLE(40);
    TqCanvas::writeIntLE(w);
    TqCanvas::writeIntLE(h);
    TqCanvas::writeShortLE(1);
    TqCanvas::writeShortLE(8);
    TqCanvas::writeIntLE(0);
    TqCanvas::writeIntLE(pixelBytes);
    TqCanvas::writeIntLE(0);
    TqCanvas::writeIntLE(0);
    TqCanvas::writeIntLE(256);
    TqCanvas::writeIntLE(256);
    for (int32_t i = 0; i < 256; i++)
        TqCanvas::writeIntLE((*colours)[i] | int32_t(0xFF000000u));
    // A positive height means bottom-up rows, so the image's last row is written first.
    for (int32_t y = h - 1; y >= 0; y--) {
        for (int32_t x = 0; x < w; x++)
            TqCanvas::pngWriteByte((*indices)[y * w + x]);
        for (int32_t i = 0; i < pad; i++)
            TqCanvas::pngWriteByte(0);
    }
    TqCanvas::staticOutput = savedOutput;
    TqCanvas::staticOutputPosition = savedPosition;
    return out;
}

VMPtr<DataInputStream> Resources::openDataStream(VMPtr<ByteArray> data, int32_t offset,
                                                 int32_t length)
{
    return DataInputStream::newInstance()->init(
        java::io::ByteArrayInputStream::newInstance()->init(data, offset, length));
}

VMPtr<javax::microedition::lcdui::Image> Resources::createImage(VMPtr<ByteArray> data,
                                                                int32_t offset, int32_t length)
{
    return javax::microedition::lcdui::Image::createImage(data, offset, length);
}

int32_t Resources::findPalette(VMPtr<DataInputStream> in)
{
    // The 8-byte signature is skipped; paletteOffset counts the bytes consumed, so after a chunk's
    // length and type it is the offset of that chunk's data, which callers read right after this
    // returns.
    vm_nonNull(in)->skipBytes(8);
    paletteOffset = 8;
    for (;;) {
        int32_t length = in->readInt();
        int32_t type = in->readInt();
        paletteOffset += 8;
        if (length < 0)
            vm_throwNew<java::io::IOException>(_VM_literal("Negative PNG chunk length"));
        if (type == PNG_PLTE)
            return length;
        if (type == PNG_IEND)
            return -1;
        // Skip data and CRC; a chunk beyond the int range cannot be in memory.
        if (length > INT32_MAX - 4 - paletteOffset)
            vm_throwNew<java::io::IOException>(_VM_literal("PNG chunk too long"));
        in->skipBytes(length);
        in->skipBytes(4);
        // Example: after IHDR's header paletteOffset is 16; its 13 data bytes and CRC take it to
        // 33, and the next chunk's data is at 41.
        paletteOffset += length + 4;
    }
}

VMPtr<Resources::ByteArray> Resources::readPalette(VMPtr<DataInputStream> in)
{
    VMPtr<ByteArray> palette;
    try {
        int32_t length = findPalette(in);
        // A PLTE holds at most 256 entries of 3 bytes.
        if (length < 0 || length > 768)
            return nullptr;
        // A length beyond the bytes left gives the bytes read so far.
        palette = ByteArray::newArray(length + 4);
        // The four bytes beyond the entries take in the chunk's CRC.
        in->readFully(palette);
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> ignored(caught);
    }
    return palette;
}

int32_t Resources::readTransparentIndex(VMPtr<DataInputStream> in)
{
    try {
        // This assumes the signature (8 bytes) and a whole IHDR chunk (25 bytes) come first with
        // PLTE right after: it reads PLTE's length, skips its type, data and CRC, then expects
        // tRNS as the next chunk.
        vm_nonNull(in)->skipBytes(33);
        int32_t paletteLength = in->readInt();
        in->skipBytes(paletteLength + 8);
        int32_t count = in->readInt();
        if (in->readInt() != PNG_TRNS)
            return -1;
        // The first palette index whose tRNS alpha is 0 is answered; -1 without tRNS, without a
        // zero entry, or on any Exception.
        for (int32_t i = 0; i < count; i++) {
            if (in->readByte() == 0)
                return i;
        }
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> ignored(caught);
    }
    return -1;
}

void Resources::swapPalette(VMPtr<ByteArray> data, int32_t offset, VMPtr<ByteArray> palette)
{
    if (!palette)
        return;
    int32_t length;
    try {
        // Any Exception while searching leaves data untouched.
        length = findPalette(openDataStream(data, offset, vm_nonNull(data)->length - offset));
    } catch (java::lang::Exception* caught) {
        VMPtr<java::lang::Exception> ignored(caught);
        return;
    }
    if (length < 0)
        return;
    // paletteOffset is relative to offset, so adding it gives the index of the PLTE data in data.
    int32_t p = offset + paletteOffset;
    // The palette may cover the PLTE entries plus CRC, as readPalette returns them, and must lie
    // within data.
    if (palette->length > length + 4 || palette->length > data->length - p)
        vm_throwNew<java::lang::IllegalArgumentException>(
            _VM_literal("Palette longer than the picture's"));
    int8_t* target = data->elements() + p;
    int8_t* source = palette->elements();
    // Exchanges rather than copies: palette receives the picture's old bytes, so a second call
    // with the same arrays restores the picture.
    std::swap_ranges(source, source + palette->length, target);
}

} // namespace tq

// initialiseResources is given here as the class initialiser that creates currentPack.
VM_REGISTER_CLASS(tq::Resources, "tq.Resources", "java.lang.Object", "..\\src\\tq_Resources",
                  &tq::initialiseResources);
VM_REGISTER_INTERFACE(tq::Resources_TQC_Type, "tq.Resources$Type", "..\\src\\tq_Resources", nullptr);
VM_REGISTER_INTERFACE(tq::Resources_TQC_Type_TQC_Audio, "tq.Resources$Type$Audio",
                      "..\\src\\tq_Resources", nullptr);
VM_REGISTER_INTERFACE(tq::Resources_TQC_Type_TQC_Image, "tq.Resources$Type$Image",
                      "..\\src\\tq_Resources", nullptr);
VM_REGISTER_INTERFACE(tq::Resources_TQC_Type_TQC_Tarquel, "tq.Resources$Type$Tarquel",
                      "..\\src\\tq_Resources", nullptr);
VM_REGISTER_INTERFACE(tq::Resources_TQC_Type_TQC_Video, "tq.Resources$Type$Video",
                      "..\\src\\tq_Resources", nullptr);
