/*
 * Tests the runtime's byte-array streams and the defaults of the InputStream base class, each
 * inside a VM fixture. Helpers turn int lists into VM byte arrays (bytes), read arrays back as
 * unsigned values (contents), and wrap them in a ByteArrayInputStream (input). ScriptedInput plays
 * a script through its single-byte read, so the base class's read(b, off, len), skip and
 * readNBytes are tested on top of it. The tests cover how the output buffer grows, what a closed
 * output stream still allows, the input window with mark and reset, the range checks shared by the
 * three array calls, and how a failure partway through a read is handled.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/ByteArrayOutputStream.h"
#include "java/io/IOException.h"
#include "java/lang/IndexOutOfBoundsException.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/RuntimeException.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"

using namespace java::io;
using java::lang::IndexOutOfBoundsException;
using java::lang::NullPointerException;
using ByteArray = VMArray<int8_t, 1>;

namespace {

class ByteStreamTest : public VMFixture {};

// Each int is cut to int8_t, so 0xFF is stored as -1; contents undoes this.
VMPtr<ByteArray> bytes(std::vector<int> values)
{
    VMPtr<ByteArray> array = ByteArray::newArray(int32_t(values.size()));
    for (size_t i = 0; i < values.size(); i++)
        (*array)[int32_t(i)] = int8_t(values[i]);
    return array;
}

// Gives elements [from, to) as 0..255; a negative to means the array's length, so contents(b, 1,
// 3) gives elements 1 and 2.
std::vector<int> contents(const VMPtr<ByteArray>& array, int32_t from = 0, int32_t to = -1)
{
    std::vector<int> out;
    for (int32_t i = from; i < (to < 0 ? array->length : to); i++)
        out.push_back(uint8_t((*array)[i]));
    return out;
}

VMPtr<ByteArrayInputStream> input(std::vector<int> values)
{
    return ByteArrayInputStream::newInstance()->init(bytes(values));
}

// A stream of the base class's defaults: gives its bytes, then fails or ends.
class ScriptedInput : public InputStream {
public:
    // at is the index of the next script entry to play.
    std::vector<int> script; // a byte, -1 for the end, -2 for an IOException
    size_t at = 0;
    using InputStream::read;
    // Past the script's end it returns -1, so a script without -1 still ends; a -2 throws only
    // after at has moved on, so the next read continues after the failure.
    int32_t read() override
    {
        int next = at < script.size() ? script[at++] : -1;
        if (next == -2)
            vm_throwNew<IOException>();
        return next;
    }
    java::lang::Class* getClass() override { return InputStream::classRecord(); }
};

VMPtr<ScriptedInput> scripted(std::vector<int> script)
{
    VMPtr<ScriptedInput> stream(new ScriptedInput());
    _VM_endConstruction(stream.get());
    stream->init();
    stream->script = script;
    return stream;
}

TEST_F(ByteStreamTest, OutputBufferGrowsToTwiceOrToWhatIsNeeded)
{
    // Growth traced: from 0, write(7) needs 1, giving 1; three more need 4, and twice 1 is 2, so
    // 4; write(9) needs 5, and twice 4 is 8. reset empties the count but keeps the 8-byte buffer;
    // the default size is 32.
    VMPtr<ByteArrayOutputStream> out = ByteArrayOutputStream::newInstance()->init(0);
    out->write(7);
    EXPECT_EQ(out->buf->length, 1);
    out->write(bytes({1, 2, 3}), 0, 3);
    EXPECT_EQ(out->buf->length, 4); // max(2, 4)
    out->write(9);
    EXPECT_EQ(out->buf->length, 8);
    EXPECT_EQ(contents(out->toByteArray()), (std::vector<int>{7, 1, 2, 3, 9}));
    EXPECT_EQ(out->size(), 5);
    out->reset();
    EXPECT_EQ(out->size(), 0);
    EXPECT_EQ(out->buf->length, 8);
    EXPECT_EQ(ByteArrayOutputStream::newInstance()->init()->buf->length, 32);
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [] { ByteArrayOutputStream::newInstance()->init(-1); }, "Negative initial size"));
}

TEST_F(ByteStreamTest, ClosedOutputRefusesSingleBytesButTakesArrays)
{
    VMPtr<ByteArrayOutputStream> out = ByteArrayOutputStream::newInstance()->init(2);
    out->write(1);
    out->close();
    const char* closed = "Writing to closed ByteArrayOutputStream";
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { out->write(1); }, closed));
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>([&] { out->reset(); }, closed));
    // Closed, the array write still appends; now 2 bytes fill the 2-byte buffer exactly.
    out->write(bytes({2}), 0, 1);
    // Full and closed: the buffer itself, every time.
    VMPtr<ByteArray> first = out->toByteArray();
    EXPECT_EQ(first.get(), out->buf.get());
    EXPECT_EQ(out->toByteArray().get(), first.get());
    EXPECT_EQ(contents(first), (std::vector<int>{1, 2}));
}

TEST_F(ByteStreamTest, OutputToStringDecodesTheBytesWritten)
{
    VMPtr<ByteArrayOutputStream> out = ByteArrayOutputStream::newInstance()->init();
    // 0xC3 0xA9 form one two-byte UTF-8 sequence, and the text must come back with those same
    // bytes.
    out->write(bytes({'h', 'i', 0xC3, 0xA9}));
    EXPECT_EQ(vmText(out->toString()), "hi\xC3\xA9");
}

TEST_F(ByteStreamTest, InputWindowMarkAndReset)
{
    VMPtr<ByteArray> ten = bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The window starts at 2, and a length of 100 is clipped to the array's end, so 8 are
    // available. After read, reset and read, the position is 3; mark records it, skip moves to 6,
    // and reset returns to 3.
    VMPtr<ByteArrayInputStream> in = ByteArrayInputStream::newInstance()->init(ten, 2, 100);
    EXPECT_EQ(in->available(), 8);
    EXPECT_EQ(in->read(), 2);
    in->reset(); // no mark yet: back to the offset
    EXPECT_EQ(in->read(), 2);
    in->mark(0);
    EXPECT_EQ(in->skip(3), 3);
    in->reset();
    EXPECT_EQ(in->read(), 3);
    VMPtr<ByteArray> rest = ByteArray::newArray(10);
    EXPECT_EQ(in->read(rest, 1, 10 - 1), 6);
    EXPECT_EQ(contents(rest, 1, 7), (std::vector<int>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(in->read(), -1);
    EXPECT_EQ(in->skip(5), 0);
    EXPECT_TRUE(in->markSupported());

    // A length that overflows offset + length still reads to the array's end.
    VMPtr<ByteArrayInputStream> open =
        ByteArrayInputStream::newInstance()->init(ten, 7, INT32_MAX);
    EXPECT_EQ(open->available(), 3);
    EXPECT_EQ(open->read(), 7);
}

TEST_F(ByteStreamTest, InputBytesAreUnsignedAndZeroLengthReadsSeeTheEnd)
{
    // 0xFF reads as 255, never as -1, so -1 stays free to mean the end; a zero-length read returns
    // 0 while bytes remain and -1 once none do.
    VMPtr<ByteArrayInputStream> in = input({0xFF, 0x80});
    VMPtr<ByteArray> b = ByteArray::newArray(2);
    EXPECT_EQ(in->read(b, 0, 0), 0);
    EXPECT_EQ(in->read(), 255);
    EXPECT_EQ(in->read(), 128);
    EXPECT_EQ(in->read(b, 0, 0), -1);
    EXPECT_EQ(in->skip(-3), 0);
}

TEST_F(ByteStreamTest, ArrayRangesAreCheckedByEveryStream)
{
    // Against a 4-byte array: {3, 2} ends past 4, {5, 0} starts past the end even with no bytes,
    // and {1, 0x7FFFFFFF} overflows off + len; {4, 0} is allowed at the very end.
    struct Case {
        int32_t off, len;
        bool ok;
    } cases[] = {
        {0, 4, true},  {4, 0, true},   {3, 2, false},         {-1, 1, false},
        {5, 0, false}, {0, -1, false}, {1, 0x7FFFFFFF, false},
    };
    using Call = std::function<void(VMPtr<ByteArray>, int32_t, int32_t)>;
    // Each call makes a fresh stream, so one case's reads never affect the next.
    std::vector<std::pair<const char*, Call>> calls = {
        {"InputStream.read",
         [](VMPtr<ByteArray> b, int32_t o, int32_t l) { scripted({1, 2, 3, 4})->read(b, o, l); }},
        {"ByteArrayInputStream.read",
         [](VMPtr<ByteArray> b, int32_t o, int32_t l) { input({1, 2})->read(b, o, l); }},
        {"ByteArrayOutputStream.write",
         [](VMPtr<ByteArray> b, int32_t o, int32_t l) {
             ByteArrayOutputStream::newInstance()->init()->write(b, o, l);
         }},
    };
    VMPtr<ByteArray> b = ByteArray::newArray(4);
    for (auto& [name, call] : calls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " off " << c.off << " len " << c.len);
            if (c.ok)
                EXPECT_NO_THROW(call(b, c.off, c.len));
            else
                EXPECT_TRUE(vmThrows<IndexOutOfBoundsException>([&] { call(b, c.off, c.len); }));
        }
        SCOPED_TRACE(name);
        // A null array throws NullPointerException even with a zero offset and length.
        EXPECT_TRUE(vmThrows<NullPointerException>([&] { call(VMPtr<ByteArray>(), 0, 0); }));
    }
}

TEST_F(ByteStreamTest, BaseReadStopsAtTheEndOrAtALaterFailure)
{
    VMPtr<ByteArray> b = ByteArray::newArray(5);
    // The end after two bytes returns 2; an end on the first byte returns -1.
    EXPECT_EQ(scripted({1, 2, -1})->read(b, 0, 5), 2);
    EXPECT_EQ(scripted({-1})->read(b, 0, 5), -1);
    // A failure after the first byte ends the read with what was read ...
    EXPECT_EQ(scripted({7, 8, -2, 9})->read(b, 1, 4), 2);
    EXPECT_EQ(contents(b, 1, 3), (std::vector<int>{7, 8}));
    // ... a failure on the first byte propagates.
    EXPECT_TRUE(vmThrows<IOException>([] {
        VMPtr<ByteArray> one = ByteArray::newArray(1);
        scripted({-2})->read(one, 0, 1);
    }));
}

// readNBytes: the bytes up to len or the end, in an array of their count;
// one longer than the first piece grows with the data, and a len far beyond
// the data is not allocated.
TEST_F(ByteStreamTest, NBytesStopAtTheEndAndGrowWithTheData)
{
    // piece is the size the test treats as readNBytes's first piece; the cases cross it once and
    // three times, and INT32_MAX is a length that must not be allocated.
    constexpr int32_t piece = 1 << 20;
    struct Case {
        int32_t available;
        int32_t len;
        int32_t got;
    } cases[] = {
        {0, 0, 0},         {5, 0, 0},         {5, 3, 3},
        {5, 5, 5},         {5, 9, 5},         {5, INT32_MAX, 5},
        {piece, piece, piece},                {piece + 10, piece + 10, piece + 10},
        {piece + 10, piece + 100, piece + 10}, {3 * piece, INT32_MAX, 3 * piece},
    };
    for (const Case& c : cases) {
        VMPtr<ByteArray> data = ByteArray::newArray(c.available);
        for (int32_t i = 0; i < c.available; i++)
            data->elements()[i] = int8_t(i * 7 + i / 251);
        VMPtr<ByteArrayInputStream> in = ByteArrayInputStream::newInstance()->init(data);
        VMPtr<ByteArray> got = in->readNBytes(c.len);
        ASSERT_EQ(got->length, c.got) << c.available << " " << c.len;
        EXPECT_TRUE(std::equal(got->elements(), got->elements() + c.got, data->elements()))
            << c.available << " " << c.len;
        // The stream advanced by exactly the bytes returned.
        EXPECT_EQ(in->available(), c.available - c.got);
    }
    // A source of single bytes, read in pieces as its reads allow.
    EXPECT_EQ(contents(scripted({1, 2, -2, 3, -1})->readNBytes(10)),
              (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
        [] { input({1})->readNBytes(-1); }, "len < 0"));
}

TEST_F(ByteStreamTest, BaseDefaults)
{
    VMPtr<ScriptedInput> in = scripted({1, 2, 3});
    // A negative skip returns 0 without reading, so at stays 0.
    EXPECT_EQ(in->skip(-5), 0);
    EXPECT_EQ(in->at, 0u); // nothing read
    EXPECT_EQ(in->skip(2), 2);
    // Only 1 byte is left, so the skip returns 1 instead of 5.
    EXPECT_EQ(in->skip(5), 1);
    EXPECT_EQ(in->available(), 0);
    EXPECT_FALSE(in->markSupported());
    EXPECT_TRUE(vmThrows<IOException>([&] { in->reset(); }, "mark/reset not supported"));
}

} // namespace
