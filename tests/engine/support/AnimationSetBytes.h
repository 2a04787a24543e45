/*
 * Builds the byte stream of an animation set from plain structs, so tests can write sets without
 * counting bytes by hand. encode writes three sections in order: animations with their keys,
 * frames with their parts and boxes, then durations. Each section opens with its count. Its
 * records are then written one field at a time: every record's value for one field comes before
 * the next field. varU and varS store a value in one byte when it fits, otherwise as an escape
 * byte followed by a big-endian 16-bit value.
 */
#pragma once
// The animation-set stream of the canvas's animation store, written from
// readable tables, for the store's and the canvas's tests.

#include <vector>

#include "engine/support/EngineBytes.h"

namespace vxtest::anim {

struct Key {
    int frame, x, y, kind, duration, interpolation;
};
struct Animation {
    int loops;
    std::vector<Key> keys;
};
struct Part {
    int gob, x, y, transform;
};
struct Box {
    int x, y, w, h, type;
};
struct Frame {
    std::vector<Part> parts;
    std::vector<Box> boxes;
};
struct Set {
    std::vector<Animation> animations;
    std::vector<Frame> frames;
    std::vector<int> durations;
};

// Values below 255 take one byte; anything else writes 255 and then 16 bits, so 1023 becomes 255,
// 0x03, 0xFF.
inline void varU(Bytes& b, int v)
{
    if (v < 255) {
        b.push_back(uint8_t(v));
        return;
    }
    b.push_back(255);
    appendBE16(b, uint16_t(v));
}

// Values from -127 to 127 take one two's-complement byte; others write 0x80 and then 16 bits, so
// 300 becomes 0x80, 0x01, 0x2C and -200 becomes 0x80, 0xFF, 0x38.
inline void varS(Bytes& b, int v)
{
    if (v > -128 && v < 128) {
        b.push_back(uint8_t(v));
        return;
    }
    b.push_back(0x80);
    appendBE16(b, uint16_t(v));
}

// The stream the canvas's loader reads.
inline Bytes encode(const Set& s)
{
    // A leading zero byte, then the animation count as a 16-bit big-endian value whose high byte
    // is always written as zero, so only the low 8 bits of the count survive.
    Bytes b{0, 0, uint8_t(s.animations.size())};
    std::vector<Key> keys;
    for (const Animation& a : s.animations) {
        varU(b, int(a.keys.size()));
        keys.insert(keys.end(), a.keys.begin(), a.keys.end());
    }
    for (const Animation& a : s.animations)
        varS(b, a.loops);
    for (const Key& k : keys)
        varU(b, (k.kind << 6 | k.duration) | k.interpolation << 8);
    for (const Key& k : keys)
        varU(b, k.frame);
    for (const Key& k : keys)
        varS(b, k.x);
    for (const Key& k : keys)
        varS(b, k.y);
    b.insert(b.end(), {0, uint8_t(s.frames.size())});
    std::vector<Part> parts;
    std::vector<Box> boxes;
    for (const Frame& f : s.frames) {
        varU(b, int(f.parts.size()));
        parts.insert(parts.end(), f.parts.begin(), f.parts.end());
        boxes.insert(boxes.end(), f.boxes.begin(), f.boxes.end());
    }
    // Transforms go four to a value, the first part in the top two bits; transforms 3 and 1 alone
    // give 3 << 6 | 1 << 4 = 208, with the missing two slots zero.
    for (size_t p = 0; p < parts.size(); p += 4) {
        int packed = 0;
        for (size_t j = 0; j < 4; j++)
            packed |= (p + j < parts.size() ? parts[p + j].transform : 0) << (6 - 2 * j);
        varU(b, packed);
    }
    for (const Part& p : parts)
        varU(b, p.gob);
    for (const Part& p : parts)
        varS(b, p.x);
    for (const Part& p : parts)
        varS(b, p.y);
    // Box counts per frame come only after every placement column, not beside the placement
    // counts.
    for (const Frame& f : s.frames)
        varU(b, int(f.boxes.size()));
    for (const Box& x : boxes)
        varS(b, x.x);
    for (const Box& x : boxes)
        varS(b, x.y);
    for (const Box& x : boxes)
        varU(b, x.w);
    for (const Box& x : boxes)
        varU(b, x.h);
    for (const Box& x : boxes)
        varU(b, x.type);
    b.insert(b.end(), {0, uint8_t(s.durations.size())});
    for (int d : s.durations)
        varU(b, d);
    return b;
}

} // namespace vxtest::anim
