/*
 * Moves a bullet in fixed-point coordinates that are shifted right by SUBPIXEL_SHIFT to get screen
 * pixels, and tests it against the parts of a ClsPlane. hitTest uses the bullet's centre point and
 * collide uses its animation's collision box; on a hit each marks the bullet dead and damages the
 * part. setAnimation must come before collide, draw's picture path or drawPicture, because those
 * use anim. The base update only prints a message.
 */
#include "scene/mainGame/weapon/ClsBullet.h"

#include "java/io/PrintStream.h"
#include "java/lang/System.h"
#include "scene/mainGame/ClsPlane.h"
#include "ui/ResManager.h"
#include "vm/VMStringLiterals.h"

namespace scene::mainGame::weapon {

// Damage starts at 1. box holds five ints and is reused by collide for the bullet's placed
// collision box.
VMPtr<ClsBullet> ClsBullet::init(int32_t x0, int32_t y0, int32_t vx0, int32_t vy0, int32_t speed)
{
    MyObject::init();
    x = x0;
    y = y0;
    vx = vx0;
    vy = vy0;
    dead = false;
    pickup = false;
    // stepFor clamps the speed, so a zero or negative speed cannot divide by zero.
    stepPerMs = stepFor(speed);
    damage = 1;
    box = IntArray::newArray(5);
    return VMPtr<ClsBullet>(this);
}

void ClsBullet::release()
{
    // Only the references are dropped; the resource slots kept by setAnimation are not handed back
    // here.
    anim = nullptr;
    hitRect = nullptr;
    box = nullptr;
}

void ClsBullet::setY(int32_t value)
{
    y = value;
}

bool ClsBullet::overlaps(VMPtr<IntArray> a, VMPtr<IntArray> b)
{
    // The tests are strict, so boxes that only share an edge miss. For example, a=(0,0,10,10) and
    // b=(10,0,5,5) fail on 0+10 > 10.
    return (*a)[0] < (*b)[0] + (*b)[2] && (*a)[1] < (*b)[1] + (*b)[3] &&
           (*a)[0] + (*a)[2] > (*b)[0] && (*a)[1] + (*a)[3] > (*b)[1];
}

void ClsBullet::setX(int32_t value)
{
    x = value;
}

bool ClsBullet::isPickup()
{
    return pickup;
}

int32_t ClsBullet::getX()
{
    return x;
}

int32_t ClsBullet::getY()
{
    return y;
}

void ClsBullet::update(int64_t, int32_t)
{
    // Stands in for the movement step and only logs.
    java::lang::System::out()->println(_VM_literal("Virtual bullet"));
}

void ClsBullet::setAnimation(int32_t gobSetId, int32_t animSetId, int32_t animIndex)
{
    // The slots must be read right after load, because getLastGobSlot and getLastAnimSetSlot
    // report the most recent load.
    ui::ResManager::load(gobSetId, animSetId);
    gobSlot = ui::ResManager::getLastGobSlot();
    animSetSlot = ui::ResManager::getLastAnimSetSlot();
    VMPtr<tq::AnimPlayer> player = tq::AnimPlayer::create()->init();
    player->setAnimSet(ui::ResManager::animSets->get(animSetSlot));
    player->setAnimation(animIndex);
    anim = player;
}

void ClsBullet::draw(VMPtr<Graphics> g)
{
    if (anim == nullptr) {
        java::lang::System::out()->println(_VM_literal("Virtual bullet drawing"));
        return;
    }
    drawPicture(g);
}

void ClsBullet::hitTest(VMPtr<ClsPlane> plane)
{
    // The part count is read again on every pass: a hit may change it.
    for (int32_t i = 0; i < plane->getNextItem(); i++) {
        // Once a part has been hit, dead skips every later part, so one call damages at most one
        // part.
        if (plane->isInactive(i) || plane->isInvulnerable(i) || dead)
            continue;
        // hitRect is a scratch buffer that each part's box overwrites.
        VMPtr<IntArray> rect = ownHitRect();
        plane->getItemBoxInto(i, 0, rect);
        int32_t px = x >> SUBPIXEL_SHIFT;
        int32_t py = y >> SUBPIXEL_SHIFT;
        // The point must lie strictly inside the part's box; a point on an edge misses.
        if ((*rect)[0] < px && px < (*rect)[0] + (*rect)[2] && (*rect)[1] < py &&
            py < (*rect)[1] + (*rect)[3]) {
            dead = true;
            plane->damage(i, damage);
            plane->onPartHit(i);
        }
    }
}

void ClsBullet::setDead(bool value)
{
    dead = value;
}

VMPtr<tq::AnimPlayer> ClsBullet::getAnimPlayer()
{
    return anim;
}

VMPtr<ClsBullet::IntArray> ClsBullet::getHitRect()
{
    return hitRect;
}

VMPtr<ClsBullet::IntArray> ClsBullet::ownHitRect()
{
    if (hitRect == nullptr)
        hitRect = IntArray::newArray(5);
    return hitRect;
}

void ClsBullet::collide(VMPtr<ClsPlane> plane)
{
    // The bullet's own placed box is the same for every part: it is made
    // when the first part is met.
    VMPtr<IntArray> own;
    int32_t n = 0;
    // dead is not checked in this loop, so every active part the box overlaps is damaged in the
    // same call.
    for (int32_t i = 0; i < plane->getNextItem(); i++) {
        if (plane->isInactive(i) || plane->isInvulnerable(i))
            continue;
        VMPtr<IntArray> rect = ownHitRect();
        plane->getItemBoxInto(i, 0, rect);
        if (own == nullptr) {
            own = box;
            // n counts the animation's collision rects. When it is 0 the overlap test never counts
            // as a hit.
            n = anim->getCollisionRects(own, 0);
            (*own)[0] += x >> SUBPIXEL_SHIFT;
            (*own)[1] += y >> SUBPIXEL_SHIFT;
        }
        if (overlaps(rect, own) && n > 0) {
            dead = true;
            plane->damage(i, damage);
            plane->onPartHit(i);
        }
    }
}

int32_t ClsBullet::stepFor(int32_t speed)
{
    // For example, speed 4 gives STEP_SCALE / 4, and speed 0 gives STEP_SCALE.
    return STEP_SCALE / (speed < 1 ? 1 : speed);
}

bool ClsBullet::isOnScreen()
{
    int32_t px = x >> SUBPIXEL_SHIFT;
    int32_t py = y >> SUBPIXEL_SHIFT;
    // Both bounds are inclusive, so a bullet exactly on SCREEN_WIDTH or SCREEN_HEIGHT still counts
    // as on screen.
    return 0 <= py && py <= SCREEN_HEIGHT && 0 <= px && px <= SCREEN_WIDTH;
}

void ClsBullet::drawPicture(VMPtr<Graphics> g)
{
    anim->paint(g, x >> SUBPIXEL_SHIFT, y >> SUBPIXEL_SHIFT, 0);
}

} // namespace scene::mainGame::weapon

// Registered as a subclass of ui.MyObject with no creator, so instances come only from subclasses
// or explicit construction.
VM_REGISTER_CLASS_NO_CREATOR(scene::mainGame::weapon::ClsBullet,
                             "scene.mainGame.weapon.ClsBullet", "ui.MyObject",
                             "..\\src\\scene_mainGame_weapon_ClsBullet", nullptr);
