/*
 * Runs one stage of play as a scene: init resets the shared statics, reads the chosen stage and
 * its saved level, and builds the wave spawner, star field, bullet lists and shot factories. load
 * then adds the planes, the boss, explosions, HUD and pause panel. load2 loads pictures and sets
 * the panels up, and initTexts places the labels, each step using objects the one before made.
 * Every frame, update steers the ship, runs waves and bullets, and on game over, clearing or
 * quitting saves money and level once before switching to stage selection. Pausing goes through
 * stopPlay, which stops or restarts every play object together.
 */
#include "scene/mainGame/MainGame.h"

#include <algorithm>

#include "generated/RP.h"
#include "java/lang/StringBuffer.h"
#include "vm/VMStringLiterals.h"
#include "main/Main.h"
#include "scene/SceneManager.h"
#include "scene/mainGame/boss/ClsBoss_1.h"
#include "scene/mainGame/boss/ClsBoss_2.h"
#include "scene/mainGame/boss/ClsBoss_3.h"
#include "scene/mainGame/boss/ClsBoss_4.h"
#include "scene/mainGame/boss/ClsBoss_5.h"
#include "scene/mainGame/boss/ClsBoss_6.h"
#include "scene/mainGame/boss/ClsBoss_7.h"
#include "scene/mainGame/boss/ClsBoss_8.h"
#include "scene/menu/StageSelectMenu.h"
#include "ui/Pointer.h"
#include "ui/ResManager.h"

namespace scene::mainGame {

namespace {

// Wave tables, one per level: rows of (wave, count, kind, spawn point,
// destination point).
constexpr int32_t kWaves1[][5] = {
    {0, 4, 0, 0, 2},  {1, 4, 0, 1, 3},  {2, 4, 0, 0, 2},  {3, 4, 0, 1, 3},  {4, 4, 0, 0, 2},
    {4, 4, 0, 1, 3},  {5, 4, 1, 0, 2},  {6, 4, 1, 0, 2},  {7, 4, 1, 1, 3},  {8, 4, 1, 1, 3},
    {9, 4, 0, 4, 5},  {9, 4, 0, 7, 6},  {10, 1, 2, 0, 2}, {10, 1, 2, 1, 3}, {11, 4, 1, 0, 3},
    {12, 4, 1, 1, 2}, {13, 4, 0, 4, 5}, {14, 4, 0, 5, 4},
};
// Rows may share a wave number, as the two rows of wave 4 here do; table n is used when the
// difficulty is n + 1.
constexpr int32_t kWaves2[][5] = {
    {0, 4, 1, 0, 2},  {1, 4, 0, 1, 3},  {2, 4, 1, 0, 2},  {3, 4, 0, 1, 3},  {4, 4, 3, 0, 2},
    {4, 4, 3, 1, 3},  {5, 4, 0, 0, 2},  {6, 4, 1, 0, 2},  {7, 4, 0, 1, 3},  {8, 4, 1, 1, 3},
    {9, 1, 4, 0, 2},  {10, 1, 4, 1, 3}, {11, 1, 2, 0, 2}, {11, 1, 2, 1, 3}, {12, 4, 3, 0, 3},
    {13, 4, 3, 1, 2}, {14, 4, 1, 4, 5}, {15, 4, 1, 5, 4},
};
constexpr int32_t kWaves3[][5] = {
    {0, 4, 1, 0, 3},   {1, 4, 1, 1, 2},   {2, 4, 6, 0, 2},  {3, 4, 3, 1, 2},  {4, 4, 3, 0, 3},
    {5, 4, 0, 4, 5},   {6, 4, 0, 5, 4},   {7, 4, 6, 1, 3},  {8, 4, 6, 0, 2},  {9, 1, 4, 2, 0},
    {10, 1, 4, 3, 1},  {11, 1, 2, 0, 2},  {11, 1, 2, 1, 3}, {12, 4, 32, 0, 3}, {13, 4, 32, 1, 2},
    {14, 4, 1, 4, 5},  {15, 4, 1, 5, 4},  {16, 4, 0, 5, 4},
};
constexpr int32_t kWaves4[][5] = {
    {0, 4, 1, 4, 5},   {1, 4, 6, 0, 2},   {1, 4, 0, 1, 3},  {2, 4, 6, 4, 5},  {2, 4, 0, 6, 7},
    {3, 4, 3, 3, 1},   {3, 4, 3, 0, 2},   {4, 4, 0, 0, 3},  {4, 4, 0, 1, 2},  {5, 4, 0, 4, 5},
    {6, 4, 0, 5, 4},   {7, 1, 2, 0, 2},   {7, 1, 2, 1, 3},  {8, 4, 0, 1, 3},  {8, 4, 6, 0, 2},
    {9, 1, 4, 2, 0},   {10, 1, 4, 3, 1},  {11, 1, 2, 0, 2}, {11, 1, 2, 1, 3}, {12, 4, 32, 0, 3},
    {13, 4, 32, 1, 2}, {14, 4, 1, 4, 5},  {15, 4, 1, 5, 4},
};

using generated::RP;

// Resources of the stage, (Gob set, animation set), loaded after the ship's.
constexpr int32_t kShipResources[][2] = {{RP::PLAYER, RP::PLAYER_POD_1_ANIMS},
                                         {RP::PLAYER, RP::PLAYER_POD_2_ANIMS},
                                         {RP::PLAYER, RP::PLAYER_POD_3_ANIMS}};
constexpr int32_t kStageResources[][2] = {
    {RP::PLAYER_LASER_VERTICAL, RP::PLAYER_LASER_UP_ANIMS},
    {RP::PLAYER_LASER_VERTICAL, RP::PLAYER_LASER_DOWN_ANIMS},
    {RP::PLAYER_LASER_HORIZONTAL, RP::PLAYER_LASER_LEFT_ANIMS},
    {RP::PLAYER_LASER_HORIZONTAL, RP::PLAYER_LASER_RIGHT_ANIMS},
    {RP::PLAYER_BOMB, RP::PLAYER_BOMB_UP_ANIMS},
    {RP::PLAYER_BOMB, RP::PLAYER_BOMB_DOWN_ANIMS},
    {RP::PLAYER_BOMB, RP::PLAYER_BOMB_LEFT_ANIMS},
    {RP::PLAYER_BOMB, RP::PLAYER_BOMB_RIGHT_ANIMS},
    {RP::PLAYER_SHOTS, RP::PLAYER_SHOTS_ANIMS},
    {RP::PLAYER_SHOTS, RP::PLAYER_LASER_UP_ANIMS},
    {RP::ENEMY_BULLET, RP::ENEMY_BULLET_ANIMS},
    {RP::EXPLOSION, RP::EXPLOSION_ANIMS},
    {RP::ENEMY, RP::ENEMY_ANIMS},
    {RP::BOSS02, RP::ANIM_BOSS02},
    {RP::BOSS_HP, RP::ANIM_BOSS_HP},
    {RP::THEME_BIG, RP::THEME_BIG_ANIMS},
    {RP::THEME_PAIR, RP::THEME_PAIR_ANIMS},
    {RP::THEME_SMALL, RP::THEME_SMALL_ANIMS},
};
// What a preview or a demo flight shows: shots, pick-ups, explosions.
constexpr int32_t kFlightResources[][2] = {{RP::PLAYER_LASER_VERTICAL, RP::PLAYER_LASER_UP_ANIMS},
                                           {RP::PLAYER_SHOTS, RP::PLAYER_SHOTS_ANIMS},
                                           {RP::PLAYER_SHOTS, RP::PLAYER_LASER_UP_ANIMS},
                                           {RP::ENEMY_BULLET, RP::ENEMY_BULLET_ANIMS},
                                           {RP::EXPLOSION, RP::EXPLOSION_ANIMS},
                                           {RP::ENEMY, RP::ENEMY_ANIMS}};
// Item counts allocated by load for panelB, the HUD and the pause panel.
constexpr int32_t kPanelItems = 10;
constexpr int32_t kHudItems = 10;
constexpr int32_t kPauseItems = 3;

// The stage's boss; none for a stage without one.
VMPtr<boss::ClsBoss> makeBoss(int32_t s, VMPtr<weapon::ClsBcreator> factory, int32_t level)
{
    // Stage 0..7 picks ClsBoss_1..ClsBoss_8, so stage 3 gets ClsBoss_4, built on the enemies' shot
    // factory at the given level. Any other stage gives a null pointer, which load checks before
    // adding it.
    switch (s) {
    case 0: return boss::ClsBoss_1::newInstance()->init(factory, level);
    case 1: return boss::ClsBoss_2::newInstance()->init(factory, level);
    case 2: return boss::ClsBoss_3::newInstance()->init(factory, level);
    case 3: return boss::ClsBoss_4::newInstance()->init(factory, level);
    case 4: return boss::ClsBoss_5::newInstance()->init(factory, level);
    case 5: return boss::ClsBoss_6::newInstance()->init(factory, level);
    case 6: return boss::ClsBoss_7::newInstance()->init(factory, level);
    case 7: return boss::ClsBoss_8::newInstance()->init(factory, level);
    default: return VMPtr<boss::ClsBoss>();
    }
}

// The scene argument is ignored; each call builds and initialises a fresh MainGame.
VMPtr<ui::Scene> makeMainGame(int32_t)
{
    return MainGame::newInstance()->init();
}

// The comma expression makes the registration with the scene manager run during static
// initialisation; the stored true only carries that call.
const bool kRegistered =
    (scene::SceneManager::replaceScene(scene::SceneManager::MAIN_GAME, &makeMainGame), true);

} // namespace

VMPtr<MainGame> MainGame::init()
{
    // The base scene is set up before any of this scene's objects are added to it.
    Scene::init();
    // Four tables, index difficulty - 1, so levels 1..4 map to kWaves1..kWaves4.
    VMPtr<IntTables> tables = IntTables::newArray(4);
    tables->set(0, waveTable(kWaves1));
    tables->set(1, waveTable(kWaves2));
    tables->set(2, waveTable(kWaves3));
    tables->set(3, waveTable(kWaves4));
    waveTables = tables;
    game = main::Main::game;

    // These flags are statics shared by all play objects, so a new stage must clear what the
    // previous play left.
    bossStarted = false;
    playActive = true;
    bannerShown = false;
    frozen = false;
    paused = false;
    pauseChoice = true;
    bossDefeated = false;
    stageEnded = false;

    // Saved values are brought into range before they index anything.
    main::Game::_VM_clinit();
    // The level falls back to MIN_LEVEL when the stage is outside 0..7 or the saved array is
    // missing or too short. The clamp then keeps it in 1..4: a saved 7 becomes 4 and a saved 0
    // becomes 1.
    stage = menu::StageSelectMenu::selectedStage;
    int32_t level = MIN_LEVEL;
    if (stage >= 0 && stage < STAGES && main::Game::stageDifficulty != nullptr &&
        stage < main::Game::stageDifficulty->length)
        level = (*main::Game::stageDifficulty)[stage];
    difficulty = std::clamp(level, MIN_LEVEL, MAX_LEVEL);
    money = main::Game::money;

    // difficulty is already 1..4 here, so the index stays within the four tables.
    enemyControl = ClsEnemyControl::newInstance()->init(waveTables->get(difficulty - 1), false);
    VMPtr<ClsBgSpace> stars = ClsBgSpace::newInstance()->init(true);
    stars->setDrawOrder(ORDER_SPACE);
    space = stars;
    addObject(stars);

    playerBullets = ArrayList::newInstance()->init();
    VMPtr<weapon::ClsBcreator> factory = weapon::ClsBcreator::newInstance()->init();
    // Capacities 10 for the player's shots and 30 for the enemies' shots.
    factory->setCapacity(PLAYER_FACTORY_SHOTS);
    playerFactory = factory;
    enemyBullets = ArrayList::newInstance()->init();
    factory = weapon::ClsBcreator::newInstance()->init();
    factory->setCapacity(ENEMY_FACTORY_SHOTS);
    enemyFactory = factory;
    return VMPtr<MainGame>(this);
}

// ---- Entry ----

void MainGame::load()
{
    // One label for the money and five slots for the pause labels, of which initTexts fills three.
    VMPtr<ui::Addon> label = ui::Addon::newInstance()->init();
    label->setDrawOrder(ORDER_LABELS);
    label->setLabelCapacity(1);
    moneyLabel = label;
    addObject(label);

    label = ui::Addon::newInstance()->init();
    label->setDrawOrder(ORDER_LABELS);
    label->setLabelCapacity(5);
    pauseLabels = label;
    addObject(label);

    VMPtr<theme::ClsBgItem> theme = theme::ClsBgItem::newInstance()->init();
    theme->setDrawOrder(ORDER_THEME);
    theme->setBackgroundEnabled(false);
    themeItem = theme;
    addObject(theme);

    // panelB is kept only in its field and is not added to the scene.
    VMPtr<ui::Screen> panel = ui::Screen::newInstance()->initItems();
    panel->allocItems(kPanelItems);
    panelB = panel;

    // Needs both factories from init, so init must have run first.
    addPlanes(ORDER_ENEMIES, ORDER_PLAYER);

    // Uses the stage and difficulty set by init. Only the current stage's boss static is written;
    // the others keep their values.
    VMPtr<boss::ClsBoss> b = makeBoss(stage, enemyFactory, difficulty);
    switch (stage) {
    case 0: boss1 = b; break;
    case 1: boss2 = b; break;
    case 2: boss3 = b; break;
    case 3: boss4 = b; break;
    case 4: boss5 = b; break;
    case 5: boss6 = b; break;
    case 6: boss7 = b; break;
    case 7: boss8 = b; break;
    default: break;
    }
    if (b != nullptr) {
        // Draw order 2, the same as the enemies.
        b->setDrawOrder(ORDER_BOSS);
        addObject(b);
    }

    addExplosions();

    VMPtr<ClsUiPause> pausing = ClsUiPause::newInstance()->init();
    pausing->allocItems(kPauseItems);
    pausing->setDrawOrder(ORDER_PAUSE);
    pausePanel = pausing;
    addObject(pausing);

    VMPtr<ClsUiIngame> panelHud = ClsUiIngame::newInstance()->init();
    panelHud->allocItems(kHudItems);
    panelHud->setDrawOrder(ORDER_HUD);
    hud = panelHud;
    addObject(panelHud);
}

// The enemies share the enemy factory and the ship uses the player factory, so bullets from each
// side come from separate pools.
void MainGame::addPlanes(int32_t enemyOrder, int32_t playerOrder)
{
    VMPtr<ClsEnemy> enemy = ClsEnemy::newInstance()->init(enemyFactory);
    enemy->initEnemies();
    enemy->setDrawOrder(enemyOrder);
    enemies = enemy;
    addObject(enemy);

    VMPtr<ClsPlayer> ship = ClsPlayer::newInstance()->init(playerFactory);
    ship->allocItems(PLAYER_ITEMS);
    ship->setDrawOrder(playerOrder);
    player = ship;
    addObject(ship);
}

void MainGame::addExplosions()
{
    VMPtr<weapon::ClsExplo> explo = weapon::ClsExplo::newInstance()->init();
    explo->setupItems();
    explo->setDrawOrder(ORDER_EXPLOSIONS);
    explosions = explo;
    addObject(explo);
}

void MainGame::addShip(int32_t x, int32_t y)
{
    // Needs player from addPlanes, so load must run before this.
    VMPtr<ClsPlayer> ship(player);
    ship->addAnimItem(ClsPlayer::GOB_SET, ClsPlayer::ANIM_SET, ClsPlayer::FRAME_SHIP, x, y);
    ship->addElement(0, ClsPlayer::RESPAWN_X, ClsPlayer::RESPAWN_Y);
}

void MainGame::preloadFlightPictures()
{
    // Static and touches no scene state, so it can run before any MainGame exists.
    for (const auto& r : kFlightResources)
        ui::ResManager::load(r[0], r[1]);
}

VMPtr<MainGame::IntTable> MainGame::waveTable(std::span<const int32_t[5]> rows)
{
    // One row per source row with five values each; kWaves1 gives an 18 × 5 table and kWaves4
    // gives 23 × 5.
    VMPtr<IntTable> table = IntTable::newArray(int32_t(rows.size()));
    for (size_t r = 0; r < rows.size(); r++) {
        VMPtr<IntArray> row = IntArray::newArray(5);
        for (int32_t c = 0; c < 5; c++)
            (*row)[c] = rows[r][c];
        table->set(int32_t(r), row);
    }
    return table;
}

void MainGame::load2()
{
    // The ship's pictures are loaded before addShip places the ship off screen at (-100, -100),
    // and the stage's pictures follow.
    for (const auto& r : kShipResources)
        ui::ResManager::load(r[0], r[1]);
    addShip(-100, -100);
    for (const auto& r : kStageResources)
        ui::ResManager::load(r[0], r[1]);
    // The HUD and pause panel from load are set up only now, after their pictures are loaded; the
    // pause panel starts hidden.
    themeItem->setupItems();
    hud->setupItems();
    pausePanel->setupItems();
    pausePanel->setActive(false);
}

void MainGame::initTexts()
{
    VMPtr<IntArray> rect = hud->getMoneyRect();
    // shownMoney is synced here, so update does not rebuild the money text on the first frame.
    shownMoney = money;
    moneyLabel->addLabel(moneyText(), (*rect)[0], (*rect)[1]);
    moneyLabel->setLabelFont(0, 1);

    rect = pausePanel->getTitleRect();
    // Labels 0, 1 and 2 are the title, continue and quit. The title uses font 0 and both rows use
    // font 1, and all stay hidden until stopPlay(true).
    pauseLabels->addLabel(texts->getString(TEXT_PAUSE_TITLE), (*rect)[0], (*rect)[1], (*rect)[2],
                          (*rect)[3]);
    pauseLabels->setLabelFont(0, 0);
    rect = pausePanel->getUpperRowRect();
    pauseLabels->addLabel(texts->getString(TEXT_CONTINUE), (*rect)[0], (*rect)[1], (*rect)[2],
                          (*rect)[3]);
    pauseLabels->setLabelFont(1, 1);
    rect = pausePanel->getLowerRowRect();
    pauseLabels->addLabel(texts->getString(TEXT_QUIT), (*rect)[0], (*rect)[1], (*rect)[2],
                          (*rect)[3]);
    pauseLabels->setLabelFont(2, 1);
    pauseLabels->setActive(false);
}

VMPtr<java::lang::String> MainGame::moneyText()
{
    // For example, money 250 gives "$ 250".
    VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance()->init();
    text->append(_VM_literal("$ "));
    text->append(money);
    return text->toString();
}

// ---- Frame ----

void MainGame::update()
{
    // The base scene updates even when play logic is off, so menus built on this scene still run.
    Scene::update();
    if (!playActive)
        return;
    // Pause input runs first. If it resumes the game, the rest of this frame runs at once.
    handlePauseInput();
    if (paused)
        return;
    if (money != shownMoney) {
        shownMoney = money;
        moneyLabel->setLabelText(0, moneyText());
    }

    if (!bannerShown) {
        // The banner is shown once, the first time the player reaches cleared or destroyed, with
        // true meaning cleared.
        int32_t s = player->getState();
        if (s == ClsPlayer::STATE_CLEARED || s == ClsPlayer::STATE_DESTROYED) {
            hud->showEndBanner(s == ClsPlayer::STATE_CLEARED);
            bannerShown = true;
        }
    }

    if (stageEnded) {
        // Saved already; the scene change is under way.
    } else if (player->isGameOver()) {
        // Game over saves the money but leaves the stage's level unchanged.
        stageEnded = true;
        main::Game::money = money;
        game->saveProgress();
        sceneManager->changeScene(STAGE_SELECT_SCENE);
    } else if (player->getY(0) < CLEARED_Y) {
        // Clearing raises the level by one up to MAX_LEVEL, so 2 becomes 3 and 4 stays 4, and it
        // is stored for this stage before saving. The wave table was picked in init, so the new
        // level first counts when this stage is played again.
        stageEnded = true;
        if (difficulty < MAX_LEVEL)
            difficulty += 1;
        if (stage >= 0 && stage < STAGES)
            (*main::Game::stageDifficulty)[stage] = difficulty;
        main::Game::money = money;
        game->saveProgress();
        sceneManager->changeScene(STAGE_SELECT_SCENE);
    }

    // Waves, movement and bullets keep running during the frames while the scene change is under
    // way.
    enemyControl->update();

    if (sceneManager->isKeyHeld(KEY_UP))
        player->moveUp();
    if (sceneManager->isKeyHeld(KEY_DOWN))
        player->moveDown();
    if (sceneManager->isKeyHeld(KEY_LEFT))
        player->moveLeft();
    if (sceneManager->isKeyHeld(KEY_RIGHT))
        player->moveRight();
    if (sceneManager->wasKeyPressed(KEY_PAUSE))
        onPause();
    handlePointer();
    updateBullets(playerBullets);
    updateBullets(enemyBullets);
}

void MainGame::handlePointer()
{
    // Only pointer 0 is read.
    VMPtr<ui::Pointer> pointer = scene::SceneManager::pointer;
    VMPtr<IntArray> button = hud->getItemBox(ClsUiIngame::pauseButtonItem, 0);
    bool onButton = pointer->isInside(button, 0);
    // A release on the pause button pauses. A press anywhere else records the position and steers
    // the ship only while it is playing.
    if ((*ui::Pointer::released)[0] && onButton)
        onPause();
    if ((*ui::Pointer::pressed)[0] && !onButton) {
        pointerX = pointer->getX(0);
        pointerY = pointer->getY(0);
        if (player->getState() == ClsPlayer::STATE_PLAYING)
            player->moveTowards(0, pointerX, pointerY);
    }
}

void MainGame::stopPlay(bool stop)
{
    // One flag goes to the boss, the player, the theme, the explosions, the enemies and the star
    // field. frozen stops updateBullets, paused makes update return early, and both pause panels
    // show while stopped.
    VMPtr<boss::ClsBoss> b = bossOf(stage);
    if (b != nullptr)
        b->setStopped(stop);
    player->setStopped(stop);
    themeItem->setStopped(stop);
    explosions->setStopped(stop);
    enemies->setStopped(stop);
    frozen = stop;
    space->setPaused(stop);
    paused = stop;
    pausePanel->setActive(stop);
    pauseLabels->setActive(stop);
}

void MainGame::onPause()
{
    // Pausing is refused once the player has left the playing state, for example during the end
    // banner.
    if (player->getState() != ClsPlayer::STATE_PLAYING)
        return;
    stopPlay(true);
}

void MainGame::handlePauseInput()
{
    if (!paused)
        return;
    // Up selects continue (pauseChoice true) and down selects quit (false); releasing select acts
    // on the current choice.
    if (sceneManager->wasKeyPressed(KEY_UP)) {
        pausePanel->selectRow(true);
        pauseChoice = true;
    }
    if (sceneManager->wasKeyPressed(KEY_DOWN)) {
        pausePanel->selectRow(false);
        pauseChoice = false;
    }
    if (sceneManager->wasKeyReleased(KEY_SELECT))
        resumeOrQuit();
    // A key release may have closed the panel already.
    if (!paused)
        return;
    VMPtr<ui::Pointer> pointer = scene::SceneManager::pointer;
    VMPtr<IntArray> upper = pausePanel->getUpperRowRect();
    VMPtr<IntArray> lower = pausePanel->getLowerRowRect();
    bool down = (*ui::Pointer::pressed)[0];
    bool up = (*ui::Pointer::released)[0];
    // A press only highlights a row without changing pauseChoice; a release inside a row sets the
    // choice and acts on it.
    if (down && pointer->isInside(upper, 0))
        pausePanel->selectRow(true);
    if (down && pointer->isInside(lower, 0))
        pausePanel->selectRow(false);
    if (up && pointer->isInside(upper, 0)) {
        pausePanel->selectRow(true);
        pauseChoice = true;
        resumeOrQuit();
    } else if (up && pointer->isInside(lower, 0)) {
        pausePanel->selectRow(false);
        pauseChoice = false;
        resumeOrQuit();
    }
}

void MainGame::resumeOrQuit()
{
    // Play always resumes first, so quitting also leaves every object unstopped.
    stopPlay(false);
    if (!pauseChoice) {
        // Quitting sets stageEnded so update's game-over and clear checks are skipped, and keeps
        // the money without raising the level.
        stageEnded = true;
        main::Game::money = money;
        sceneManager->changeScene(STAGE_SELECT_SCENE);
        game->saveProgress();
    }
}

void MainGame::updateBullets(VMPtr<ArrayList> list)
{
    if (frozen)
        return;
    // Going from the end means removing the entry at i would shift only entries already visited.
    // The bullet gets its own index and the frame time widened to 64 bits.
    for (int32_t i = list->size() - 1; i >= 0; i--) {
        VMPtr<weapon::ClsBullet> bullet = vm_cast<weapon::ClsBullet>(list->get(i));
        bullet->update(int64_t(lastFrameTime), i);
    }
}

void MainGame::paintBullets(VMPtr<Graphics> g, VMPtr<ArrayList> list)
{
    // Unlike updateBullets there is no frozen check, so bullets stay drawn while paused.
    for (int32_t i = list->size() - 1; i >= 0; i--) {
        VMPtr<weapon::ClsBullet> bullet = vm_cast<weapon::ClsBullet>(list->get(i));
        bullet->draw(g);
    }
}

void MainGame::paintLayer(VMPtr<Graphics> g)
{
    // White is set before the bullets are drawn; enemy bullets draw over the player's, and the
    // boss bar goes on top.
    g->setColor(0xFFFFFF);
    paintBullets(g, playerBullets);
    paintBullets(g, enemyBullets);
    hud->paintBossBar(g);
}

void MainGame::setDifficulty(int32_t level)
{
    // Unlike init there is no clamp, so a value outside 1..4 is stored as given.
    difficulty = level;
}

void MainGame::ignoreObject(VMPtr<java::lang::Object>) {}

// ---- Boss ----

VMPtr<boss::ClsBoss> MainGame::bossOf(int32_t s)
{
    // The same stage-to-static mapping as load's switch, so only the current stage's boss is
    // returned.
    switch (s) {
    case 0: return boss1;
    case 1: return boss2;
    case 2: return boss3;
    case 3: return boss4;
    case 4: return boss5;
    case 5: return boss6;
    case 6: return boss7;
    case 7: return boss8;
    default: return VMPtr<boss::ClsBoss>();
    }
}

void MainGame::startBoss()
{
    // These static helpers follow the static stage and give 0, or do nothing, when that stage has
    // no boss.
    VMPtr<boss::ClsBoss> b = bossOf(stage);
    if (b != nullptr)
        b->start();
}

int32_t MainGame::getBossHp()
{
    VMPtr<boss::ClsBoss> b = bossOf(stage);
    return b != nullptr ? b->getBossHp() : 0;
}

int32_t MainGame::getBossMaxHp()
{
    VMPtr<boss::ClsBoss> b = bossOf(stage);
    return b != nullptr ? b->getMaxHp() : 0;
}

int32_t MainGame::countActiveBossParts()
{
    VMPtr<boss::ClsBoss> b = bossOf(stage);
    return b != nullptr ? b->countActiveParts() : 0;
}

VMPtr<ClsPlane> MainGame::getBoss()
{
    // The boss is returned as its ClsPlane base.
    return bossOf(stage);
}

} // namespace scene::mainGame

// Registers the class with the VM under its Java name, with ui.Scene as its superclass.
VM_REGISTER_CLASS(scene::mainGame::MainGame, "scene.mainGame.MainGame", "ui.Scene",
                  "..\\src\\scene_mainGame_MainGame", nullptr);
