// The play bot through the whole game on its own packs, headless and in
// lock-step on the virtual clock:
// - a campaign from a new save: the eight stages in order at their first
//   level, the shop between them buying from the money won, a stage tried
//   again after a game over (the very first try is flown carelessly, as a
//   new player might);
// - each stage at level 4 from a prepared save that owns every weapon and
//   support at level 3, flown with the main gun and the barrier; a ship
//   lost there is given back once the next one is in play.
// The tries, frames and money print as a table. The play state's hashes of
// every stage flown to its clear, its length in frames and the ships it
// lost match those recorded here; a flight that differs fails with its new record printed as
// source: paste it over the stage's. VX_RECORD_REPLAY=1 prints every list without comparing:
//   VX_RECORD_REPLAY=1 ./build/default/tests/vx_tests_game
//       --gtest_filter='BotCampaignTest.*:*BotStageTest.*'
//
// BotFlight.DISABLED_StageOnePictures writes stage 1, flown by the bot from
// a new save, as pictures for `make flight`.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/scene/BotFixture.h"
#include "game/scene/mainGame/PlayHarness.h"
#include "main/Game.h"
#include "scene/SceneManager.h"
#include "scene/mainGame/MainGame.h"
#include "scene/mainGame/boss/ClsBoss.h"

namespace bottest {

using scene::SceneManager;
using scene::mainGame::MainGame;

// The stages flown to their clear, as recorded: the campaign's winning try
// of each stage at level 1, then each stage at level 4.
const RecordedFlight kCampaignFlights[MainGame::STAGES] = {
    // campaign: stage 1
    {5591, 0, {
        0x5ae08d45ec6e3da0ull, 0x4b9710a6f7a081aaull, 0x8be58499c48417cdull,
        0x45655fe1e983c7dull, 0x9df8eb712f3cf0a1ull, 0xa090b1530368eb37ull,
        0x150749c090a4e0bcull, 0xc072f64153ca29d5ull, 0xb5c7097129037648ull,
        0xfc02686fedadfe8ull, 0xc3b136a881d58ec4ull, 0x2c9a394c61430a3cull,
        0xf660a98599cbe2f4ull, 0xb2d18aba35ee304aull, 0x10301237ebde3e10ull,
        0xc8a3dae581270daull, 0xcea313b744970784ull, 0x59d71120d465f910ull,
        0x7d0c6532d3fbaae9ull, 0xc4b8565817142d05ull, 0x5a1f105cc031a49full,
        0xcb16f695f9b19a6bull,
    }},
    // campaign: stage 2
    {2658, 0, {
        0xe880816ca58c7629ull, 0xf46497f8aa34c3c8ull, 0xfb1ed6dc7e2ba6d6ull,
        0x7d56ddd3dbb2ed60ull, 0xf8ef8a585aa0a9b8ull, 0x901490097e31121cull,
        0xcf8f1ccdfa2a9b1eull, 0x608982ee46c64d39ull, 0x28d8d70d910662caull,
        0x86fb507b1696a5ecull,
    }},
    // campaign: stage 3
    {2505, 0, {
        0x3fd2741c1c051d5eull, 0x61e5393f9e67f5a0ull, 0x3ed9bb9027d2c349ull,
        0x176f976a9bb4efa5ull, 0x6fd9fbcf5d775b4bull, 0xf6ecc0e453bed67full,
        0x3943a7e42078c629ull, 0x762767641abb133eull, 0x6865a7b805a862ceull,
        0xa6126654505c8f69ull,
    }},
    // campaign: stage 4
    {5150, 0, {
        0x3a7323ca5b5ba64dull, 0xf27f761a9d723aecull, 0xafe8edc756907449ull,
        0x176197c5cdf31f8full, 0x2b91c4777a6f58baull, 0x869e79293ba433d8ull,
        0x71cb164f5e6c8bf6ull, 0xb303064b1098eb62ull, 0x6b16369e07dec7faull,
        0xd62b987d5570dc1dull, 0x8f31385dc7d79c8bull, 0xefd8d6035e0d44b8ull,
        0xff6fa2692216477eull, 0xafb79b647244c15dull, 0x6733459f3c9ebfull,
        0xe449ae8923679bc1ull, 0x1b91a042f14953e6ull, 0x75b7da0d50e12b84ull,
        0x47e646fefd9d479full, 0xdb43a0b05ca0084aull,
    }},
    // campaign: stage 5
    {2713, 0, {
        0x63c6c2e009cb2b2dull, 0xadc4d03405a41fe4ull, 0x972be3ca2c1b9ac0ull,
        0x51ec0108adec1470ull, 0x95c389cd1287ef47ull, 0xcbc4340fa801e3c6ull,
        0x36feb62b4f07fd06ull, 0x3722d68f4b695f6eull, 0x97e14ba0f4486e7cull,
        0xb9d7254e42c15d77ull,
    }},
    // campaign: stage 6
    {2357, 0, {
        0xd6dd103a64805475ull, 0x79c5396b8ced3da6ull, 0xaaafade6f0916e2full,
        0x8a1176408f2eb6c0ull, 0xb86ec6280a248f0ull, 0x4dfe99582cbaf1bbull,
        0xdcc3ee4726ac3b30ull, 0x61e4ea06a25b69f5ull, 0xcee22fbeeefa6037ull,
    }},
    // campaign: stage 7
    {2430, 0, {
        0x50dadfcbfec31387ull, 0x2d5756026fff25daull, 0xe732d70ff98ad1f4ull,
        0x8ce590884d34ff62ull, 0xd7468763b9e8b7e6ull, 0x9dec763b5535eacdull,
        0xf65be76245af7ce4ull, 0x4700412862b5d8c3ull, 0xa7e37a00ed112d52ull,
    }},
    // campaign: stage 8
    {2374, 0, {
        0xf701d8f39369a189ull, 0x226f7186de8a4ae1ull, 0x1284c56f1953068aull,
        0xe0a24a74b763773bull, 0xd1796f2845dd87bbull, 0x85975a1ea426aa23ull,
        0xf1fd0935aa3183e4ull, 0x4f6a9dcc55fa3708ull, 0x1b8e76a0113cf8d0ull,
    }},
};

const RecordedFlight kLevelFourFlights[MainGame::STAGES] = {
    // level 4: stage 1
    {11932, 5, {
        0x2ba2ca63665dbf1eull, 0x6c8f53bf33774324ull, 0xbfc27e10ded83615ull,
        0xb8cd170cb18251c4ull, 0x9150b131713feacfull, 0x3ae9154fcbf896fdull,
        0x608d0a9aa528f9b4ull, 0x6cca51e6ee9f5eadull, 0x82b7ffbf1b5d326bull,
        0x50bc2f1909b93295ull, 0x4a22dc9289b4e10dull, 0x4ba8f37b0a980fcdull,
        0xf10a8b4cd008f266ull, 0xeb27a48af8fc333dull, 0x47c5bb4b2513a0e9ull,
        0x1583a96f180b0bf8ull, 0x85967d55008164ffull, 0xbad85014c61a1e74ull,
        0xd947420e1063e940ull, 0x7ced99fe35752664ull, 0x225bd7198132aab8ull,
        0x5210bbd13accc88cull, 0xf7b68dc837e405c6ull, 0x62aa720172d81ad9ull,
        0xa42c2290a143068dull, 0xd1e955e8f16b7e95ull, 0x7572c7eff086fa1cull,
        0x90defa2498abcfd0ull, 0xa5a9ab5bf84cbca0ull, 0x30612dca1f796762ull,
        0xfa0fd5b7c42688b8ull, 0x626b3e3cf88e48dcull, 0x8bcffeae50cf437aull,
        0x1b1fa1d0c6b2f6beull, 0x7346b0eec51c3cbaull, 0x819c9aabdfc879f4ull,
        0x627821ec148b3411ull, 0xd8231eb7a088df8ull, 0xc71b7f42257f5625ull,
        0xe2219ec865bff12bull, 0xe3312024c5eafbccull, 0xa50066dadb86675ull,
        0xfe6cd89e7e03f523ull, 0xe303d837fe856f1dull, 0x75638b92a92624f4ull,
        0xee5db3a20d637c7bull, 0x924e69b3e932eba1ull,
    }},
    // level 4: stage 2
    {7231, 1, {
        0x79c82fbbabf7a0a0ull, 0x1a2fefe273fc8a2cull, 0x5b41c59632c750bdull,
        0x77caf3866c4a69d3ull, 0x36284e4de0445421ull, 0x157e51d495241ff0ull,
        0x8eeaaa12f4f10615ull, 0xee1e0796b553bd68ull, 0x382d7f48ca912f03ull,
        0xe50b5cff512e0bceull, 0xee5381e32d841832ull, 0xf69dcab626a90abcull,
        0xbeaaa5ba772a6d40ull, 0x6d5651854cafed52ull, 0xf362f7272c5d37a7ull,
        0x399af24bf28552d0ull, 0xb82d702185c94974ull, 0x529f6d2d153035d0ull,
        0x5098524d589a3a19ull, 0x4b4b81cb382ef404ull, 0x3403f6af7a547829ull,
        0xa1f02b55568288bbull, 0xa0b3e20ee5cebe2bull, 0x1696621a12d6a02bull,
        0x9e68874b91f9aa57ull, 0x45a6217c59495348ull, 0x9ae97d5a92205c92ull,
        0x41453c30c82038e6ull,
    }},
    // level 4: stage 3
    {5447, 1, {
        0x8b406dfbcac7f3d1ull, 0x4d9fb575ee0bc842ull, 0x134c9b270e90ff5eull,
        0xac3b3109f2585074ull, 0xceb39dca279b4bbcull, 0x1532eec3b9a8a59aull,
        0x370a283865884bd4ull, 0xa312b164f63debafull, 0x733e8b13f8b5d678ull,
        0xf8455b5614f1466ull, 0x2ae5e21283a3ed7cull, 0x19d3c5ab3f4a0af1ull,
        0x5f3d227ad5ee3a24ull, 0x261640e6d8319beull, 0x3f8294f0dc118fefull,
        0xab3f3f301fa6948eull, 0x92b02b4b3e80539dull, 0xf8199c61ac4c5187ull,
        0xfc05fa846de202ceull, 0xa1a143d710d39852ull, 0x811f5a0cee03aadbull,
    }},
    // level 4: stage 4
    {7067, 0, {
        0x993ac8999697e8daull, 0x930b2d36a408effbull, 0x7389ae742c863a77ull,
        0x3ff045585604238dull, 0xbaaf42a875bb4e7dull, 0x3449aede95f692d3ull,
        0x4defd4a9477218ull, 0x312ed8a982d3c011ull, 0x4366cc376125af5dull,
        0xaac9b41262a6a618ull, 0xd09edb7924961efaull, 0x29a73ed0a202c111ull,
        0x38dd02a5dbb93788ull, 0xf2aa685c11e2737cull, 0x8a856d03e2236fcfull,
        0x577473b5606159dcull, 0xb81e99ca0f70ed23ull, 0x6e066231b7c16c88ull,
        0x21e01b6d693a216aull, 0x4de57f57ddebe334ull, 0xa466ace7d859e1b8ull,
        0x6113f5b9b2adeb23ull, 0x976d1d5fa2f35eeull, 0x99f5b6cac50acc3dull,
        0x985b7b8bb2f02834ull, 0x6383febf96e241b6ull, 0x5a8a045790777896ull,
        0x1a59000435eb781full,
    }},
    // level 4: stage 5
    {5753, 0, {
        0xcd8be0131fe66e8bull, 0xe519405bb5a3a9b1ull, 0xd87067a7d1bad8b5ull,
        0x8b98cf5cb677cd3bull, 0x4d37d7a5980c9910ull, 0x60f05bd6969f5a9full,
        0x5700ea441fa5fca7ull, 0xde522ccdcea1ef60ull, 0x3439bf3d0026b499ull,
        0x1b3c4dd5e3853787ull, 0xd4221593aa07a284ull, 0xdcf3f05faeee08a0ull,
        0x14d816d9ccbadeb4ull, 0x4209e0c9e30b7245ull, 0x7bdef2b1e6576c81ull,
        0xa356738f07d2f258ull, 0xd042caa77aa1474cull, 0xc05f2eb10eaa7d7bull,
        0xe81fa5c9bb6a01efull, 0xaf3671bb6393a812ull, 0x57dc4ed7661e1c42ull,
        0x99c9e0efe4af1a55ull, 0x1b9df9ad01214133ull,
    }},
    // level 4: stage 6
    {5484, 0, {
        0xd7e2889f5c920dcaull, 0x5a762d0d3c0ea3bcull, 0x6c5df487d457b2a5ull,
        0xa5a6b1b4e78cc116ull, 0x5fb1202f965bcddcull, 0x7c255d5ef537d90full,
        0xa2d382f632884f34ull, 0x4522067b4b2028c5ull, 0x601dcdd971bcdb4ull,
        0x7ddc33e76ee15642ull, 0x94af8e40411e9e2aull, 0xe9a9b236a81eb0afull,
        0x8df9ec95237a165full, 0x33df70020ee89af8ull, 0x6a2fabf229e2e85ull,
        0x6751b827796797acull, 0x75f90c3e24b9ab1aull, 0x1aefd970f3fab642ull,
        0x1dca5c97a4c01d0ull, 0x83594215be2004a1ull, 0x3f670162e3f04d65ull,
    }},
    // level 4: stage 7
    {7830, 3, {
        0xd93fa3ff12866dd5ull, 0x2c5eff8e32dfa140ull, 0xa6e754986b9e63c9ull,
        0x567f545ad8b892a3ull, 0x6d1933262d1e7506ull, 0x6fd04b24d4530e58ull,
        0xd3da85bedbc05569ull, 0x55d445fe7b146c57ull, 0x639efc3c05a5dc67ull,
        0xcc8ee78e87f0885aull, 0xcb5d5522185bdddull, 0x622f75faeb97f2c4ull,
        0xd319051d375f713cull, 0x5b82539e672ecaecull, 0x7d7292293faeb0fdull,
        0xe9adae1a6c5080cbull, 0x2a5a46a48d92eb44ull, 0x51aa25945dba4563ull,
        0x310ab11cd96b1d73ull, 0xb44a6c3350d2299aull, 0x5a8886915732af64ull,
        0xcef5ec2bd9a3430aull, 0x99ff6a002d221d82ull, 0xd9d34c36f57833a3ull,
        0x62a3f19d01ffdf36ull, 0x1633612fd316427full, 0xef08925b7910c00bull,
        0x8d27e8f23758662bull, 0xc17e3b9d620ce13aull, 0xa476d96bb482c40ull,
        0xdbf5f1a0bec741c7ull,
    }},
    // level 4: stage 8
    {5031, 0, {
        0x9d10bd5b4832b7a2ull, 0x9e5f358dce77f030ull, 0x7dc77cdc8a3b89a9ull,
        0x342c35dd7694409cull, 0x6bbfa8bdda8dd807ull, 0x3a131c28c4c85b8eull,
        0xf334b0a034368902ull, 0x25175f59d08c800bull, 0xfc843089e98933a7ull,
        0x40dad29ed497053full, 0x955f69e47d502a34ull, 0x4cd999e901dda81cull,
        0x3d4f77d84f843962ull, 0x1aa07e5981f14a40ull, 0x64166a07495b0713ull,
        0x6f4fe64d93b6c071ull, 0x38a429c000bfafa5ull, 0x34ed137a5f13bc7aull,
        0x770048d51efe18d0ull, 0xa30eb5d516c113beull,
    }},
};

// Tries a campaign's stage may take.
constexpr int32_t kCampaignTries = 3;

// What the campaign buys, in this order, each as soon as the money won
// reaches its price: the main gun and the barrier it flies with.
const Purchase kShoppingList[] = {{true, 0}, {false, 0}, {true, 0}, {false, 0}};

class BotCampaignTest : public BotFixture {};

TEST_F(BotCampaignTest, ClearsEveryStageFromANewSaveBuyingOnTheWay)
{
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    ASSERT_NO_FATAL_FAILURE(toStageSelection());
    // One line per try: the shop visit before it and the flight.
    struct Line {
        int32_t attempt = 0;
        int32_t money = 0;
        std::string bought;
        StageTry flight;
    };
    std::vector<Line> lines;
    size_t next = 0;
    for (int32_t s = 0; s < MainGame::STAGES; s++) {
        for (int32_t attempt = 1;; attempt++) {
            ASSERT_LE(attempt, kCampaignTries) << "stage " << s + 1 << " not cleared";
            ASSERT_NO_FATAL_FAILURE(toShop(s));
            Line line;
            line.attempt = attempt;
            line.money = MainGame::money;
            EXPECT_EQ(line.money, lines.empty() ? 0 : lines.back().flight.moneyAfter)
                << "the money won";
            while (next < std::size(kShoppingList) &&
                   MainGame::money >= priceOf(kShoppingList[next])) {
                Purchase p = kShoppingList[next++];
                ASSERT_TRUE(buy(p));
                line.bought += std::string(line.bought.empty() ? "" : ", ") +
                               (p.weapon ? "gun " : "barrier ") + std::to_string(levelOf(p));
            }
            ASSERT_NO_FATAL_FAILURE(startPlay(0, 0));
            bot.careless = s == 0 && attempt == 1;
            line.flight = fly(false);
            ASSERT_NO_FATAL_FAILURE(waitForScene(SceneManager::STAGE_SELECT));
            EXPECT_EQ(main::Game::money, MainGame::money) << "saved";
            lines.push_back(line);
            if (line.flight.cleared) {
                expectAsRecorded("campaign", kCampaignFlights[s], line.flight);
                break;
            }
            EXPECT_GT(line.flight.shipsLost, 0) << "a try ends cleared or with the game over";
        }
        EXPECT_EQ((*main::Game::stageDifficulty)[s], 2) << "cleared once";
    }

    std::printf("stage  try  money at shop  bought               frames  ships lost  money after\n");
    for (const Line& l : lines) {
        std::printf("%5d  %3d  %13d  %-19s  %6d  %10d  %11d%s\n", l.flight.stage + 1, l.attempt,
                    l.money, l.bought.c_str(), l.flight.frames, l.flight.shipsLost,
                    l.flight.moneyAfter, l.flight.cleared ? "" : "  game over");
    }
    EXPECT_TRUE(lines.size() > MainGame::STAGES) << "the first try, flown carelessly, was lost";
}

class BotStageTest : public BotFixture, public testing::WithParamInterface<int32_t> {};

TEST_P(BotStageTest, ClearedAtLevelFourByTheMainGunWithLostShipsGivenBack)
{
    int32_t s = GetParam();
    const std::vector<int32_t> top(main::Game::ITEMS_B, main::Game::MAX_ITEM_LEVEL);
    ASSERT_NO_FATAL_FAILURE(prepareSave(MainGame::MAX_LEVEL, top, top, 0, 0, 0));
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    ASSERT_NO_FATAL_FAILURE(toStageSelection());
    ASSERT_NO_FATAL_FAILURE(toShop(s));
    ASSERT_NO_FATAL_FAILURE(startPlay(0, 0));
    ASSERT_EQ(MainGame::difficulty, MainGame::MAX_LEVEL);
    StageTry flight = fly(true);
    std::printf("stage %d at level 4: %d frames, %d ships lost and given back, money %d\n", s + 1,
                flight.frames, flight.shipsLost, flight.moneyAfter);
    expectAsRecorded("level 4", kLevelFourFlights[s], flight);
    ASSERT_TRUE(flight.cleared) << flight.frames << " frames";
    VMPtr<scene::mainGame::boss::ClsBoss> boss = MainGame::bossOf(s);
    EXPECT_EQ(playtest::partsStillInPlay(boss.get()), std::vector<int32_t>{}) << "beaten";
    EXPECT_EQ((*main::Game::stageDifficulty)[s], MainGame::MAX_LEVEL);
    EXPECT_EQ(main::Game::money, flight.moneyAfter) << "saved";
}

INSTANTIATE_TEST_SUITE_P(LevelFour, BotStageTest, testing::Range(0, int32_t(MainGame::STAGES)),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "Stage" + std::to_string(info.param + 1);
                         });

class BotFlight : public BotFixture {};

// Run by `make flight`, which names the folder in VX_FLIGHT_DIR.
TEST_F(BotFlight, DISABLED_StageOnePictures)
{
    const char* folder = std::getenv("VX_FLIGHT_DIR");
    ASSERT_NE(folder, nullptr) << "VX_FLIGHT_DIR names the pictures' folder";
    ASSERT_NO_FATAL_FAILURE(startToMainMenu());
    ASSERT_NO_FATAL_FAILURE(toStageSelection());
    ASSERT_NO_FATAL_FAILURE(toShop(0));
    ASSERT_NO_FATAL_FAILURE(startPlay(0, 0));
    StageTry flight = fly(false, folder, 2);
    EXPECT_TRUE(flight.cleared);
    std::printf("stage 1: %d frames as pictures in %s\n", flight.frames, folder);
}

} // namespace bottest
