// Platform images: formats chosen from ARGB input, reading back, reference
// counts, mutable images, and decoding through the imaging factory (PNG
// palette transparency, damaged data, a swapped palette, JPEG, pictures
// declaring a huge size).

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hal/HALGraphics.h"
#include "hal/HALImage.h"
#include "hal/HALImageRef.h"
#include "hal/hal.h"
#include "support/AppFolder.h"
#include "support/JpegWriter.h"
#include "support/PngWriter.h"
#include "wince/byteorder.h"

namespace {

int32_t decode(const std::string& bytes, HALImageRef** out, int32_t* w = nullptr, int32_t* h = nullptr)
{
    return HAL_createImageWithData(out, reinterpret_cast<const int8_t*>(bytes.data()),
                                   static_cast<int32_t>(bytes.size()), w, h);
}

std::vector<uint32_t> readAll(HALImageRef* ref)
{
    std::vector<int32_t> out(static_cast<size_t>(ref->width) * ref->height);
    HAL_getImmutableRGB(ref, out.data(), static_cast<int32_t>(out.size()), ref->width, 0, 0, ref->width,
                        ref->height);
    return std::vector<uint32_t>(out.begin(), out.end());
}

TEST(Image, FormatFollowsTheAlphasOfArgbInput)
{
    struct Case {
        std::vector<uint32_t> argb;
        bool processAlpha;
        int32_t format;
    } cases[] = {
        {{0xFF000000u, 0xFFFFFFFFu}, true, 1},  {{0x00000000u, 0xFFFFFFFFu}, true, 2},
        {{0x07FFFFFFu, 0xF8FFFFFFu}, true, 2},  {{0x00000000u, 0x80FFFFFFu}, true, 3},
        {{0x08FFFFFFu, 0xFFFFFFFFu}, true, 3},  {{0xF7FFFFFFu, 0xFFFFFFFFu}, true, 3},
        {{0x00000000u, 0x80FFFFFFu}, false, 1},
    };
    for (const Case& c : cases) {
        HALImageRef* ref = nullptr;
        ASSERT_EQ(HAL_createImageWithRGB(&ref, reinterpret_cast<const int32_t*>(c.argb.data()), 2, 2, 1,
                                         c.processAlpha),
                  0);
        EXPECT_EQ(ref->image->format, c.format) << std::hex << c.argb[0] << " " << c.argb[1];
        uint8_t hasAlpha = 9;
        EXPECT_EQ(HAL_getImmutableHasAlpha(ref, &hasAlpha), 0);
        EXPECT_EQ(hasAlpha, c.format != 1 ? 1 : 0);
        HAL_deleteImage(ref);
    }
}

TEST(Image, ReadBackByFormat)
{
    const uint32_t argb[4] = {0x00123456u, 0xFFFF00FFu, 0xFFFFFFFFu, 0x80FFFFFFu};
    HALImageRef* keyed = nullptr;
    ASSERT_EQ(HAL_createImageWithRGB(&keyed, reinterpret_cast<const int32_t*>(argb), 3, 3, 1, true), 0);
    EXPECT_EQ(readAll(keyed), (std::vector<uint32_t>{0x00F800F8u, 0x00F800F8u, 0xFFF8FCF8u}));
    HALImageRef* plane = nullptr;
    ASSERT_EQ(HAL_createImageWithRGB(&plane, reinterpret_cast<const int32_t*>(argb) + 2, 2, 2, 1, true), 0);
    EXPECT_EQ(readAll(plane), (std::vector<uint32_t>{0xFFF8FCF8u, 0x80F8FCF8u}));
    HAL_deleteImage(keyed);
    HAL_deleteImage(plane);
}

TEST(Image, RangesFromCallerInputAreChecked)
{
    int32_t pixels[4] = {};
    HALImageRef* ref = nullptr;
    EXPECT_EQ(HAL_createImageWithRGB(&ref, pixels, 4, 3, 2, false), 2);  // 6 pixels from 4 entries
    EXPECT_EQ(HAL_createImageWithRGB(&ref, pixels, 4, 0x10000, 0x10000, false), 2);
    EXPECT_EQ(HAL_createImageWithRGB(&ref, pixels, 0, 1, 1, false), 2);
    EXPECT_EQ(HAL_createImageWithRGB(nullptr, pixels, 4, 1, 1, false), 2);
    EXPECT_EQ(HAL_createMutableImage(&ref, 0, 5), 2);
    EXPECT_EQ(HAL_createTransparentMutableImage(&ref, 5, -1), 2);
    EXPECT_EQ(HAL_createTransparentMutableImage(&ref, 0x7FFF, 0x7FFF), 5);  // past the heap's 32-bit sizes
    ASSERT_EQ(HAL_createMutableImage(&ref, 2, 2), 0);
    // A request reaching past the destination's room writes nothing.
    int32_t out[3] = {7, 7, 7};
    HAL_getImmutableRGB(ref, out, 3, 2, 0, 0, 2, 2);
    EXPECT_EQ(out[0], 7);
    HAL_deleteImage(ref);
}

TEST(Image, MutableImagesStartWhiteOrClearAndAContextKeepsTheImage)
{
    HALImageRef* white = nullptr;
    ASSERT_EQ(HAL_createMutableImage(&white, 3, 2), 0);
    EXPECT_EQ(readAll(white), std::vector<uint32_t>(6, 0xFFF8FCF8u));
    HALImageRef* clear = nullptr;
    ASSERT_EQ(HAL_createTransparentMutableImage(&clear, 3, 2), 0);
    EXPECT_EQ(readAll(clear), std::vector<uint32_t>(6, 0u));
    HALGraphics* g = nullptr;
    ASSERT_EQ(HAL_createGraphicsWithImage(&g, white), 0);
    EXPECT_EQ(white->refCount, 2);
    HAL_deleteImage(white);  // the MIDP side lets go; the context still draws
    HAL_setColor(g, static_cast<int32_t>(0xFF000000u));
    HAL_fillRect(g, 0, 0, 1, 1);
    EXPECT_EQ(*g->target->pixelAt(0, 0), 0);
    EXPECT_EQ(HAL_deleteGraphics(g), 0);
    HAL_deleteImage(clear);
}

TEST(Decoding, PngPaletteTransparencyBecomesPerPixelAlpha)
{
    std::string png = vxtest::pngPalette(3, 1, {0xFFFF0000u, 0x00000000u, 0x8000FF00u}, {0, 1, 2});
    HALImageRef* ref = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(decode(png, &ref, &w, &h), 0);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(ref->image->format, HALImage::kAlpha);
    EXPECT_EQ(readAll(ref), (std::vector<uint32_t>{0xFFF80000u, 0x00000000u, 0x8000FC00u}));
    HAL_deleteImage(ref);
    // Fully transparent or opaque entries only: a colour-keyed image.
    std::string keyed = vxtest::pngPalette(2, 1, {0xFF0000FFu, 0x00000000u}, {0, 1});
    ASSERT_EQ(decode(keyed, &ref), 0);
    EXPECT_EQ(ref->image->format, HALImage::kColourKey);
    HAL_deleteImage(ref);
}

TEST(Decoding, DamagedDataIsABadFormatAndASwappedPaletteStillDecodes)
{
    std::string png = vxtest::pngPalette(2, 2, {0xFFFF0000u, 0xFF00FF00u}, {0, 1, 1, 0});
    HALImageRef* ref = nullptr;
    // A palette replaced in memory without its CRC.
    std::string swapped = png;
    size_t plte = vxtest::pngChunk(swapped, "PLTE");
    ASSERT_NE(plte, std::string::npos);
    swapped[plte + 8] = '\0';  // first entry's red: 0xFF -> 0
    swapped[plte + 10] = static_cast<char>(0xFF);  // and its blue
    ASSERT_EQ(decode(swapped, &ref), 0);
    EXPECT_EQ(readAll(ref)[0], 0xFF0000F8u);
    HAL_deleteImage(ref);

    std::string idat = png;
    size_t at = vxtest::pngChunk(idat, "IDAT");
    idat[at + 10] = static_cast<char>(idat[at + 10] ^ 0x55);
    std::string header = png;
    header[16] = static_cast<char>(0x7F);  // width beyond the limit, CRC stale
    const std::string damaged[] = {idat, header, png.substr(0, png.size() / 2), "GIF89a....", std::string(8, '\0'),
                                   std::string("\x89PNG\r\n\x1a\n", 8), std::string("\xFF\xD8\xFF\xE0", 4)};
    for (const std::string& bytes : damaged) {
        ref = reinterpret_cast<HALImageRef*>(1);
        EXPECT_EQ(decode(bytes, &ref), 6) << bytes.size();
        EXPECT_EQ(ref, nullptr);
    }
    EXPECT_EQ(decode("", &ref), 6);
    EXPECT_EQ(HAL_createImageWithData(&ref, nullptr, 4, nullptr, nullptr), 2);
}

// How a JPEG is coded.
struct JpegCoding {
    const char* name;
    bool progressive;
    bool arithmetic;
};
constexpr JpegCoding kBaseline{"baseline", false, false};
constexpr JpegCoding kProgressive{"progressive", true, false};
constexpr JpegCoding kJpegCodings[] = {kBaseline, kProgressive, {"arithmetic baseline", false, true},
                                       {"arithmetic progressive", true, true}};

// A JPEG of one colour.
std::string jpegBytes(int width, int height, const JpegCoding& coding)
{
    return vxtest::jpegRgb(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, 0xC82828),
                           100, coding.progressive, coding.arithmetic);
}

// The same bytes with the frame header declaring another size.
std::string declaringSize(std::string jpeg, uint16_t width, uint16_t height)
{
    size_t frame = std::string::npos;
    for (const char* marker : {"\xFF\xC0", "\xFF\xC2", "\xFF\xC9", "\xFF\xCA"}) {
        frame = std::min(frame, jpeg.find(marker));
    }
    uint8_t* bytes = reinterpret_cast<uint8_t*>(jpeg.data()) + frame;
    writeBE16(bytes + 5, height);
    writeBE16(bytes + 7, width);
    return jpeg;
}

TEST(Decoding, JpegGivesOpaquePixels)
{
    for (const JpegCoding& coding : kJpegCodings) {
        SCOPED_TRACE(coding.name);
        HALImageRef* ref = nullptr;
        ASSERT_EQ(decode(jpegBytes(8, 8, coding), &ref), 0);
        EXPECT_EQ(ref->image->format, HALImage::kOpaque);
        uint32_t p = readAll(ref)[27];
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 200, 12);
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 40, 12);
        HAL_deleteImage(ref);
    }
}

// The same bytes with the last scan given `times` more times.
std::string withScanRepeated(const std::string& jpeg, int times)
{
    size_t last = jpeg.rfind("\xFF\xDA");
    size_t end = jpeg.size() - 2;  // the end-of-image marker
    std::string scan = jpeg.substr(last, end - last);
    std::string out = jpeg.substr(0, end);
    for (int i = 0; i < times; ++i) {
        out += scan;
    }
    return out + jpeg.substr(end);
}

// The figures of /proc/self/status in kilobytes, such as "VmHWM" (the peak
// of the resident memory) and "VmRSS", read at one moment; -1 for one that
// cannot be read.
std::vector<long> statusKilobytes(const std::vector<std::string>& fields)
{
    std::vector<long> figures(fields.size(), -1);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (line.compare(0, fields[i].size() + 1, fields[i] + ":") == 0) {
                figures[i] = std::stol(line.substr(fields[i].size() + 1));
            }
        }
    }
    return figures;
}

// The growth of the resident memory's peak while the call runs: free heap
// memory is given back and the peak brought down to the present figure
// first, so each call is measured on its own. None when the peak could not
// be brought down (a kernel that refuses the reset): an earlier peak would
// hide the call's.
std::optional<long> peakGrowthKilobytes(const std::function<void()>& call)
{
    malloc_trim(0);
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5" << std::flush;
    std::vector<long> before = statusKilobytes({"VmHWM", "VmRSS"});
    // Brought down, the peak is the present figure, give or take what the
    // reading itself allocates.
    bool reduced = reset.good() && before[0] >= 0 && before[0] - before[1] < 1024;
    call();
    long after = statusKilobytes({"VmHWM"})[0];
    if (!reduced) {
        return std::nullopt;
    }
    return after - before[0];
}

// A growth of the peak far below what a bomb would make. The sanitizers'
// allocators and shadow memory grow the peak by megabytes for what glibc
// leaves untouched, so under them the growth is not judged; nor where the
// peak cannot be brought down first.
void expectSmallPeakGrowth(std::optional<long> growthKilobytes)
{
    if (!growthKilobytes) {
        static bool told = false;
        if (!std::exchange(told, true)) {
            std::printf("note: the memory peak cannot be brought down here "
                        "(/proc/self/clear_refs); its growth is not judged\n");
        }
        return;
    }
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    EXPECT_LT(*growthKilobytes, 8 * 1024);
#endif
}

// Decoding fails cleanly: refused as a bad picture, nothing made, and
// without a large allocation for what the bytes declare.
void expectRefusedCheaply(const std::string& bytes)
{
    std::optional<long> growth = peakGrowthKilobytes([&] {
        HALImageRef* ref = reinterpret_cast<HALImageRef*>(1);
        EXPECT_EQ(decode(bytes, &ref), 6);
        EXPECT_EQ(ref, nullptr);
        if (ref != reinterpret_cast<HALImageRef*>(1)) {
            HAL_deleteImage(ref);
        }
    });
    expectSmallPeakGrowth(growth);
}

// A small file declaring a huge picture is refused from its header: quickly,
// and without libjpeg allocating for the declared size.
TEST(Decoding, JpegDeclaringAHugePictureIsRefusedFromItsHeader)
{
    struct Case {
        const char* what;
        bool progressive;
        uint16_t width;
        uint16_t height;
    };
    const Case cases[] = {
        {"progressive 65500 x 65500", true, 65500, 65500},
        {"baseline 65500 x 65500", false, 65500, 65500},
        {"progressive, sides allowed, too many pixels", true, 16384, 16384},
        {"progressive, one side too long", true, 16385, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedCheaply(declaringSize(jpegBytes(16, 16, c.progressive ? kProgressive : kBaseline), c.width,
                                           c.height));
    }
}

// A JPEG of varied pixels, so that its scans carry many bytes.
std::string noisyJpeg(int width, int height, const JpegCoding& coding)
{
    std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
    uint32_t x = 12345;
    for (uint32_t& p : rgb) {
        x = x * 1103515245u + 12345u;
        p = x >> 8;
    }
    return vxtest::jpegRgb(width, height, rgb, 90, coding.progressive, coding.arithmetic);
}

// The bytes cut in the middle of their first scan's data.
std::string cutInFirstScan(const std::string& jpeg)
{
    size_t data = jpeg.find("\xFF\xDA");
    data += 2 + readBE16(reinterpret_cast<const uint8_t*>(jpeg.data()) + data + 2);
    size_t end = data;
    // The next marker: 0xFF before a byte other than a stuffed 0 or a restart.
    while (end + 1 < jpeg.size() &&
           !(uint8_t(jpeg[end]) == 0xFF && jpeg[end + 1] != 0 && (uint8_t(jpeg[end + 1]) & 0xF8) != 0xD0)) {
        ++end;
    }
    return jpeg.substr(0, data + (end - data) / 2);
}

// libjpeg makes up the data a scan lacks: a scan that ends early would let
// a few hundred bytes stand for a picture of millions of pixels. A file cut
// inside a scan is refused, in every coding; one that lacks only its end
// marker is whole.
TEST(Decoding, JpegWhoseScanEndsEarlyIsRefused)
{
    for (const JpegCoding& coding : kJpegCodings) {
        SCOPED_TRACE(coding.name);
        std::string jpeg = noisyJpeg(64, 64, coding);
        size_t scan = jpeg.find("\xFF\xDA");
        ASSERT_NE(scan, std::string::npos);
        const std::string bombs[] = {
            jpeg.substr(0, scan + (jpeg.size() - scan) / 4),
            cutInFirstScan(declaringSize(noisyJpeg(16, 16, coding), 4000, 4000)),
        };
        for (const std::string& bomb : bombs) {
            expectRefusedCheaply(bomb);
        }
        HALImageRef* ref = nullptr;
        EXPECT_EQ(decode(jpeg.substr(0, jpeg.size() - 2), &ref), 0);
        HAL_deleteImage(ref);
    }
    // A Huffman-coded scan that reaches a marker before its last block lacks
    // data. (An arithmetic-coded one may end there: the decoder reads zeros
    // past a marker, and a plain picture takes next to no bytes.)
    for (const JpegCoding& coding : {kBaseline, kProgressive}) {
        SCOPED_TRACE(coding.name);
        expectRefusedCheaply(declaringSize(jpegBytes(16, 16, coding), 4096, 4096));
        expectRefusedCheaply(declaringSize(noisyJpeg(16, 16, coding), 4000, 4000));
    }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// Runs the call with the heap all but full and returns its result: the
// address space is capped at what the process maps now, and everything the
// heap can still give is taken, in blocks of 16 KB, of which every third one
// of the last is given back. Allocations of a few kilobytes succeed; one of
// 64 KB or more fails.
int withTightHeap(const std::function<int()>& call)
{
    std::vector<void*> blocks;
    blocks.reserve(1 << 20);
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    rlimit cap{};
    getrlimit(RLIMIT_AS, &cap);
    cap.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    if (setrlimit(RLIMIT_AS, &cap) != 0) {
        return -1;
    }
    while (void* block = std::malloc(16 << 10)) {
        if (blocks.size() == blocks.capacity()) {
            return -1;
        }
        blocks.push_back(block);
    }
    for (size_t i = blocks.size() > 96 ? blocks.size() - 96 : 0; i < blocks.size(); i += 3) {
        std::free(blocks[i]);
    }
    return call();
}

// Decodes the bytes with the heap all but full, in a child process, and
// expects that status: 6 shows that nothing large was asked for.
void expectStatusWithTightHeap(const std::string& bytes, int status)
{
    EXPECT_EXIT(std::_Exit(withTightHeap([&] {
                    HALImageRef* ref = nullptr;
                    return decode(bytes, &ref);
                })),
                ::testing::ExitedWithCode(status), "");
}
#else
// The sanitizers' allocators stand in for glibc's heap: not checked there.
void expectStatusWithTightHeap(const std::string&, int) {}
#endif

// The header of a 64 x 64 picture, then a chunk that declares `length` bytes
// and holds `payload`.
std::string pngDeclaringChunk(const char* type, uint32_t length, const std::string& payload)
{
    std::string png = vxtest::pngRgba(64, 64, std::vector<uint32_t>(64 * 64, 0xFF102030u));
    std::string out = png.substr(0, vxtest::pngChunk(png, "IDAT"));
    appendBE32(out, length);
    return out + std::string(type, 4) + payload;
}

// No chunk can be longer than the file that holds it: one declaring more is
// refused as damage before anything is allocated for what it declares: a
// 2 GB text chunk was allocated and cleared, and libpng allocates what the
// others declare too.
TEST(DecodingDeathTest, PngChunkDeclaringMoreThanTheFileIsRefusedAtOnce)
{
    struct Case {
        const char* type;
        uint32_t length;
    };
    const Case cases[] = {
        {"tEXt", 0x7FFFFFF0u}, {"tEXt", 7999000}, {"zTXt", 7999000},
        {"iTXt", 7999000},     {"sPLT", 7999000}, {"eXIf", 7999000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.length));
        std::string bomb = pngDeclaringChunk(c.type, c.length, "payload, then no more");
        expectRefusedCheaply(bomb);
        expectStatusWithTightHeap(bomb, 6);
    }
}

// Deflated bytes of that many letters.
std::string deflatedLetters(size_t count)
{
    std::string letters(count, 'a');
    uLongf size = compressBound(static_cast<uLong>(count));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(letters.data()),
             static_cast<uLong>(count));
    packed.resize(size);
    return packed;
}

// A compressed text chunk of 7 KB inflates to 7 MB, which libpng keeps with
// the picture: sixteen of them in a file of 120 KB would hold 112 MB. They
// say nothing about the pixels and are not read.
TEST(Decoding, PngTextChunksAreNotInflated)
{
    std::string text = deflatedLetters(7 << 20);
    struct Case {
        const char* type;
        std::string data;
    };
    const Case cases[] = {
        {"zTXt", std::string("Comment\0\0", 9) + text},
        {"iTXt", std::string("Comment\0\1\0\0\0", 12) + text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string png = vxtest::pngRgba(2, 2, std::vector<uint32_t>(4, 0xFF102030u));
        for (int i = 0; i < 16; ++i) {
            png = vxtest::pngWithChunk(png, c.type, c.data);
        }
        std::optional<long> growth = peakGrowthKilobytes([&] {
            HALImageRef* ref = nullptr;
            ASSERT_EQ(decode(png, &ref), 0);
            EXPECT_EQ(readAll(ref)[3], 0xFF102030u);
            HAL_deleteImage(ref);
        });
        expectSmallPeakGrowth(growth);
    }
}

// Every scan of a progressive file passes over the whole picture: a file
// repeating its last scan thousands of times is refused.
TEST(Decoding, ProgressiveJpegWithTooManyScansIsRefused)
{
    std::string jpeg = jpegBytes(512, 256, kProgressive);
    HALImageRef* ref = nullptr;
    ASSERT_EQ(decode(withScanRepeated(jpeg, 80), &ref), 0);
    HAL_deleteImage(ref);
    ref = reinterpret_cast<HALImageRef*>(1);
    EXPECT_EQ(decode(withScanRepeated(jpeg, 5000), &ref), 6);
    EXPECT_EQ(ref, nullptr);
}

// Running out of memory inside libpng or libjpeg is reported as such (status
// 5, which has the caller collect garbage and try again), not as a damaged
// picture: a PNG whose row buffers do not fit, a JPEG whose row buffers or
// coefficients do not.
TEST(DecodingDeathTest, OutOfMemoryInsideTheDecodersIsStatusFive)
{
    const std::string pictures[] = {
        vxtest::pngRgba(16384, 1, std::vector<uint32_t>(16384, 0xFF102030u)),
        jpegBytes(16384, 8, kBaseline),
        declaringSize(jpegBytes(16, 16, kProgressive), 4096, 4096),
    };
    for (const std::string& bytes : pictures) {
        expectStatusWithTightHeap(bytes, 5);
    }
}

TEST(Decoding, ResourcesLoadFromTheResourceFolder)
{
    vxtest::AppFolder app;
    app.write("rsc/pic.png", vxtest::pngRgba(1, 1, {0xFF00FF00u}));
    app.write("rsc/empty.png", "");
    HAL_loadProperties();  // the folder of this test, not one an earlier test left cached
    HALImageRef* ref = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_EQ(HAL_createImageWithResource(&ref, u"pic.png", 7, &w, &h), 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(readAll(ref)[0], 0xFF00FC00u);
    HAL_deleteImage(ref);
    EXPECT_EQ(HAL_createImageWithResource(&ref, u"none.png", 8, &w, &h), 4);
    EXPECT_EQ(HAL_createImageWithResource(&ref, u"empty.png", 9, &w, &h), 7);
    HAL_freeProperties();
}

}  // namespace
