// Spending in the shop: every price of both tables charged level by level,
// the notice when the money falls one short or the level is at the top, No
// on every dialog, the must-buy prompts on the way to the stage, and what is
// saved: the record is written by each purchase and again before the scene
// changes as the shop is left, a refused write keeps the purchase in play,
// and a fresh start reads the record back.

#include <string>

#include <gtest/gtest.h>

#include "game/scene/menu/ShopMenuFixture.h"
#include "global/GameGlobals.h"
#include "scene/mainGame/ClsPlayer.h"
#include "wince/diskfaults.h"

using scene::mainGame::ClsPlayer;
using scene::mainGame::MainGame;
using scene::menu::ClsUiShopMenu;
using shoptest::currentProgress;
using shoptest::Progress;
using shoptest::progressOnDisk;
using namespace menutest;

namespace {

using Panel = ClsUiShopMenu;
using Dialog = scene::menu::ClsUiBuyConfirm;

// The dialog lines of the notice shown when the money is short or a purchase is refused.
const std::vector<std::string> kNotice{"Not enough money!", "OK"};
// A freshly opened dialog has Yes unchosen and No chosen, so it opens on No.
const std::vector<int32_t> kNoChosen{Dialog::YES_NOT_CHOSEN, Dialog::NO_CHOSEN};

// Returns the price in column `column` of the kind's row. The column is the level held before the
// purchase, so a weapon at level 1 pays column 1 to reach level 2.
int32_t priceOf(bool weapons, int32_t kind, int32_t column)
{
    // Runs the class initialiser so the price tables are set before they are read.
    global::GameGlobals::_VM_clinit();
    VMPtr<VMArray<int32_t, 2>> table =
        weapons ? global::GameGlobals::weaponPrices : global::GameGlobals::itemPrices;
    return (*table->get(kind))[column];
}

class ShopMenuPurchaseTest : public shoptest::ShopMenuFixture {
protected:
    // Yes on the open question or prompt, by keys or on its keys' boxes.
    void answerYes(bool byTouch)
    {
        // By touch, a tap on Yes's box answers. By keys, left moves the choice from No to Yes and
        // select confirms it.
        if (byTouch) {
            tap(shop->buyConfirm->getYesBox());
        } else {
            tapKey(kLeftKey);
            tapKey(kSelectKey);
        }
    }
    // Closes the notice with its OK.
    void acknowledge() { tapKey(kSelectKey); }
};

TEST_F(ShopMenuPurchaseTest, EveryPriceOfBothTablesIsChargedLevelByLevel)
{
    for (bool weapons : {true, false}) {
        // Five weapon kinds and eight support kinds.
        for (int32_t kind = 0; kind < (weapons ? 5 : 8); kind++) {
            SCOPED_TRACE((weapons ? "weapon " : "support ") + std::to_string(kind));
            Progress p;
            // Kind 0 of each group is owned at level 1 unless it is the kind under test, which
            // then starts at level 0.
            p.weapons[0] = weapons && kind == 0 ? 0 : 1;
            p.supports[0] = !weapons && kind == 0 ? 0 : 1;
            (weapons ? p.weapon : p.support) = kind;
            ShopMenu* s = openShop(p);
            // The supports are on the second row.
            if (!weapons)
                tapKey(kDownKey);
            auto level = [&] { return weapons ? p.weapons[kind] : p.supports[kind]; };
            for (int32_t column = 0; column < 3; column++) {
                SCOPED_TRACE("level " + std::to_string(column));
                int32_t price = priceOf(weapons, kind, column);
                // Before each purchase, the price shown is the table's column for the level now
                // held.
                EXPECT_EQ(s->shownPrice, price);
                // One short: the notice, and nothing changes.
                MainGame::money = price - 1;
                // With money one short of the price, the purchase ends in the notice and neither
                // the money nor the progress changes.
                buyByKeys();
                EXPECT_EQ(s->state, ShopMenu::NOTICE);
                EXPECT_EQ(dialogLines(), kNotice);
                EXPECT_EQ(MainGame::money, price - 1);
                EXPECT_EQ(currentProgress(), p);
                acknowledge();
                EXPECT_EQ(s->state, ShopMenu::BROWSING);
                EXPECT_FALSE(s->buyConfirm->isActive());

                // Just enough: the level goes up and nothing is left.
                MainGame::money = price;
                // With exactly the price, the level rises and the money drops to 0.
                buyByKeys();
                EXPECT_EQ(s->state, ShopMenu::BROWSING);
                (weapons ? p.weapons[kind] : p.supports[kind]) += 1;
                p.money = 0;
                EXPECT_EQ(MainGame::money, 0);
                EXPECT_EQ(currentProgress(), p) << "the saved money follows at once";
                EXPECT_EQ(progressOnDisk(), p) << "and is written at once";
                EXPECT_EQ(s->shownLevel, level());
            }
            // At the top no purchase is offered, and the question refuses it.
            EXPECT_FALSE(s->buyEnabled);
            MainGame::money = 1000000;
            tapKey(kRightSoftKey);
            EXPECT_EQ(s->state, ShopMenu::BROWSING);
            s->openBuyConfirmation();
            answerYes(false);
            EXPECT_EQ(s->state, ShopMenu::NOTICE);
            EXPECT_EQ(MainGame::money, 1000000);
            EXPECT_EQ(currentProgress(), p);
            // Three saves in all, one per successful purchase. Neither refusal writes anything.
            EXPECT_EQ(leaving(), Strings(3, "saveProgress")) << "each purchase, no refusal";
        }
    }
}

TEST_F(ShopMenuPurchaseTest, NoOnEveryDialogChangesNothingAndEveryDialogOpensWithNo)
{
    struct Case {
        const char* name;
        Progress progress;
        // The action key on the start row, else on the weapon row.
        bool startRow;
        Strings lines;
    };
    Progress owned;
    owned.money = 100000;
    owned.weapon = 1;
    owned.weapons[1] = 1;
    // noWeapon has weapon 1 selected but not owned. noSupport selects support 3, which this
    // Progress does not raise.
    Progress noWeapon = owned;
    noWeapon.weapons[1] = 0;
    Progress noSupport = owned;
    noSupport.support = 3;
    const Case cases[] = {
        {"buy question", owned, false, {"Are you sure?", ""}},
        {"weapon prompt", noWeapon, true, {"Buy this weapon first?", ""}},
        {"support prompt", noSupport, true, {"Buy this support first?", ""}},
    };
    for (bool byTouch : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (byTouch ? " by touch" : " by key"));
            ShopMenu* s = openShop(c.progress);
            if (c.startRow)
                toStartRow();
            tapKey(kRightSoftKey);
            EXPECT_TRUE(s->buyConfirm->isActive());
            EXPECT_TRUE(s->confirmLabels->isActive());
            EXPECT_EQ(dialogLines(), c.lines);
            EXPECT_EQ(choiceFrames(), kNoChosen);
            // Yes, then No again, then the answer.
            if (byTouch) {
                // By touch, the answer is taken where the touch is lifted: pressed on Yes, slid to
                // No, released on No.
                touchDown(s->buyConfirm->getYesBox());
                EXPECT_TRUE(s->buyConfirm->isYes());
                // Slid onto No and lifted there.
                VMPtr<IntArray> no = s->buyConfirm->getNoBox();
                // A move, like a press, needs an empty frame after it before the scene reflects
                // it.
                step({{frameNumber, playtest::InputEvent::TOUCH_MOVE, 0, centreX(no), centreY(no)}});
                step({});
                EXPECT_FALSE(s->buyConfirm->isYes());
                touchUp(no);
            } else {
                tapKey(kLeftKey);
                // One left turns the dialog to Yes chosen and No unchosen.
                EXPECT_EQ(choiceFrames(), (Ints{Dialog::YES_CHOSEN, Dialog::NO_NOT_CHOSEN}));
                tapKey(kRightKey);
                tapKey(kSelectKey);
            }
            EXPECT_EQ(s->state, ShopMenu::BROWSING);
            EXPECT_FALSE(s->buyConfirm->isActive());
            EXPECT_FALSE(s->confirmLabels->isActive());
            EXPECT_EQ(currentProgress(), c.progress);
            EXPECT_EQ(MainGame::money, c.progress.money);
            // Answering No writes nothing and asks for no scene change.
            EXPECT_EQ(leaving(), Strings{});
            // Opened again, it starts at No once more.
            tapKey(kRightSoftKey);
            EXPECT_EQ(dialogLines(), c.lines);
            EXPECT_EQ(choiceFrames(), kNoChosen);
        }
    }
}

TEST_F(ShopMenuPurchaseTest, StartingWithNothingOwnedPromptsForTheWeaponThenTheSupportThenPlays)
{
    for (bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "by touch" : "by key");
        Progress p;
        p.weapons[0] = 0;
        p.supports[0] = 0;
        p.weapon = 1;
        p.support = 3;
        // The money covers both first-level prices plus 7, so after both purchases exactly 7 is
        // left.
        p.money = priceOf(true, 1, 0) + priceOf(false, 3, 0) + 7;
        ShopMenu* s = openShop(p);
        toStartRow();
        if (byTouch)
            tap(s->shopPanel->getActionBox());
        else
            tapKey(kRightSoftKey);
        EXPECT_EQ(s->state, ShopMenu::MUST_BUY);
        EXPECT_EQ(dialogLines(), (Strings{"Buy this weapon first?", ""}));

        answerYes(byTouch);
        EXPECT_EQ(s->state, ShopMenu::MUST_BUY);
        EXPECT_EQ(dialogLines(), (Strings{"Buy this support first?", ""}));
        EXPECT_EQ(choiceFrames(), kNoChosen) << "the second prompt opens with No too";
        // After the weapon is bought, the focus moves to the support row and weapon 1 is at level
        // 1, saved once.
        EXPECT_FALSE(s->weaponRow);
        EXPECT_EQ((*main::Game::itemLevelsA)[1], 1);
        EXPECT_EQ(leaving(), Strings{"saveProgress"});

        answerYes(byTouch);
        // One save for each purchase, a third for the selections, and then the change to scene 9,
        // as when both are already owned.
        const Strings bothAndStart{"saveProgress", "saveProgress", "saveProgress",
                                   "changeScene 9"};
        EXPECT_EQ(leaving(), bothAndStart);
        p.weapons[1] = 1;
        p.supports[3] = 1;
        p.money = 7;
        EXPECT_EQ(currentProgress(), p);
        EXPECT_EQ(progressOnDisk(), p);

        // The shop has left: nothing acts any more.
        tapKey(kLeftSoftKey);
        tap(s->shopPanel->getBackBox());
        EXPECT_EQ(leaving(), bothAndStart);
    }
}

TEST_F(ShopMenuPurchaseTest, AFailedPromptPurchaseShowsTheNoticeAndStaysOnTheStartRow)
{
    Progress p;
    p.weapon = 4;
    p.weapons[4] = 0;
    // One short of weapon 4's first price, so Yes on the prompt ends in the notice.
    p.money = priceOf(true, 4, 0) - 1;
    ShopMenu* s = openShop(p);
    toStartRow();
    tapKey(kRightSoftKey);
    answerYes(false);
    EXPECT_EQ(s->state, ShopMenu::NOTICE);
    EXPECT_EQ(dialogLines(), kNotice);
    // OK by touch: the press shows it, the release closes.
    touchDown(s->buyConfirm->getOkBox());
    EXPECT_EQ(s->buyConfirm->getItemFrame(s->buyConfirm->okItem), Dialog::OK_PRESSED);
    tap(s->buyConfirm->getOkBox());
    EXPECT_EQ(s->state, ShopMenu::BROWSING);
    // The focus stays on the start row, with blank labels and hidden markers.
    EXPECT_TRUE(s->startRowSelected);
    EXPECT_EQ(rowLabels(), (Strings{" ", " ", " "}));
    EXPECT_EQ(markerFrames(), Ints(8, Panel::MARKER_HIDDEN));
    EXPECT_EQ(currentProgress(), p);
    EXPECT_EQ(leaving(), Strings{});
}

TEST_F(ShopMenuPurchaseTest, StartingWithBothOwnedSavesTheSelectionsBeforePlay)
{
    for (bool byTouch : {false, true}) {
        SCOPED_TRACE(byTouch ? "by touch" : "by key");
        Progress p;
        p.weapons[3] = 2;
        p.supports[6] = 1;
        ShopMenu* s = openShop(p);
        // Wrapping leftward: weapon 0 goes to 4 and then 3. After the move down, support 0 goes to
        // 7 and then 6.
        tapKey(kLeftKey);
        tapKey(kLeftKey);
        tapKey(kDownKey);
        tapKey(kLeftKey);
        tapKey(kLeftKey);
        tapKey(kDownKey);
        ASSERT_EQ((Ints{ClsPlayer::weaponKind, ClsPlayer::supportKind}), (Ints{3, 6}));
        // Choosing changes the player's kinds but not the saved progress.
        EXPECT_EQ(currentProgress(), p) << "choosing saves nothing";
        if (byTouch)
            tap(s->shopPanel->getActionBox());
        else
            tapKey(kRightSoftKey);
        EXPECT_EQ(leaving(), (Strings{"saveProgress", "changeScene 9"}));
        p.weapon = 3;
        p.support = 6;
        EXPECT_EQ(currentProgress(), p);
        EXPECT_EQ(progressOnDisk(), p);
    }
}

TEST_F(ShopMenuPurchaseTest, PurchasesReachTheDiskAsTheyAreMadeAndAgainAsTheShopIsLeft)
{
    Progress entry;
    entry.money = 40000;
    ShopMenu* s = openShop(entry);
    buyByKeys();
    Progress bought = entry;
    bought.weapons[0] = 2;
    // Weapon 0 starts at level 1, so this purchase pays column 1 and reaches level 2.
    bought.money = 40000 - priceOf(true, 0, 1);
    EXPECT_EQ(progressOnDisk(), bought) << "the program may end in the shop";
    // Down to the supports, then right from support 0 to support 1, which starts at level 0 and
    // pays column 0.
    tapKey(kDownKey);
    tapKey(kRightKey);
    buyByKeys();
    bought.supports[1] = 1;
    bought.money -= priceOf(false, 1, 0);
    ASSERT_EQ(currentProgress(), bought);
    EXPECT_EQ(progressOnDisk(), bought);

    tap(s->shopPanel->getBackBox());
    // Two purchase saves, one more as the back box leaves, then the change to scene 10.
    EXPECT_EQ(leaving(), (Strings{"saveProgress", "saveProgress", "saveProgress", "changeScene 10"}));
    // The support selection was moved to 1, yet the record still matches `bought`: leaving by the
    // back box does not store the selections.
    EXPECT_EQ(progressOnDisk(), bought) << "the selections are saved only on a start";

    // A fresh game instance reads the same progress back from the record on disk.
    main::Game::resetProgress();
    main::Main::game = main::Game::newInstance()->init();
    EXPECT_EQ(currentProgress(), bought);
}

// A full disk refuses the purchase's write: said once, the purchase stays in
// play, and the write as the shop is left, with room again, keeps it.
TEST_F(ShopMenuPurchaseTest, ARefusedWriteKeepsThePurchaseInPlayAndTheNextWriteSavesIt)
{
    Progress entry;
    entry.money = 40000;
    ShopMenu* s = openShop(entry);
    Progress bought = entry;
    bought.weapons[0] = 2;
    bought.money = 40000 - priceOf(true, 0, 1);

    // The fault is set only around the purchase, and stderr is captured to check the single
    // message.
    wince::setDiskFault(wince::DiskFault::Full);
    testing::internal::CaptureStderr();
    buyByKeys();
    std::string said = testing::internal::GetCapturedStderr();
    wince::setDiskFault(wince::DiskFault::None);
    EXPECT_EQ(said, "Progress cannot be saved to database/store-0 (writing its record: No space "
                    "left on device); play goes on unsaved, and the next save tries again\n");
    EXPECT_EQ(s->state, ShopMenu::BROWSING);
    EXPECT_EQ(currentProgress(), bought);
    EXPECT_EQ(MainGame::money, bought.money);
    // The disk still holds the entry progress, while play carries the purchase.
    EXPECT_EQ(progressOnDisk(), entry);

    // With the fault cleared, the write made on leaving stores the purchase.
    tap(s->shopPanel->getBackBox());
    EXPECT_EQ(progressOnDisk(), bought);
}

TEST_F(ShopMenuPurchaseTest, TwoWaysOutInOneFrameActOnce)
{
    struct Case {
        const char* name;
        bool startRow;
        int32_t key;
        Strings left;
    };
    const Case cases[] = {
        {"back key and back key's box", false, kLeftSoftKey, {"saveProgress", "changeScene 10"}},
        {"start key and back key's box", true, kRightSoftKey, {"saveProgress", "changeScene 9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress p;
        ShopMenu* s = openShop(p);
        if (c.startRow)
            toStartRow();
        VMPtr<IntArray> back = s->shopPanel->getBackBox();
        // The touch is down and seen before the key is pressed, so both releases can land in the
        // same frame.
        touchDown(back);
        pressKey(c.key);
        // The touch's release is seen one frame after it comes, the key's
        // in the frame it comes: both in one frame.
        step({{frameNumber, playtest::InputEvent::TOUCH_UP, 0, centreX(back), centreY(back)}});
        releaseKey(c.key);
        // The extra frames give any second way out a chance to act, and the expectation is that
        // only one of them does.
        idle(3);
        EXPECT_EQ(leaving(), c.left);
    }
}

TEST_F(ShopMenuPurchaseTest, AStartFromThePromptLeavesThroughTheRealSceneChangeCleanly)
{
    Progress p;
    p.weapons[0] = 0;
    p.money = priceOf(true, 0, 0);
    ShopMenu* s = openShop(p);
    // The game's own manager: the change releases the shop within the frame.
    VMPtr<scene::SceneManager> manager = scene::SceneManager::newInstance();
    manager->canvas = VMPtr<tq::TqCanvas>(canvas);
    // The shop is registered as the manager's current scene, so the change has a scene to replace.
    manager->currentId = scene::SceneManager::SHOP;
    scene::SceneManager::instance = manager;
    scene::SceneManager::currentScene = VMPtr<ui::Scene>(s);
    s->sceneManager = manager;

    toStartRow();
    tapKey(kRightSoftKey);
    answerYes(false);
    // The change has run: main game is current, the shop is no longer the current scene, and its
    // panel items are released.
    EXPECT_EQ(manager->currentId, scene::SceneManager::MAIN_GAME);
    EXPECT_NE(scene::SceneManager::currentScene.get(), static_cast<ui::Scene*>(s));
    EXPECT_TRUE(s->left);
    EXPECT_EQ(s->shopPanel->getItemFrame(s->shopPanel->rowItem), -1) << "released";
    p.weapons[0] = 1;
    p.money = 0;
    // The prompt's purchase reached the disk before the scene changed.
    EXPECT_EQ(progressOnDisk(), p);
}

TEST_F(ShopMenuPurchaseTest, ARefusedSceneChangeKeepsTheShopUsable)
{
    // Set to 10, the scene the back key asks for, so that change is refused.
    scenetest::RecordingSceneManager::refused = 10;
    ShopMenu* s = openShop({});
    tapKey(kLeftSoftKey);
    EXPECT_EQ(leaving(), (Strings{"saveProgress", "changeScene 10"}));
    // The shop is not marked as left and still answers: right moves weapon 0 to weapon 1.
    EXPECT_FALSE(s->left);
    tapKey(kRightKey);
    EXPECT_EQ(ClsPlayer::weaponKind, 1);
}

} // namespace
