// The rasteriser into a 240 x 320 RGB565 buffer, beside the same work done
// by pixman: fills, blended fills, copies, copies under each transform,
// alpha-plane and faded blits; lines, ellipses and text on their own. Each
// pair is in the ratio table, and its two sides are first checked to give
// the same pixels.

#include <pixman.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Ratios.h"

#include "hal/HALGraphics.h"
#include "hal/HALImage.h"
#include "hal/HALImageRef.h"
#include "hal/hal.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

// Our target and context, and a pixman image over the same pixels.
struct Screen {
    HALImageRef* ref = nullptr;
    HALGraphics* g = nullptr;
    pixman_image_t* pix = nullptr;
    Screen()
    {
        HAL_createMutableImage(&ref, kWidth, kHeight);
        HAL_createGraphicsWithImage(&g, ref);
        pix = pixman_image_create_bits(PIXMAN_r5g6b5, kWidth, kHeight,
                                       reinterpret_cast<uint32_t*>(ref->image->pixels), kWidth * 2);
    }
    ~Screen()
    {
        pixman_image_unref(pix);
        HAL_deleteGraphics(g);
        HAL_deleteImage(ref);
    }
};

// A 64 x 64 picture: opaque (ours RGB565, pixman's the same bits) or with
// per-pixel alpha (ours format 3, pixman's a8r8g8b8 premultiplied).
struct Sprite {
    static constexpr int kSide = 64;
    HALImageRef* ref = nullptr;
    pixman_image_t* pix = nullptr;
    std::vector<uint32_t> argb;
    Sprite(bool alpha)
    {
        std::mt19937 random(7);
        argb.resize(kSide * kSide);
        for (uint32_t& p : argb) {
            uint32_t a = alpha ? random() & 0xFF : 0xFF;
            p = (a << 24) | (random() & 0xFFFFFF);
        }
        HAL_createImageWithRGB(&ref, reinterpret_cast<const int32_t*>(argb.data()), kSide * kSide, kSide, kSide,
                               alpha);
        if (alpha) {
            for (uint32_t& p : argb) {  // pixman wants premultiplied colour
                uint32_t a = p >> 24;
                auto c = [&](int shift) { return (((p >> shift) & 0xFF) * a / 255) << shift; };
                p = (a << 24) | c(16) | c(8) | c(0);
            }
            pix = pixman_image_create_bits(PIXMAN_a8r8g8b8, kSide, kSide, argb.data(), kSide * 4);
        } else {
            pix = pixman_image_create_bits(PIXMAN_r5g6b5, kSide, kSide,
                                           reinterpret_cast<uint32_t*>(ref->image->pixels), kSide * 2);
        }
    }
    ~Sprite()
    {
        pixman_image_unref(pix);
        HAL_deleteImage(ref);
    }
};

void pixels(benchmark::State& state, int64_t perIteration)
{
    state.SetItemsProcessed(state.iterations() * perIteration);
}

// ---- pairs ------------------------------------------------------------------
// Each side of a pair is a type made once, outside the timing, whose draw()
// is one iteration's work on its own screen. The same types run once more,
// before anything is timed, to check that both sides give the same pixels.

template <typename Side>
void timed(benchmark::State& state, int arg = 0)
{
    Side side(arg);
    for (auto _ : state) {
        side.draw();
        benchmark::ClobberMemory();
    }
    pixels(state, kWidth * kHeight);
}

// The same background on both screens: blends show what they blend over.
void paint(Screen& s)
{
    std::mt19937 random(11);
    uint16_t* p = s.ref->image->pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        p[i] = static_cast<uint16_t>(random());
    }
}

// Where the two screens differ by more than `tolerance` steps in a channel
// of a pixel; empty when nowhere.
std::string differences(const Screen& ours, const Screen& peer, int tolerance)
{
    const uint16_t* a = ours.ref->image->pixels;
    const uint16_t* b = peer.ref->image->pixels;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        auto apart = [&](int shift, int mask) { return std::abs(((a[i] >> shift) & mask) - ((b[i] >> shift) & mask)); };
        if (std::max({apart(11, 31), apart(5, 63), apart(0, 31)}) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%d, %d): ours 0x%04X, pixman 0x%04X", i % kWidth, i / kWidth,
                          a[i], b[i]);
            return text;
        }
    }
    return {};
}

// Both sides once over the same background. Copies and plain fills must
// agree exactly; a blend rounds differently on each side (ours weighs by
// 32nds in RGB565, pixman by 255ths in 8-bit channels), by at most
// kTolerance steps.
template <typename Ours, typename Peer, int kArg, int kTolerance>
std::string same()
{
    Ours ours(kArg);
    Peer peer(kArg);
    paint(ours.s);
    paint(peer.s);
    ours.draw();
    peer.draw();
    return differences(ours.s, peer.s, kTolerance);
}

// Tiles the screen with the sprite (each tile a span blit of 64 rows; the
// last column of tiles is cut by the screen's edge).
template <typename Draw>
void tile(Draw draw)
{
    for (int y = 0; y < kHeight; y += Sprite::kSide) {
        for (int x = 0; x < kWidth; x += Sprite::kSide) {
            draw(x, y);
        }
    }
}

// ---- fills ----------------------------------------------------------------

// The whole screen in 0x3366CC at an alpha: 0xFF copies, below it blends.
template <uint32_t kAlpha>
struct FillOurs {
    Screen s;
    explicit FillOurs(int) { HAL_setColor(s.g, static_cast<int32_t>((kAlpha << 24) | 0x3366CCu)); }
    void draw() { HAL_fillRect(s.g, 0, 0, kWidth, kHeight); }
};

// pixman's colour is premultiplied, in 16-bit channels.
template <uint32_t kAlpha>
struct FillPixman {
    Screen s;
    explicit FillPixman(int) {}
    void draw()
    {
        auto channel = [](uint32_t c) { return static_cast<uint16_t>(c * kAlpha / 255 * 0x101); };
        pixman_color_t colour{channel(0x33), channel(0x66), channel(0xCC), static_cast<uint16_t>(kAlpha * 0x101)};
        pixman_rectangle16_t box{0, 0, kWidth, kHeight};
        pixman_image_fill_rectangles(kAlpha == 0xFF ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, s.pix, &colour, 1, &box);
    }
};

void BM_Fill_Ours(benchmark::State& state) { timed<FillOurs<0xFF>>(state); }
BENCHMARK(BM_Fill_Ours);
void BM_Fill_Pixman(benchmark::State& state) { timed<FillPixman<0xFF>>(state); }
BENCHMARK(BM_Fill_Pixman);
void BM_BlendFill_Ours(benchmark::State& state) { timed<FillOurs<0x80>>(state); }
BENCHMARK(BM_BlendFill_Ours);
void BM_BlendFill_Pixman(benchmark::State& state) { timed<FillPixman<0x80>>(state); }
BENCHMARK(BM_BlendFill_Pixman);

const vxbench::Ratio fillRatio("fill 240x320 vs pixman", "BM_Fill_Ours", "BM_Fill_Pixman", 1.0,
                               &same<FillOurs<0xFF>, FillPixman<0xFF>, 0, 0>);
const vxbench::Ratio blendFillRatio("blended fill 240x320 vs pixman", "BM_BlendFill_Ours", "BM_BlendFill_Pixman",
                                    1.0, &same<FillOurs<0x80>, FillPixman<0x80>, 0, 1>);

// ---- blits ------------------------------------------------------------------

// The opaque sprite under a transform (0..7).
struct BlitOurs {
    Screen s;
    Sprite sprite{false};
    int32_t transform;
    explicit BlitOurs(int transform) : transform(transform) {}
    void draw()
    {
        tile([&](int x, int y) {
            HAL_drawImmutableRegion(s.g, sprite.ref, 0, 0, Sprite::kSide, Sprite::kSide, transform, x, y);
        });
    }
};

// pixman's transforms: the sprite turned and mirrored through a matrix
// (nearest filter), the same eight cases.
struct BlitPixman {
    Screen s;
    Sprite sprite{false};
    explicit BlitPixman(int transform)
    {
        if (transform == 0) {
            return;
        }
        // Destination (x, y) reads source (a x + b y + c, d x + e y + f),
        // sampled at pixel centres: a mirrored axis maps x + 1/2 to
        // kSide - x - 1/2, the centre of pixel kSide - 1 - x.
        bool flip = transform & 1, mirror = transform & 2, swap = transform & 4;
        pixman_fixed_t one = pixman_fixed_1;
        pixman_fixed_t side = Sprite::kSide * one;
        pixman_fixed_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        if (!swap) {
            a = mirror ? -one : one;
            c = mirror ? side : 0;
            e = flip ? -one : one;
            f = flip ? side : 0;
        } else {
            b = mirror ? -one : one;  // destination rows follow source columns
            c = mirror ? side : 0;
            d = flip ? -one : one;
            f = flip ? side : 0;
        }
        pixman_transform_t matrix = {{{a, b, c}, {d, e, f}, {0, 0, one}}};
        pixman_image_set_transform(sprite.pix, &matrix);
        pixman_image_set_filter(sprite.pix, PIXMAN_FILTER_NEAREST, nullptr, 0);
    }
    void draw()
    {
        tile([&](int x, int y) {
            pixman_image_composite32(PIXMAN_OP_SRC, sprite.pix, nullptr, s.pix, 0, 0, 0, 0, x, y, Sprite::kSide,
                                     Sprite::kSide);
        });
    }
};

void BM_Blit_Ours(benchmark::State& state) { timed<BlitOurs>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Blit_Ours)->DenseRange(0, 7);
void BM_Blit_Pixman(benchmark::State& state) { timed<BlitPixman>(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_Blit_Pixman)->DenseRange(0, 7);

// Transform t's pair, checked pixel for pixel.
#define VX_BLIT_PAIR(t, title) \
    { title, "BM_Blit_Ours/" #t, "BM_Blit_Pixman/" #t, 1.0, &same<BlitOurs, BlitPixman, t, 0> }
const vxbench::Ratio blitRatios[] = {
    VX_BLIT_PAIR(0, "copy blit vs pixman"),
    VX_BLIT_PAIR(1, "copy blit, flipped vs pixman"),
    VX_BLIT_PAIR(2, "copy blit, mirrored vs pixman"),
    VX_BLIT_PAIR(3, "copy blit, turned 180 vs pixman"),
    VX_BLIT_PAIR(4, "copy blit, mirrored and turned 270 vs pixman"),
    VX_BLIT_PAIR(5, "copy blit, turned 90 vs pixman"),
    VX_BLIT_PAIR(6, "copy blit, turned 270 vs pixman"),
    VX_BLIT_PAIR(7, "copy blit, mirrored and turned 90 vs pixman"),
};
#undef VX_BLIT_PAIR

// The whole sprite on every tile: with its alpha plane, or opaque at a
// context alpha (0xFF: none).
template <bool kPlane, uint32_t kAlpha>
struct ImageBlitOurs {
    Screen s;
    Sprite sprite{kPlane};
    explicit ImageBlitOurs(int) { HAL_setColor(s.g, static_cast<int32_t>(kAlpha << 24)); }
    void draw()
    {
        tile([&](int x, int y) { HAL_drawImage(s.g, sprite.ref, x, y); });
    }
};

// pixman's context alpha is a solid mask.
template <bool kPlane, uint32_t kAlpha>
struct ImageBlitPixman {
    Screen s;
    Sprite sprite{kPlane};
    pixman_image_t* mask = nullptr;
    explicit ImageBlitPixman(int)
    {
        if (kAlpha != 0xFF) {
            pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(kAlpha * 0x101)};
            mask = pixman_image_create_solid_fill(&colour);
        }
    }
    ~ImageBlitPixman()
    {
        if (mask) {
            pixman_image_unref(mask);
        }
    }
    ImageBlitPixman(const ImageBlitPixman&) = delete;
    ImageBlitPixman& operator=(const ImageBlitPixman&) = delete;
    void draw()
    {
        tile([&](int x, int y) {
            pixman_image_composite32(PIXMAN_OP_OVER, sprite.pix, mask, s.pix, 0, 0, 0, 0, x, y, Sprite::kSide,
                                     Sprite::kSide);
        });
    }
};

void BM_AlphaBlit_Ours(benchmark::State& state) { timed<ImageBlitOurs<true, 0xFF>>(state); }
BENCHMARK(BM_AlphaBlit_Ours);
void BM_AlphaBlit_Pixman(benchmark::State& state) { timed<ImageBlitPixman<true, 0xFF>>(state); }
BENCHMARK(BM_AlphaBlit_Pixman);
void BM_FadedBlit_Ours(benchmark::State& state) { timed<ImageBlitOurs<false, 0x80>>(state); }
BENCHMARK(BM_FadedBlit_Ours);
void BM_FadedBlit_Pixman(benchmark::State& state) { timed<ImageBlitPixman<false, 0x80>>(state); }
BENCHMARK(BM_FadedBlit_Pixman);

const vxbench::Ratio alphaBlitRatio("alpha-plane blit vs pixman", "BM_AlphaBlit_Ours", "BM_AlphaBlit_Pixman", 1.0,
                                    &same<ImageBlitOurs<true, 0xFF>, ImageBlitPixman<true, 0xFF>, 0, 3>);
const vxbench::Ratio fadedBlitRatio("blit at alpha 0x80 vs pixman", "BM_FadedBlit_Ours", "BM_FadedBlit_Pixman", 1.0,
                                    &same<ImageBlitOurs<false, 0x80>, ImageBlitPixman<false, 0x80>, 0, 1>);

// ---- shapes and text (no pixman counterpart) -----------------------------------

void BM_Lines_Ours(benchmark::State& state)
{
    Screen s;
    HAL_setColor(s.g, static_cast<int32_t>(0xFFFFFFFFu));
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            HAL_drawLine(s.g, i * 3, 0, kWidth - 1 - i * 3, kHeight - 1);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_Lines_Ours);

void BM_Ellipses_Ours(benchmark::State& state)
{
    Screen s;
    HAL_setColor(s.g, static_cast<int32_t>(0xFF00FF00u));
    for (auto _ : state) {
        HAL_fillArc(s.g, 10, 10, 200, 280, 0, 360);
        HAL_drawArc(s.g, 10, 10, 200, 280, 0, 360);
        HAL_fillArc(s.g, 20, 20, 150, 150, 30, 200);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_Ellipses_Ours);

void BM_Text_Ours(benchmark::State& state)
{
    Screen s;
    HAL_setColor(s.g, static_cast<int32_t>(0xFFFFFFFFu));
    const char16_t text[] = u"Score 0012345  Lives 3";
    for (auto _ : state) {
        for (int row = 0; row < 10; ++row) {
            HAL_drawChars(s.g, text, 22, 4, row * 30);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_Text_Ours);

}  // namespace
