/*
 * Checks Translation, a table of texts read with load from a data stream and a byte length, and
 * its readers: getString, getText, appendText and insertText decode a text's bytes through
 * decodeUtf8, which takes modified UTF-8. decodeAll replaces the byte data with decoded strings,
 * and the cases read texts both before and after it. Offsets go from 16 to 32 bits once the table
 * passes 65535 bytes, a failed load keeps the table loaded before, and ids or sequences that run
 * past the table raise IndexOutOfBoundsException. Short texts pass through the static
 * sharedBuffer, so its contents depend on the last call.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TextPackIds.h"
#include "engine/support/EngineBytes.h"
#include "engine/support/TextPack.h"
#include "java/io/IOException.h"
#include "java/lang/IndexOutOfBoundsException.h"
#include "support/LangTestSupport.h"
#include "tq/Resources.h"
#include "tq/util/text/Translation.h"

using java::lang::StringBuffer;
using tq::util::text::Translation;

namespace {

VMPtr<Translation> load(const Bytes& bytes)
{
    // The length passed is the whole buffer's size.
    return Translation::newInstance()->load(vmDataStream(bytes), int32_t(bytes.size()));
}

// Whether body throws an E or one of its subclasses.
template<class E>
bool throwsA(const std::function<void()>& body)
{
    // VM exceptions arrive as pointers, so catching E* also catches its subclasses; the VMPtr
    // holds the caught object so it is released when the VMPtr goes.
    try {
        body();
    } catch (E* caught) {
        VMPtr<E> keep(caught);
        return true;
    }
    return false;
}

bool throwsIndex(const std::function<void()>& body)
{
    return throwsA<java::lang::IndexOutOfBoundsException>(body);
}

using TranslationTest = VMFixture;

// TextPackTest supplies the pack that loadTranslation reads.
class TranslationPackTest : public TextPackTest {};

TEST_F(TranslationPackTest, RoundTripsTheBuildersTable)
{
    VMPtr<Translation> texts = tq::Resources::loadTranslation(textpack::TEXTS);
    const std::u16string expected[] = {u"Hello", u"A line without a name", u"", u"café 20€",
                                       u"one\ntwo\\three", u"a\U0001F600b"};
    // Six texts, among them an empty one and one outside the 16-bit range that decodes to a
    // surrogate pair.
    ASSERT_EQ(texts->count, 6);
    EXPECT_TRUE(texts->offsets16);
    EXPECT_EQ(textpack::TXT_ACCENTS, 3);
    // Pass 0 decodes each text from the bytes on demand; pass 1 runs after decodeAll and reads the
    // decoded strings, which must match.
    for (int pass = 0; pass < 2; pass++) {
        SCOPED_TRACE(pass ? "decoded" : "bytes");
        for (int32_t id = 0; id < 6; id++)
            EXPECT_EQ(utf16(texts->getString(id)), expected[id]) << id;
        texts->decodeAll();
    }
    // decodeAll drops the byte data once every text is decoded.
    EXPECT_FALSE(texts->data);
}

TEST_F(TranslationTest, DecodesModifiedUtf8)
{
    struct Case {
        Bytes bytes;
        std::u16string chars;
    };
    // 0xC0 0x80 is the two-byte form of NUL; a stray continuation byte 0x80 and the four-byte lead
    // 0xF0 each become NUL, and the byte after them decodes on its own.
    const Case cases[] = {
        {{'a', 0xC3, 0xA9}, u"a\u00E9"},
        {{0xE2, 0x82, 0xAC, 'z'}, u"\u20AC" u"z"},
        {{0xC0, 0x80}, std::u16string(1, u'\0')},
        {{0x80, 'x'}, std::u16string(1, u'\0') + u"x"},
        {{'q', 0xF0, 'y'}, u"q" + std::u16string(1, u'\0') + u"y"},
    };
    for (const Case& c : cases) {
        // The buffer starts as <> and the last argument inserts at index 1, so the decoded chars
        // land between the brackets and nothing else is touched.
        VMPtr<StringBuffer> out = StringBuffer::newInstance()->init("<>");
        Translation::decodeUtf8(vmBytes(c.bytes), 0, int32_t(c.bytes.size()), out, 1);
        EXPECT_EQ(utf16(out->toString()), u"<" + c.chars + u">");
    }
    // A sequence may take its continuation bytes from beyond the range.
    VMPtr<StringBuffer> out = StringBuffer::newInstance()->init();
    // The range is one byte long, yet 0xC3 takes its continuation 0xA9 from past it.
    Translation::decodeUtf8(vmBytes(Bytes{0xC3, 0xA9}), 0, 1, out, 0);
    EXPECT_EQ(utf16(out->toString()), u"\u00E9");
}

TEST_F(TranslationTest, TextsIntoBuffersAndStrings)
{
    // Texts of 128 and 129 bytes sit either side of the shared-buffer limit checked below.
    VMPtr<Translation> texts = load(textTable({"one", "", std::string(128, 'x'), std::string(129, 'y')}));
    VMPtr<StringBuffer> out = StringBuffer::newInstance()->init("old");
    // getText replaces old with the text, appendText adds it at the end and insertText puts it at
    // index 3.
    EXPECT_EQ(utf16(texts->getText(0, out)->toString()), u"one");
    EXPECT_EQ(utf16(texts->appendText(0, out)->toString()), u"oneone");
    EXPECT_EQ(utf16(texts->insertText(0, out, 3)->toString()), u"oneoneone");
    // Offsets are byte positions in the data: the empty text 1 starts at 3, where text 2 starts
    // too.
    EXPECT_EQ(texts->getOffset(1), 3);
    EXPECT_EQ(texts->getOffset(2), 3);
    EXPECT_EQ(utf16(texts->getString(1)), u"");

    // Short texts are built in the shared buffer, longer ones in their own.
    texts->getString(2);
    // After getString(2) its 128 chars stay in the shared buffer; the 129-char text is built
    // elsewhere, leaving the shared one at 128.
    VMPtr<StringBuffer> shared(Translation::sharedBuffer);
    EXPECT_EQ(shared->length(), 128);
    EXPECT_EQ(texts->getString(3)->length(), 129);
    EXPECT_EQ(shared->length(), 128);
}

TEST_F(TranslationTest, EmptyTableAndOffsetWidths)
{
    VMPtr<Translation> empty = load(Bytes{0, 0});
    EXPECT_EQ(empty->count, 0);
    empty->decodeAll();
    // An empty table still gets a texts array, of length zero.
    ASSERT_TRUE(empty->texts);
    EXPECT_EQ(empty->texts->length, 0);

    // 65535 bytes in all keeps 16-bit offsets (read back unsigned), 65536
    // takes 32-bit ones.
    for (int32_t total : {65535, 65536}) {
        SCOPED_TRACE(total);
        // The total counts the 2-byte count, a 2-byte offset per text for four texts, and the
        // 60001 bytes of the first three; 65535 leaves 5524 bytes for the last text, 65536 leaves
        // 5525.
        int32_t last = total - 2 - 4 * 2 - 60001;
        VMPtr<Translation> texts =
            load(textTable({std::string(30000, 'a'), std::string(30000, 'b'), "c",
                            std::string(size_t(last), 'd')}));
        EXPECT_EQ(bool(texts->offsets16), total == 65535);
        // 60000 is above 32767, so a signed 16-bit read would go negative; it must read unsigned.
        EXPECT_EQ(texts->getOffset(2), 60000);
        EXPECT_EQ(texts->getOffset(3), 60001);
        EXPECT_EQ(utf16(texts->getString(2)), u"c");
        EXPECT_EQ(texts->getLength(3), last);
    }
}

TEST_F(TranslationTest, RefusesDamagedTables)
{
    Bytes good = textTable({"ab", "c"});
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t length;
    };
    const Case damaged[] = {
        {"count beyond the length", Bytes{0, 9, 0, 1, 'a'}, 5},
        {"negative length", Bytes{0, 1, 0x80, 0x01, 'a'}, 5},
        {"length beyond the data", Bytes{0, 2, 0, 3, 'a', 'b', 0, 0}, 8},
        {"stream ends inside a text", Bytes{0, 1, 0, 4, 'a'}, 7},
        {"stream ends in the count", Bytes{0}, 2},
    };
    for (const Case& c : damaged) {
        SCOPED_TRACE(c.what);
        // Each case loads a good table first and then fails a second load on the same object.
        VMPtr<Translation> texts = load(good);
        EXPECT_TRUE(throwsA<java::io::IOException>(
            [&] { texts->load(vmDataStream(c.bytes), c.length); }));
        // The table read before stays.
        EXPECT_EQ(texts->count, 2);
        EXPECT_EQ(utf16(texts->getString(0)), u"ab");
    }
}

TEST_F(TranslationTest, IdentifiersAndSequencesStayInsideTheTable)
{
    // The second text is z followed by the first two bytes of the three-byte euro sequence.
    VMPtr<Translation> texts = load(textTable({"ok", "z\xE2\x82"}));
    // -1 is below the table, 2 is the count itself and 40000 is far past it.
    for (int32_t id : {-1, 2, 40000}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(throwsIndex([&] { texts->getString(id); }));
        EXPECT_TRUE(throwsIndex([&] { texts->getLength(id); }));
    }
    // The last text ends inside a three-byte sequence: refused, the buffer
    // untouched.
    VMPtr<StringBuffer> out = StringBuffer::newInstance()->init("keep");
    EXPECT_TRUE(throwsIndex([&] { texts->insertText(1, out, 2); }));
    EXPECT_EQ(utf16(out->toString()), u"keep");
    // A failing decodeAll leaves texts null, so getString still reads from the bytes.
    EXPECT_TRUE(throwsIndex([&] { texts->decodeAll(); }));
    EXPECT_FALSE(texts->texts);
    EXPECT_EQ(utf16(texts->getString(0)), u"ok");
    // Offset 2 and length 2 run one byte past the three-byte array.
    EXPECT_TRUE(throwsIndex(
        [&] { Translation::decodeUtf8(vmBytes(std::string("abc")), 2, 2, out, 0); }));
}

} // namespace
