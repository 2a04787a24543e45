// Game keys: platform key codes folded and bound to numbered game keys,
// collected on the UI thread and latched once a frame for the game.

#include "tq/TqCanvas.h"
#include "vm/VMSynchronized.h"

namespace tq {

namespace {

// Groups of a length character, the canonical keypad key and its QWERTY
// alias.
constexpr char16_t kKeyFolding[] = u"\u0003" u"0."
                                   u"\u0003" u"1u"
                                   u"\u0003" u"2i"
                                   u"\u0003" u"3o"
                                   u"\u0003" u"4j"
                                   u"\u0003" u"5k"
                                   u"\u0003" u"6l"
                                   u"\u0003" u"7m"
                                   u"\u0003" u"8\u00F6"
                                   u"\u0003" u"9\u00E4"
                                   u"\u0003" u"#\u00E5"
                                   u"\u0003" u"*,";
// The length leaves out the terminating NUL that sizeof counts, so the outer loop in handleKey
// stops after the last group: 12 groups of 3 give 36.
constexpr int32_t kKeyFoldingLength = int32_t(sizeof(kKeyFolding) / sizeof(char16_t)) - 1;

// Holds every index keyCodeToIndex can return: 1..63 for positive codes and 64..127 for negative
// ones.
constexpr int32_t kKeySlots = 128;
constexpr int32_t kGameKeys = 64;

// Where key i's next press or release goes: into its waiting state once
// something waits there, and a press also once its collecting state holds a
// release (a frame sees a press or a release, not both); else into its
// collecting state.
int8_t& latestState(int8_t* collecting, int8_t* waiting, int32_t i, bool press)
{
    // Once anything waits, later events queue behind it, so the order of press and release is kept
    // across frames.
    bool waits = waiting[i] != 0 || (press && (collecting[i] & TqCanvas::KEY_RELEASED) != 0);
    return waits ? waiting[i] : collecting[i];
}

} // namespace

int32_t TqCanvas::keyCodeToIndex(int32_t code)
{
    if (code == 0 || code < -64 || code > 63)
        return -1;
    // Negative codes map past the positive range, for example -1 to 64 and -64 to 127, so the two
    // never collide; 0 and out-of-range codes give -1.
    return code > 0 ? code : 63 - code;
}

// ---- Input side (UI thread) ----

void TqCanvas::keyPressed(int32_t keyCode)
{
    handleKey(keyCode, 1);
}

void TqCanvas::keyReleased(int32_t keyCode)
{
    handleKey(keyCode, 2);
}

// Repeats are ignored; only the first press and the release change state.
void TqCanvas::keyRepeated(int32_t) {}

void TqCanvas::pressAndReleaseKey(int32_t keyCode)
{
    // Both land in one frame: the frame sees the press as held with count 1, and latchKeys carries
    // the release into the next frame.
    keyPressed(keyCode);
    keyReleased(keyCode);
}

void TqCanvas::handleKey(int32_t code, int32_t type)
{
    if (type != 1 && type != 2)
        return;
    bool pressed = type == 1;
    // p jumps by each group's length character; the inner loop tests the canonical key and its
    // alias, and either match folds to the canonical one, for example 'u' to '1'.
    for (int32_t p = 0; p < kKeyFoldingLength; p += kKeyFolding[p]) {
        for (int32_t i = p + 1; i < p + kKeyFolding[p]; i++) {
            if (code == kKeyFolding[i]) {
                setKeyState(kKeyFolding[p + 1], pressed);
                return;
            }
        }
    }
    setKeyState(code, pressed);
}

void TqCanvas::setKeyState(int32_t code, bool pressed)
{
    // Code 0 would match every slot of keyCodes that holds 0.
    if (code == 0)
        return;
    VMSynchronized guard(keyLock);
    VMPtr<IntArray> codes = keyCodes;
    int8_t* collecting = VMPtr<ByteArray>(collectingKeys)->elements();
    bool counted = false;
    // Slot 0 is skipped, and every game key bound to the same code is updated, not just the first.
    for (int32_t i = 1; i < kGameKeys; i++) {
        if ((*codes)[i] != code)
            continue;
        // A press on a key whose latest state is already held is dropped, so the count grows only
        // on a fresh press; releases always pass.
        if (!pressed || (latestState(collecting, waitingKeys, i, false) & KEY_HELD) == 0) {
            setGameKey(i, pressed);
            counted = counted || pressed;
        }
    }
    // The flag is set when the press reached no bound game key, including when each bound key was
    // already held.
    if (pressed && !counted)
        anyKeyPressed = true;
}

void TqCanvas::setGameKey(int32_t index, bool pressed)
{
    VMSynchronized guard(keyLock);
    int8_t* collecting = VMPtr<ByteArray>(collectingKeys)->elements();
    int8_t& target = latestState(collecting, waitingKeys, index, pressed);
    // Read as unsigned so the flag bits do not sign-extend into the count arithmetic.
    int32_t state = uint8_t(target);
    int32_t count = state & KEY_COUNT_MASK;
    if (pressed) {
        // The count saturates instead of carrying into the flag bits.
        if (count < KEY_COUNT_MASK)
            count++;
        target = int8_t(count | KEY_HELD);
    } else if (state & KEY_HELD) {
        // A release clears the held bit but keeps the press count; a release of a key that is not
        // held is ignored.
        target = int8_t(count | KEY_RELEASED);
    }
}

void TqCanvas::pressKey(int32_t key)
{
    int32_t index = keyCodeToIndex(key);
    // Both -1 and 0 are rejected, so slot 0 is never written here.
    if (index > 0)
        setGameKey(index, true);
}

void TqCanvas::releaseKey(int32_t key)
{
    int32_t index = keyCodeToIndex(key);
    if (index > 0)
        setGameKey(index, false);
}

// ---- Latch and reset (canvas thread) ----

void TqCanvas::latchKeys()
{
    {
        VMSynchronized guard(keyLock);
        // The buffers swap: what was collected becomes this frame's state, and the old frame array
        // is reused and overwritten as the new collecting one.
        VMPtr<ByteArray> frame = collectingKeys;
        VMPtr<ByteArray> collecting = frameKeys;
        collectingKeys = collecting;
        frameKeys = frame;
        int8_t* f = frame->elements();
        int8_t* c = collecting->elements();
        bool pressedSeen = anyKeyPressed;
        for (int32_t i = 0; i < kKeySlots; i++) {
            int8_t state = f[i];
            if ((state & KEY_COUNT_MASK) != 0) {
                // Held for this frame even when up again; that release is
                // the next frame's, and what waits behind it stays there.
                f[i] = int8_t((state & KEY_COUNT_MASK) | KEY_HELD);
                // The next frame starts with the release if one came this frame, or else with the
                // key still held.
                c[i] = int8_t((state & KEY_RELEASED) ? KEY_RELEASED : KEY_HELD);
                pressedSeen = true;
            } else if (state & KEY_RELEASED) {
                // The release alone; what came after it is collected on.
                c[i] = waitingKeys[i];
                waitingKeys[i] = 0;
            } else {
                // With no press and no release, only the held bit carries on, and the frame keeps
                // its state as it is.
                c[i] = int8_t(state & KEY_HELD);
            }
        }
        anyKeyPressedFrame = pressedSeen;
        anyKeyPressed = false;
        // The cached masks belong to the old frame and are recomputed on demand.
        pressedMask = heldMask = releasedMask = MASK_UNKNOWN;
    }
    // Called after the lock is released.
    latchKeyRegions();
}

void TqCanvas::resetKeys()
{
    {
        VMSynchronized guard(keyLock);
        int8_t* f = VMPtr<ByteArray>(frameKeys)->elements();
        int8_t* c = VMPtr<ByteArray>(collectingKeys)->elements();
        for (int32_t i = 1; i < kKeySlots; i++) {
            // A key that was held becomes a pending release, so the next latch reports it as going
            // up.
            c[i] = (f[i] & KEY_HELD) ? int8_t(KEY_RELEASED) : int8_t(0);
            f[i] = 0;
            waitingKeys[i] = 0;
        }
        anyKeyPressed = false;
        anyKeyPressedFrame = false;
        pressedMask = heldMask = releasedMask = MASK_UNKNOWN;
    }
    resetKeyRegions();
}

void TqCanvas::syncKeys()
{
    // Taking and dropping the lock waits out any key update in progress on the UI thread.
    VMSynchronized guard(keyLock);
}

// ---- Queries on the frame buffer ----

int32_t TqCanvas::getKeyState(int32_t key)
{
    int32_t index = keyCodeToIndex(key);
    // Invalid codes read slot 0, which no key code can write through setKeyState, pressKey or
    // releaseKey.
    if (index < 0)
        index = 0;
    return (*VMPtr<ByteArray>(frameKeys))[index];
}

int32_t TqCanvas::getPressCount(int32_t key)
{
    return getKeyState(key) & KEY_COUNT_MASK;
}

bool TqCanvas::wasPressed(int32_t key)
{
    return getPressCount(key) != 0;
}

bool TqCanvas::isHeld(int32_t key)
{
    return (getKeyState(key) & KEY_HELD) != 0;
}

bool TqCanvas::wasReleased(int32_t key)
{
    return (getKeyState(key) & KEY_RELEASED) != 0;
}

int32_t TqCanvas::computeMask(int32_t bits)
{
    const int8_t* f = VMPtr<ByteArray>(frameKeys)->elements();
    int32_t mask = 0;
    // Only game keys 1..31 fit; bit i stands for key i, and bit 0 stays clear.
    for (int32_t i = 1; i < 32; i++) {
        if (f[i] & bits)
            mask |= int32_t(1u << i);
    }
    return mask;
}

int32_t TqCanvas::getPressedMask()
{
    // Computed once per frame, then served from the cache until latchKeys or resetKeys marks it
    // unknown.
    if (pressedMask == MASK_UNKNOWN)
        pressedMask = computeMask(KEY_COUNT_MASK);
    return pressedMask;
}

int32_t TqCanvas::getHeldMask()
{
    if (heldMask == MASK_UNKNOWN)
        heldMask = computeMask(KEY_HELD);
    return heldMask;
}

int32_t TqCanvas::getReleasedMask()
{
    if (releasedMask == MASK_UNKNOWN)
        releasedMask = computeMask(KEY_RELEASED);
    return releasedMask;
}

int32_t TqCanvas::firstKey(int32_t bits)
{
    const int8_t* f = VMPtr<ByteArray>(frameKeys)->elements();
    for (int32_t i = 1; i < 32; i++) {
        // The lowest-numbered matching key wins, and 0 means none.
        if (f[i] & bits)
            return i;
    }
    return 0;
}

int32_t TqCanvas::getFirstPressedKey()
{
    return firstKey(KEY_COUNT_MASK);
}

int32_t TqCanvas::getFirstHeldKey()
{
    return firstKey(KEY_HELD);
}

int32_t TqCanvas::getFirstReleasedKey()
{
    return firstKey(KEY_RELEASED);
}

bool TqCanvas::getStatusByte()
{
    // This is true when the last latch saw a press count on any slot or a press that no game key
    // took.
    return anyKeyPressedFrame;
}

bool TqCanvas::getStatusByteAlias()
{
    return getStatusByte();
}

int32_t TqCanvas::getInitByte()
{
    return initByte;
}

int32_t TqCanvas::getInitByteAlias()
{
    return getInitByte();
}

} // namespace tq
