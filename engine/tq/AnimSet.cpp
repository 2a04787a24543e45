/*
 * Loads a packed animation set from a resource stream and answers lookups on it. `load` opens the
 * stream into the shared `loadingStream`, and `readTables` fills integer tables in which each
 * entry packs several fields. Animation entries hold a step run, frame entries a placement run and
 * a box count, and step and placement entries hold a gob or frame index, an x and y offset and
 * mirror bits. The lookup methods unpack these fields, combine each entry's mirror bits with the
 * caller's transform, and cache the Frame objects and animation durations they build. `withGobs`
 * makes a copy that shares every table but uses other gobs.
 */
#include "tq/AnimSet.h"

#include <algorithm>
#include <climits>

#include "java/io/IOException.h"
#include "java/lang/StringBuffer.h"
#include "tq/Frame.h"
#include "tq/Resources.h"
#include "tq/graphics/CollisionBox.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"

namespace tq {

using graphics::CollisionBox;
using java::io::DataInputStream;

namespace {

void initialiseAnimSet()
{
    // Shared four-int buffer that getFrame and getAnimationFrame reuse for bounds. It is made
    // once, when the class is initialised.
    AnimSet::scratchBounds = AnimSet::IntArray::newArray(4);
}

[[noreturn]] void damaged()
{
    vm_throwNew<java::io::IOException>(_VM_literal("Damaged animation set"));
}

// A value that must fit `bits` bits of its packed field.
int32_t fitting(int32_t v, int32_t bits)
{
    // `bits` is at most 16 at every call, so `1 << bits` cannot overflow. For example, with 10
    // bits, 1023 passes and 1024 fails.
    if (v < 0 || v >= (1 << bits))
        damaged();
    return v;
}

// Refuses a count whose values need more bytes than the stream has left:
// every value takes at least one byte, so a damaged count fails here before
// its tables are made.
void expectBytes(const VMPtr<DataInputStream>& in, int64_t bytes)
{
    if (bytes > in->available())
        damaged();
}

// Unsigned first index in bits 16-31 of an entry.
int32_t firstIndex(int32_t entry)
{
    // The cast to unsigned stops the sign bit from spreading, so a first index above 32767 stays
    // positive.
    return int32_t(uint32_t(entry) >> 16);
}

// The running bounds of a union of rectangles.
struct Union {
    int32_t left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;

    void add(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        // Right and bottom start at INT_MIN, so the first rectangle added sets all four edges.
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }
    // {x, y, width, height}; {MAX, MAX, 0, 0} when nothing was added.
    void write(const VMPtr<AnimSet::IntArray>& out) const
    {
        // Only `left` is checked, because any add moves it below INT_MAX.
        bool empty = left == INT_MAX;
        (*out)[0] = left;
        (*out)[1] = top;
        (*out)[2] = empty ? 0 : right - left;
        (*out)[3] = empty ? 0 : bottom - top;
    }
};

} // namespace

// Bit 4 swaps the axes, bit 2 mirrors x and bit 1 mirrors y. Mirroring negates the far edge: with
// t = 2, x = 3 and w = 5, the result is -8, so the rectangle covers -8 to -3.
int32_t AnimSet::transformX(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t)
{
    if (t & 4)
        return (t & 1) ? -(y + h) : y;
    return (t & 2) ? -(x + w) : x;
}

int32_t AnimSet::transformY(int32_t x, int32_t y, int32_t w, int32_t h, int32_t t)
{
    if (t & 4)
        return (t & 2) ? -(x + w) : x;
    return (t & 1) ? -(y + h) : y;
}

bool AnimSet::hasFrame(int32_t frame)
{
    return frame >= 0 && frames && frame < frames->length;
}

bool AnimSet::hasAnimation(int32_t animation)
{
    return animation >= 0 && animations && animation < animations->length;
}

int32_t AnimSet::stepEntry(int32_t index)
{
    return index >= 0 && steps && index < steps->length ? (*steps)[index] : 0;
}

int32_t AnimSet::stepInfo(int32_t index)
{
    return index >= 0 && stepInfos && index < stepInfos->length ? uint8_t((*stepInfos)[index]) : 0;
}

int32_t AnimSet::stepDuration(int32_t index)
{
    // The low six bits pick a slot in the duration table, so the slot is never negative.
    int32_t slot = stepInfo(index) & 63;
    return durations && slot < durations->length ? (*durations)[slot] : 0;
}

// ---- Loading ----

VMPtr<AnimSet> AnimSet::load(int32_t id)
{
    VMPtr<AnimSet> set = newInstance()->init();
    // `loadingStream` is shared state that the compact readers use, so it is cleared on the error
    // path as well as on success.
    loadingStream = Resources::openResourceStream(id);
    set->resourceId = id;
    try {
        set->readTables();
    } catch (...) {
        loadingStream = nullptr;
        throw;
    }
    loadingStream = nullptr;
    return set;
}

int32_t AnimSet::readCompactUnsigned()
{
    VMPtr<DataInputStream> in(loadingStream);
    int32_t b = in->readUnsignedByte();
    // 255 is an escape. The byte 17 reads as 17, while 255 followed by 0x0120 reads as 288.
    return b == 255 ? in->readUnsignedShort() : b;
}

int32_t AnimSet::readCompactSigned()
{
    VMPtr<DataInputStream> in(loadingStream);
    int32_t b = in->readByte();
    // -128 is an escape for a signed 16-bit value that follows.
    return b == -128 ? in->readShort() : b;
}

int32_t AnimSet::readRunIndex(VMPtr<IntArray> entries)
{
    // Fills each entry with its run's first index in bits 16-31 and its count in the low bits.
    // Counts 3, 0 and 5 give 0|3, 3<<16|0 and 3<<16|5, and the function returns 8. The running
    // start is checked to fit 16 bits before it is shifted.
    int32_t sum = 0;
    for (int32_t i = 0; i < entries->length; i++) {
        int32_t count = readCompactUnsigned();
        (*entries)[i] = fitting(sum, 16) << 16 | count;
        sum += count;
    }
    return fitting(sum, 16);
}

void AnimSet::readPackedPlacements(VMPtr<IntArray> entries)
{
    // Fills three fields, each read for all entries before the next field. A 10-bit index goes in
    // bits 22-31, the signed x in bits 12-21 and the signed y in bits 2-11. Bits 0-1 must already
    // hold the mirror bits.
    int32_t n = entries->length;
    int32_t* e = entries->elements();
    for (int32_t i = 0; i < n; i++)
        e[i] |= fitting(readCompactUnsigned(), 10) << 22;
    for (int32_t i = 0; i < n; i++)
        e[i] |= (readCompactSigned() & 0x3FF) << 12;
    for (int32_t i = 0; i < n; i++)
        e[i] |= (readCompactSigned() & 0x3FF) << 2;
}

void AnimSet::readTables()
{
    VMPtr<DataInputStream> in(loadingStream);
    // The first byte is read and ignored.
    in->readByte();

    int32_t animationCount = in->readUnsignedShort();
    // A step count and a loop count each.
    expectBytes(in, 2 * int64_t(animationCount));
    VMPtr<IntArray> anims = IntArray::newArray(animationCount);
    animations = anims;
    animationDurations = IntArray::newArray(animationCount);
    int32_t stepCount = readRunIndex(anims);
    for (int32_t a = 0; a < animationCount; a++) {
        // The step count must fit the 10 bits that getStepCount masks. The signed value then goes
        // into bits 10-15.
        fitting((*anims)[a] & 0xFFFF, 10);
        (*anims)[a] |= (readCompactSigned() & 0x3F) << 10;
    }

    // A value and three placement values each.
    expectBytes(in, 4 * int64_t(stepCount));
    VMPtr<ByteArray> infos = ByteArray::newArray(stepCount);
    VMPtr<IntArray> stepTable = IntArray::newArray(stepCount);
    stepInfos = infos;
    steps = stepTable;
    for (int32_t s = 0; s < stepCount; s++) {
        // Bits 0-7 go to the info byte. Bits 8-9 become the step's mirror bits, below the fields
        // that readPackedPlacements adds.
        int32_t v = fitting(readCompactUnsigned(), 10);
        (*infos)[s] = int8_t(v);
        (*stepTable)[s] = v >> 8;
    }
    readPackedPlacements(stepTable);

    int32_t frameCount = in->readUnsignedShort();
    // A placement count and a box count each.
    expectBytes(in, 2 * int64_t(frameCount));
    VMPtr<CharArray> boxStarts = CharArray::newArray(frameCount);
    VMPtr<IntArray> frameTable = IntArray::newArray(frameCount);
    firstBox = boxStarts;
    frames = frameTable;
    int32_t placementCount = readRunIndex(frameTable);
    // Placement counts must fit the low 8 bits, because the box count is put in bits 8-15
    // afterwards.
    for (int32_t f = 0; f < frameCount; f++)
        fitting((*frameTable)[f] & 0xFFFF, 8);
    // Three placement values each, and a mirror value for every four.
    expectBytes(in, 3 * int64_t(placementCount) + (placementCount + 3) / 4);
    VMPtr<IntArray> placed = IntArray::newArray(placementCount);
    placements = placed;
    int32_t mirrors = 0;
    for (int32_t p = 0; p < placementCount; p++) {
        // One byte carries the mirror bits of four placements, the first in its top two bits. For
        // example, 0xB4 gives 2, 3, 1 and 0.
        if ((p & 3) == 0)
            mirrors = readCompactUnsigned();
        (*placed)[p] = (mirrors >> (6 - 2 * (p & 3))) & 3;
    }
    readPackedPlacements(placed);
    for (int32_t p = 0; p < placementCount; p++)
        highestGob = std::max(highestGob, int32_t(uint32_t((*placed)[p]) >> 22));

    int32_t boxCount = 0;
    for (int32_t f = 0; f < frameCount; f++) {
        int32_t n = fitting(readCompactUnsigned(), 8);
        (*frameTable)[f] |= n << 8;
        (*boxStarts)[f] = char16_t(fitting(boxCount, 16));
        boxCount += n;
    }
    fitting(boxCount, 16);
    // Five values each.
    expectBytes(in, 5 * int64_t(boxCount));
    VMPtr<IntArray> origins = IntArray::newArray(boxCount);
    VMPtr<CharArray> extents = CharArray::newArray(boxCount);
    boxOrigins = origins;
    boxExtents = extents;
    // Each field is read for all boxes before the next one. The signed 11-bit x goes in bits
    // 21-31, the signed y in bits 10-20 and the width in bits 0-9. Extents hold the height in bits
    // 6-15 and six more bits in 0-5.
    for (int32_t b = 0; b < boxCount; b++)
        (*origins)[b] = (readCompactSigned() & 0x7FF) << 21;
    for (int32_t b = 0; b < boxCount; b++)
        (*origins)[b] |= (readCompactSigned() & 0x7FF) << 10;
    for (int32_t b = 0; b < boxCount; b++)
        (*origins)[b] |= fitting(readCompactUnsigned(), 10);
    for (int32_t b = 0; b < boxCount; b++)
        (*extents)[b] = char16_t(fitting(readCompactUnsigned(), 10) << 6);
    for (int32_t b = 0; b < boxCount; b++)
        (*extents)[b] = char16_t((*extents)[b] | fitting(readCompactUnsigned(), 6));

    int32_t durationCount = in->readUnsignedShort();
    expectBytes(in, durationCount);
    VMPtr<CharArray> table = CharArray::newArray(durationCount);
    durations = table;
    for (int32_t d = 0; d < durationCount; d++)
        (*table)[d] = char16_t(readCompactUnsigned());
    // Every step's duration is in the table.
    for (int32_t s = 0; s < stepCount; s++) {
        // Checked here so that stepDuration never needs to fail on a loaded set.
        if (((*infos)[s] & 63) >= durationCount)
            damaged();
    }
}

// ---- Lookups ----

int32_t AnimSet::getFrameCount()
{
    return frames ? frames->length : 0;
}

int32_t AnimSet::getAnimationCount()
{
    return animations ? animations->length : 0;
}

int32_t AnimSet::getStepCount(int32_t animation)
{
    return hasAnimation(animation) ? (*animations)[animation] & 0x3FF : 0;
}

int32_t AnimSet::getPlacementCount(int32_t frame)
{
    return hasFrame(frame) ? (*frames)[frame] & 0xFF : 0;
}

int32_t AnimSet::getCollisionBoxCount(int32_t frame)
{
    return hasFrame(frame) ? ((*frames)[frame] >> 8) & 0xFF : 0;
}

int32_t AnimSet::getResourceId()
{
    return resourceId;
}

VMPtr<AnimSet::GobArray> AnimSet::getGobs()
{
    return VMPtr<GobArray>(gobs);
}

void AnimSet::checkGobs(const VMPtr<GobArray>& newGobs)
{
    // A null array passes this check.
    if (newGobs && highestGob >= newGobs->length) {
        VMPtr<java::lang::StringBuffer> text =
            java::lang::StringBuffer::newInstance()->init("Damaged animation set: it places Gob ");
        text->append(highestGob)->appendCString(" of a set of ")->append(newGobs->length);
        vm_throwNew<java::io::IOException>(text->toString());
    }
}

void AnimSet::setGobs(VMPtr<GobArray> newGobs)
{
    checkGobs(newGobs);
    gobs = newGobs;
}

int32_t AnimSet::getAnimationDuration(int32_t animation)
{
    if (!hasAnimation(animation))
        return 0;
    int32_t total = (*animationDurations)[animation];
    // 0 marks a total that has not been computed yet, so an animation whose steps last 0 in all is
    // summed again on each call.
    if (total != 0)
        return total;
    int32_t entry = (*animations)[animation];
    int32_t first = firstIndex(entry);
    // For example, two steps whose slots hold 100 and 50 give 150, which is then cached.
    for (int32_t k = 0; k < (entry & 0x3FF); k++)
        total += stepDuration(first + k);
    (*animationDurations)[animation] = total;
    return total;
}

VMPtr<Frame> AnimSet::getFrame(int32_t frame)
{
    // Runs the class initialiser before `scratchBounds` is read.
    _VM_clinit();
    VMPtr<IntArray> bounds(scratchBounds);
    if (!hasFrame(frame)) {
        getFrameBounds(frame, 0, bounds);
        // Kept outside the table, also when cut to 16 bits.
        int32_t index = frame == int16_t(frame) ? frame : INT16_MIN;
        return Frame::create()->init(VMPtr<AnimSet>(this), index, bounds);
    }
    // The Frame objects are made on first request and kept per set, so repeated calls return the
    // same object.
    if (!frameObjects)
        frameObjects = FrameArray::newArray(frames->length);
    VMPtr<Frame> made = frameObjects->get(frame);
    if (!made) {
        getFrameBounds(frame, 0, bounds);
        made = Frame::create()->init(VMPtr<AnimSet>(this), frame, bounds);
        frameObjects->set(frame, made);
    }
    return made;
}

VMPtr<Frame> AnimSet::getAnimationFrame(int32_t animation)
{
    _VM_clinit();
    VMPtr<IntArray> bounds(scratchBounds);
    if (!hasAnimation(animation)) {
        getAnimationBounds(animation, 0, bounds);
        return Frame::create()->init(VMPtr<AnimSet>(this), INT16_MIN, bounds);
    }
    if (!animationFrames)
        animationFrames = FrameArray::newArray(animations->length);
    VMPtr<Frame> made = animationFrames->get(animation);
    if (!made) {
        getAnimationBounds(animation, 0, bounds);
        // Animation frames are told apart from plain frames by a negated index, clamped to
        // INT16_MIN.
        int32_t index = -animation >= INT16_MIN ? -animation : INT16_MIN;
        made = Frame::create()->init(VMPtr<AnimSet>(this), index, bounds);
        animationFrames->set(animation, made);
    }
    return made;
}

int32_t AnimSet::getPlacements(int32_t frame, int32_t transform, VMPtr<IntArray> out)
{
    int32_t count = getPlacementCount(frame);
    int32_t first = count ? firstIndex((*frames)[frame]) : 0;
    // Four ints go to `out` for each placement: gob, x, y and transform bits. The return value is
    // the full count even when `out` holds fewer.
    for (int32_t i = 0; i < count && (i + 1) * 4 <= out->length; i++) {
        int32_t p = (*placements)[first + i];
        // The placement's own mirror bits are XORed with the caller's transform.
        int32_t bits = (p & 3) ^ transform;
        int32_t px = signedField(p, 12, 10);
        int32_t py = signedField(p, 2, 10);
        (*out)[i * 4] = int32_t(uint32_t(p) >> 22);
        (*out)[i * 4 + 1] = transformX(px, py, 0, 0, bits);
        (*out)[i * 4 + 2] = transformY(px, py, 0, 0, bits);
        (*out)[i * 4 + 3] = bits;
    }
    return count;
}

void AnimSet::getFrameBounds(int32_t frame, int32_t transform, VMPtr<IntArray> out)
{
    Union bounds;
    int32_t count = getPlacementCount(frame);
    int32_t first = count ? firstIndex((*frames)[frame]) : 0;
    for (int32_t i = 0; i < count; i++) {
        int32_t p = (*placements)[first + i];
        int32_t bits = (p & 3) ^ transform;
        // This needs gobs set, because the gob's offset and size decide the rectangle.
        VMPtr<Gob> gob = gobs->get(int32_t(uint32_t(p) >> 22));
        int32_t x = gob->xOffset + signedField(p, 12, 10);
        int32_t y = gob->yOffset + signedField(p, 2, 10);
        int32_t w = gob->width;
        int32_t h = gob->height;
        // The axis swap exchanges width and height as well as position.
        bool swap = bits & 4;
        bounds.add(transformX(x, y, w, h, bits), transformY(x, y, w, h, bits), swap ? h : w,
                   swap ? w : h);
    }
    bounds.write(out);
}

void AnimSet::getAnimationBounds(int32_t animation, int32_t transform, VMPtr<IntArray> out)
{
    Union bounds;
    int32_t count = getStepCount(animation);
    int32_t first = count ? firstIndex((*animations)[animation]) : 0;
    for (int32_t k = 0; k < count; k++) {
        int32_t step = stepEntry(first + k);
        // getFrame can overwrite `scratchBounds` here. This is harmless because the union is kept
        // locally and written to `out` only after the loop.
        VMPtr<Frame> frame = getFrame(int32_t(uint32_t(step) >> 22));
        // A frame without placements adds nothing.
        if (frame->getPlacementCount() == 0)
            continue;
        int32_t sx = signedField(step, 12, 10);
        int32_t sy = signedField(step, 2, 10);
        // Each step offset is turned by the caller's transform alone, not by the step's own bits.
        bounds.add(frame->getX(transform) + transformX(sx, sy, 0, 0, transform),
                   frame->getY(transform) + transformY(sx, sy, 0, 0, transform),
                   frame->getWidth(transform), frame->getHeight(transform));
    }
    bounds.write(out);
}

int32_t AnimSet::getCollisionBoxes(int32_t frame, int32_t transform, VMPtr<BoxArray> out)
{
    // An id of -1 disables the filter.
    return getCollisionBoxes(frame, transform, out, -1);
}

int32_t AnimSet::getCollisionRects(int32_t frame, int32_t transform, VMPtr<IntArray> out)
{
    return getCollisionRects(frame, transform, out, -1);
}

void AnimSet::transformedBox(int32_t box, int32_t transform, int32_t* r)
{
    int32_t origin = (*boxOrigins)[box];
    int32_t extent = (*boxExtents)[box];
    int32_t x = signedField(origin, 21, 11);
    int32_t y = signedField(origin, 10, 11);
    int32_t w = origin & 0x3FF;
    int32_t h = extent >> 6;
    bool swap = transform & 4;
    r[0] = transformX(x, y, w, h, transform);
    r[1] = transformY(x, y, w, h, transform);
    r[2] = swap ? h : w;
    r[3] = swap ? w : h;
    // Writes five ints: x, y, width, height and the box id from the low five bits of the extent.
    r[4] = extent & 31;
}

int32_t AnimSet::getCollisionBoxes(int32_t frame, int32_t transform, VMPtr<BoxArray> out,
                                   int32_t id)
{
    int32_t count = getCollisionBoxCount(frame);
    int32_t first = count ? (*firstBox)[frame] : 0;
    int32_t filled = 0;
    // Fills CollisionBox objects already in `out` and stops when `out` runs out. Boxes whose id
    // differs from a non-negative `id` are skipped.
    for (int32_t i = 0; i < count && filled < out->length; i++) {
        int32_t extent = (*boxExtents)[first + i];
        if (id >= 0 && (extent & 31) != id)
            continue;
        int32_t r[5];
        transformedBox(first + i, transform, r);
        VMPtr<CollisionBox> box = out->get(filled++);
        box->x = r[0];
        box->y = r[1];
        box->width = r[2];
        box->height = r[3];
        box->id = r[4];
        // Bit 5 of the extent marks a circle.
        box->type = (extent & 32) ? CollisionBox::CIRCLE : CollisionBox::RECTANGLE;
    }
    return filled;
}

int32_t AnimSet::getCollisionRects(int32_t frame, int32_t transform, VMPtr<IntArray> out,
                                   int32_t id)
{
    int32_t count = getCollisionBoxCount(frame);
    int32_t first = count ? (*firstBox)[frame] : 0;
    int32_t written = 0;
    // Stops before a box whose five ints would not fit in `out`.
    for (int32_t i = 0; i < count && (written + 1) * 5 <= out->length; i++) {
        if (id >= 0 && ((*boxExtents)[first + i] & 31) != id)
            continue;
        transformedBox(first + i, transform, out->elements() + written * 5);
        written++;
    }
    return written;
}

VMPtr<AnimSet> AnimSet::withGobs(VMPtr<GobArray> newGobs)
{
    checkGobs(newGobs);
    // The copy shares the tables by reference but not the cached Frame objects, so its frames are
    // built with the new gobs.
    VMPtr<AnimSet> copy = newInstance()->init();
    copy->animations = VMPtr<IntArray>(animations);
    copy->gobs = newGobs;
    copy->animationDurations = VMPtr<IntArray>(animationDurations);
    copy->frames = VMPtr<IntArray>(frames);
    copy->placements = VMPtr<IntArray>(placements);
    copy->firstBox = VMPtr<CharArray>(firstBox);
    copy->resourceId = resourceId;
    copy->highestGob = highestGob;
    copy->boxExtents = VMPtr<CharArray>(boxExtents);
    copy->boxOrigins = VMPtr<IntArray>(boxOrigins);
    copy->steps = VMPtr<IntArray>(steps);
    copy->durations = VMPtr<CharArray>(durations);
    copy->stepInfos = VMPtr<ByteArray>(stepInfos);
    return copy;
}

void AnimSet::paintFrame(VMPtr<Graphics> g, int32_t frame, int32_t x, int32_t y, int32_t transform)
{
    int32_t count = getPlacementCount(frame);
    int32_t first = count ? firstIndex((*frames)[frame]) : 0;
    for (int32_t i = 0; i < count; i++) {
        int32_t p = (*placements)[first + i];
        VMPtr<Gob> gob = gobs->get(int32_t(uint32_t(p) >> 22));
        // The placement offset is added to the gob for the paint and taken off again afterwards,
        // also when painting throws. This leaves the gob as it was before the call.
        int16_t px = int16_t(signedField(p, 12, 10));
        int16_t py = int16_t(signedField(p, 2, 10));
        gob->xOffset = int16_t(gob->xOffset + px);
        gob->yOffset = int16_t(gob->yOffset + py);
        try {
            gob->paint(g, x, y, (p & 3) ^ transform);
        } catch (...) {
            gob->xOffset = int16_t(gob->xOffset - px);
            gob->yOffset = int16_t(gob->yOffset - py);
            throw;
        }
        gob->xOffset = int16_t(gob->xOffset - px);
        gob->yOffset = int16_t(gob->yOffset - py);
    }
}

} // namespace tq

// Registers the class with the VM under its name and parent, with initialiseAnimSet as its class
// initialiser.
VM_REGISTER_CLASS(tq::AnimSet, "tq.AnimSet", "java.lang.Object", "..\\src\\tq_AnimSet",
                  &tq::initialiseAnimSet);
