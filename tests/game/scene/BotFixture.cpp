/*
 * Drives the whole game through its menus with simulated keys for the bot tests. The steps are
 * `prepareSave` (optional, before the game starts), `startToMainMenu`, `toStageSelection`,
 * `toShop`, any `buy` calls, `startPlay`, then `fly`; each step asserts the scene it expects to
 * start in. Every input is a key pressed and later released across separate frames, and every
 * scene change is awaited until the new scene has finished entering. `fly` steers the play bot
 * frame by frame and collects the frame count, ships lost, money and a state hash every `kEvery`
 * frames. `expectAsRecorded` checks those against a recorded flight, or prints a new record.
 */
#include "game/scene/BotFixture.h"

#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/scene/mainGame/PlayHarness.h"
#include "game/scene/menu/MenuFixture.h"
#include "game/support/Screenshot.h"
#include "global/GameGlobals.h"
#include "main/Game.h"
#include "scene/SceneManager.h"
#include "scene/mainGame/ClsPlayer.h"
#include "scene/mainGame/MainGame.h"
#include "scene/menu/ShopMenu.h"
#include "scene/menu/StageSelectMenu.h"

using scene::SceneManager;
using scene::mainGame::ClsPlayer;
using scene::mainGame::MainGame;
using scene::menu::ShopMenu;
using scene::menu::StageSelectMenu;

namespace bottest {

void BotFixture::SetUp()
{
    HubFixture::SetUp();
    // The game's own packs alone.
    copyPack(VX_GAME_RSC);
    holdFrames();
}

// Resets progress, then gives every stage the same difficulty. Item levels are copied up to the
// shorter of the game's item count and the vector's length, so surplus entries are ignored and
// missing ones keep their reset value. The selected items and money are set before the save is
// written.
void BotFixture::prepareSave(int32_t level, const std::vector<int32_t>& weaponLevels,
                             const std::vector<int32_t>& supportLevels, int32_t weapon,
                             int32_t support, int32_t money)
{
    main::Game::resetProgress();
    for (int32_t s = 0; s < main::Game::STAGES; s++)
        (*main::Game::stageDifficulty)[s] = level;
    for (int32_t k = 0; k < main::Game::ITEMS_A && k < int32_t(weaponLevels.size()); k++)
        (*main::Game::itemLevelsA)[k] = weaponLevels[k];
    for (int32_t k = 0; k < main::Game::ITEMS_B && k < int32_t(supportLevels.size()); k++)
        (*main::Game::itemLevelsB)[k] = supportLevels[k];
    main::Game::selectedItemA = weapon;
    main::Game::selectedItemB = support;
    main::Game::money = money;
    ASSERT_TRUE(main::Game::newInstance()->saveProgress());
}

// Waits for the scene to have finished entering as well as being current, because a scene still
// entering ignores input given to it.
void BotFixture::waitForScene(int32_t id)
{
    ASSERT_TRUE(runUntil([id] {
        return SceneManager::instance != nullptr && SceneManager::instance->currentId == id &&
               SceneManager::currentScene != nullptr && !SceneManager::currentScene->entering;
    })) << "scene " << id << " did not come";
}

// The press and the release each get two frames, so a scene that acts on release sees the release
// in a later frame than the press.
void BotFixture::tapKey(int32_t key)
{
    canvas->pressKey(key);
    ASSERT_TRUE(frames(2));
    canvas->releaseKey(key);
    ASSERT_TRUE(frames(2));
}

void BotFixture::startToMainMenu()
{
    startGame();
    // Answers the sound question with the left soft key.
    ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::SOUND_QUESTION));
    ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kLeftSoftKey));
    ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::MAIN_MENU));
}

void BotFixture::toStageSelection()
{
    ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kSelectKey));
    ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::STAGE_SELECT));
}

void BotFixture::toShop(int32_t s)
{
    ASSERT_EQ(SceneManager::instance->currentId, SceneManager::STAGE_SELECT);
    // A change within the guard's time of the last is refused: each waits
    // it out.
    int32_t guardFrames = int32_t(StageSelectMenu::CHANGE_GUARD_MS / 40) + 1;
    // Taps right until the wanted stage is selected, up to eight times. After each tap it waits
    // out the change guard before the next one.
    for (int32_t tries = 0; StageSelectMenu::selectedStage != s && tries < 8; tries++) {
        ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kRightKey));
        ASSERT_TRUE(frames(guardFrames));
    }
    ASSERT_EQ(StageSelectMenu::selectedStage, s);
    ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kRightSoftKey));
    ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::SHOP));
}

// The start row is checked before the `weaponRow` flag, so it wins when it is selected.
BotFixture::ShopRow BotFixture::shopRow(const ShopMenu* shop)
{
    if (shop->startRowSelected)
        return ShopRow::START;
    return shop->weaponRow ? ShopRow::WEAPON : ShopRow::SUPPORT;
}

void BotFixture::choose(bool weapon, int32_t kind)
{
    auto* shop = running<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    ShopRow want = weapon ? ShopRow::WEAPON : ShopRow::SUPPORT;
    // Moves up when the current row orders after the wanted one and down otherwise, by the
    // `ShopRow` enum's order, with at most four taps.
    for (int32_t i = 0; i < 4 && shopRow(shop) != want; i++)
        ASSERT_NO_FATAL_FAILURE(
            tapKey(shopRow(shop) > want ? menutest::kUpKey : menutest::kDownKey));
    ASSERT_EQ(shopRow(shop), want);
    int32_t kinds = weapon ? main::Game::ITEMS_A : main::Game::ITEMS_B;
    // Cycles right through the kinds, at most once per kind, until the player's kind matches.
    for (int32_t i = 0; i < kinds && (weapon ? ClsPlayer::weaponKind : ClsPlayer::supportKind) != kind;
         i++)
        ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kRightKey));
    ASSERT_EQ(weapon ? ClsPlayer::weaponKind : ClsPlayer::supportKind, kind);
}

int32_t BotFixture::levelOf(Purchase p)
{
    VMPtr<VMArray<int32_t, 1>> levels =
        p.weapon ? main::Game::itemLevelsA : main::Game::itemLevelsB;
    return (*levels)[p.kind];
}

// The price of the next level, taken from the row for the item's current level. The index is
// capped at `MAX_ITEM_LEVEL - 1`, so an item at the top level reads the last column rather than
// one past it.
int32_t BotFixture::priceOf(Purchase p)
{
    VMPtr<VMArray<int32_t, 2>> prices =
        p.weapon ? global::GameGlobals::weaponPrices : global::GameGlobals::itemPrices;
    return (*prices->get(p.kind))[std::min(levelOf(p), main::Game::MAX_ITEM_LEVEL - 1)];
}

bool BotFixture::buy(Purchase p)
{
    auto* shop = running<ShopMenu>();
    EXPECT_NE(shop, nullptr);
    if (shop == nullptr)
        return false;
    choose(p.weapon, p.kind);
    if (testing::Test::HasFatalFailure())
        return false;
    // The level, money and price are read before buying, because the purchase changes all three.
    int32_t level = levelOf(p);
    int32_t money = MainGame::money;
    int32_t price = priceOf(p);
    tapKey(menutest::kRightSoftKey);
    EXPECT_EQ(shop->state, ShopMenu::BUY_QUESTION);
    // Left then select confirms the buy question. A notice shown afterwards is dismissed with one
    // more select.
    tapKey(menutest::kLeftKey);
    tapKey(menutest::kSelectKey);
    if (shop->state == ShopMenu::NOTICE)
        tapKey(menutest::kSelectKey);
    EXPECT_EQ(shop->state, ShopMenu::BROWSING);
    // A level that did not rise by exactly one counts as no purchase, for example when the money
    // is short. The payment is checked only when it did rise.
    if (levelOf(p) != level + 1)
        return false;
    EXPECT_EQ(MainGame::money, money - price) << "paid";
    return true;
}

void BotFixture::startPlay(int32_t weapon, int32_t support)
{
    auto* shop = running<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    ASSERT_NO_FATAL_FAILURE(choose(true, weapon));
    ASSERT_NO_FATAL_FAILURE(choose(false, support));
    ASSERT_NO_FATAL_FAILURE(tapKey(menutest::kDownKey));
    ASSERT_TRUE(shop->startRowSelected);
    // The right soft key is pressed on the start row and released without the extra frames a tap
    // would run, then the fixture waits for the main game.
    canvas->pressKey(menutest::kRightSoftKey);
    ASSERT_TRUE(frames(2));
    canvas->releaseKey(menutest::kRightSoftKey);
    ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::MAIN_GAME));
}

StageTry BotFixture::fly(bool topUp, const std::string& pictures, int32_t every)
{
    StageTry run;
    auto* play = running<MainGame>();
    EXPECT_NE(play, nullptr);
    if (play == nullptr)
        return run;
    run.stage = MainGame::stage;
    bot.reset();
    playtest::Steer held;
    // The game keys of the four steering directions.
    auto hold = [&](int32_t now, int32_t before, int32_t minusKey, int32_t plusKey) {
        if (now == before)
            return;
        if (before != 0)
            canvas->releaseKey(before < 0 ? minusKey : plusKey);
        if (now != 0)
            canvas->pressKey(now < 0 ? minusKey : plusKey);
    };
    int32_t lives = MainGame::player->getLives();
    // Runs until the scene leaves the main game or `kStageFrames` frames pass.
    while (SceneManager::instance->currentId == SceneManager::MAIN_GAME &&
           run.frames < kStageFrames) {
        playtest::Steer steer = bot.decide();
        hold(steer.dx, held.dx, playtest::kLeftKey, playtest::kRightKey);
        hold(steer.dy, held.dy, playtest::kUpKey, playtest::kDownKey);
        held = steer;
        if (!frames(1)) {
            ADD_FAILURE() << "the canvas thread stopped";
            break;
        }
        run.frames++;
        // Stops before taking pictures or hashes once the main game has been left, so every hash
        // comes from a frame of play.
        if (SceneManager::instance->currentId != SceneManager::MAIN_GAME)
            break;
        if (!pictures.empty() && run.frames % every == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%05d", run.frames / every);
            EXPECT_TRUE(vxtest::writeCanvasPicture(VMPtr<tq::TqCanvas>(canvas),
                                                   pictures + name + ".png"));
        }
        // One hash every `kEvery` frames. A 5591-frame flight thus records `5591 / kEvery` hashes,
        // rounded down.
        if (run.frames % kEvery == 0)
            run.hashes.push_back(playtest::playStateHash(*play));
        int32_t now = MainGame::player->getLives();
        // Only drops in lives count as ships lost. The baseline is re-read after any top-up, so a
        // refill is never counted.
        if (now < lives)
            run.shipsLost += lives - now;
        // Given back once the ship is in play again, so that its
        // re-entry is protected as a respawn is.
        if (topUp && now < ClsPlayer::START_LIVES &&
            MainGame::player->getState() == ClsPlayer::STATE_PLAYING)
            MainGame::player->setLives(ClsPlayer::START_LIVES);
        lives = MainGame::player->getLives();
    }
    // Releases any steering key still held, so no key stays down into later scenes.
    hold(0, held.dx, playtest::kLeftKey, playtest::kRightKey);
    hold(0, held.dy, playtest::kUpKey, playtest::kDownKey);
    // A clear needs both the boss's defeat and the return to stage selection. A game over also
    // returns to stage selection, so the boss check is what tells the two apart.
    run.cleared = MainGame::bossDefeated &&
                  SceneManager::instance->currentId == SceneManager::STAGE_SELECT;
    run.moneyAfter = MainGame::money;
    return run;
}

void BotFixture::expectAsRecorded(const char* what, const RecordedFlight& recorded,
                                  const StageTry& flown)
{
    bool recording = std::getenv("VX_RECORD_REPLAY") != nullptr;
    int32_t divergent = playtest::firstDivergentFrame(recorded.hashes, flown.hashes, kEvery);
    // Prints the flight as source whenever `VX_RECORD_REPLAY` is set or any of the hashes, frames
    // or ships lost differ, so a mismatch can be pasted over the stage's recorded flight.
    if (recording || divergent != -1 || flown.frames != recorded.frames ||
        flown.shipsLost != recorded.shipsLost) {
        std::printf("// %s: stage %d\n{%d, %d, {\n%s}},\n", what, flown.stage + 1, flown.frames,
                    flown.shipsLost, playtest::hashListSource(flown.hashes).c_str());
    }
    // When recording, nothing is compared, and the printed lists are the whole output.
    if (!recording) {
        EXPECT_EQ(divergent, -1) << what << ", stage " << flown.stage + 1
                                 << ": the play first differs from the recording by frame "
                                 << divergent;
        EXPECT_EQ(flown.frames, recorded.frames) << what << ", stage " << flown.stage + 1
                                                 << ": frames to the stage's end";
        EXPECT_EQ(flown.shipsLost, recorded.shipsLost) << what << ", stage " << flown.stage + 1
                                                       << ": ships lost";
    }
}

} // namespace bottest
