// The pixel loops: one reference path per operation, and fast paths written
// as plain loops the compiler vectorises (weights are chosen per pixel
// without branches, so skipping and copying are weights 0 and 32), but for
// the tile transpose of blits across the source, written in vector lanes.

#include "hal/pixels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "hal/HALImage.h"

namespace {

std::atomic<bool> g_reference{false};

// ---- reference paths --------------------------------------------------------

void fillReference(uint16_t* d, int32_t n, uint16_t colour)
{
    for (int32_t i = 0; i < n; ++i) {
        d[i] = colour;
    }
}

void blendReference(uint16_t* d, int32_t n, uint16_t colour, uint32_t w)
{
    for (int32_t i = 0; i < n; ++i) {
        d[i] = HAL_blend565(colour, d[i], w);
    }
}

// The blit rule of each source format at the context alpha, pixel by pixel.
void blitReference(uint16_t* d, int32_t n, const uint16_t* s, const uint8_t* a, intptr_t step, int32_t format,
                   uint32_t contextAlpha)
{
    bool copy = contextAlpha >= 248;
    uint32_t w = HAL_blendWeight(contextAlpha);
    for (int32_t i = 0; i < n; ++i) {
        uint16_t p = s[i * step];
        if (format == HALImage::kOpaque) {
            d[i] = copy ? p : HAL_blend565(p, d[i], w);
        } else if (format == HALImage::kColourKey) {
            if (p != HALImage::kKey) {
                d[i] = copy ? p : HAL_blend565(p, d[i], w);
            }
        } else {
            uint32_t alpha = a[i * step];
            if (!copy) {
                alpha = ((alpha + 1) * ((contextAlpha + 1) & 0xFF)) >> 8;
            }
            if (alpha >= 248) {
                d[i] = p;
            } else if (alpha >= 8) {
                d[i] = HAL_blend565(p, d[i], HAL_blendWeight(alpha));
            }
        }
    }
}

// ---- fast paths ----------------------------------------------------------------
// Built for AVX2 and for the baseline, and chosen when the program loads
// (sanitizer builds: the baseline only).
#ifdef VX_BASELINE_PIXEL_LOOPS
#define VX_PIXEL_LOOP
#else
#define VX_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#endif

VX_PIXEL_LOOP void fillFast(uint16_t* __restrict d, int32_t n, uint16_t colour)
{
    for (int32_t i = 0; i < n; ++i) {
        d[i] = colour;
    }
}

// Weight of a plane alpha after the context alpha: 0 skip, 32 copy.
inline uint32_t planeWeight(uint32_t alpha, uint32_t contextScale, bool copy)
{
    if (!copy) {
        alpha = ((alpha + 1) * contextScale) >> 8;
    }
    uint32_t w = HAL_blendWeight(alpha);
    w = alpha < 8 ? 0 : w;
    return alpha >= 248 ? 32 : w;
}

VX_PIXEL_LOOP void blendFast(uint16_t* __restrict d, int32_t n, uint16_t colour, uint32_t weight)
{
    for (int32_t i = 0; i < n; ++i) {
        d[i] = HAL_blend565(colour, d[i], weight);
    }
}

}  // namespace

bool HAL_setReferencePixelPaths(bool on)
{
    return g_reference.exchange(on);
}

bool HAL_usesReferencePixelPaths()
{
    return g_reference.load(std::memory_order_relaxed);
}

void HAL_fillSpan565(uint16_t* destination, int32_t n, uint16_t colour)
{
    if (g_reference.load(std::memory_order_relaxed)) {
        fillReference(destination, n, colour);
        return;
    }
    fillFast(destination, std::max(n, 0), colour);
}

void HAL_blendSpan565(uint16_t* destination, int32_t n, uint16_t colour, uint32_t weight)
{
    if (g_reference.load(std::memory_order_relaxed)) {
        blendReference(destination, n, colour, weight);
        return;
    }
    blendFast(destination, n, colour, weight);
}

// ---- blit paths ---------------------------------------------------------------
// A blit is an operation, chosen by the source format and the context alpha,
// and a walk, how a destination row reads the source: forward or backward
// along a source row (step 1 or -1), or across source rows (a blit that
// swaps the axes: the step is a whole source row, and the next destination
// row reads the next source column). The table below holds a fast path per
// operation and walk; any other walk takes the reference path.

namespace {

// What a path is handed: destination rows dStride apart; destination pixel
// (i, r) reads s[r x rowStep + i x step], and for format 3 its alpha at the
// same offset from a.
struct BlitJob {
    uint16_t* d;
    intptr_t dStride;
    int32_t n;
    int32_t rows;
    const uint16_t* s;
    const uint8_t* a;
    intptr_t step;
    intptr_t rowStep;
    uint32_t contextAlpha;
};

// The operations: one row of n pixels, source pixel i at s[i x kStep] (and
// its alpha at a[i x kStep]).
struct Copy {
    template <int kStep>
    static void row(uint16_t* __restrict d, int32_t n, const uint16_t* __restrict s, const uint8_t*, uint32_t)
    {
        for (int32_t i = 0; i < n; ++i) {
            d[i] = s[i * kStep];
        }
    }
};

struct Blend {
    template <int kStep>
    static void row(uint16_t* __restrict d, int32_t n, const uint16_t* __restrict s, const uint8_t*,
                    uint32_t contextAlpha)
    {
        uint32_t w = HAL_blendWeight(contextAlpha);
        for (int32_t i = 0; i < n; ++i) {
            d[i] = HAL_blend565(s[i * kStep], d[i], w);
        }
    }
};

struct Key {
    template <int kStep>
    static void row(uint16_t* __restrict d, int32_t n, const uint16_t* __restrict s, const uint8_t*,
                    uint32_t contextAlpha)
    {
        uint32_t w = contextAlpha >= 248 ? 32 : HAL_blendWeight(contextAlpha);
        for (int32_t i = 0; i < n; ++i) {
            uint16_t p = s[i * kStep];
            uint16_t blended = HAL_blend565(p, d[i], w);
            d[i] = p == HALImage::kKey ? d[i] : blended;
        }
    }
};

struct Plane {
    template <int kStep>
    static void row(uint16_t* __restrict d, int32_t n, const uint16_t* __restrict s, const uint8_t* __restrict a,
                    uint32_t contextAlpha)
    {
        bool copy = contextAlpha >= 248;
        uint32_t scale = (contextAlpha + 1) & 0xFF;
        for (int32_t i = 0; i < n; ++i) {
            d[i] = HAL_blend565(s[i * kStep], d[i], planeWeight(a[i * kStep], scale, copy));
        }
    }
};

// Forward (kStep 1) and backward (kStep -1): the operation row by row.
template <typename Operation, int kStep>
VX_PIXEL_LOOP void along(const BlitJob& b)
{
    for (int32_t r = 0; r < b.rows; ++r) {
        intptr_t offset = r * b.rowStep;
        Operation::template row<kStep>(b.d + r * b.dStride, b.n, b.s + offset, b.a ? b.a + offset : nullptr,
                                       b.contextAlpha);
    }
}

// Eight elements in one vector.
template <typename T>
struct EightLanes;
template <>
struct EightLanes<uint16_t> {
    typedef uint16_t Type __attribute__((vector_size(16)));
};
template <>
struct EightLanes<uint8_t> {
    typedef uint8_t Type __attribute__((vector_size(8)));
};

// An 8 x 8 tile of elements (16-bit pixels or alpha bytes) turned over its
// diagonal: lane k of loaded line j is stored as lane j of stored line k.
// Lines are loaded `fromStride` and stored `toStride` elements apart.
template <typename T>
inline void transposeTile(T* to, intptr_t toStride, const T* from, intptr_t fromStride)
{
    using Lanes = typename EightLanes<T>::Type;
    Lanes v[8];
    for (int j = 0; j < 8; ++j) {
        std::memcpy(&v[j], from + j * fromStride, sizeof(Lanes));
    }
    // Interleaving single lanes, then pairs, then fours, of two lines.
    Lanes a[8], c[8];
    for (int p = 0; p < 4; ++p) {  // a[p]: lanes 0-3 of lines 2p and 2p + 1; a[p + 4]: lanes 4-7
        a[p] = __builtin_shufflevector(v[2 * p], v[2 * p + 1], 0, 8, 1, 9, 2, 10, 3, 11);
        a[p + 4] = __builtin_shufflevector(v[2 * p], v[2 * p + 1], 4, 12, 5, 13, 6, 14, 7, 15);
    }
    // c[q], c[q + 2], c[q + 4], c[q + 6]: lanes 0-1, 2-3, 4-5, 6-7 of lines 4q to 4q + 3
    for (int q = 0; q < 2; ++q) {
        c[q] = __builtin_shufflevector(a[2 * q], a[2 * q + 1], 0, 1, 8, 9, 2, 3, 10, 11);
        c[q + 2] = __builtin_shufflevector(a[2 * q], a[2 * q + 1], 4, 5, 12, 13, 6, 7, 14, 15);
        c[q + 4] = __builtin_shufflevector(a[2 * q + 4], a[2 * q + 5], 0, 1, 8, 9, 2, 3, 10, 11);
        c[q + 6] = __builtin_shufflevector(a[2 * q + 4], a[2 * q + 5], 4, 5, 12, 13, 6, 7, 14, 15);
    }
    for (int k = 0; k < 8; k += 2) {
        Lanes even = __builtin_shufflevector(c[k], c[k + 1], 0, 1, 2, 3, 8, 9, 10, 11);
        Lanes odd = __builtin_shufflevector(c[k], c[k + 1], 4, 5, 6, 7, 12, 13, 14, 15);
        std::memcpy(to + k * toStride, &even, sizeof(Lanes));
        std::memcpy(to + (k + 1) * toStride, &odd, sizeof(Lanes));
    }
}

// Destination (i, r) = s[r x rowStep + i x step] with rowStep 1 or -1: the
// eight destination rows of a column are eight neighbouring source elements,
// so whole 8 x 8 tiles are turned over and the rest gathered one by one.
template <typename T>
inline void gatherAcross(T* d, intptr_t dStride, const T* s, intptr_t step, intptr_t rowStep, int32_t n,
                         int32_t rows)
{
    // With rowStep -1 a tile's source lines run from destination row r + 7
    // back to r, so they are stored from row r + 7 upward.
    bool up = rowStep < 0;
    int32_t r = 0;
    for (; r + 8 <= rows; r += 8) {
        const T* from = s + r * rowStep - (up ? 7 : 0);
        T* to = d + (r + (up ? 7 : 0)) * dStride;
        int32_t i = 0;
        for (; i + 8 <= n; i += 8) {
            transposeTile(to + i, up ? -dStride : dStride, from + i * step, step);
        }
        for (int32_t k = 0; k < 8; ++k) {
            for (int32_t j = i; j < n; ++j) {
                d[(r + k) * dStride + j] = s[(r + k) * rowStep + j * step];
            }
        }
    }
    for (; r < rows; ++r) {
        for (int32_t j = 0; j < n; ++j) {
            d[r * dStride + j] = s[r * rowStep + j * step];
        }
    }
}

// Across for a copy: straight into the destination.
VX_PIXEL_LOOP void copyAcross(const BlitJob& b)
{
    gatherAcross(b.d, b.dStride, b.s, b.step, b.rowStep, b.n, b.rows);
}

// Across for the other operations: bands of eight destination rows are
// gathered into scratch rows, pixels and alphas, which the operation then
// draws forward.
template <typename Operation>
VX_PIXEL_LOOP void across(const BlitJob& b)
{
    constexpr int32_t kBand = 8;
    constexpr int32_t kChunk = 64;
    uint16_t pixels[kBand * kChunk];
    uint8_t alphas[kBand * kChunk];
    for (int32_t r = 0; r < b.rows; r += kBand) {
        int32_t band = std::min(kBand, b.rows - r);
        for (int32_t i = 0; i < b.n; i += kChunk) {
            int32_t width = std::min(kChunk, b.n - i);
            intptr_t offset = r * b.rowStep + i * b.step;
            gatherAcross(pixels, kChunk, b.s + offset, b.step, b.rowStep, width, band);
            if (b.a) {
                gatherAcross(alphas, kChunk, b.a + offset, b.step, b.rowStep, width, band);
            }
            for (int32_t k = 0; k < band; ++k) {
                Operation::template row<1>(b.d + (r + k) * b.dStride + i, width, pixels + k * kChunk,
                                           b.a ? alphas + k * kChunk : nullptr, b.contextAlpha);
            }
        }
    }
}

enum Operation { kCopy, kBlend, kKey, kPlane, kOperations };
enum Walk { kForward, kBackward, kAcross, kWalks };

using BlitPath = void (*)(const BlitJob&);

constexpr BlitPath kBlitPaths[kOperations][kWalks] = {
    // forward, backward, across
    {along<Copy, 1>, along<Copy, -1>, copyAcross},
    {along<Blend, 1>, along<Blend, -1>, across<Blend>},
    {along<Key, 1>, along<Key, -1>, across<Key>},
    {along<Plane, 1>, along<Plane, -1>, across<Plane>},
};

// The walk of a blit; kWalks when no fast path reads the source that way.
Walk walkOf(intptr_t step, intptr_t rowStep)
{
    if (step == 1) {
        return kForward;
    }
    if (step == -1) {
        return kBackward;
    }
    return rowStep == 1 || rowStep == -1 ? kAcross : kWalks;
}

}  // namespace

void HAL_blit565(uint16_t* destination, intptr_t dstStride, int32_t n, int32_t rows, const uint16_t* source,
                 const uint8_t* alpha, intptr_t step, intptr_t srcRowStep, int32_t format, uint32_t contextAlpha)
{
    if (contextAlpha < 8 || n < 1) {
        return;
    }
    if (format != HALImage::kColourKey && (format != HALImage::kAlpha || !alpha)) {
        format = HALImage::kOpaque;  // without a plane to read, the pixels as they are
    }
    Walk walk = walkOf(step, srcRowStep);
    if (walk == kWalks || g_reference.load(std::memory_order_relaxed)) {
        for (int32_t r = 0; r < rows; ++r) {
            intptr_t offset = r * srcRowStep;
            blitReference(destination + r * dstStride, n, source + offset, alpha ? alpha + offset : nullptr, step,
                          format, contextAlpha);
        }
        return;
    }
    Operation operation = format == HALImage::kColourKey ? kKey
                          : format == HALImage::kAlpha   ? kPlane
                          : contextAlpha >= 248          ? kCopy
                                                         : kBlend;
    kBlitPaths[operation][walk]({destination, dstStride, n, rows, source,
                                 operation == kPlane ? alpha : nullptr, step, srcRowStep, contextAlpha});
}
