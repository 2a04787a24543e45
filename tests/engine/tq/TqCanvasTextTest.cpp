/*
 * Checks TqCanvas's static text helpers without a canvas. readTextTable reads a table from a data
 * stream against a stated byte size and returns one string per text. It throws IOException
 * "Damaged text table" when the count, the lengths or the 16-bit offsets do not fit that size, and
 * EOFException when the stream ends first. decodeText cuts one text out of raw bytes using an
 * array of 16-bit offsets. The number helpers parse with a fallback value and append zero-padded
 * numbers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "tq/TqCanvas.h"

using tq::TqCanvas;

namespace {

// Only the VM is needed, since every helper called here is called statically on TqCanvas.
class TqCanvasTextTest : public VMFixture {};

// Null entries become "<null>" instead of being passed to vmText, so a missing text shows up in
// the comparison.
std::vector<std::string> textsOf(const VMPtr<TqCanvas::StringArray>& a)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < a->length; i++)
        texts.push_back(a->get(i) == nullptr ? "<null>" : vmText(a->get(i)));
    return texts;
}

TEST_F(TqCanvasTextTest, TablesDecodeEveryText)
{
    // An empty table, an empty text and multibyte UTF-8 must all come back exactly as written.
    std::vector<std::vector<std::string>> cases = {
        {}, {"ab", ""}, {"Hello", "caf\xC3\xA9", "", "\xE2\x82\xAC 5"},
    };
    for (const auto& texts : cases) {
        Bytes b = textTable(texts);
        // The stated size is the whole table's byte length, so the size checks pass.
        EXPECT_EQ(textsOf(TqCanvas::readTextTable(vmDataStream(b), int32_t(b.size()))), texts);
    }
}

TEST_F(TqCanvasTextTest, DamagedTablesAreRefused)
{
    Bytes two = textTable({"ab", "cde"});
    Bytes negative{0xFF, 0xFF};
    // Two texts of 2 and 3 bytes: a size one short of the whole table is refused, and so is a size
    // of 4, which cannot hold the count and both lengths.
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t size;
    } refused[] = {
        {"size smaller than the texts", two, int32_t(two.size()) - 1},
        {"size smaller than the lengths", two, 4},
        {"negative count", negative, 100},
    };
    for (const Case& c : refused) {
        EXPECT_TRUE(vmThrows<java::io::IOException>(
            [&] { TqCanvas::readTextTable(vmDataStream(c.bytes), c.size); },
            "Damaged text table"))
            << c.what;
    }
    // A stated size of 100 passes the size checks, but the stream is one byte short, so reading
    // fails with EOFException instead.
    EXPECT_TRUE(vmThrows<java::io::EOFException>(
        [&] { TqCanvas::readTextTable(vmDataStream(Bytes(two.begin(), two.end() - 1)), 100); }));

    // Three texts of 30000 bytes: the third would end past 16-bit offsets.
    std::string big(30000, 'x');
    // 3 x 30000 = 90000 is more than the 65535 a 16-bit offset can hold, while two texts end near
    // 60000.
    Bytes large = textTable({big, big, big});
    EXPECT_TRUE(vmThrows<java::io::IOException>(
        [&] { TqCanvas::readTextTable(vmDataStream(large), int32_t(large.size())); },
        "Damaged text table"));
    // One of them fits.
    Bytes one = textTable({big});
    EXPECT_EQ(TqCanvas::readTextTable(vmDataStream(one), int32_t(one.size()))->get(0)->length(),
              30000);
}

TEST_F(TqCanvasTextTest, RawTextsSkipTheirLengthFieldsWhenTheFirstOffsetIsNotZero)
{
    VMPtr<VMByteArray> data = vmBytes(std::string("..abcde..fghij"));
    struct Case {
        std::vector<char16_t> offsets;
        int32_t index;
        const char* text;
    } cases[] = {
        {{2, 7, 12}, 0, "abc"},
        {{2, 7, 14}, 1, "..fgh"},
        {{0, 5, 10}, 0, "..abc"},
        {{0, 5, 10}, 1, "de..f"},
    };
    // With a first offset of 2, text i runs from offsets[i] to offsets[i + 1] - 2, so {2, 7, 12}
    // gives bytes 2 to 5, "abc". With a first offset of 0, text i runs to offsets[i + 1], so {0,
    // 5, 10} at index 1 gives bytes 5 to 10, "de..f".
    for (const Case& c : cases) {
        VMPtr<TqCanvas::CharArray> offsets = TqCanvas::CharArray::newArray(3);
        for (int32_t i = 0; i < 3; i++)
            (*offsets)[i] = c.offsets[size_t(i)];
        EXPECT_EQ(vmText(TqCanvas::decodeText(data, offsets, c.index)), c.text);
    }
}

} // namespace

namespace {

TEST_F(TqCanvasTextTest, NumbersParseWithADefaultAndAppendPadded)
{
    struct Case {
        const char* text;
        int32_t radix;
        int32_t value;
    } cases[] = {
        {"1f", 16, 31}, {"1f", 10, 7}, {nullptr, 10, 7}, {"-42", 10, -42}, {"", 10, 7},
        {"2147483648", 10, 7},
    };
    // Any text that does not parse returns the default 7: "1f" in base 10, null, the empty string,
    // and 2147483648, one past the int32 maximum.
    for (const Case& c : cases) {
        VMPtr<java::lang::String> s = c.text ? vmString(c.text) : nullptr;
        EXPECT_EQ(TqCanvas::parseIntRadix(s, 7, c.radix), c.value) << (c.text ? c.text : "null");
    }
    // "12" coming back as 12 shows that parseInt reads base 10, and it has the same fallback.
    EXPECT_EQ(TqCanvas::parseInt(vmString("12"), 3), 12);
    EXPECT_EQ(TqCanvas::parseInt(vmString("x"), 3), 3);

    VMPtr<java::lang::StringBuffer> sb = java::lang::StringBuffer::newInstance()->init("t=");
    // 5 padded to 3 digits gives "005"; -12 with a width of 0 is appended as "-12" with no
    // padding.
    TqCanvas::appendPaddedNumber(sb, 5, 3);
    TqCanvas::appendPaddedNumber(sb, -12, 0);
    EXPECT_EQ(vmText(sb->toString()), "t=005-12");
}

} // namespace
