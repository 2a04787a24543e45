/*
 * Runs the shop on top of the play scene. load, load2 and initTexts build the preview planes, a
 * boss, the shop panel, the buy dialog and two label sets. Each update then runs the play update
 * and drives a state machine (BROWSING, BUY_QUESTION, MUST_BUY, NOTICE) from keys and the pointer.
 * The selection lives in ClsPlayer's static weaponKind and supportKind together with weaponRow,
 * and refreshTexts redraws labels, markers and cursor from them and from Game's level arrays.
 * purchase spends money from GameGlobals' price tables and saves, and leave saves and changes
 * scene, after which update returns on left.
 */
#include "scene/menu/ShopMenu.h"

#include "global/GameGlobals.h"
#include "java/lang/StringBuffer.h"
#include "main/Game.h"
#include "scene/SceneManager.h"
#include "scene/mainGame/boss/ClsBoss_3.h"
#include "ui/Pointer.h"
#include "vm/VMStringLiterals.h"

namespace scene::menu {

using java::lang::String;
using java::lang::StringBuffer;
using mainGame::ClsPlayer;

namespace {

using IntArray = VMArray<int32_t, 1>;
using IntTable = VMArray<int32_t, 2>;

constexpr int32_t kWeapons = main::Game::ITEMS_A;
constexpr int32_t kSupports = main::Game::ITEMS_B;
constexpr int32_t kMaxLevel = main::Game::MAX_ITEM_LEVEL;

// k moved by step within 0..n-1, wrapping at both ends.
int32_t wrap(int32_t k, int32_t step, int32_t n)
{
    // Works only for steps of -1 or 1: an overrun jumps to the far end instead of taking the
    // modulo. With n=5, k=0 and step -1 give 4, k=4 and step 1 give 0, but k=3 and step 3 give 0,
    // not 1.
    k += step;
    return k < 0 ? n - 1 : k >= n ? 0 : k;
}

int32_t levelOf(const VMPtr<IntArray>& levels, int32_t kind)
{
    // kind is not range-checked and must be a valid index into levels.
    return (*levels)[kind];
}

// The text of id, a blank and the number.
VMPtr<String> textAndNumber(VMPtr<tq::util::text::Translation> texts, int32_t id, int32_t n)
{
    // Builds the translated text, a blank and n, such as "<level text> 2".
    VMPtr<StringBuffer> text = StringBuffer::newInstance()->init();
    text->append(texts->getString(id));
    text->append(_VM_literal(" "));
    text->append(n);
    return text->toString();
}

bool inside(const VMPtr<IntArray>& box)
{
    // Tests pointer 0 only.
    return scene::SceneManager::pointer->isInside(box, 0);
}

} // namespace

VMPtr<ShopMenu> ShopMenu::init()
{
    MainGame::init();
    state = BROWSING;
    playActive = false;
    startRowSelected = false;
    previewTarget = false;
    weaponRow = true;
    return VMPtr<ShopMenu>(this);
}

// ---- Entry ----

void ShopMenu::load()
{
    buyEnabled = true;
    weaponRow = true;

    // These are the play scene's planes between the two draw orders, so the preview ship and its
    // target draw below the panel (53) and the dialog (54).
    addPlanes(ORDER_ENEMIES, ORDER_PREVIEW_SHIP);
    addExplosions();

    VMPtr<mainGame::boss::ClsBoss> b =
        mainGame::boss::ClsBoss_3::newInstance()->init(enemyFactory, difficulty);
    b->setDrawOrder(ORDER_BOSS);
    boss3 = b;
    addObject(b);

    // The panel and the dialog are scene objects, so the play update and paint reach them through
    // addObject.
    VMPtr<ClsUiShopMenu> panel = ClsUiShopMenu::newInstance()->init();
    panel->setDrawOrder(ORDER_PANEL);
    panel->allocItems(PANEL_ITEMS);
    shopPanel = panel;
    addObject(panel);

    VMPtr<ClsUiBuyConfirm> dialog = ClsUiBuyConfirm::newInstance()->init();
    dialog->setDrawOrder(ORDER_DIALOG);
    dialog->allocItems(DIALOG_ITEMS);
    buyConfirm = dialog;
    addObject(dialog);

    // There are two label sets: shopLabels draws at the panel's order and confirmLabels at the
    // dialog's order. Each is sized before initTexts adds labels.
    VMPtr<ui::Addon> labels = ui::Addon::newInstance()->init();
    labels->setDrawOrder(ORDER_PANEL);
    labels->setLabelCapacity(SHOP_LABELS);
    shopLabels = labels;
    addObject(labels);

    labels = ui::Addon::newInstance()->init();
    labels->setDrawOrder(ORDER_DIALOG);
    labels->setLabelCapacity(DIALOG_LABELS);
    confirmLabels = labels;
    addObject(labels);
}

void ShopMenu::load2()
{
    // The ship starts off screen and is moved to the preview only after shopPanel->build(), once
    // the preview position can be read from the built panel.
    addShip(-100, -100);
    player->setState(ClsPlayer::STATE_DEMO);
    player->refreshWeapon();
    shopPanel->build();
    buyConfirm->build();
    player->setPosition(0, shopPanel->getPreviewX(), shopPanel->getPreviewY());
    preloadFlightPictures();
}

void ShopMenu::initTexts()
{
    // Each label takes the next index as it is added.
    VMPtr<IntArray> box = shopPanel->getTitleBox();
    // The index is read before adding, because Addon::addLabel takes labelCount through nextLabel
    // and then increments it. SHOP_LABELS (6) leaves room for the five labels added here.
    titleLabel = shopLabels->labelCount;
    shopLabels->addLabel(texts->getString(TEXT_TITLE), (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
    shopLabels->setLabelFont(titleLabel, 0);

    const struct {
        int32_t* index;
        VMPtr<IntArray> box;
    } points[] = {
        {&moneyLabelIndex, shopPanel->getMoneyBox()},
        {&levelLabel, shopPanel->getRowBox(ClsUiShopMenu::LEVEL_BOX)},
        {&nextLevelLabel, shopPanel->getRowBox(ClsUiShopMenu::NEXT_LEVEL_BOX)},
        {&priceLabel, shopPanel->getRowBox(ClsUiShopMenu::PRICE_BOX)},
    };
    for (const auto& p : points) {
        *p.index = shopLabels->labelCount;
        // The three-argument addLabel gives width and height 0, so Addon::paint draws these texts
        // from their left edge without centring.
        shopLabels->addLabel(_VM_literal(""), (*p.box)[0], (*p.box)[1]);
        shopLabels->setLabelFont(*p.index, 1);
    }
    // Fills the money, level and price labels just added.
    refreshTexts();

    box = buyConfirm->getTextBox();
    // This set is fresh with capacity 2, so the question takes index 0 and the OK text index 1;
    // openDialog and openNotice rely on those indices.
    confirmLabels->addLabel(TEXT_BUY_QUESTION, (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
    confirmLabels->setLabelFont(0, 1);
    box = buyConfirm->getOkBox();
    confirmLabels->addLabel(_VM_literal(""), (*box)[0], (*box)[1], (*box)[2], (*box)[3]);
    confirmLabels->setLabelFont(1, 1);

    // The dialog stays hidden until openDialog.
    buyConfirm->setActive(false);
    confirmLabels->setActive(false);
}

// ---- Frame ----

void ShopMenu::update()
{
    MainGame::update();
    // While entering, or after the scene has been left, the shop neither reads input nor moves
    // bullets.
    if (entering || left)
        return;

    if (previewTarget) {
        VMPtr<IntArray> box = shopPanel->getPreviewBox();
        // previewTarget still holds last frame's value. The enemy is kept at the preview box's
        // horizontal centre, one fifth down. For example, the box (40,60,100,50) gives (90,70).
        enemyControl->keepTarget((*box)[0] + (*box)[2] / 2, (*box)[1] + (*box)[3] / 5);
    }
    // Resetting the HP every frame keeps the preview ship from being destroyed by the target or by
    // bullets.
    player->setHp(0, PREVIEW_HP);
    previewTarget = ClsPlayer::weaponKind == HOMING_WEAPON || ClsPlayer::weaponKind == BOMB_WEAPON ||
                    ClsPlayer::supportKind == PICKUP_SUPPORT;
    // When the selection needs no target, any enemy left over is removed with one large hit.
    if (!previewTarget && enemies->getAlive() > 0)
        enemies->damage(0, TARGET_REMOVAL);

    handleKeys();
    // Pointer input is skipped if a key released this frame has already left the scene.
    if (!left)
        handlePointer();
    // The scene has changed: its objects may be released already.
    if (left)
        return;
    resetPressedLooks();
    updateBullets(playerBullets);
    updateBullets(enemyBullets);
}

void ShopMenu::paintLayer(VMPtr<Graphics> g)
{
    paintBullets(g, playerBullets);
    paintBullets(g, enemyBullets);
}

void ShopMenu::resetPressedLooks()
{
    // Runs only on a frame in which pointer 0 is released.
    if (!(*ui::Pointer::released)[0])
        return;
    shopPanel->releaseBack();
    // On the start row the arrows stay hidden, so their looks are not reset.
    if (!startRowSelected) {
        shopPanel->resetLeftArrow();
        shopPanel->resetRightArrow();
    }
    if (buyEnabled)
        shopPanel->releaseAction();
}

// ---- Input ----

void ShopMenu::handleKeys()
{
    VMPtr<SceneManager> keys(sceneManager);
    switch (state) {
    case BROWSING:
        // Presses only show; the first matching key takes each group.
        if (keys->wasKeyPressed(KEY_UP)) {
            rowUp();
        } else if (keys->wasKeyPressed(KEY_DOWN)) {
            rowDown();
        } else if (keys->wasKeyPressed(KEY_LEFT)) {
            if (!startRowSelected)
                shopPanel->pressLeft();
        } else if (keys->wasKeyPressed(KEY_RIGHT)) {
            if (!startRowSelected)
                shopPanel->pressRight();
        } else if (keys->wasKeyPressed(KEY_SELECT) && buyEnabled) {
        } else if (keys->wasKeyPressed(KEY_BACK)) {
            shopPanel->pressBack();
        } else if (keys->wasKeyPressed(KEY_ACTION)) {
            if (buyEnabled)
                shopPanel->pressAction();
        }

        // Releases act; presses above only change looks. Left and right releases are ignored on
        // the start row inside changeSelection.
        if (keys->wasKeyReleased(KEY_LEFT)) {
            changeSelection(-1);
        } else if (keys->wasKeyReleased(KEY_RIGHT)) {
            changeSelection(1);
        } else if (keys->wasKeyReleased(KEY_SELECT) && buyEnabled) {
        } else if (keys->wasKeyReleased(KEY_BACK)) {
            shopPanel->releaseBack();
            // leave saves the progress before the scene changes.
            leave(SceneManager::STAGE_SELECT);
        } else if (keys->wasKeyReleased(KEY_ACTION)) {
            act();
        }
        break;
    case BUY_QUESTION:
    case MUST_BUY:
        // In both dialog states left picks Yes and right picks No, and releasing select answers
        // with that choice.
        if (keys->wasKeyPressed(KEY_LEFT))
            buyConfirm->setChoice(true);
        else if (keys->wasKeyPressed(KEY_RIGHT))
            buyConfirm->setChoice(false);
        else if (keys->wasKeyReleased(KEY_SELECT))
            answerDialog();
        break;
    case NOTICE:
        // OK shows its pressed look while held, and releasing it restores the look and closes the
        // notice.
        if (keys->wasKeyPressed(KEY_SELECT))
            buyConfirm->pressOk();
        if (keys->wasKeyReleased(KEY_SELECT)) {
            buyConfirm->showOk();
            closeDialog();
        }
        break;
    default:
        break;
    }
}

void ShopMenu::handlePointer()
{
    bool pressed = (*ui::Pointer::pressed)[0];
    // A press in the same frame wins, so one frame is never handled as both a press and a release.
    bool released = !pressed && (*ui::Pointer::released)[0];
    if (!pressed && !released)
        return;
    switch (state) {
    case BROWSING:
        if (pressed) {
            // Pressing a row focuses it at once, while arrows, Back and the action key only show
            // their pressed look until released.
            if (inside(shopPanel->getRowBox(ClsUiShopMenu::WEAPON_ROW_BOX))) {
                focusRow(true);
            } else if (inside(shopPanel->getRowBox(ClsUiShopMenu::SUPPORT_ROW_BOX))) {
                focusRow(false);
            } else if (inside(shopPanel->getRowBox(ClsUiShopMenu::START_ROW_BOX))) {
                focusStartRow();
            } else if (inside(shopPanel->getLeftBox())) {
                if (!startRowSelected)
                    shopPanel->pressLeft();
            } else if (inside(shopPanel->getRightBox())) {
                if (!startRowSelected)
                    shopPanel->pressRight();
            } else if (inside(shopPanel->getBackBox())) {
                shopPanel->pressBack();
            } else if (inside(shopPanel->getActionBox())) {
                if (buyEnabled)
                    shopPanel->pressAction();
            }
        } else if (inside(shopPanel->getLeftBox())) {
            changeSelection(-1);
        } else if (inside(shopPanel->getRightBox())) {
            changeSelection(1);
        } else if (inside(shopPanel->getBackBox())) {
            shopPanel->releaseBack();
            leave(SceneManager::STAGE_SELECT);
        } else if (inside(shopPanel->getActionBox())) {
            act();
        }
        break;
    case BUY_QUESTION:
    case MUST_BUY:
        // A press on Yes sets the choice that answerDialog then reads through isYes on release.
        // Releasing over No closes without asking the choice.
        if (inside(buyConfirm->getYesBox())) {
            if (pressed)
                buyConfirm->setChoice(true);
            else
                answerDialog();
        } else if (inside(buyConfirm->getNoBox())) {
            if (pressed)
                buyConfirm->setChoice(false);
            else
                closeDialog();
        }
        break;
    case NOTICE:
        // A touch outside OK leaves the notice open.
        if (!inside(buyConfirm->getOkBox()))
            break;
        if (pressed) {
            buyConfirm->pressOk();
        } else {
            buyConfirm->showOk();
            closeDialog();
        }
        break;
    default:
        break;
    }
}

// ---- Rows and selection ----

void ShopMenu::changeSelection(int32_t step)
{
    if (startRowSelected)
        return;
    shopPanel->resetArrows();
    // Only the active group's kind moves, wrapping within that group's count.
    if (weaponRow)
        ClsPlayer::weaponKind = wrap(ClsPlayer::weaponKind, step, kWeapons);
    else
        ClsPlayer::supportKind = wrap(ClsPlayer::supportKind, step, kSupports);
    // Both are refreshed, so the preview ship flies the new selection at once.
    player->refreshWeapon();
    player->refreshSupport();
    refreshTexts();
}

void ShopMenu::rowUp()
{
    // From the start row back to the row it was entered from.
    focusRow(startRowSelected ? weaponRow : true);
}

void ShopMenu::rowDown()
{
    // The start row is the last row.
    if (startRowSelected)
        return;
    if (weaponRow)
        focusRow(false);
    else
        focusStartRow();
}

void ShopMenu::focusRow(bool weapons)
{
    // Leaving the start row shows both arrows again before the row is drawn.
    weaponRow = weapons;
    startRowSelected = false;
    shopPanel->resetLeftArrow();
    shopPanel->resetRightArrow();
    shopPanel->showRow(weaponRow);
    refreshTexts();
}

void ShopMenu::focusStartRow()
{
    startRowSelected = true;
    shopPanel->hideArrows();
    shopPanel->showStartRow();
    refreshTexts();
}

void ShopMenu::refreshTexts()
{
    shopLabels->setLabelText(moneyLabelIndex, moneyText());
    int32_t level = selectedLevel();
    // shownLevel and shownPrice keep what the labels were last built from.
    shownLevel = level;
    if (startRowSelected) {
        // The start row shows no level, price or markers; its key starts.
        for (int32_t label : {levelLabel, nextLevelLabel, priceLabel})
            shopLabels->setLabelText(label, _VM_literal(" "));
        // The start row always leaves the action key enabled, so act can start.
        buyEnabled = true;
        return;
    }

    // At the top level the action key is hidden and disabled, so act and purchase do nothing for
    // this kind.
    if (level >= kMaxLevel) {
        shopLabels->setLabelText(levelLabel, textAndNumber(texts, TEXT_LEVEL, kMaxLevel));
        shopLabels->setLabelText(nextLevelLabel, _VM_literal("  "));
        shopLabels->setLabelText(priceLabel, _VM_literal(""));
        shopPanel->hideAction();
        buyEnabled = false;
    } else {
        // Makes sure GameGlobals' static tables exist before they are read.
        global::GameGlobals::_VM_clinit();
        VMPtr<IntTable> prices =
            weaponRow ? global::GameGlobals::weaponPrices : global::GameGlobals::itemPrices;
        int32_t kind = weaponRow ? ClsPlayer::weaponKind : ClsPlayer::supportKind;
        // The price is indexed by the current level, so it is the cost of level+1. For example,
        // weapon kind 2 at level 1 reads weaponPrices[2][1].
        shownPrice = (*prices->get(kind))[level];
        shopLabels->setLabelText(levelLabel, textAndNumber(texts, TEXT_LEVEL, level));
        shopLabels->setLabelText(nextLevelLabel, textAndNumber(texts, TEXT_LEVEL, level + 1));
        VMPtr<StringBuffer> price = StringBuffer::newInstance()->init();
        price->append(_VM_literal("$  "));
        price->append(shownPrice);
        shopLabels->setLabelText(priceLabel, price->toString());
        shopPanel->releaseAction();
        buyEnabled = true;
    }

    for (int32_t i = 0; i < ClsUiShopMenu::MARKER_COUNT; i++) {
        int32_t frame = ClsUiShopMenu::MARKER_EMPTY;
        // On the weapon row, markers from kWeapons on stay empty. On the support row every marker
        // reads itemLevelsB.
        if (!weaponRow || i < kWeapons) {
            VMPtr<IntArray> levels = weaponRow ? main::Game::itemLevelsA : main::Game::itemLevelsB;
            // A kind counts as owned from level 1.
            frame = levelOf(levels, i) >= 1 ? ClsUiShopMenu::MARKER_OWNED
                                            : ClsUiShopMenu::MARKER_NOT_OWNED;
        }
        shopPanel->setMarker(i, frame);
    }
    shopPanel->moveCursor(weaponRow ? ClsPlayer::weaponKind : ClsPlayer::supportKind);
    shopPanel->showCursor();
}

// ---- Purchases and leaving ----

int32_t ShopMenu::selectedLevel()
{
    return weaponRow ? levelOf(main::Game::itemLevelsA, ClsPlayer::weaponKind)
                     : levelOf(main::Game::itemLevelsB, ClsPlayer::supportKind);
}

bool ShopMenu::purchase()
{
    int32_t level = selectedLevel();
    // The same checks as refreshTexts are repeated here, so a stale label cannot buy past the top
    // level.
    if (level >= kMaxLevel)
        return false;
    global::GameGlobals::_VM_clinit();
    VMPtr<IntTable> prices =
        weaponRow ? global::GameGlobals::weaponPrices : global::GameGlobals::itemPrices;
    int32_t kind = weaponRow ? ClsPlayer::weaponKind : ClsPlayer::supportKind;
    int32_t price = (*prices->get(kind))[level];
    // Without enough money nothing changes, and the caller shows the notice.
    if (money < price)
        return false;
    money -= price;
    VMPtr<IntArray> levels = weaponRow ? main::Game::itemLevelsA : main::Game::itemLevelsB;
    (*levels)[kind] = level + 1;
    // The scene's money and Game::money are kept equal after the purchase.
    main::Game::money = money;
    // Written at once: the program may end in the shop (its window closed),
    // and its end writes nothing. A refused write is said and kept in
    // memory; leaving the shop tries again.
    game->saveProgress();
    return true;
}

void ShopMenu::act()
{
    if (!buyEnabled)
        return;
    // The pressed look is cleared before the action, because start may leave the scene.
    shopPanel->releaseAction();
    if (startRowSelected)
        start();
    else
        openBuyConfirmation();
}

void ShopMenu::answerDialog()
{
    // Anything but Yes closes the dialog without buying.
    if (!buyConfirm->isYes()) {
        closeDialog();
        return;
    }
    // A failed purchase turns the dialog into the notice. A plain question closes after buying.
    // After a weapon prompt the support prompt follows if no support is owned yet; otherwise start
    // is tried again.
    bool bought = purchase();
    if (!bought)
        openNotice();
    else if (state == BUY_QUESTION)
        closeDialog();
    else if (weaponRow && levelOf(main::Game::itemLevelsB, ClsPlayer::supportKind) <= 0)
        openSupportPrompt();
    else
        start();
    // start may have left the scene, so nothing of it is touched afterwards.
    if (left)
        return;
    player->refreshWeapon();
    player->refreshSupport();
    refreshTexts();
}

void ShopMenu::start()
{
    // Both selected kinds must be owned: the weapon is prompted first, then the support. Only when
    // both are owned are the selections copied to Game and the stage started.
    bool weaponOwned = levelOf(main::Game::itemLevelsA, ClsPlayer::weaponKind) > 0;
    bool supportOwned = levelOf(main::Game::itemLevelsB, ClsPlayer::supportKind) > 0;
    if (weaponOwned && supportOwned) {
        main::Game::selectedItemB = ClsPlayer::supportKind;
        main::Game::selectedItemA = ClsPlayer::weaponKind;
        leave(SceneManager::MAIN_GAME);
    } else if (!weaponOwned) {
        openWeaponPrompt();
    } else {
        openSupportPrompt();
    }
}

void ShopMenu::leave(int32_t id)
{
    // Saved first: a failure while the next scene is made keeps the
    // purchases.
    game->saveProgress();
    // A refused change keeps the shop up and usable.
    leaveTo(id);
}

// ---- Dialogs ----

void ShopMenu::openDialog(int32_t s, int32_t textId)
{
    // Label 1 is emptied because only the notice shows OK text there.
    state = s;
    confirmLabels->setLabelText(0, texts->getString(textId));
    confirmLabels->setLabelText(1, _VM_literal(""));
    // A prompt that follows another opens with No chosen too.
    buyConfirm->setChoice(false);
    buyConfirm->setActive(true);
    confirmLabels->setActive(true);
    buyConfirm->hideOk();
}

void ShopMenu::openBuyConfirmation()
{
    openDialog(BUY_QUESTION, TEXT_BUY_QUESTION);
}

void ShopMenu::openWeaponPrompt()
{
    openDialog(MUST_BUY, TEXT_BUY_WEAPON);
    // weaponRow is set after the dialog opens, so the Yes answer buys for the missing group
    // through purchase.
    weaponRow = true;
}

void ShopMenu::openSupportPrompt()
{
    openDialog(MUST_BUY, TEXT_BUY_SUPPORT);
    weaponRow = false;
}

void ShopMenu::openNotice()
{
    // The notice is not made active here; it reuses the dialog that the question or prompt already
    // made active.
    state = NOTICE;
    confirmLabels->setLabelText(0, texts->getString(TEXT_CANNOT_BUY));
    confirmLabels->setLabelText(1, _VM_literal("OK"));
    buyConfirm->hideYesNo();
    buyConfirm->showOk();
}

void ShopMenu::closeDialog()
{
    // The choice is reset to No, so the next dialog never opens with Yes chosen.
    state = BROWSING;
    buyConfirm->setChoice(false);
    buyConfirm->setActive(false);
    confirmLabels->setActive(false);
}

} // namespace scene::menu

// Registered as a subclass of the play scene, whose update and paint layering it extends.
VM_REGISTER_CLASS(scene::menu::ShopMenu, "scene.menu.ShopMenu", "scene.mainGame.MainGame",
                  "..\\src\\scene_menu_ShopMenu", nullptr);
