/*
 * Converts between UTF-16 code units and UTF-8 bytes, and turns Java strings into C strings,
 * console text and printable strings. Each unit is encoded on its own in one to three bytes, so a
 * surrogate pair becomes two three-byte sequences. The modified form writes U+0000 as C0 80, so
 * its output holds no 0 byte. The one-character encoder and decoder advance a caller's cursor and
 * count down a remaining byte budget; the buffer loops are built on them and pass the count
 * written back through the capacity pointer.
 */
#include "vm/VMUtf8.h"

#include <string>

#include "hal/device.h"
#include "java/lang/String.h"
#include "vm/VMCString.h"
#include "vm/VMHeap.h"

namespace {

std::u16string_view unitsOf(const VMPtr<java::lang::String>& string)
{
    return std::u16string_view(string->chars(), size_t(string->length()));
}

int32_t encodedLength(char16_t unit, bool modified)
{
    if (unit == 0)
        return modified ? 2 : 1;
    if (unit <= 0x7F)
        return 1;
    if (unit <= 0x7FF)
        return 2;
    return 3;
}

bool isContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

constexpr char16_t kReplacement = 0x0080;

} // namespace

int32_t _VM_utf8EncodeChar(char16_t unit, int32_t remaining, uint8_t** cursor, bool modified)
{
    // A spent budget is returned as is and nothing is written; a character that does not fit
    // writes nothing, leaves the cursor and returns the shortfall, e.g. U+20AC needs 3, so with 2
    // left the result is -1.
    if (remaining <= 0)
        return remaining;
    int32_t needed = encodedLength(unit, modified);
    if (needed > remaining)
        return remaining - needed;
    uint8_t* out = *cursor;
    switch (needed) {
    case 1:
        out[0] = static_cast<uint8_t>(unit);
        break;
    case 2:
        out[0] = static_cast<uint8_t>(0xC0 | (unit >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        break;
    default:
        out[0] = static_cast<uint8_t>(0xE0 | (unit >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (unit & 0x3F));
        break;
    }
    *cursor = out + needed;
    return remaining - needed;
}

int32_t _VM_utf8Length(const char16_t* units, int32_t count, bool modified)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += encodedLength(units[i], modified);
    return total;
}

int32_t _VM_utf16ToUtf8(uint8_t* output, int32_t* capacity, const char16_t* units, int32_t count,
                        bool modified, bool terminate)
{
    // One byte is held back for the terminator, and the loop stops at the first unit that does not
    // fit, so a character is never split; with capacity 0 and terminate set, not even the
    // terminator is written.
    int32_t room = *capacity - (terminate ? 1 : 0);
    uint8_t* cursor = output;
    int32_t processed = 0;
    while (processed < count && room > 0) {
        int32_t left = _VM_utf8EncodeChar(units[processed], room, &cursor, modified);
        if (left < 0)
            break;
        room = left;
        ++processed;
    }
    int32_t written = static_cast<int32_t>(cursor - output);
    if (terminate && *capacity > 0)
        *cursor = 0;
    *capacity = written;
    return processed;
}

char16_t _VM_utf8DecodeChar(int32_t* remaining, const uint8_t** cursor, bool* valid)
{
    *valid = true;
    // The count is charged before reading, so it may end below 0 after a truncated sequence, which
    // is why callers test for a value above 0; with nothing left the cursor stays put.
    if (--*remaining < 0)
        return kReplacement;
    const uint8_t* at = *cursor;
    uint8_t b = *at++;
    if (b < 0x80) {
        *cursor = at;
        return b;
    }
    // The cursor stays on such a byte, so a caller that stops on valid being false has not
    // consumed it.
    if (isContinuation(b) || (b & 0xF0) == 0xF0) {
        *valid = false;
        return 0;
    }
    if ((b & 0xE0) == 0xC0) {
        // A truncated sequence consumes only its lead byte, a bad continuation the whole sequence;
        // both give the replacement unit with valid still true.
        if (--*remaining < 0) {
            *cursor = at;
            return kReplacement;
        }
        uint8_t b2 = *at++;
        *cursor = at;
        if (!isContinuation(b2))
            return kReplacement;
        return static_cast<char16_t>(((b & 0x1F) << 6) + (b2 & 0x3F));
    }
    *remaining -= 2;
    if (*remaining < 0) {
        *cursor = at;
        return kReplacement;
    }
    uint8_t b2 = *at++;
    uint8_t b3 = *at++;
    *cursor = at;
    if (!isContinuation(b2) || !isContinuation(b3))
        return kReplacement;
    // E.g. E2 82 AC gives 0x2000 + 0x80 + 0x2C = U+20AC.
    return static_cast<char16_t>(((b & 0x0F) << 12) + ((b2 & 0x3F) << 6) + (b3 & 0x3F));
}

int32_t _VM_utf8ToUtf16(char16_t* output, int32_t* capacity, const uint8_t* bytes, int32_t count,
                        bool* valid)
{
    const uint8_t* cursor = bytes;
    int32_t remaining = count;
    int32_t written = 0;
    *valid = true;
    while (remaining > 0 && written < *capacity && *valid)
        output[written++] = _VM_utf8DecodeChar(&remaining, &cursor, valid);
    *capacity = written;
    // The bytes consumed; an invalid lead byte is not among them.
    return static_cast<int32_t>(cursor - bytes);
}

int32_t _VM_utf8CountChars(const uint8_t* bytes, int32_t count, bool* valid)
{
    *valid = true;
    int32_t chars = 0;
    int32_t at = 0;
    // Only lead bytes are read: continuations are skipped by length, not checked, and a last
    // sequence cut off by count still counts as one character.
    while (at < count) {
        uint8_t b = bytes[at];
        if (b < 0x80) {
            at += 1;
        } else if ((b & 0xE0) == 0xC0) {
            at += 2;
        } else if ((b & 0xF0) == 0xE0) {
            at += 3;
        } else {
            *valid = false;
            break;
        }
        ++chars;
    }
    return chars;
}

bool _VM_utf8EqualsUtf16(const uint8_t* bytes, int32_t byteCount, const char16_t* units,
                         int32_t unitCount)
{
    const uint8_t* cursor = bytes;
    int32_t remaining = byteCount;
    int32_t matched = 0;
    bool valid = true;
    while (remaining > 0 && matched < unitCount) {
        if (_VM_utf8DecodeChar(&remaining, &cursor, &valid) != units[matched] || !valid)
            return false;
        ++matched;
    }
    // Below 0 rather than exactly 0, because a truncated last sequence drives the count negative.
    return remaining <= 0 && matched == unitCount;
}

void _VM_stringToCString(const VMPtr<java::lang::String>& string, VMCString* out)
{
    if (!string) {
        out->assign(nullptr);
        return;
    }
    int32_t count = string->length();
    // Three bytes cover any unit in the modified form, plus one for the terminator, so the encoder
    // never runs short; the buffer is freed whether assign returns or throws.
    int32_t room = count * 3 + 1;
    uint8_t* bytes = static_cast<uint8_t*>(_VM_new(static_cast<uint32_t>(room)));
    uint8_t* cursor = bytes;
    for (int32_t i = 0; i < count; ++i)
        room = _VM_utf8EncodeChar(string->charAt(i), room, &cursor, true);
    *cursor = 0;
    try {
        out->assign(reinterpret_cast<const char*>(bytes));
    } catch (...) {
        _VM_free(bytes);
        throw;
    }
    _VM_free(bytes);
}

void _VM_stringToConsoleText(const VMPtr<java::lang::String>& string, VMCString* out)
{
    if (!string) {
        out->assign(nullptr);
        return;
    }
    // No 0 byte: a U+0000 is escaped.
    out->assign(HAL_consoleText(unitsOf(string)).c_str());
}

VMPtr<java::lang::String> _VM_printableString(const VMPtr<java::lang::String>& string)
{
    if (!string)
        return string;
    std::u16string shown = HAL_printableText(unitsOf(string));
    // Only the length is compared: an equal length returns the original object without making a
    // new String.
    if (shown.size() == size_t(string->length()))
        return string;
    return java::lang::String::newInstance()->initFromUtf16(shown.data(), int32_t(shown.size()));
}
