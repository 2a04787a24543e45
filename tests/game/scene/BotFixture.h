#pragma once
// The whole game on its own packs with the play bot at the keys: the
// session fixture's MIDlet, canvas thread in lock-step and virtual clock,
// and the ways a player goes through the menus (the opening, the stage
// selection, the shop's purchases) by game keys between frames. A stage is
// flown by the bot from the play scene's entry until the scene ends, with
// the play state's hash taken every kEvery frames.

#include <cstdint>
#include <string>
#include <vector>

#include "game/scene/mainGame/PlayBot.h"
#include "game/support/HubFixture.h"
#include "scene/menu/ShopMenu.h"

namespace bottest {

// One try of a stage.
struct StageTry {
    int32_t stage = 0;
    // Frames from the end of the play scene's entry to the scene's end.
    int32_t frames = 0;
    bool cleared = false;
    int32_t shipsLost = 0;
    int32_t moneyAfter = 0;
    std::vector<uint64_t> hashes;
};

// A flight as recorded: its length, the ships it lost and the play state's
// hashes on the way.
struct RecordedFlight {
    int32_t frames;
    int32_t shipsLost;
    std::vector<uint64_t> hashes;
};

// A shop purchase: a level of a main weapon (weapon) or of a support.
struct Purchase {
    bool weapon = true;
    int32_t kind = 0;
};

class BotFixture : public vxtest::HubFixture {
protected:
    // Frames between two hashes of the play state.
    static constexpr int32_t kEvery = 250;
    // A stage try ends by this many frames at the latest.
    static constexpr int32_t kStageFrames = 20000;

    void SetUp() override;

    // Progress as a save of earlier sessions would hold it, written before
    // the game starts: every stage at `level`, these levels of the weapons
    // and supports (0 not owned) and these selected.
    static void prepareSave(int32_t level, const std::vector<int32_t>& weaponLevels,
                            const std::vector<int32_t>& supportLevels, int32_t weapon,
                            int32_t support, int32_t money);

    // The game started: the opening, the sound question answered No, the
    // title, up to the main menu.
    void startToMainMenu();
    // Main menu to stage selection (its first item).
    void toStageSelection();
    // Stage selection: the right arrow key until stage s is chosen (past
    // the change guard), then Play: the shop.
    void toShop(int32_t s);
    // The level owned of a kind, and the price of its next level.
    static int32_t levelOf(Purchase p);
    static int32_t priceOf(Purchase p);
    // In the shop: the next level of a kind, by keys: the kind chosen by
    // the arrow keys in its row, the action key, Yes, select; its price
    // paid. False when the shop refused it.
    bool buy(Purchase p);
    // In the shop: these kinds chosen (owned), then the start row and
    // start: the play scene, entered.
    void startPlay(int32_t weapon, int32_t support);
    // The stage flown by the bot until the play scene ends (or kStageFrames
    // have run); with topUp a ship lost is given back once the next one is
    // in play. With a pictures folder every `every`-th frame is written
    // there, numbered on from frame-00001.png.
    StageTry fly(bool topUp, const std::string& pictures = "", int32_t every = 1);

    // In the shop: the row of weapons or supports by the up and down keys,
    // then the kind by the right key.
    void choose(bool weapon, int32_t kind);
    // A stage flown against its recording: the hashes and the length; the
    // new record as source when they differ, or always when VX_RECORD_REPLAY
    // is set (which then compares nothing).
    static void expectAsRecorded(const char* what, const RecordedFlight& recorded,
                                 const StageTry& flown);

    // A game key pressed, seen, released, seen.
    void tapKey(int32_t key);
    // Frames until scene id is current and entered.
    void waitForScene(int32_t id);

    playtest::PlayBot bot;

private:
    // The shop's rows, top down.
    enum class ShopRow { WEAPON, SUPPORT, START };
    static ShopRow shopRow(const scene::menu::ShopMenu* shop);
};

} // namespace bottest
