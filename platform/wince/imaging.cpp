// The imaging component: an in-process imaging factory that decodes PNG
// (libpng) and JPEG (libjpeg) into 32-bit ARGB rows. A palette chunk whose
// CRC is stale (a palette swapped in memory) still decodes; any other damage
// refuses the buffer with E_INVALIDARG.

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

#include "wince/byteorder.h"
#include "wince/imaging.h"

namespace {

// Pictures above this many pixels are refused rather than decoded.
constexpr uint64_t kMaxPixels = 1u << 24;
constexpr uint32_t kMaxSide = 16384;
// libjpeg's own memory: a progressive picture's coefficients (two bytes for
// each pixel of each of three components) at the largest size, and room for
// its tables and rows. Beyond it libjpeg would need a backing store, which
// it does not have, and fails.
constexpr long kMaxJpegMemory = static_cast<long>(kMaxPixels * 3 * sizeof(JCOEF) + (16u << 20));

bool withinLimits(uint32_t width, uint32_t height)
{
    return width <= kMaxSide && height <= kMaxSide && static_cast<uint64_t>(width) * height <= kMaxPixels;
}

struct Decoded {
    uint32_t width = 0;
    uint32_t height = 0;
    // Row after row, 0xAARRGGBB. Not cleared: its pages are taken up only as
    // rows are written, so a picture whose data ends early is refused before
    // most of its declared size is in use.
    std::unique_ptr<uint32_t[]> argb;
    // An allocation failed on the way (libpng's, libjpeg's or the pixels').
    bool outOfMemory = false;

    // Sizes the pixels; false (outOfMemory set) when memory runs out.
    bool allocate(uint32_t w, uint32_t h)
    {
        width = w;
        height = h;
        argb.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) * h]);
        outOfMemory |= !argb;
        return argb != nullptr;
    }
    uint32_t* row(uint32_t y) const { return argb.get() + static_cast<size_t>(y) * width; }
};

// Walks the PNG's chunks up to IEND. False when one declares more bytes than
// the file has left, or the file ends before IEND: the whole file is in
// memory, so such a file is damaged, and libpng would first allocate (and
// clear) what a text chunk declares, up to 2 GB. Otherwise `fixed` is a copy
// with the CRC of each palette chunk made right, or empty when no palette
// CRC needed it.
bool walkPngChunks(const uint8_t* data, size_t size, std::vector<uint8_t>& fixed)
{
    size_t at = 8;
    while (at + 12 <= size) {
        uint32_t length = readBE32(data + at);
        if (length > size - at - 12) {
            return false;
        }
        const uint8_t* type = data + at + 4;
        if (std::memcmp(type, "PLTE", 4) == 0) {
            uint32_t crc = static_cast<uint32_t>(crc32(0, type, length + 4));
            if (crc != readBE32(type + 4 + length)) {
                if (fixed.empty()) {
                    fixed.assign(data, data + size);
                }
                writeBE32(fixed.data() + at + 8 + length, crc);
            }
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    return false;
}

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

// libpng's memory, so that running out of it is told apart from damage: the
// Decoded of the picture notes it.
png_voidp pngAllocate(png_structp png, png_alloc_size_t size)
{
    void* block = std::malloc(size);
    if (!block) {
        static_cast<Decoded*>(png_get_mem_ptr(png))->outOfMemory = true;
    }
    return block;
}

void pngRelease(png_structp, png_voidp block)
{
    std::free(block);
}

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) {
        png_error(png, "truncated");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void pngWarning(png_structp, png_const_charp) {}

// Quiet: a refused picture is reported by status, not on the console.
void pngFail(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// Decodes into out (rows and pixels sized before any longjmp can happen past
// them); false for anything libpng rejects, with out.outOfMemory set when
// one of its allocations failed.
bool decodePng(const uint8_t* data, size_t size, Decoded& out, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning, &out,
                                               pngAllocate, pngRelease);
    if (!png) {
        out.outOfMemory = true;  // libpng fails only for want of memory here
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    // Only IHDR, PLTE, tRNS, IDAT and IEND say anything about the pixels.
    // The others are skipped unread: a compressed text chunk of a few
    // kilobytes would inflate to megabytes kept with the picture.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (!withinLimits(width, height)) {
        png_error(png, "too large");
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
        png_error(png, "unexpected layout");
    }
    if (!out.allocate(width, height)) {
        png_error(png, "out of memory");
    }
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = reinterpret_cast<png_bytep>(out.row(y));
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
    bool outOfMemory = false;
};

void jpegFail(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    if (info->err->msg_code == JERR_OUT_OF_MEMORY) {
        error->outOfMemory = true;
    }
    std::longjmp(error->jump, 1);
}

// Warnings are quiet, except that a Huffman-coded scan whose data ends
// before its last block fails the decoding: libjpeg would make up the rest,
// and a few hundred bytes would stand for a picture of 16 M pixels. (A file
// that lacks only its end marker still decodes.)
void jpegWarning(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_HIT_MARKER) {
        jpegFail(info);
    }
}

// The encoded bytes as libjpeg's source; past their end it reads an end
// marker, as libjpeg's own memory source does.
constexpr JOCTET kEndMarker[2] = {0xFF, JPEG_EOI};

void jpegSourceStart(j_decompress_ptr) {}

// Asked for bytes past the end. An arithmetic-coded scan takes what lacks
// for zeros without a warning, so a file cut inside such a scan is refused
// here. In a scan's last row of blocks, reading on is normal: the coder's
// last bytes may be left out of the file, and a Huffman decoder reads a few
// bytes ahead (it reports a real shortfall itself, above).
boolean jpegSourceFill(j_decompress_ptr info)
{
    if (info->arith_code && info->input_iMCU_row + 1 < info->total_iMCU_rows) {
        ERREXIT(info, JERR_INPUT_EOF);
    }
    info->src->next_input_byte = kEndMarker;
    info->src->bytes_in_buffer = sizeof(kEndMarker);
    return TRUE;
}

// Skipping past the end leaves the end marker.
void jpegSourceSkip(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    if (count > static_cast<long>(source->bytes_in_buffer)) {
        jpegSourceFill(info);
    } else if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void jpegSourceEnd(j_decompress_ptr) {}

// Each scan of a progressive file passes over the whole picture: a small
// file repeating its scans would keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 100;

void jpegProgress(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) {
        jpegFail(info);
    }
}

bool decodeJpeg(const uint8_t* data, size_t size, Decoded& out, std::vector<uint8_t>& line)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegWarning;
    if (setjmp(error.jump)) {
        out.outOfMemory |= error.outOfMemory;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    jpeg_source_mgr source{};
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    source.init_source = jpegSourceStart;
    source.fill_input_buffer = jpegSourceFill;
    source.skip_input_data = jpegSourceSkip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = jpegSourceEnd;
    info.src = &source;
    jpeg_read_header(&info, TRUE);
    // The declared size is refused before jpeg_start_decompress, which for a
    // progressive file allocates the coefficients of the whole picture.
    if ((info.num_components != 1 && info.num_components != 3) || !withinLimits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !withinLimits(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!out.allocate(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    line.resize(static_cast<size_t>(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        uint32_t y = info.output_scanline;
        JSAMPROW row = line.data();
        jpeg_read_scanlines(&info, &row, 1);
        uint32_t* dst = out.row(y);
        for (uint32_t x = 0; x < out.width; ++x) {
            dst[x] = 0xFF000000u | (uint32_t{line[x * 3]} << 16) | (uint32_t{line[x * 3 + 1]} << 8) | line[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// One reference count for every object here.
template <typename Interface>
class Counted : public Interface {
public:
    HRESULT QueryInterface(const IID&, void** out) override
    {
        if (out) {
            *out = nullptr;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override
    {
        ULONG left = --count_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    virtual ~Counted() = default;

private:
    ULONG count_ = 1;
};

class DecodedImage final : public Counted<IImage> {
public:
    explicit DecodedImage(std::shared_ptr<Decoded> d) : decoded(std::move(d)) {}
    HRESULT GetImageInfo(ImageInfo* info) override
    {
        if (!info) {
            return E_INVALIDARG;
        }
        *info = ImageInfo{};
        info->PixelFormat = PixelFormat32bppARGB;
        info->Width = decoded->width;
        info->Height = decoded->height;
        info->Xdpi = info->Ydpi = 96.0;
        return S_OK;
    }
    // Shared with the bitmaps made from it: the pixels are not copied.
    std::shared_ptr<Decoded> decoded;
};

class ArgbBitmap final : public Counted<IBitmapImage> {
public:
    explicit ArgbBitmap(std::shared_ptr<Decoded> d) : pixels_(std::move(d)) {}
    HRESULT GetSize(UINT* width, UINT* height) override
    {
        if (!width || !height) {
            return E_INVALIDARG;
        }
        *width = pixels_->width;
        *height = pixels_->height;
        return S_OK;
    }
    HRESULT LockBits(const RECT* rect, UINT flags, PixelFormat format, BitmapData* data) override
    {
        if (!data || format != PixelFormat32bppARGB || flags != ImageLockModeRead || locked_) {
            return E_INVALIDARG;
        }
        RECT whole{0, 0, static_cast<LONG>(pixels_->width), static_cast<LONG>(pixels_->height)};
        const RECT& r = rect ? *rect : whole;
        if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
            r.top >= r.bottom) {
            return E_INVALIDARG;
        }
        data->Width = static_cast<UINT>(r.right - r.left);
        data->Height = static_cast<UINT>(r.bottom - r.top);
        data->Stride = static_cast<LONG>(pixels_->width * 4);
        data->PixelFormat = PixelFormat32bppARGB;
        data->Scan0 = pixels_->row(static_cast<uint32_t>(r.top)) + r.left;
        data->Reserved = 0;
        locked_ = true;
        return S_OK;
    }
    HRESULT UnlockBits(const BitmapData* data) override
    {
        if (!data || !locked_) {
            return E_INVALIDARG;
        }
        locked_ = false;
        return S_OK;
    }

private:
    std::shared_ptr<Decoded> pixels_;
    bool locked_ = false;
};

class Factory final : public Counted<IImagingFactory> {
public:
    HRESULT CreateImageFromBuffer(const void* buffer, UINT size, BufferDisposalFlag, IImage** image) override
    {
        if (!image) {
            return E_INVALIDARG;
        }
        *image = nullptr;
        if (!buffer || size < 8) {
            return E_INVALIDARG;
        }
        const auto* data = static_cast<const uint8_t*>(buffer);
        try {
            auto decoded = std::make_shared<Decoded>();
            bool ok = false;
            if (png_sig_cmp(data, 0, 8) == 0) {
                std::vector<uint8_t> fixed;
                std::vector<png_bytep> rows;
                ok = walkPngChunks(data, size, fixed) &&
                     (fixed.empty() ? decodePng(data, size, *decoded, rows)
                                    : decodePng(fixed.data(), fixed.size(), *decoded, rows));
            } else if (data[0] == 0xFF && data[1] == 0xD8) {
                std::vector<uint8_t> line;
                ok = decodeJpeg(data, size, *decoded, line);
            }
            if (!ok) {
                return decoded->outOfMemory ? E_OUTOFMEMORY : E_INVALIDARG;
            }
            *image = new DecodedImage(std::move(decoded));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    HRESULT CreateBitmapFromImage(IImage* image, UINT width, UINT height, PixelFormat format, InterpolationHint,
                                  IBitmapImage** bitmap) override
    {
        if (!bitmap) {
            return E_INVALIDARG;
        }
        *bitmap = nullptr;
        auto* decoded = dynamic_cast<DecodedImage*>(image);
        if (!decoded || format != PixelFormat32bppARGB) {
            return E_INVALIDARG;
        }
        if ((width != 0 && width != decoded->decoded->width) || (height != 0 && height != decoded->decoded->height)) {
            static std::once_flag logged;
            std::call_once(logged, [] { std::fprintf(stderr, "CreateBitmapFromImage: no scaling\n"); });
            return E_INVALIDARG;
        }
        try {
            *bitmap = new ArgbBitmap(decoded->decoded);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
};

}  // namespace

// ---- CoCreateInstance: the imaging factory only -----------------------------
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, DWORD context, const IID& iid, void** out)
{
    if (!out) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    if (!(clsid == CLSID_ImagingFactory) || outer || !(context & CLSCTX_INPROC_SERVER)) {
        return REGDB_E_CLASSNOTREG;
    }
    if (!(iid == IID_IImagingFactory)) {
        return E_NOINTERFACE;
    }
    IImagingFactory* factory = new (std::nothrow) Factory;
    if (!factory) {
        return E_OUTOFMEMORY;
    }
    *out = factory;
    return S_OK;
}
