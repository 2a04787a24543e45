// Writing a 240 x 320 paletted PNG: the canvas's stored-block writer beside
// libpng at its fastest setting (no compression, no filtering) on the same
// picture, palette and clear entry. Both report bytes of pixels per second;
// before anything is timed, both outputs are decoded back and must give
// the same pixels.

#include <png.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "InVM.h"
#include "Ratios.h"
#include "tq/TqCanvas.h"

namespace {

using ByteArray = tq::TqCanvas::ByteArray;

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr int kColours = 16;
// The palette entry both writers make clear.
constexpr int kClear = 0;

std::vector<uint8_t> picture()
{
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = uint8_t((i * 7 + i / kWidth) % kColours);
    return pixels;
}

// Sixteen distinct colours.
std::vector<png_color> colours()
{
    std::vector<png_color> palette(kColours);
    for (int i = 0; i < kColours; i++)
        palette[size_t(i)] = {uint8_t(i * 16), uint8_t(255 - i * 9), uint8_t(i * 5 + 40)};
    return palette;
}

// The canvas's arguments: the picture and the palette as PLTE data with its
// CRC behind it.
struct CanvasInput {
    VMPtr<ByteArray> pixels;
    VMPtr<ByteArray> palette;

    CanvasInput()
    {
        std::vector<uint8_t> indices = picture();
        pixels = ByteArray::newArray(int32_t(indices.size()));
        std::memcpy(pixels->elements(), indices.data(), indices.size());
        std::vector<png_color> rgb = colours();
        palette = ByteArray::newArray(kColours * 3 + 4);
        std::memcpy(palette->elements(), rgb.data(), size_t(kColours) * 3);
        tq::TqCanvas::updatePaletteCrc(palette);
    }
    VMPtr<ByteArray> write() const
    {
        return tq::TqCanvas::createPalettedPng(pixels, 0, kWidth, kWidth, kHeight, palette, kClear);
    }
};

void appendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// libpng's arguments, the same picture and palette.
struct LibpngInput {
    std::vector<uint8_t> pixels = picture();
    std::vector<png_color> palette = colours();
    png_byte alpha = 0;
    std::vector<png_bytep> rows;

    LibpngInput()
    {
        for (int y = 0; y < kHeight; y++)
            rows.push_back(pixels.data() + size_t(y) * kWidth);
    }
    // A new buffer each time, as the canvas writes a new array.
    std::vector<uint8_t> write()
    {
        std::vector<uint8_t> out;
        out.reserve(size_t(kWidth + 1) * kHeight + 1024);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &out, appendToVector, nullptr);
        png_set_compression_level(png, 0);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette.data(), kColours);
        // The clear entry is the first: one tRNS value covers it.
        static_assert(kClear == 0);
        png_set_tRNS(png, info, &alpha, 1, nullptr);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }
};

void BM_PngPalettedCanvas(benchmark::State& state)
{
    InVM vm;
    CanvasInput input;
    for (auto _ : state) {
        VMPtr<ByteArray> png = input.write();
        benchmark::DoNotOptimize(png->elements());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_PngPalettedCanvas)->Unit(benchmark::kMicrosecond);

void BM_PngPalettedLibpng(benchmark::State& state)
{
    LibpngInput input;
    for (auto _ : state) {
        std::vector<uint8_t> out = input.write();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_PngPalettedLibpng)->Unit(benchmark::kMicrosecond);

// A PNG decoded to RGBA by libpng; empty with the reason in `error` when it
// cannot be read.
std::vector<uint8_t> decode(const uint8_t* data, size_t size, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> rgba;
    if (png_image_begin_read_from_memory(&image, data, size)) {
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (image.width == kWidth && image.height == kHeight &&
            png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr))
            return rgba;
    }
    error = image.warning_or_error ? image.message : "not 240 x 320";
    png_image_free(&image);
    return {};
}

std::string pngOutputsAgree()
{
    std::vector<uint8_t> ours;
    std::string error;
    {
        InVM vm;
        VMPtr<ByteArray> png = CanvasInput().write();
        ours = decode(reinterpret_cast<const uint8_t*>(png->elements()), size_t(png->length), error);
    }
    if (ours.empty())
        return "the canvas's PNG does not decode: " + error;
    std::vector<uint8_t> png = LibpngInput().write();
    std::vector<uint8_t> peer = decode(png.data(), png.size(), error);
    if (peer.empty())
        return "libpng's PNG does not decode: " + error;
    for (size_t i = 0; i < ours.size(); i += 4) {
        if (std::memcmp(&ours[i], &peer[i], 4) != 0)
            return "pixel " + std::to_string(i / 4) + " differs";
    }
    return "";
}

const vxbench::Ratio pngRatio("PNG write 240x320 vs libpng level 0", "BM_PngPalettedCanvas",
                              "BM_PngPalettedLibpng", 1.0, &pngOutputsAgree);

} // namespace
