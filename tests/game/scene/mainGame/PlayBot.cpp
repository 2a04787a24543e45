/*
 * Steers the ship in play for scripted play tests, deciding one steer each frame. decide reads the
 * ship's box and collects threats: enemy shots projected straight on in 1/32-pixel units, enemy
 * planes moved by their last-frame step, and boss parts predicted along a circle or a line. It
 * also collects the paths of falling coins. aim then picks a point: a route under a boss part, the
 * enemy easiest to shoot, or the nearest coin. plan scores two-segment moves over the horizon by
 * hits, distance to that point and coins met. Enemy places, part trails, idle counts, the last
 * steer and the frame count carry over between calls.
 */
#include "game/scene/mainGame/PlayBot.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "scene/mainGame/MainGame.h"
#include "scene/mainGame/weapon/ClsResources.h"

using scene::mainGame::ClsEnemy;
using scene::mainGame::ClsPlayer;
using scene::mainGame::MainGame;
using scene::mainGame::boss::ClsBoss;
using scene::mainGame::weapon::ClsBullet;
using scene::mainGame::weapon::ClsResources;

namespace playtest {

namespace {
// Only this file's aliases; the bot's rules are its class's.
using IntArray = VMArray<int32_t, 1>;
} // namespace

// Kinds 1, 2 and 4 give 80, 110 and 100. Every other kind gives 300. aim and routeToBoss use this
// as the vertical distance the ship may keep below a target.
int32_t PlayBot::weaponReach()
{
    switch (ClsPlayer::weaponKind) {
    case 1: return 80;
    case 2: return 110;
    case 4: return 100;
    default: return 300;
    }
}

// The look-ahead is capped at 12 frames. For example, vx = 3, vy = -4 and t = 20 give 7 * 12 / 4 =
// 21 pixels of extra margin.
int32_t PlayBot::turnMargin(int32_t vx, int32_t vy, int32_t t)
{
    return (std::abs(vx) + std::abs(vy)) * std::min(t, 12) / 4;
}

// A slot counts only if it is in use and still has hit points, so a dying enemy is no longer
// tracked.
bool PlayBot::enemyThere(int32_t i)
{
    VMPtr<ClsEnemy> e = MainGame::enemies;
    return e->getItemFrame(i) != ClsEnemy::FREE_FRAME && e->getHp(i) > 0;
}

void PlayBot::reset()
{
    threats.clear();
    coins.clear();
    // Every enemy slot starts as absent, so the first frame sees no movement for any enemy.
    enemyX.assign(ClsEnemy::SLOTS, kAbsent);
    enemyY.assign(ClsEnemy::SLOTS, kAbsent);
    partX.clear();
    partY.clear();
    partHp.clear();
    partIdle.clear();
    partLeftUntil.clear();
    // The held steer is reset to its default, which plan treats as the keys held when predicting
    // the next frame.
    last = {};
    lastEnemy = -1;
    frameCount = 0;
}

// Runs at the end of each decide, so the next frame's enemyStep compares against the places seen
// in this frame.
void PlayBot::remember()
{
    VMPtr<ClsEnemy> e = MainGame::enemies;
    enemyX.assign(ClsEnemy::SLOTS, kAbsent);
    enemyY.assign(ClsEnemy::SLOTS, kAbsent);
    for (int32_t i = 0; e != nullptr && i < ClsEnemy::SLOTS; i++) {
        if (enemyThere(i)) {
            enemyX[i] = e->getX(i);
            enemyY[i] = e->getY(i);
        }
    }
}

// The step an enemy made since the last frame. It stays zero when the slot was empty then, or when
// either axis changed by kJump or more, which is taken as a different enemy in the slot. For
// example, (100, 50) followed by (103, 54) gives a step of (3, 4) while kJump is above 4.
void PlayBot::enemyStep(int32_t i, int32_t x, int32_t y, int32_t& dx, int32_t& dy) const
{
    dx = dy = 0;
    if (enemyX[i] != kAbsent && std::abs(x - enemyX[i]) < kJump &&
        std::abs(y - enemyY[i]) < kJump) {
        dx = x - enemyX[i];
        dy = y - enemyY[i];
    }
}

// Index 0 is the newest place. Each call shifts the trail back by one and writes the current
// place, or kAbsent for an inactive part. decide calls this before checking the ship, so trails
// keep up even while the ship is not in play.
void PlayBot::trackParts()
{
    VMPtr<ClsBoss> boss = MainGame::bossOf(MainGame::stage);
    int32_t parts = boss != nullptr ? boss->nextItem : 0;
    std::array<int32_t, kTrail> none;
    none.fill(kAbsent);
    // resize keeps the trails of parts already seen and fills any new part's trail with kAbsent.
    partX.resize(parts, none);
    partY.resize(parts, none);
    for (int32_t i = 0; i < parts; i++) {
        for (int32_t k = kTrail - 1; k > 0; k--) {
            partX[i][k] = partX[i][k - 1];
            partY[i][k] = partY[i][k - 1];
        }
        bool there = !boss->isInactive(i);
        partX[i][0] = there ? boss->getX(i) : kAbsent;
        partY[i][0] = there ? boss->getY(i) : kAbsent;
        // A jump larger than kJump wipes everything older than the newest place. A prediction then
        // never spans a move that was not flight.
        if (partX[i][1] != kAbsent && (std::abs(partX[i][0] - partX[i][1]) > kJump ||
                                       std::abs(partY[i][0] - partY[i][1]) > kJump)) {
            for (int32_t k = 1; k < kTrail; k++)
                partX[i][k] = partY[i][k] = kAbsent;
        }
    }
}

// Gives, for each layer t, the offset from the part's current place. All offsets stay zero unless
// at least the two newest places are known.
void PlayBot::predictPart(int32_t i, std::array<int32_t, kLayers>& dx,
                          std::array<int32_t, kLayers>& dy) const
{
    dx.fill(0);
    dy.fill(0);
    if (i >= int32_t(partX.size()) || partX[i][0] == kAbsent || partX[i][1] == kAbsent)
        return;
    // The oldest place known, up to kTrail - 1 frames back, and one between.
    int32_t back = 1;
    while (back + 1 < kTrail && partX[i][back + 1] != kAbsent)
        back++;
    // With back = 1, mid is 0, the newest place itself. The mid > 0 test below then sends the part
    // along the straight line.
    int32_t mid = back / 2;
    double x0 = partX[i][0], y0 = partY[i][0];
    double xm = partX[i][mid], ym = partY[i][mid];
    double xb = partX[i][back], yb = partY[i][back];
    // Along the circle through the three places, at the same angle a frame.
    double d = 2 * (x0 * (ym - yb) + xm * (yb - y0) + xb * (y0 - ym));
    if (mid > 0 && std::abs(d) > 1.0) {
        double s0 = x0 * x0 + y0 * y0, sm = xm * xm + ym * ym, sb = xb * xb + yb * yb;
        double cx = (s0 * (ym - yb) + sm * (yb - y0) + sb * (y0 - ym)) / d;
        double cy = (s0 * (xb - xm) + sm * (x0 - xb) + sb * (xm - x0)) / d;
        double r = std::hypot(x0 - cx, y0 - cy);
        // A radius of 200 or more is flown as a straight line.
        if (r < 200) {
            double a0 = std::atan2(y0 - cy, x0 - cx);
            double turn = a0 - std::atan2(yb - cy, xb - cx);
            // The turn is brought into the range from -pi to pi, so w = turn / back is the
            // shortest angle per frame, not one that goes the long way round.
            while (turn > M_PI)
                turn -= 2 * M_PI;
            while (turn < -M_PI)
                turn += 2 * M_PI;
            double w = turn / back;
            for (int32_t t = 1; t < kLayers; t++) {
                dx[t] = int32_t(std::lround(cx + r * std::cos(a0 + w * t) - x0));
                dy[t] = int32_t(std::lround(cy + r * std::sin(a0 + w * t) - y0));
            }
            return;
        }
    }
    // Nearly a line: straight on.
    double vx = (x0 - xb) / back, vy = (y0 - yb) / back;
    for (int32_t t = 1; t < kLayers; t++) {
        dx[t] = int32_t(std::lround(vx * t));
        dy[t] = int32_t(std::lround(vy * t));
    }
}

void PlayBot::collectThreats(int32_t shipX, int32_t shipY)
{
    // Allocated once and reused each frame, with five ints per box. Offsets 0 to 3 are read as x,
    // y, width and height.
    if (touchBoxes == nullptr)
        touchBoxes = IntArray::newArray(5 * kMaxBoxes);
    threats.clear();
    coins.clear();
    // Farther than this, nothing reaches the ship within the horizon.
    auto near = [&](int32_t x, int32_t y, int32_t reach) {
        return std::abs(x - shipX) < reach && std::abs(y - shipY) < reach;
    };
    VMPtr<tq::util::ArrayList> shots = MainGame::enemyBullets;
    for (int32_t k = 0; shots != nullptr && k < shots->size(); k++) {
        VMPtr<ClsBullet> b = vm_cast<ClsBullet>(shots->get(k));
        if (b->dead)
            continue;
        if (b->pickup) {
            // A coin bursts out, slowing down, then sinks.
            VMPtr<ClsResources> c = vm_cast<ClsResources>(b);
            Coin coin;
            int32_t x = c->x, y = c->y, vx = c->vx, vy = c->vy, phase = c->phase;
            // Repeats the coin's own motion in 1/32-pixel units. In phase 0 the speed halves each
            // frame until both axes are under SETTLE_SPEED, and after that it falls straight at
            // frameTime * fallStep.
            for (int32_t t = 0; t <= kHorizon; t++) {
                coin.x[t] = x >> 5;
                coin.y[t] = y >> 5;
                if (phase == 0) {
                    vx /= 2;
                    vy /= 2;
                    if (std::abs(vx) < ClsResources::SETTLE_SPEED &&
                        std::abs(vy) < ClsResources::SETTLE_SPEED)
                        phase = 1;
                } else {
                    vx = 0;
                    vy = ui::MyObject::frameTime * c->fallStep;
                }
                x += vx;
                y += vy;
            }
            // Only coins whose current place is within the screen height are kept, so coins
            // already gone below are not chased.
            if (coin.y[0] >= 0 && coin.y[0] <= ClsBullet::SCREEN_HEIGHT)
                coins.push_back(coin);
            continue;
        }
        // Speed in whole pixels per frame. For example, vx = -64 and vy = 160 give 160 >> 5 = 5,
        // so the shot counts when it is within 100 + 5 * kHorizon of the ship.
        int32_t speed = std::max(std::abs(b->vx), std::abs(b->vy)) >> 5;
        if (!near(b->x >> 5, b->y >> 5, 100 + speed * kHorizon))
            continue;
        Threat shot;
        for (int32_t t = 0; t <= kHorizon; t++) {
            // Each place is shifted after multiplying, so fractions of a pixel add up over t
            // instead of being lost each frame.
            shot.x[t] = (b->x + b->vx * t) >> 5;
            shot.y[t] = (b->y + b->vy * t) >> 5;
        }
        threats.push_back(shot);
    }

    // Every slot: the manager's item counter is its spawn cursor, not a
    // count.
    VMPtr<ClsEnemy> e = MainGame::enemies;
    for (int32_t i = 0; e != nullptr && i < ClsEnemy::SLOTS; i++) {
        if (!enemyThere(i))
            continue;
        int32_t x = e->getX(i), y = e->getY(i), dx, dy;
        enemyStep(i, x, y, dx, dy);
        // Enemy places are read in whole pixels, unlike the shots, so no shift is applied.
        if (!near(x, y, 120 + (std::abs(dx) + std::abs(dy)) * kHorizon))
            continue;
        Threat plane;
        plane.kind = Threat::PLANE;
        for (int32_t t = 0; t <= kHorizon; t++) {
            plane.x[t] = x + dx * t;
            plane.y[t] = y + dy * t;
        }
        threats.push_back(plane);
    }

    VMPtr<ClsBoss> boss = MainGame::bossOf(MainGame::stage);
    for (int32_t i = 0; MainGame::bossStarted && boss != nullptr && i < boss->nextItem; i++) {
        if (boss->isInactive(i))
            continue;
        std::array<int32_t, kLayers> dx, dy;
        predictPart(i, dx, dy);
        // Every touch box of the part's picture (an arm has several).
        int32_t boxes = 1;
        VMPtr<tq::AnimPlayer> look = boss->players->get(i);
        if (look != nullptr) {
            // The picture's rectangles are moved by the player's position, giving screen places.
            // Without a picture, one box comes from the item itself.
            boxes = std::min(look->getCollisionRects(touchBoxes, kTouchBox), kMaxBoxes);
            for (int32_t b = 0; b < boxes; b++) {
                (*touchBoxes)[5 * b] += look->getPosX();
                (*touchBoxes)[5 * b + 1] += look->getPosY();
            }
        } else {
            boss->getItemBoxInto(i, kTouchBox, touchBoxes);
        }
        for (int32_t b = 0; b < boxes; b++) {
            Threat part;
            part.kind = Threat::PART;
            part.w = (*touchBoxes)[5 * b + 2];
            part.h = (*touchBoxes)[5 * b + 3];
            // Boxes with zero or negative size are dropped and never become threats.
            if (part.w <= 0 || part.h <= 0)
                continue;
            // The first-frame step is kept only for the turn margin, which grows with the part's
            // speed.
            part.vx = dx[1];
            part.vy = dy[1];
            for (int32_t t = 0; t < kLayers; t++) {
                part.x[t] = (*touchBoxes)[5 * b] + dx[t];
                part.y[t] = (*touchBoxes)[5 * b + 1] + dy[t];
            }
            threats.push_back(part);
        }
    }
}

PlayBot::Aim PlayBot::aim(int32_t shipX, int32_t shipY)
{
    VMPtr<ClsBoss> boss = MainGame::bossOf(MainGame::stage);
    // During an unbeaten boss fight the ship goes by the route when the boss state is 1. In any
    // other state it waits at the centre of kLowRow.
    if (MainGame::bossStarted && boss != nullptr && !MainGame::bossDefeated) {
        if (boss->getState() == 1)
            return routeToBoss(shipX, shipY);
        return {ClsBullet::SCREEN_WIDTH / 2, kLowRow, 0};
    }

    // The enemy easiest to shoot: above the ship, on the screen, near its
    // column.
    int32_t reach = weaponReach();
    VMPtr<ClsEnemy> e = MainGame::enemies;
    int32_t best = -1;
    int32_t bestScore = INT32_MAX;
    int32_t bestX = 0;
    for (int32_t i = 0; e != nullptr && i < ClsEnemy::SLOTS; i++) {
        if (!enemyThere(i) || e->isInactive(i))
            continue;
        int32_t x = e->getX(i), y = e->getY(i), dx, dy;
        // Only enemies on the screen and at least 24 pixels above the ship are aimed at.
        if (x < 0 || x > ClsBullet::SCREEN_WIDTH || y < 0 || y > shipY - 24)
            continue;
        enemyStep(i, x, y, dx, dy);
        // Leads the target by six frames of its last step, held within the screen width.
        int32_t lead = std::clamp(x + dx * 6, 0, ClsBullet::SCREEN_WIDTH);
        // For example, lead 130, ship at 120, enemy at y 60, ship at y 260 and reach 80 score 10 +
        // 120 * 2 = 250. The heavy kind or the chaser takes 80 off, giving 170.
        int32_t score = std::abs(lead - shipX) + std::max(0, shipY - y - reach) * 2;
        // The heavy one and the chaser first; the one shot at last before
        // a new one.
        int32_t kind = (*e->kind)[i];
        if (kind == kHeavyKind || kind == kChaserKind)
            score -= 80;
        if (i == lastEnemy)
            score -= 30;
        if (score < bestScore) {
            bestScore = score;
            best = i;
            bestX = lead;
        }
    }
    // Stored even when no enemy was found, so the bonus for the last target is dropped once
    // nothing is left.
    lastEnemy = best;
    if (best >= 0) {
        // Below it, as low as the weapon still reaches it.
        VMPtr<IntArray> r = e->getItemBox(best, 0);
        // Steers below the target by 12 pixels plus three quarters of the reach, kept between 150
        // and kLowRow. Half the target's box width minus 3 is allowed as horizontal slack.
        return {std::clamp(bestX, 10, 230),
                std::clamp(e->getY(best) + 12 + reach * 3 / 4, 150, kLowRow),
                std::max(0, (*r)[2] / 2 - 3)};
    }
    // Nothing to shoot: the nearest coin low enough to meet.
    Aim to{ClsBullet::SCREEN_WIDTH / 2, kLowRow, 0};
    int32_t bestCoin = INT32_MAX;
    for (const Coin& c : coins) {
        int32_t d = std::abs(c.x[kHorizon] - shipX) + std::abs(c.y[kHorizon] - shipY);
        // Only coins that will be lower than 150 at the horizon count. Their y target is held
        // between 180 and kLowRow + 20.
        if (c.y[kHorizon] > 150 && d < bestCoin) {
            bestCoin = d;
            to.x = std::clamp(c.x[kHorizon], 10, 230);
            to.y = std::clamp(c.y[kHorizon], 180, kLowRow + 20);
        }
    }
    return to;
}

void PlayBot::mapAround(int32_t shipX, int32_t shipY)
{
    // The grid has kLayers time layers of kCells cells each, and closed[t * kCells + cell] says
    // whether the cell is shut at frame t.
    closed.resize(kLayers * kCells);
    auto centre = [](int32_t k) { return k * kCell + kCell / 2; };
    // The smallest cell index whose centre lies above v.
    auto firstAbove = [](int32_t v) {
        int32_t k = v - kCell / 2;
        return (k >= 0 ? k / kCell : -((-k + kCell - 1) / kCell)) + 1;
    };
    // The places off the screen, in every frame.
    for (int32_t r = 0; r < kRows; r++) {
        for (int32_t c = 0; c < kCols; c++) {
            int32_t x = centre(c), y = centre(r);
            // Shuts the centres where the ship's half width or half height would reach past an
            // edge of the screen.
            closed[r * kCols + c] = x < halfW || x > ClsBullet::SCREEN_WIDTH - halfW ||
                                    y < halfH || y > ClsBullet::SCREEN_HEIGHT - halfH;
        }
    }
    for (int32_t t = 1; t < kLayers; t++)
        std::copy(closed.begin(), closed.begin() + kCells, closed.begin() + t * kCells);
    // A part's rectangle closes every centre from which the ship's box
    // would overlap it.
    for (const Threat& th : threats) {
        if (th.kind != Threat::PART)
            continue;
        for (int32_t t = 0; t < kLayers; t++) {
            int32_t m = kPartMargin + 2 + turnMargin(th.vx, th.vy, t);
            int32_t left = th.x[t] - boxX - boxW - m, right = th.x[t] + th.w - boxX + m;
            int32_t top = th.y[t] - boxY - boxH - m, bottom = th.y[t] + th.h - boxY + m;
            // The cells closed are those whose centres lie strictly between the expanded left and
            // right, and the same for rows. This is the same strict overlap that firstHit tests.
            int32_t c0 = std::max(0, firstAbove(left));
            int32_t c1 = std::min(kCols - 1, firstAbove(right - 1) - 1);
            int32_t r0 = std::max(0, firstAbove(top));
            int32_t r1 = std::min(kRows - 1, firstAbove(bottom - 1) - 1);
            for (int32_t r = r0; r <= r1 && c0 <= c1; r++)
                std::fill_n(closed.begin() + t * kCells + r * kCols + c0, c1 - c0 + 1, uint8_t(1));
        }
    }
    // Each step a frame, to each place as soon as it is open.
    steps.assign(kCells, -1);
    cameFrom.assign(kCells, -1);
    // Out-of-grid ship positions are held to the edge cells, so the search always has a start.
    int32_t start = std::clamp(shipY / kCell, 0, kRows - 1) * kCols +
                    std::clamp(shipX / kCell, 0, kCols - 1);
    std::vector<int32_t> queue{start};
    steps[start] = 0;
    for (size_t q = 0; q < queue.size(); q++) {
        int32_t cell = queue[q];
        int32_t r = cell / kCols, c = cell % kCols;
        for (int32_t dr = -1; dr <= 1; dr++) {
            for (int32_t dc = -1; dc <= 1; dc++) {
                int32_t nr = r + dr, nc = c + dc;
                if (nr < 0 || nr >= kRows || nc < 0 || nc >= kCols)
                    continue;
                int32_t next = nr * kCols + nc;
                if (steps[next] >= 0 || closedAt(next, steps[cell] + 1))
                    continue;
                steps[next] = int16_t(steps[cell] + 1);
                cameFrom[next] = int16_t(cell);
                queue.push_back(next);
            }
        }
    }
}

// Counts the frames, from frame t on and at most kSafe, that the cell stays open.
int32_t PlayBot::clearFrom(int32_t cell, int32_t t) const
{
    int32_t n = 0;
    while (n < kSafe && !closedAt(cell, t + n))
        n++;
    return n;
}

PlayBot::Aim PlayBot::routeToBoss(int32_t shipX, int32_t shipY)
{
    VMPtr<ClsBoss> boss = MainGame::bossOf(MainGame::stage);
    mapAround(shipX, shipY);
    int32_t reach = weaponReach();
    int32_t parts = boss->nextItem;
    // Parts that shots can still break: destructible ones while any is left.
    auto breakable = [&](int32_t i, bool destructibleOnly) {
        return !boss->isInactive(i) && !boss->isInvulnerable(i) && boss->getHp(i) > 0 &&
               (!destructibleOnly || (*boss->kind)[i] == ClsBoss::KIND_DESTRUCTIBLE);
    };
    bool destructibleLeft = false;
    for (int32_t i = 0; i < parts; i++)
        destructibleLeft = destructibleLeft || breakable(i, true);
    // A part under which the ship has stood for a while without taking any
    // of its hit points away takes no damage now: others first.
    partHp.resize(parts, 0);
    partIdle.resize(parts, 0);
    partLeftUntil.resize(parts, 0);
    bool anyToShoot = false;
    for (int32_t i = 0; i < parts; i++) {
        int32_t hp = boss->getHp(i);
        VMPtr<IntArray> r = boss->getItemBox(i, 0);
        bool under = (*r)[2] > 0 && shipX > (*r)[0] && shipX < (*r)[0] + (*r)[2] &&
                     shipY > (*r)[1] + (*r)[3] && shipY < (*r)[1] + (*r)[3] + reach;
        // Counts frames spent under the part's box, within reach, with its hit points unchanged.
        // More than kIdleFrames sets the part aside for kLeftFrames.
        partIdle[i] = under && hp == partHp[i] ? partIdle[i] + 1 : 0;
        partHp[i] = hp;
        if (partIdle[i] > kIdleFrames) {
            partLeftUntil[i] = frameCount + kLeftFrames;
            partIdle[i] = 0;
        }
        anyToShoot = anyToShoot ||
                     (breakable(i, destructibleLeft) && partLeftUntil[i] <= frameCount);
    }
    int32_t goal = -1;
    int32_t goalCost = INT32_MAX;
    Aim under;
    for (int32_t i = 0; i < parts; i++) {
        // A part set aside is skipped only while some other part is still a target. When all are
        // set aside, they all count again.
        if (!breakable(i, destructibleLeft) || (anyToShoot && partLeftUntil[i] > frameCount))
            continue;
        VMPtr<IntArray> r = boss->getItemBox(i, 0);
        int32_t px = boss->getX(i);
        int32_t bottom = (*r)[3] > 0 ? (*r)[1] + (*r)[3] : boss->getY(i);
        // Below the part, in its column, within the weapon's reach, where
        // the ship can stay; not too near the part, where its shots come
        // thickest; the lower parts a little first.
        for (int32_t c = std::max(0, (px - 5) / kCell); c < kCols && c * kCell <= px + 5; c++) {
            for (int32_t row = std::max(0, (bottom + 8) / kCell);
                 row < kRows && row * kCell <= bottom + reach; row++) {
                int32_t cell = row * kCols + c;
                if (steps[cell] < 0 || clearFrom(cell, steps[cell]) < kSafe)
                    continue;
                // For example, 4 steps, a row 40 pixels under a bottom of 100 (within 48, so +30)
                // and bottom / 8 = 12 give 22. Lower parts are favoured.
                int32_t cost = steps[cell] + (row * kCell < bottom + 48 ? 30 : 0) - bottom / 8;
                if (cost < goalCost) {
                    goalCost = cost;
                    goal = cell;
                    under = {px, row * kCell + kCell / 2, std::max(0, (*r)[2] / 2 - 3)};
                }
            }
        }
    }
    // With no cell under any part, the bot goes to any reached cell, paying 20 for each frame
    // short of kSafe that it stays open.
    if (goal < 0) {
        under = {};
        for (int32_t cell = 0; cell < kCells; cell++) {
            if (steps[cell] < 0)
                continue;
            int32_t cost = steps[cell] + (kSafe - clearFrom(cell, steps[cell])) * 20;
            if (cost < goalCost) {
                goalCost = cost;
                goal = cell;
            }
        }
    }
    if (goal < 0)
        return {ClsBullet::SCREEN_WIDTH / 2, kLowRow, 0};
    // Near: below the part itself; else a little way along the way there.
    if (steps[goal] <= 6 && under.y > 0)
        return under;
    int32_t cell = goal;
    // Walks back along the path to the cell reached in 6 frames, a waypoint on the way to the
    // goal.
    while (steps[cell] > 6)
        cell = cameFrom[cell];
    return {(cell % kCols) * kCell + kCell / 2, (cell / kCols) * kCell + kCell / 2, 0};
}

PlayBot::Zone PlayBot::zoneOf(const Threat& th) const
{
    Zone z;
    // Shots are compared with the ship as planned for the same frame t. Planes and parts are
    // compared with the ship one frame earlier.
    z.lag = th.kind == Threat::SHOT ? 0 : 1;
    for (int32_t t = 1; t <= kHorizon; t++) {
        // A moving part may turn: the farther ahead, the wider.
        int32_t m = th.kind == Threat::SHOT    ? kShotMargin
                    : th.kind == Threat::PLANE ? kPlaneMargin
                                               : kPartMargin + turnMargin(th.vx, th.vy, t);
        // The ranges of ship positions whose box would overlap the threat's box at frame t,
        // widened by the margin.
        z.xl[t] = th.x[t] - boxX - boxW - m;
        z.xh[t] = th.x[t] + th.w - boxX + m;
        z.yl[t] = th.y[t] - boxY - boxH - m;
        z.yh[t] = th.y[t] + th.h - boxY + m;
    }
    return z;
}

Steer PlayBot::plan(int32_t shipX, int32_t shipY, Aim to)
{
    // Ship speed in 1/32-pixel units per frame; move shifts it back to pixels.
    int32_t speed = ui::MyObject::frameTime * ClsPlayer::SHIP_SPEED;
    // The ship as the scene moves it, kept on the screen.
    auto move = [&](int32_t& x, int32_t& y, Steer s) {
        x = std::clamp(x + ((s.dx * speed) >> 5), halfW, ClsBullet::SCREEN_WIDTH - halfW);
        y = std::clamp(y + ((s.dy * speed) >> 5), halfH, ClsBullet::SCREEN_HEIGHT - halfH);
    };
    // Only what can come near the ship within the horizon counts.
    int32_t perFrame = ((speed + 31) >> 5) + 1;
    std::vector<Zone> zones;
    for (const Threat& th : threats) {
        for (int32_t t = 1; t <= kHorizon; t++) {
            int32_t r = perFrame * t + 40 + kPartMargin + turnMargin(th.vx, th.vy, t);
            if (th.x[t] < shipX + r && th.x[t] + th.w > shipX - r && th.y[t] < shipY + r &&
                th.y[t] + th.h > shipY - r) {
                zones.push_back(zoneOf(th));
                break;
            }
        }
    }
    std::vector<const Coin*> nearCoins;
    for (const Coin& c : coins) {
        int32_t r = perFrame * kHorizon + kCoinReach;
        if (std::abs(c.x[kHorizon] - shipX) < r && std::abs(c.y[kHorizon] - shipY) < r)
            nearCoins.push_back(&c);
    }
    // Where the threat first meets the ship flown along xs, ys; 0 for never.
    auto firstHit = [](const Zone& z, const int32_t* xs, const int32_t* ys) {
        for (int32_t t = 1; t <= kHorizon; t++) {
            int32_t x = xs[t - z.lag], y = ys[t - z.lag];
            if (x > z.xl[t] && x < z.xh[t] && y > z.yl[t] && y < z.yh[t])
                return t;
        }
        return 0;
    };

    // Steer m1 is used for the first k1 frames and m2 after them. The skip below leaves 9 * (4 * 8
    // + 1) = 297 distinct trajectories.
    static const Steer kMoves[] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                   {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    static const int32_t kFirstLengths[] = {1, 2, 4, 7, kHorizon};
    int64_t bestCost = INT64_MAX;
    Steer best;
    int32_t xs[kHorizon + 1], ys[kHorizon + 1];
    for (const Steer& m1 : kMoves) {
        for (int32_t k1 : kFirstLengths) {
            for (const Steer& m2 : kMoves) {
                // Each way once: one that keeps its first steer is the one
                // of full length.
                if ((k1 == kHorizon) != (m2 == m1))
                    continue;
                // The next frame moves the ship by the keys already held.
                xs[0] = xs[1] = shipX;
                ys[0] = ys[1] = shipY;
                move(xs[1], ys[1], last);
                for (int32_t t = 2; t <= kHorizon; t++) {
                    xs[t] = xs[t - 1];
                    ys[t] = ys[t - 1];
                    move(xs[t], ys[t], t - 1 <= k1 ? m1 : m2);
                }
                // A meeting soon outweighs everything; a later one less.
                int64_t cost = 0;
                for (const Zone& z : zones) {
                    int32_t t = firstHit(z, xs, ys);
                    if (t > 0)
                        cost += int64_t(kHorizon + 2 - t) * (kHorizon + 2 - t) * 10000;
                }
                auto away = [&](int32_t t) {
                    // Horizontal distance counts only beyond the slack, plus 4 if any. Vertical
                    // distance counts at half.
                    int32_t off = std::max(0, std::abs(xs[t] - to.x) - to.slack);
                    return off + (off > 0 ? 4 : 0) + std::abs(ys[t] - to.y) / 2;
                };
                cost += away(kHorizon) * 4 + away(4) * 2;
                for (const Coin* c : nearCoins) {
                    for (int32_t t = 1; t <= kHorizon; t++) {
                        if (std::abs(xs[t] - c->x[t]) < kCoinReach &&
                            std::abs(ys[t] - c->y[t]) < kCoinReach) {
                            // Each coin met at some frame takes off 120, once per coin.
                            cost -= 120;
                            break;
                        }
                    }
                }
                // Breaks ties in favour of keeping the last steer, so the ship does not twitch
                // between equal moves.
                if (m1 == last)
                    cost -= 1;
                if (cost < bestCost) {
                    bestCost = cost;
                    best = m1;
                }
            }
        }
    }
    return best;
}

Steer PlayBot::decide()
{
    // enemyX is empty only before the first call, and the first call sets up the state that way.
    if (enemyX.empty())
        reset();
    frameCount++;
    trackParts();
    VMPtr<ClsPlayer> player = MainGame::player;
    if (player == nullptr || player->getState() != ClsPlayer::STATE_PLAYING) {
        // Outside play the enemy places are still remembered and no keys are held, so the next
        // frame starts from rest.
        remember();
        last = {};
        return last;
    }
    int32_t shipX = player->getX(0), shipY = player->getY(0);
    halfW = player->getItemSize2(0) / 2;
    halfH = player->getItemSize1(0) / 2;
    VMPtr<IntArray> box = player->getItemBox(0, 0);
    // The ship's touch box is stored as an offset from its place, so zones can be tested against
    // planned places.
    boxX = (*box)[0] - shipX;
    boxY = (*box)[1] - shipY;
    boxW = (*box)[2];
    boxH = (*box)[3];

    collectThreats(shipX, shipY);
    Aim to = aim(shipX, shipY);
    // Clearing after aim means the boss route still avoids threats, while plan ignores them.
    if (careless)
        threats.clear();
    Steer best = plan(shipX, shipY, to);
    remember();
    last = best;
    return best;
}

} // namespace playtest
