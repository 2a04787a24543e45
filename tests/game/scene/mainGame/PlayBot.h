#pragma once
// A player for the play scene. Between two frames it reads the play state
// the way a player sees the screen (the ship, the enemies, the enemy shots
// and coins, the boss's parts) and chooses the steering keys to hold for
// the next frame; the ship fires by itself.
//
// It plans a short way ahead. Shots fly on straight; planes go on as they
// moved in the last frame; a boss part goes on along the circle through its
// last places (a straight line when they lie on one). The keys act one frame
// late: the scene moves the ship by the keys of the frame before. Of the
// ways it could fly (one steer for a few frames, then another) it takes the
// one that meets nothing, or meets it latest, and ends nearest to where it
// wants to be: below the enemy or boss part it shoots at, within the reach
// of its weapon, and through the coins on the way. During a boss it first
// finds its way there on a map of the next frames, so that it passes the
// parts by their gaps and stays only where they leave it room; a part that
// takes no damage while the ship shoots at it is left for a while.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

#include "vm/VMArray.h"

namespace playtest {

// The steering keys of one frame: -1, 0 or 1 on each axis (left and up
// negative).
struct Steer {
    int32_t dx = 0;
    int32_t dy = 0;
    bool operator==(const Steer&) const = default;
};

class PlayBot {
public:
    // A new stage: nothing seen yet.
    void reset();
    // The keys for the next frame, from the play state the last frame left.
    Steer decide();

    // A first try: the bot flies at what it shoots and heeds no shot and
    // no plane.
    bool careless = false;

private:
    static constexpr int32_t kAbsent = INT32_MIN;
    // The boxes of a boss part's picture that hurt the ship; read per part
    // at the most.
    static constexpr int32_t kTouchBox = 14;
    static constexpr int32_t kMaxBoxes = 8;
    // Pixels kept between the ship's box and a shot, a plane's centre, a
    // part.
    static constexpr int32_t kShotMargin = 3;
    static constexpr int32_t kPlaneMargin = 8;
    static constexpr int32_t kPartMargin = 5;
    // A step longer than this is a new place, not a move.
    static constexpr int32_t kJump = 24;
    // The row the ship keeps when its weapon reaches the top of the screen.
    static constexpr int32_t kLowRow = 272;
    // A coin this near the ship's path is taken.
    static constexpr int32_t kCoinReach = 18;
    // Enemy kinds shot first: the heavy one that holds the waves back and
    // the one that chases the ship.
    static constexpr int32_t kHeavyKind = 2;
    static constexpr int32_t kChaserKind = 4;
    // Frames planned ahead.
    static constexpr int32_t kHorizon = 12;
    // Frames the map of the boss's parts looks ahead; frames a place to
    // stay must stay clear.
    static constexpr int32_t kLayers = 48;
    static constexpr int32_t kSafe = 36;
    // The map's cells of kCell pixels: a frame's step of the ship.
    static constexpr int32_t kCell = 6;
    static constexpr int32_t kCols = 240 / kCell;
    static constexpr int32_t kRows = 320 / kCell + 1;
    static constexpr int32_t kCells = kCols * kRows;
    // Places of a boss part kept, the latest first.
    static constexpr int32_t kTrail = 5;
    // Frames below a part without hurting it, then frames it is left.
    static constexpr int32_t kIdleFrames = 40;
    static constexpr int32_t kLeftFrames = 150;

    // Where something that can hit the ship will be after each of the next
    // frames (shots and planes up to kHorizon, parts up to kLayers - 1): a
    // shot's pixel, a plane's centre, a part's rectangle with its step in
    // the last frame.
    struct Threat {
        enum Kind { SHOT, PLANE, PART } kind = SHOT;
        std::array<int32_t, kLayers> x{};
        std::array<int32_t, kLayers> y{};
        int32_t w = 0, h = 0;
        int32_t vx = 0, vy = 0;
    };
    // A threat as the ship's centres at which it meets the ship in each
    // frame (open bounds), and whether it meets the ship where it stood the
    // frame before (planes and parts move before the ship).
    struct Zone {
        int32_t lag = 0;
        std::array<int32_t, kHorizon + 1> xl{}, xh{}, yl{}, yh{};
    };
    struct Coin {
        std::array<int32_t, kHorizon + 1> x{};
        std::array<int32_t, kHorizon + 1> y{};
    };
    // Where the ship wants to be: a point, and how far off its x the ship
    // may be and still hit what it aims at.
    struct Aim {
        int32_t x = 0, y = 0, slack = 0;
    };

    // How far above the ship the selected weapon hurts: the gun and the
    // laser the whole screen; the flame as far as it burns, the missiles as
    // far as they seek, the bombs where they burst.
    static int32_t weaponReach();
    // How far a part that moved (vx, vy) in the last frame could stray from
    // its predicted course by frame t, were it to turn.
    static int32_t turnMargin(int32_t vx, int32_t vy, int32_t t);
    // An enemy in slot i: neither free nor destroyed.
    static bool enemyThere(int32_t i);
    // The boss parts' places, this frame's first.
    void trackParts();
    // Where part i will have moved by each of the next kLayers frames.
    void predictPart(int32_t i, std::array<int32_t, kLayers>& dx,
                     std::array<int32_t, kLayers>& dy) const;
    // Enemy i's step in the last frame; 0 when it was not there.
    void enemyStep(int32_t i, int32_t x, int32_t y, int32_t& dx, int32_t& dy) const;
    void collectThreats(int32_t shipX, int32_t shipY);
    Aim aim(int32_t shipX, int32_t shipY);
    // During the boss: the map of the ship's places that the parts leave
    // clear in each of the next kLayers frames, and the frames the ship
    // takes to each place.
    void mapAround(int32_t shipX, int32_t shipY);
    bool closedAt(int32_t cell, int32_t t) const
    {
        return closed[std::min(t, kLayers - 1) * kCells + cell] != 0;
    }
    // Frames from t on that a place stays clear, up to kSafe.
    int32_t clearFrom(int32_t cell, int32_t t) const;
    // The way to the nearest place below a part that shots can still break
    // and that stays clear; without one, to the place that stays clear
    // longest.
    Aim routeToBoss(int32_t shipX, int32_t shipY);
    Zone zoneOf(const Threat& th) const;
    // The steer of the best way to fly towards `to`.
    Steer plan(int32_t shipX, int32_t shipY, Aim to);
    // The enemies' places, for the next frame.
    void remember();

    std::vector<Threat> threats;
    std::vector<Coin> coins;
    // Where each enemy slot stood after the last frame, and the last places
    // of each boss part (INT32_MIN: not there).
    std::vector<int32_t> enemyX, enemyY;
    std::vector<std::array<int32_t, kTrail>> partX, partY;
    Steer last;
    // The enemy shot at in the last frame (-1: none).
    int32_t lastEnemy = -1;
    int32_t frameCount = 0;
    // Per boss part: hit points at the last frame, frames the ship has
    // stood below it since they last changed, the frame until which it is
    // left alone.
    std::vector<int32_t> partHp, partIdle, partLeftUntil;
    // The ship's box as an offset from its centre and a size; half its
    // picture, which the screen's edges stop.
    int32_t boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    int32_t halfW = 0, halfH = 0;
    // Per frame ahead and cell: closed to the ship. Per cell: frames from
    // the ship's cell (-1: not reached); the cell the way came from.
    std::vector<uint8_t> closed;
    std::vector<int16_t> steps;
    std::vector<int16_t> cameFrom;
    // The touch boxes of one part, as its picture gives them.
    VMStatic<VMArray<int32_t, 1>> touchBoxes;
};

} // namespace playtest
