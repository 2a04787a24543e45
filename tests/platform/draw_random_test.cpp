// Seeded random drawing: the fast pixel paths against the reference paths,
// and a checksum of the result against a recorded value. One seed is one
// test case (run it alone with --gtest_filter='*Random*/7').

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <random>
#include <vector>

#include "hal/HALGraphics.h"
#include "hal/HALImage.h"
#include "hal/HALImageRef.h"
#include "hal/hal.h"
#include "hal/pixels.h"

namespace {

// The target is 64 x 48; random coordinates run 20 pixels past each edge, so shapes are cut by
// every side.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Three sources: opaque, colour-keyed, alpha plane.
struct Sources {
    HALImageRef* image[3] = {};
    // The sources use their own fixed seed, 99, so every draw of any seed uses the same three 13 x
    // 9 images. In the colour-keyed one a pixel is fully transparent when the low two random bits
    // are zero, one time in four. kind != 0 is passed for the two kinds with transparency.
    Sources()
    {
        std::mt19937 random(99);
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<int32_t> argb(13 * 9);
            for (int32_t& p : argb) {
                uint32_t colour = random() & 0xFFFFFF;
                uint32_t alpha = kind == 0 ? 0xFF : kind == 1 ? ((random() & 3) ? 0xFF : 0) : random() & 0xFF;
                p = static_cast<int32_t>((alpha << 24) | colour);
            }
            HAL_createImageWithRGB(&image[kind], argb.data(), 13 * 9, 13, 9, kind != 0);
        }
    }
    ~Sources()
    {
        for (HALImageRef* i : image) {
            HAL_deleteImage(i);
        }
    }
};

// Runs `count` random operations from the seed into a fresh target; returns
// its pixels.
std::vector<uint16_t> draw(uint32_t seed, int count, bool withText)
{
    Sources sources;
    HALImageRef* target = nullptr;
    HAL_createMutableImage(&target, kWidth, kHeight);
    HALGraphics* g = nullptr;
    HAL_createGraphicsWithImage(&g, target);
    std::mt19937 random(seed);
    // any returns a value in [from, to] inclusive: for (-20, 84) it takes random() modulo 105 and
    // adds -20.
    auto any = [&](int from, int to) { return from + static_cast<int>(random() % static_cast<uint32_t>(to - from + 1)); };
    auto x = [&] { return any(-20, kWidth + 20); };
    auto y = [&] { return any(-20, kHeight + 20); };
    // range captures any by reference, so its makers must not outlive this call; each one returns
    // a fresh number every time it is called.
    auto range = [&](int from, int to) { return [&any, from, to] { return any(from, to); }; };
    // The numbers of one call, drawn last argument first (the order the
    // checksum was recorded in): an argument list's own order of evaluation
    // is the compiler's.
    auto args = [](std::initializer_list<std::function<int()>> makers) {
        std::vector<int> a(makers.size());
        // The loop fills from the last index down but stores each number at its argument's index,
        // so a[0] is still the first argument.
        for (size_t k = a.size(); k-- > 0;) {
            a[k] = makers.begin()[k]();
        }
        return a;
    };
    // A 40 x 40 block of random ARGB words, drawn once before the operations and used as the
    // drawRGB source.
    std::vector<int32_t> pixels(40 * 40);
    for (int32_t& p : pixels) {
        p = static_cast<int32_t>(random());
    }
    for (int i = 0; i < count; ++i) {
        // Every operation first takes a colour with one of these alphas and a random stroke style,
        // even when the operation ignores them, so these draws happen the same way on every pass.
        uint32_t alphas[] = {0, 5, 8, 100, 128, 247, 248, 255};
        uint32_t alpha = alphas[random() % 8];
        HAL_setColor(g, static_cast<int32_t>((alpha << 24) | (random() & 0xFFFFFF)));
        HAL_setStrokeStyle(g, static_cast<int32_t>(random() % 2));
        std::vector<int> a;
        // Sixteen choices. Cases 9 to 11 make region blits three times as likely as any other
        // operation, and 15 changes the clip and, when asked, draws text.
        switch (random() % 16) {
        case 0:
            // Widths and heights can be negative or zero, which exercises the empty shapes.
            a = args({x, y, range(-5, 70), range(-5, 50)});
            HAL_fillRect(g, a[0], a[1], a[2], a[3]);
            break;
        case 1:
            a = args({x, y, x, y});
            HAL_drawLine(g, a[0], a[1], a[2], a[3]);
            break;
        case 2:
            a = args({x, y, range(-5, 40), range(-5, 40)});
            HAL_drawRect(g, a[0], a[1], a[2], a[3]);
            break;
        case 3:
            a = args({x, y, range(0, 40), range(0, 40), range(0, 20), range(0, 20)});
            HAL_drawRoundRect(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case 4:
            a = args({x, y, range(0, 40), range(0, 40), range(0, 20), range(0, 20)});
            HAL_fillRoundRect(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case 5:
            // Start angles span -400 to 400 and arc angles -10 to 400, so arcs can start beyond a
            // full turn or sweep backwards.
            a = args({x, y, range(-2, 50), range(-2, 50), range(-400, 400), range(-10, 400)});
            HAL_drawArc(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case 6:
            a = args({x, y, range(-2, 50), range(-2, 50), range(-400, 400), range(-10, 400)});
            HAL_fillArc(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case 7:
            a = args({x, y, x, y, x, y});
            HAL_fillTriangle(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        case 8: {
            auto word = [&] { return static_cast<int>(random()); };
            // The two gradient colours take whole random words, alpha byte included.
            a = args({x, y, range(-2, 40), range(-2, 40), word, word, range(0, 1)});
            HAL_fillGradientRect(g, a[0], a[1], a[2], a[3], a[4], a[5], a[6] != 0);
            break;
        }
        case 9:
        case 10:
        case 11: {
            HALImageRef* source = sources.image[random() % 3];
            // sx and sy are drawn before the argument list, so the width and height ranges, up to
            // 13 - sx and 9 - sy, keep the region inside the 13 x 9 source; widths and heights of
            // 0 are allowed.
            int sx = any(0, 12), sy = any(0, 8);
            a = args({range(0, 13 - sx), range(0, 9 - sy), range(0, 7), x, y});
            HAL_drawImmutableRegion(g, source, sx, sy, a[0], a[1], a[2], a[3], a[4]);
            break;
        }
        case 12: {
            a = args({x, y});
            HAL_drawImage(g, sources.image[random() % 3], a[0], a[1]);
            break;
        }
        case 13:
            a = args({x, y, range(1, 40), range(1, 40), range(0, 1)});
            // Widths and heights of at most 40 match the 40 x 40 buffer.
            HAL_drawRGB(g, pixels.data(), 40 * 40, 40, a[0], a[1], a[2], a[3], a[4] != 0);
            break;
        case 14:
            // Source corners stay within 0..30 and 0..20 with sizes up to 30 and 20, so the copied
            // area lies inside the 64 x 48 target, while its destination can fall anywhere.
            a = args({range(0, 30), range(0, 20), range(1, 30), range(1, 20), x, y});
            HAL_copyArea(g, a[0], a[1], a[2], a[3], a[4], a[5]);
            break;
        default:
            if (random() % 2) {
                a = args({x, y, range(-5, 70), range(-5, 50)});
                HAL_setClip(g, a[0], a[1], a[2], a[3]);
            } else {
                a = args({x, y, range(0, 70), range(0, 50)});
                HAL_clipRect(g, a[0], a[1], a[2], a[3]);
            }
            if (withText) {
                a = args({x, y});
                HAL_drawChars(g, u"Vx&9", 4, a[0], a[1]);
            }
            break;
        }
    }
    // Copies the 16-bit pixels of the whole target before it is deleted.
    std::vector<uint16_t> out(target->image->pixels, target->image->pixels + kWidth * kHeight);
    HAL_deleteGraphics(g);
    HAL_deleteImage(target);
    return out;
}

class RandomDrawing : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomDrawing, FastPathsMatchTheReferencePaths)
{
    std::vector<uint16_t> fast = draw(GetParam(), 300, true);
    // Same seed and same random stream, so only the pixel path changes; the previous setting is
    // put back so other tests keep theirs.
    bool was = HAL_setReferencePixelPaths(true);
    std::vector<uint16_t> reference = draw(GetParam(), 300, true);
    HAL_setReferencePixelPaths(was);
    ASSERT_EQ(fast.size(), reference.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        // ASSERT stops at the first differing pixel and reports its x and y, taken from the flat
        // index.
        ASSERT_EQ(fast[i], reference[i]) << "seed " << GetParam() << " pixel " << i % kWidth << "," << i / kWidth;
    }
}

// Seeds 0 to 23, one test case each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomDrawing, ::testing::Range(0u, 24u));

TEST(RandomDrawingChecksum, MatchesTheRecordedValue)
{
    // FNV-1a over every pixel, low byte then high byte, for eight seeds of 400 operations each,
    // drawn without text. Any change to the order or number of random draws in draw changes the
    // pixels and therefore this value.
    uint32_t hash = 2166136261u;
    for (uint32_t seed = 1000; seed < 1008; ++seed) {
        for (uint16_t p : draw(seed, 400, false)) {
            hash = (hash ^ (p & 0xFF)) * 16777619u;
            hash = (hash ^ (p >> 8)) * 16777619u;
        }
    }
    EXPECT_EQ(hash, 1168012332u);
}

}  // namespace

namespace {

// Lines reaching far past the target: the closed-form stepping visits only
// the visible steps and gives the reference stepping's pixels.
std::vector<uint16_t> farLines(uint32_t seed)
{
    HALImageRef* target = nullptr;
    HAL_createMutableImage(&target, kWidth, kHeight);
    HALGraphics* g = nullptr;
    HAL_createGraphicsWithImage(&g, target);
    std::mt19937 random(seed);
    // Endpoints run from -4000 to 4000, far outside the 64 x 48 target, so most of each line lies
    // off it.
    auto far = [&] { return static_cast<int32_t>(random() % 8001) - 4000; };
    for (int i = 0; i < 200; ++i) {
        HAL_setColor(g, static_cast<int32_t>(random()));
        HAL_setStrokeStyle(g, static_cast<int32_t>(random() % 2));
        if (i % 3 == 0) {
            // Every third iteration clips to a 30 x 20 rectangle with its corner inside the
            // target, so lines are also cut by a clip.
            HAL_setClip(g, static_cast<int32_t>(random() % kWidth), static_cast<int32_t>(random() % kHeight), 30, 20);
        }
        HAL_drawLine(g, far(), far(), far(), far());
        // The second line keeps both y values inside the target while x reaches far out, giving
        // long shallow lines across it.
        HAL_drawLine(g, far(), static_cast<int32_t>(random() % kHeight), far(), static_cast<int32_t>(random() % kHeight));
    }
    std::vector<uint16_t> out(target->image->pixels, target->image->pixels + kWidth * kHeight);
    HAL_deleteGraphics(g);
    HAL_deleteImage(target);
    return out;
}

TEST(FarLines, ClosedFormStepsMatchTheReferenceAndHugeLinesEnd)
{
    for (uint32_t seed = 0; seed < 4; ++seed) {
        std::vector<uint16_t> fast = farLines(seed);
        bool was = HAL_setReferencePixelPaths(true);
        std::vector<uint16_t> reference = farLines(seed);
        HAL_setReferencePixelPaths(was);
        EXPECT_EQ(fast, reference) << "seed " << seed;
    }
    HALImageRef* target = nullptr;
    HAL_createMutableImage(&target, kWidth, kHeight);
    HALGraphics* g = nullptr;
    HAL_createGraphicsWithImage(&g, target);
    HAL_setColor(g, 0);
    // Each axis spans 4,000,000,000, beyond an int32. The test checks that the call returns and
    // that the line falls on the diagonal: (5,5) turns black while its neighbour (6,5) keeps the
    // fresh image's 0xFFFF.
    HAL_drawLine(g, -2000000000, -2000000000, 2000000000, 2000000000);
    EXPECT_EQ(*target->image->pixelAt(5, 5), 0);
    EXPECT_EQ(*target->image->pixelAt(6, 5), 0xFFFF);
    HAL_deleteGraphics(g);
    HAL_deleteImage(target);
}

}  // namespace

namespace {

// Blits of every source format, and of the target into itself, under every
// transform and context alpha, over random regions, clips and places: the
// fast blit paths (forward,
// backward and across the source, in whole 8 x 8 tiles and the rest) give
// the reference path's pixels. One seed is one test case.
class RandomBlits : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RandomBlits, FastPathsMatchTheReferencePath)
{
    // Sources taller than the across path's 64-pixel chunks; targets wider.
    constexpr int kSourceWidth = 75, kSourceHeight = 90, kTargetSide = 100;
    // One seeded stream picks the sources, the targets' starting pixels and every blit's
    // parameters.
    std::mt19937 random(GetParam());
    auto any = [&](int from, int to) { return from + static_cast<int>(random() % static_cast<uint32_t>(to - from + 1)); };
    HALImageRef* sources[3] = {};
    for (int kind = 0; kind < 3; ++kind) {  // opaque, colour key, alpha plane
        std::vector<int32_t> argb(kSourceWidth * kSourceHeight);
        for (int32_t& p : argb) {
            uint32_t alpha = kind == 0 ? 0xFF : kind == 1 ? ((random() & 3) ? 0xFF : 0) : random() & 0xFF;
            p = static_cast<int32_t>((alpha << 24) | (random() & 0xFFFFFF));
        }
        ASSERT_EQ(HAL_createImageWithRGB(&sources[kind], argb.data(), static_cast<int32_t>(argb.size()),
                                         kSourceWidth, kSourceHeight, kind != 0),
                  0);
    }
    HALImageRef* fast = nullptr;
    HALImageRef* reference = nullptr;
    HALGraphics* fastGraphics = nullptr;
    HALGraphics* referenceGraphics = nullptr;
    HAL_createMutableImage(&fast, kTargetSide, kTargetSide);
    HAL_createMutableImage(&reference, kTargetSide, kTargetSide);
    HAL_createGraphicsWithImage(&fastGraphics, fast);
    HAL_createGraphicsWithImage(&referenceGraphics, reference);
    for (int i = 0; i < kTargetSide * kTargetSide; ++i) {
        // Both targets start with the same random pixels, so only the path taken can make them
        // differ.
        fast->image->pixels[i] = reference->image->pixels[i] = static_cast<uint16_t>(random());
    }
    const uint32_t alphas[] = {255, 250, 248, 247, 128, 8, 5};
    for (int blit = 0; blit < 200; ++blit) {
        int kind = any(0, 3);  // 3: the target drawn into itself
        uint32_t alpha = alphas[any(0, 6)];
        int sourceWidth = kind == 3 ? kTargetSide : kSourceWidth;
        int sourceHeight = kind == 3 ? kTargetSide : kSourceHeight;
        // sx, sy, w and h are chosen so the region stays inside the source; kind 3 uses the 100 x
        // 100 target as its source.
        int sx = any(0, sourceWidth - 1), sy = any(0, sourceHeight - 1);
        int w = any(1, sourceWidth - sx), h = any(1, sourceHeight - sy);
        int transform = any(0, 7) | (any(0, 3) << 8);  // with the transparency class bits
        int dx = any(-40, kTargetSide), dy = any(-40, kTargetSide);
        // The clip may start outside the target or be empty, with cw or ch equal to 0.
        int cx = any(-10, kTargetSide), cy = any(-10, kTargetSide), cw = any(0, kTargetSide), ch = any(0, kTargetSide);
        for (HALGraphics* g : {fastGraphics, referenceGraphics}) {
            // Each graphics draws with its own path setting, restored after the blit. The context
            // alpha is the colour's alpha byte, with black as the colour part.
            bool was = HAL_setReferencePixelPaths(g == referenceGraphics);
            HAL_setColor(g, static_cast<int32_t>(alpha << 24));
            HAL_setClip(g, cx, cy, cw, ch);
            // In the self-blit each target draws from itself, so the fast and reference targets
            // each see their own, so far identical, pixels.
            HALImageRef* source = kind < 3 ? sources[kind] : g == fastGraphics ? fast : reference;
            HAL_drawImmutableRegion(g, source, sx, sy, w, h, transform, dx, dy);
            HAL_setReferencePixelPaths(was);
        }
        // After every blit both whole targets are compared, so a mismatch is reported at the blit
        // that made it, with all of that blit's parameters.
        for (int i = 0; i < kTargetSide * kTargetSide; ++i) {
            ASSERT_EQ(fast->image->pixels[i], reference->image->pixels[i])
                << "seed " << GetParam() << " blit " << blit << ": source " << kind << " region " << sx << "," << sy
                << " " << w << "x" << h << " transform 0x" << std::hex << transform << std::dec << " alpha " << alpha
                << " at " << dx << "," << dy << " clip " << cx << "," << cy << " " << cw << "x" << ch
                << ", pixel " << i % kTargetSide << "," << i / kTargetSide;
        }
    }
    HAL_deleteGraphics(fastGraphics);
    HAL_deleteGraphics(referenceGraphics);
    HAL_deleteImage(fast);
    HAL_deleteImage(reference);
    for (HALImageRef* source : sources) {
        HAL_deleteImage(source);
    }
}

// Seeds 0 to 15, one test case each.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBlits, ::testing::Range(0u, 16u));

}  // namespace
