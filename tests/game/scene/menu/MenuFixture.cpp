/*
 * Sets up menu tests on top of the play fixture and drives their scripted input frame by frame.
 * SetUp removes the play test pack's part 1 files and copies in the game's parts 1 to 3. It then
 * loads the texts and closes the pack. Each input helper makes one or more step calls with events
 * stamped with the current frameNumber. Most add empty frames afterwards so the scene has seen the
 * events. boxDrift updates a panel on its own and records how far its item boxes move.
 */
#include "game/scene/menu/MenuFixture.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "main/Main.h"
#include "tq/Resources.h"
#include "ui/MyObject.h"

namespace menutest {

using playtest::InputEvent;

void MenuFixture::SetUp()
{
    // PlayFixture::SetUp must run first, because it provides the folder whose rsc directory is
    // scanned next.
    PlayFixture::SetUp();
    // The game's packs are files RP<part>part<chunk>; its part 1 replaces
    // the play test pack's, whose chunks are removed first.
    std::filesystem::path rsc = std::filesystem::path(folder->path()) / "rsc";
    for (const auto& file : std::filesystem::directory_iterator(rsc)) {
        // rfind(prefix, 0) == 0 is a prefix test. Only files whose names start with RP1part are
        // removed, so the play test pack's other parts stay.
        if (file.path().filename().string().rfind("RP1part", 0) == 0)
            std::filesystem::remove(file.path());
    }
    // Parts 1 to 3 only: the game's later parts would replace the play test
    // pack's chunks of the same part.
    copyPack(VX_GAME_RSC, [](const std::string& name) {
        // A name must carry "part" right after the digit, so "RP10part…" does not match "RP1part".
        return name.rfind("RP1part", 0) == 0 || name.rfind("RP2part", 0) == 0 ||
               name.rfind("RP3part", 0) == 0;
    });
    // The texts are read before closePack closes the pack.
    main::Main::texts = tq::Resources::loadTranslation(0x806);
    tq::Resources::closePack();
}

void MenuFixture::idle(int32_t frames)
{
    for (int32_t i = 0; i < frames; i++)
        step({});
}

void MenuFixture::pressKey(int32_t key)
{
    // The key stays down after this frame until a release is stepped.
    step({{frameNumber, InputEvent::KEY_DOWN, key}});
}

void MenuFixture::tapKey(int32_t key)
{
    pressKey(key);
    // The release comes in the next frame, so a tapKey takes two frames.
    step({{frameNumber, InputEvent::KEY_UP, key}});
}

void MenuFixture::quickTapKey(int32_t key)
{
    step({{frameNumber, InputEvent::KEY_DOWN, key}, {frameNumber, InputEvent::KEY_UP, key}});
    step({});
}

void MenuFixture::quickTap(VMPtr<IntArray> box)
{
    int32_t x = centreX(box);
    int32_t y = centreY(box);
    // Both touch events come in one frame. A touch reaches the scene a frame late, so idle(2)
    // makes three frames in all.
    step({{frameNumber, InputEvent::TOUCH_DOWN, 0, x, y}, {frameNumber, InputEvent::TOUCH_UP, 0, x, y}});
    idle(2);
}

// A touch reaches the scene in the frame after the one it comes in.
void MenuFixture::touchDown(int32_t x, int32_t y)
{
    step({{frameNumber, InputEvent::TOUCH_DOWN, 0, x, y}});
    // This empty frame is the one in which the scene sees the touch.
    step({});
}

void MenuFixture::touchUp(int32_t x, int32_t y)
{
    step({{frameNumber, InputEvent::TOUCH_UP, 0, x, y}});
    step({});
}

void MenuFixture::tap(int32_t x, int32_t y)
{
    touchDown(x, y);
    touchUp(x, y);
}

void MenuFixture::tap(VMPtr<IntArray> box)
{
    tap(centreX(box), centreY(box));
}

std::vector<MenuFixture::Drift> MenuFixture::boxDrift(VMPtr<ui::Screen> panel,
                                                     const std::vector<int32_t>& items, int32_t k,
                                                     int32_t frames)
{
    std::vector<std::array<int32_t, 2>> start;
    for (int32_t item : items) {
        VMPtr<IntArray> box = panel->getItemBox(item, k);
        // Records where box k of each item starts: x at index 0, y at index 1.
        start.push_back({(*box)[0], (*box)[1]});
    }
    // Starting from zeros keeps zero inside every range, even for a box that only moves one way.
    std::vector<Drift> drift(items.size(), Drift{0, 0, 0, 0});
    // Each update() then counts as a 40 ms frame. The static keeps this value after the call
    // returns.
    ui::MyObject::frameTime = 40;
    for (int32_t f = 0; f < frames; f++) {
        panel->update();
        for (size_t n = 0; n < items.size(); n++) {
            VMPtr<IntArray> box = panel->getItemBox(items[n], k);
            int32_t dx = (*box)[0] - start[n][0];
            int32_t dy = (*box)[1] - start[n][1];
            Drift& d = drift[n];
            // For example, offsets dx of 0, 3 and -2 over three frames leave d[0] = -2 and d[1] =
            // 3.
            d = {std::min(d[0], dx), std::max(d[1], dx), std::min(d[2], dy), std::max(d[3], dy)};
        }
    }
    return drift;
}

} // namespace menutest
