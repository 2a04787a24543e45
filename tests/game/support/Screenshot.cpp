/*
 * Turns an Image into a paletted PNG file. Its pixels are read as RGB with the alpha dropped. They
 * get either a palette in order of first appearance or, past 256 colours, a fixed 6 x 7 x 6 cube,
 * and go with that palette to the canvas's PNG writer. The canvas and scene helpers first paint
 * into a fresh Image and then go through writePicture; writeScreenshot adds the folder and the
 * console line.
 */
#include "game/support/Screenshot.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "main/Main.h"
#include "scene/SceneManager.h"
#include "tq/TqCanvas.h"

namespace vxtest {

using javax::microedition::lcdui::Image;
using ByteArray = VMArray<int8_t, 1>;
using IntArray = VMArray<int32_t, 1>;

namespace {

constexpr int32_t kCubeRed = 6;
constexpr int32_t kCubeGreen = 7;
constexpr int32_t kCubeBlue = 6;

// Nearest of the given number of steps for a channel of 0 to 255, rounded: 200 on 7 levels gives
// (1200 + 127) / 255 = 5.
int32_t level(int32_t value, int32_t levels)
{
    return (value * (levels - 1) + 127) / 255;
}

// Palette slot of a colour in the cube, with red slowest: white gives (5 * 7 + 6) * 6 + 5 = 251,
// the last of the 252 slots.
int32_t cubeIndex(int32_t c)
{
    return (level(c >> 16 & 0xFF, kCubeRed) * kCubeGreen + level(c >> 8 & 0xFF, kCubeGreen)) *
               kCubeBlue +
           level(c & 0xFF, kCubeBlue);
}

} // namespace

bool writePicture(VMPtr<Image> image, const std::string& path)
{
    int32_t width = image->getWidth();
    int32_t height = image->getHeight();
    VMPtr<IntArray> rgb = IntArray::newArray(width * height);
    image->getRGB(rgb, 0, width, 0, 0, width, height);

    // Colours in order of appearance.
    std::map<int32_t, int32_t> index;
    // The scan stops once a 257th colour is found, which is enough to choose the cube. emplace
    // leaves a repeated colour with the index it was first given, so indices follow first
    // appearance.
    for (int32_t i = 0; i < rgb->length && index.size() <= 256; i++)
        index.emplace((*rgb)[i] & 0xFFFFFF, int32_t(index.size()));
    bool cube = index.size() > 256;
    int32_t colours = cube ? kCubeRed * kCubeGreen * kCubeBlue : int32_t(index.size());
    // Three bytes per colour plus four more; the whole array is handed to updatePaletteCrc before
    // the PNG is made.
    VMPtr<ByteArray> palette = ByteArray::newArray(colours * 3 + 4);
    auto setColour = [&](int32_t i, int32_t c) {
        (*palette)[i * 3] = int8_t(c >> 16);
        (*palette)[i * 3 + 1] = int8_t(c >> 8);
        (*palette)[i * 3 + 2] = int8_t(c);
    };
    if (cube) {
        // Each level maps back to level * 255 / (levels - 1), so green level 3 of 7 becomes 3 *
        // 255 / 6 = 127.
        for (int32_t r = 0; r < kCubeRed; r++)
            for (int32_t g = 0; g < kCubeGreen; g++)
                for (int32_t b = 0; b < kCubeBlue; b++)
                    setColour((r * kCubeGreen + g) * kCubeBlue + b,
                              (r * 255 / (kCubeRed - 1)) << 16 | (g * 255 / (kCubeGreen - 1)) << 8 |
                                  b * 255 / (kCubeBlue - 1));
    } else {
        for (auto [colour, i] : index)
            setColour(i, colour);
    }
    tq::TqCanvas::updatePaletteCrc(palette);
    VMPtr<ByteArray> pixels = ByteArray::newArray(width * height);
    for (int32_t i = 0; i < rgb->length; i++) {
        int32_t c = (*rgb)[i] & 0xFFFFFF;
        (*pixels)[i] = int8_t(cube ? cubeIndex(c) : index.at(c));
    }
    VMPtr<ByteArray> png =
        tq::TqCanvas::createPalettedPng(pixels, 0, width, width, height, palette, -1);

    // trunc replaces any earlier picture at the path; a failed open or write shows in the flushed
    // stream's state, which is returned.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&(*png)[0]), png->length);
    return bool(out.flush());
}

bool writeCanvasPicture(VMPtr<tq::TqCanvas> canvas, const std::string& path)
{
    VMPtr<Image> image = Image::createImage(canvas->getWidth(), canvas->getHeight(), false, 0);
    // The game canvas's own drawing of its buffer, not the game's paint.
    canvas->javax::microedition::lcdui::game::GameCanvas::paint(image->getGraphics());
    return writePicture(image, path);
}

std::string writeScreenshot(VMPtr<Image> image, const std::string& name)
{
    std::filesystem::create_directories(VX_SCREENSHOT_DIR);
    std::string path = std::string(VX_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(writePicture(image, path)) << path;
    std::cout << "screenshot: " << path << std::endl;
    return path;
}

std::string screenshotScene(const std::string& name)
{
    VMPtr<Image> image = Image::createImage(main::Main::WIDTH, main::Main::HEIGHT, false, 0);
    scene::SceneManager::instance->paint(image->getGraphics());
    return writeScreenshot(image, name);
}

} // namespace vxtest
