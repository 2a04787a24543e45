// The heaviest frame of a stage: every one of the 50 enemy slots busy (heavy
// enemies holding their line and firing), a crowded enemy-bullet list of
// shots and money pick-ups, the ship's laser with a swarm of homing
// missiles, and all 30 explosions playing. Each frame is the play scene's
// update, its paint into the canvas's 240 x 320 screen buffer and the
// buffer's presenting in the (headless) window, 40 ms frames from a seeded
// random source. Between frames, untimed, the field is topped up again and
// the platform's virtual clock moves on by the frame time, so what the
// platform does by the clock (such as giving free heap memory back once it
// has stayed free for ten seconds) comes as often as in the game.
//
// Every frame is timed on its own (CPU time of the benchmark's thread), so
// the table gives the mean, the 99th percentile and the worst frame, with
// the collections that the frames' garbage runs; the goal is 0.4 ms a frame
// and no frame longer than the frame time.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "BenchFolder.h"
#include "IdleGame.h"
#include "InVM.h"
#include "Ratios.h"
#include "hal/hal.h"
#include "javax/microedition/lcdui/Graphics.h"
#include "main/Game.h"
#include "main/Main.h"
#include "scene/SceneManager.h"
#include "scene/mainGame/MainGame.h"
#include "scene/menu/StageSelectMenu.h"
#include "tq/Resources.h"
#include "tq/io/resource/ResourcePack.h"
#include "tq/util/FastRandom.h"
#include "tq/util/text/RichFont.h"
#include "ui/MyObject.h"
#include "ui/Pointer.h"
#include "ui/ResManager.h"
#include "vm/VMCollector.h"
#include "vm/VMHeap.h"
#include "wince/clock.h"
#include "wince/user.h"

namespace {

using scene::mainGame::ClsEnemy;
using scene::mainGame::ClsPlayer;
using scene::mainGame::MainGame;

constexpr int32_t kFrameTime = 40;
constexpr int32_t kFramesPerSecond = 1000 / kFrameTime;
constexpr int32_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
// The texts of the pause panel, at an identifier of a part the play pack
// leaves free.
constexpr int32_t kTextsId = (3 << 10) | 0;
// What the field is topped up to before each frame.
constexpr int32_t kEnemyBullets = 240;
constexpr int32_t kHomingMissiles = 40;
// The heavy enemy: descends to its line and fires from there.
constexpr int32_t kHeavyKind = 2;
constexpr int32_t kLaserWeapon = 3;

// The play test pack (built by CMake from the tests' play data), put in
// place each time (the pack benchmark has a part 1 of its own), and, once,
// the fonts and a text table, in the benchmarks' folder.
void installPacks()
{
    static bool built = [] {
        buildBenchFonts();
        std::string texts;
        for (int32_t i = 0; i < 20; i++)
            texts += "Text " + std::to_string(i) + "\n";
        benchFolder().write("play/texts.txt", texts);
        buildBenchPack("playtexts.manifest", "part 3 chunked\nentry TEXTS texts play/texts.txt\n");
        return true;
    }();
    (void)built;
    benchFolder().copyPack(VX_PLAY_PACK);
}

// The hub's statics as the game sets them, on an idle canvas at 40 ms whose
// thread has ended (the benchmark runs the frames).
VMPtr<bench::IdleCanvas> bootHub()
{
    VMPtr<bench::IdleMIDlet> midlet = bench::IdleMIDlet::newInstance()->init();
    VMPtr<bench::IdleCanvas> canvas = bench::IdleCanvas::newInstance()->init(midlet);
    bench::endCanvasThread();
    canvas->setFrameTimeBoundA(kFrameTime);
    canvas->setFrameTimeBoundB(kFrameTime);
    canvas->resetFrameTiming();
    main::Main::canvas = canvas;
    main::Main::instance = main::Main::newInstance();
    tq::io::resource::ResourcePack::currentPart = -1;
    main::Main::font = tq::util::text::RichFont::newInstance()->initSystemFont();
    main::Main::texts = tq::Resources::loadTranslation(kTextsId);
    tq::Resources::closePack();
    main::Main::resManager = ui::ResManager::newInstance()->init();
    VMPtr<scene::SceneManager> manager = scene::SceneManager::newInstance();
    manager->canvas = canvas;
    manager->currentId = scene::SceneManager::MAIN_GAME;
    scene::SceneManager::instance = manager;
    scene::SceneManager::pointer = ui::Pointer::newInstance()->init();
    main::Main::random = tq::util::FastRandom::newInstance()->init(int64_t(7));
    main::Main::game = main::Game::newInstance()->init();
    // Every scene's update sets it, so the menus before a stage leave it at
    // the frame time.
    ui::MyObject::frameTime = kFrameTime;
    return canvas;
}

// Drops everything bootHub and the stage hold in statics, so that the next
// benchmark finds the heap as this one found it.
void releaseHub()
{
    scene::SceneManager::currentScene = nullptr;
    scene::SceneManager::instance = nullptr;
    scene::SceneManager::pointer = nullptr;
    ui::ResManager::clear();
    main::Main::instance = nullptr;
    main::Main::canvas = nullptr;
    main::Main::game = nullptr;
    main::Main::random = nullptr;
    main::Main::font = nullptr;
    main::Main::texts = nullptr;
    main::Main::resManager = nullptr;
    MainGame::playerBullets = nullptr;
    MainGame::enemyBullets = nullptr;
    MainGame::player = nullptr;
    MainGame::enemies = nullptr;
    MainGame::explosions = nullptr;
    for (VMStatic<scene::mainGame::boss::ClsBoss>* boss :
         {&MainGame::boss1, &MainGame::boss2, &MainGame::boss3, &MainGame::boss4, &MainGame::boss5,
          &MainGame::boss6, &MainGame::boss7, &MainGame::boss8})
        *boss = nullptr;
    tq::TqCanvas::instance = nullptr;
    tq::TqCanvas::canvasThread = nullptr;
}

// Stage 1 at level 4 with the laser, entered and playing.
VMPtr<MainGame> startStage()
{
    main::Game::selectedItemA = kLaserWeapon;
    (*main::Game::itemLevelsA)[kLaserWeapon] = 3;
    (*main::Game::stageDifficulty)[0] = 4;
    scene::menu::StageSelectMenu::selectedStage = 0;
    VMPtr<MainGame> play = MainGame::newInstance()->init();
    scene::SceneManager::currentScene = VMPtr<ui::Scene>(play);
    play->setEntering(true);
    for (int32_t i = 0; i < 20 && play->entering; i++)
        play->update();
    MainGame::player->setState(ClsPlayer::STATE_PLAYING);
    return play;
}

bool isBusy(VMPtr<ClsEnemy> enemies, int32_t i)
{
    return enemies->getItemFrame(i) != ClsEnemy::FREE_FRAME || (*enemies->hp)[i] >= 1;
}

// Back to the heaviest field: every slot busy, the lists full, every
// explosion playing, the ship untouchable in the middle of its laser.
void fillField(MainGame& play)
{
    VMPtr<ClsPlayer> player = MainGame::player;
    player->setState(ClsPlayer::STATE_PLAYING);
    player->setInvulnerable(0, true);
    (*player->x)[0] = 120;
    (*player->y)[0] = 280;

    VMPtr<ClsEnemy> enemies = MainGame::enemies;
    // Each one leads its own group, so it stands where it is spawned.
    for (int32_t i = 0; i < ClsEnemy::SLOTS; i++) {
        if (!isBusy(enemies, i)) {
            int32_t x = 8 + (i % 25) * 9;
            enemies->pushPoint(x, ClsEnemy::HOLD_Y, 0);
            enemies->spawn(x, i < 25 ? -10 : -40, kHeavyKind);
        }
    }

    VMPtr<scene::mainGame::weapon::ClsBcreator> shots = play.enemyFactory;
    for (int32_t k = 0; MainGame::enemyBullets->size() < kEnemyBullets; k++) {
        int32_t x = 20 + (k * 37) % 200;
        if (k % 4 == 3)
            shots->dropMoneyRing(8, x, 120, scene::mainGame::weapon::ClsBcreator::ENEMY_SPEED);
        else
            shots->fireRing(24, x, 100 + (k * 23) % 120, scene::mainGame::weapon::ClsBcreator::ENEMY_SPEED);
    }

    VMPtr<scene::mainGame::weapon::ClsBcreator> guns = play.playerFactory;
    if (MainGame::playerBullets->size() == 0)
        guns->fireLaser(0, 0);
    for (int32_t k = 0; MainGame::playerBullets->size() < kHomingMissiles + 1; k++)
        guns->fireHomingSpread(k % 6, 120, 280, 0);

    VMPtr<scene::mainGame::weapon::ClsExplo> explosions = MainGame::explosions;
    for (int32_t i = 0; i < scene::mainGame::weapon::ClsExplo::POOL_SIZE; i++)
        explosions->explode(1, 20 + i * 7, 60 + (i % 5) * 40);
}

// CPU time of this thread, in seconds: what a frame costs, whatever else
// the machine runs meanwhile.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// What one frame took, in seconds, part by part.
struct FrameCost {
    double update = 0;
    double paint = 0;
    double present = 0;
    double total() const { return update + paint + present; }
};

// The play scene on the heaviest field, in a window of its own, painting
// into its canvas's screen buffer as the canvas loop does.
struct HeaviestField {
    HeaviestField()
    {
        installPacks();
        canvas = bootHub();
        play = startStage();
        // What earlier benchmarks left free is given back now, not with the
        // stage's own garbage in its collections.
        InVM::freshHeap();
        InVM::settlePlatformHeap();
    }
    // The benchmarks after this one find the heaps as it found them.
    ~HeaviestField()
    {
        play = nullptr;
        canvas = nullptr;
        releaseHub();
        InVM::freshHeap();
        InVM::settlePlatformHeap();
    }

    // The top-up stands for what the game's own frames spawn: the collection
    // its garbage asks for is left to the next frame (the limit is lifted
    // while it runs), where the game would run it.
    void topUp()
    {
        VMHeapState heap = _VM_getHeapState();
        const uint32_t limit = heap.currentLimit;
        heap.currentLimit = heap.maximumLimit;
        _VM_setHeapState(heap);
        fillField(*play);
        heap = _VM_getHeapState();
        heap.currentLimit = limit;
        _VM_setHeapState(heap);
    }

    // One frame of the canvas loop: the update, the paint into the screen
    // buffer and its presenting (the canvas thread's flush, then the UI
    // thread's blit into the window).
    FrameCost frame()
    {
        FrameCost cost;
        double start = threadSeconds();
        play->update();
        double updated = threadSeconds();
        VMPtr<javax::microedition::lcdui::Graphics> g = canvas->getGraphics();
        canvas->clipToViewport(g);
        play->paint(g);
        double painted = threadSeconds();
        canvas->flushGraphics();
        HAL_flushPendingScreenBuffer(canvas->screenBuffer);
        double presented = threadSeconds();
        cost.update = updated - start;
        cost.paint = painted - updated;
        cost.present = presented - painted;
        return cost;
    }

    // What happens between two frames: the UI thread takes the flush's
    // wake-up (it has drawn already), the frame time passes, and the field
    // is topped up.
    void betweenFrames()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        wince::advanceVirtualClock(kFrameTime);
        topUp();
    }

    // Frames played untimed.
    void playFrames(int32_t frames)
    {
        for (int32_t i = 0; i < frames; i++) {
            betweenFrames();
            frame();
        }
    }

    bench::BenchWindow window{kWidth, kHeight};
    VMPtr<bench::IdleCanvas> canvas;
    VMPtr<MainGame> play;
};

// The value below which the given share of the times lies (nearest rank).
double percentile(std::vector<double> times, double share)
{
    if (times.empty())
        return 0;
    size_t rank = size_t(std::ceil(share * double(times.size())));
    rank = std::clamp<size_t>(rank, 1, times.size());
    std::nth_element(times.begin(), times.begin() + ptrdiff_t(rank - 1), times.end());
    return times[rank - 1];
}

// Three game-minutes of the heaviest field: the same frames every run, with
// the collections that so much play runs.
constexpr int32_t kTimedFrames = 3 * kFramesPerMinute;

void BM_PlayHeaviestFrame(benchmark::State& state)
{
    InVM vm;
    HeaviestField field;
    if (!field.window.open()) {
        state.SkipWithError("no main window");
        return;
    }
    // The stage's pictures are loaded by their first paints, as the game's
    // entering frames load them.
    field.playFrames(kFramesPerSecond);
    std::vector<double> frames;
    frames.reserve(kTimedFrames);
    FrameCost sum;
    int64_t enemyBullets = 0;
    int64_t playerBullets = 0;
    int64_t busySlots = 0;
    uint32_t collections = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.betweenFrames();
        enemyBullets += MainGame::enemyBullets->size();
        playerBullets += MainGame::playerBullets->size();
        for (int32_t i = 0; i < ClsEnemy::SLOTS; i++)
            busySlots += isBusy(MainGame::enemies, i) ? 1 : 0;
        uint32_t before = vm.collections();
        state.ResumeTiming();
        FrameCost cost = field.frame();
        state.SetIterationTime(cost.total());
        collections += vm.collections() - before;
        frames.push_back(cost.total());
        sum.update += cost.update;
        sum.paint += cost.paint;
        sum.present += cost.present;
    }
    double n = double(state.iterations());
    state.counters["update_us"] = sum.update * 1e6 / n;
    state.counters["paint_us"] = sum.paint * 1e6 / n;
    state.counters["present_us"] = sum.present * 1e6 / n;
    state.counters["p99_us"] = percentile(frames, 0.99) * 1e6;
    state.counters["worst_us"] = percentile(frames, 1.0) * 1e6;
    state.counters["collections"] = collections;
    state.counters["enemy_bullets"] = double(enemyBullets) / n;
    state.counters["player_bullets"] = double(playerBullets) / n;
    state.counters["enemy_slots"] = double(busySlots) / n;
}
BENCHMARK(BM_PlayHeaviestFrame)
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Resident kilobytes of this process.
double residentKB()
{
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// The Theil-Sen slope of points (x, y): the median of the slopes between
// every two points. Unlike a least-squares line it does not follow a few
// outliers far off the line.
double medianSlope(const std::vector<double>& x, const std::vector<double>& y)
{
    std::vector<double> slopes;
    for (size_t i = 0; i < x.size(); i++) {
        for (size_t j = i + 1; j < x.size(); j++) {
            if (x[j] != x[i])
                slopes.push_back((y[j] - y[i]) / (x[j] - x[i]));
        }
    }
    return slopes.empty() ? 0 : percentile(slopes, 0.5);
}

// The memory soak: an hour of play at 40 ms a frame on the heaviest field
// (collections, presenting and the virtual clock as in the frame above),
// after three warm-up minutes in which the heap fills up and is collected
// twice. Resident memory and the VM's live bytes are read as each
// collection ends. Resident memory draws a sawtooth: the platform gives the
// swept garbage back to the system at every other collection or so, and
// takes it again as the heap fills. Its floor is the least of each four
// readings in a row; a leak raises the floors, the sawtooth leaves them
// flat. The live bytes are judged reading by reading. Each trend is the
// Theil-Sen slope, in kB per game-minute, and one above the limit fails the
// run.
constexpr int32_t kSoakWarmUpMinutes = 3;
constexpr int32_t kSoakMinutes = 60;
constexpr size_t kReadingsPerFloor = 4;
// Floors rising this fast, 1 MB over the hour, are a leak: 11 bytes lost a
// frame. The heap's settling leaves a few kB an hour.
constexpr double kLeakKBPerMinute = 16;

// The least of each `width` readings in a row (a last, shorter run
// included), at the minute of the run's first.
void floorsOf(const std::vector<double>& minute, const std::vector<double>& kB, size_t width,
              std::vector<double>& floorMinute, std::vector<double>& floorKB)
{
    for (size_t start = 0; start < kB.size(); start += width) {
        size_t end = std::min(start + width, kB.size());
        floorMinute.push_back(minute[start]);
        floorKB.push_back(*std::min_element(kB.begin() + ptrdiff_t(start), kB.begin() + ptrdiff_t(end)));
    }
}

// The readings at the end of each collection while a soak records them.
struct SoakRecord {
    const int32_t* frame = nullptr;
    std::vector<double> minute;
    std::vector<double> residentKB;
    std::vector<double> liveKB;
};
SoakRecord* soakRecord = nullptr;

void collectAndRecord(VMInstance* vm)
{
    _VM_runCollector(vm);
    if (soakRecord) {
        soakRecord->minute.push_back(double(*soakRecord->frame) / kFramesPerMinute);
        soakRecord->residentKB.push_back(residentKB());
        soakRecord->liveKB.push_back(_VM_getHeapState().used / 1024.0);
    }
}

void BM_PlaySoak(benchmark::State& state)
{
    InVM vm;
    HeaviestField field;
    if (!field.window.open()) {
        state.SkipWithError("no main window");
        return;
    }
    int32_t frame = 0;
    SoakRecord record;
    record.frame = &frame;
    for (auto _ : state) {
        field.playFrames(kSoakWarmUpMinutes * kFramesPerMinute);
        soakRecord = &record;
        VMCollectHook collector = _VM_setCollectHook(&collectAndRecord);
        for (frame = 0; frame < kSoakMinutes * kFramesPerMinute; frame++)
            field.playFrames(1);
        _VM_setCollectHook(collector);
        soakRecord = nullptr;
    }
    if (record.minute.size() < 2) {
        state.SkipWithError("too few collections to judge a trend");
        return;
    }
    std::vector<double> floorMinute;
    std::vector<double> floorKB;
    floorsOf(record.minute, record.residentKB, kReadingsPerFloor, floorMinute, floorKB);
    double rss = medianSlope(floorMinute, floorKB);
    double live = medianSlope(record.minute, record.liveKB);
    state.counters["collections"] = double(record.minute.size());
    state.counters["rss_low_kB"] = percentile(record.residentKB, 0);
    state.counters["rss_high_kB"] = percentile(record.residentKB, 1);
    state.counters["rss_kB_per_min"] = rss;
    state.counters["live_kB"] = record.liveKB.back();
    state.counters["live_kB_per_min"] = live;
    if (rss > kLeakKBPerMinute || live > kLeakKBPerMinute) {
        char leak[160];
        std::snprintf(leak, sizeof leak,
                      "a leak: per game-minute, resident memory grows %.1f kB, live objects %.1f kB",
                      rss, live);
        state.SkipWithError(leak);
    }
}
BENCHMARK(BM_PlaySoak)->Iterations(1)->Unit(benchmark::kSecond);

// The yardstick: a plain loop writing every pixel of a 240 x 320 picture
// once, with the colour of its neighbour, as a frame's least paint.
void BM_PlayFramePlainFill(benchmark::State& state)
{
    std::vector<uint32_t> pixels(kWidth * kHeight, 0xFF000000u);
    for (auto _ : state) {
        for (size_t i = 1; i < pixels.size(); i++)
            pixels[i] = pixels[i - 1] + 1;
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PlayFramePlainFill)->Unit(benchmark::kMicrosecond);

// The mean and the 99th percentile within 0.4 ms; the worst frame, a
// collection's, within the frame time, so that no frame is late.
const vxbench::Ratio frameRatio("heaviest play frame, mean vs a plain fill", "BM_PlayHeaviestFrame",
                                "BM_PlayFramePlainFill", 400, nullptr, vxbench::Goal::Microseconds);
const vxbench::Ratio frameP99("heaviest play frame, 99th percentile", "BM_PlayHeaviestFrame",
                              "BM_PlayFramePlainFill", 400, nullptr, vxbench::Goal::Microseconds,
                              "p99_us");
const vxbench::Ratio frameWorst("heaviest play frame, worst", "BM_PlayHeaviestFrame",
                                "BM_PlayFramePlainFill", kFrameTime * 1000, nullptr,
                                vxbench::Goal::Microseconds, "worst_us");

} // namespace
