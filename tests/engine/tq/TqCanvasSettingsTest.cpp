// Canvas operations on a canvas that is not shown: settings and their
// defaults, device calls that never fail, the text table from a resource,
// and the scene layers behind the canvas's map position and scene size.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "engine/support/TestGameCanvas.h"
#include "java/io/IOException.h"
#include "support/LangTestSupport.h"
#include "tq/Resources.h"

using tq::Resources;
using tq::TqCanvas;
using IntArray = VMArray<int32_t, 1>;
using javax::microedition::lcdui::Graphics;
using javax::microedition::lcdui::Image;

namespace {

// Each test works on the fixture's canvas; a pack opened through openPack is closed again at
// tear-down.
class TqCanvasSettingsTest : public vxtest::GameCanvasFixture {
protected:
    void TearDown() override
    {
        // The pack is closed before the base fixture tears down, so a pack opened by one test is
        // no longer open when the next test loads a resource.
        Resources::closePack();
        GameCanvasFixture::TearDown();
    }

    // A pack of the given entries, opened.
    static void openPack(const std::vector<Bytes>& entries)
    {
        // One row per entry, in order, so entry i is the resource that loadTextTable(i) reads.
        VMPtr<VMArray<int8_t, 2>> array = VMArray<int8_t, 2>::newArray(int32_t(entries.size()));
        for (size_t i = 0; i < entries.size(); i++)
            array->set(int32_t(i), vmBytes(entries[i]));
        VMPtr<VMByteArray> pack =
            Resources::buildPack(array, vmBytes(Bytes(entries.size(), uint8_t(0xF9))));
        // ASSERT_TRUE inside this helper ends only the helper on failure; the calling test carries
        // on.
        ASSERT_TRUE(Resources::openPack(vmDataStream(bytesOf(pack))));
    }
};

TEST_F(TqCanvasSettingsTest, SettingsStartOnAndStayAsTheGameSetsThem)
{
    // Both fields start false; the first isVibrationEnabled call turns the defaults on, sound
    // included, as the next two checks show.
    EXPECT_FALSE(canvas->soundSetting);
    EXPECT_FALSE(canvas->vibrationEnabled);
    EXPECT_TRUE(canvas->isVibrationEnabled());
    EXPECT_TRUE(canvas->soundSetting);
    EXPECT_TRUE(canvas->isAlertVibrationEnabled());

    canvas->setVibrationEnabled(false);
    canvas->soundSetting = false;
    // Called after the game has turned both off, initDefaultSettings(true) keeps the game's
    // values: vibration and sound stay off, while alert vibration stays on independently.
    canvas->initDefaultSettings(true);
    EXPECT_FALSE(canvas->isVibrationEnabled());
    EXPECT_FALSE(canvas->soundSetting);
    EXPECT_TRUE(canvas->isAlertVibrationEnabled());
    canvas->setAlertVibrationEnabled(false);
    EXPECT_FALSE(canvas->isAlertVibrationEnabled());
    canvas->setVibrationEnabled(true);
    EXPECT_TRUE(canvas->isVibrationEnabled());
}

TEST_F(TqCanvasSettingsTest, DeviceCallsReportFailureInsteadOfThrowing)
{
    // The display refuses a negative duration; the canvas drops that.
    canvas->vibrate(-5);
    canvas->vibrateAlert(-5);
    // A positive duration, and a negative one with vibration switched off, must also pass without
    // an exception.
    canvas->vibrate(200);
    canvas->setVibrationEnabled(false);
    canvas->vibrate(-5);
    // This platform takes no alarms.
    EXPECT_FALSE(canvas->registerWakeUpAlarm(0));
    EXPECT_FALSE(canvas->registerWakeUpAlarm(60));
    canvas->logInfo(1, vmString("info"));
    // logDetail accepts a null last argument.
    canvas->logDetail(2, vmString("detail"), nullptr);
}

TEST_F(TqCanvasSettingsTest, TheTextTableIsDecodedOnceFromItsResource)
{
    // Entry 0 is filler so that the table sits at index 1; its texts include an empty one and
    // two-byte and three-byte UTF-8 sequences.
    openPack({Bytes{1, 2, 3}, textTable({"Start", "", "caf\xC3\xA9", "\xE2\x82\xAC"})});
    canvas->loadTextTable(1);
    // Loading decodes every text straight into the cache, so neither the raw bytes nor the offsets
    // are kept.
    EXPECT_EQ(canvas->textData.get(), nullptr);
    EXPECT_EQ(canvas->textOffsets.get(), nullptr);
    const char16_t* want[] = {u"Start", u"", u"caf\u00E9", u"\u20AC"};
    for (int32_t i = 0; i < 4; i++) {
        ASSERT_NE(canvas->getText(i).get(), nullptr) << i;
        EXPECT_EQ(std::u16string(canvas->getText(i)->chars(), size_t(canvas->getText(i)->length())),
                  want[i]);
    }
    // getTextAlias(0) gives the same text as getText(0).
    EXPECT_EQ(vmText(canvas->getTextAlias(0)), "Start");
    // Outside the table: null.
    EXPECT_EQ(canvas->getText(4).get(), nullptr);
    EXPECT_EQ(canvas->getText(-1).get(), nullptr);

    // A negative index drops the loaded table, and lookups then return null.
    canvas->loadTextTable(-1);
    EXPECT_EQ(canvas->textCache.get(), nullptr);
    EXPECT_EQ(canvas->getText(0).get(), nullptr);

    // A table whose texts run past its size is refused and leaves none.
    canvas->loadTextTable(1);
    // Read as a count of 1 and one text of length 3 with only two text bytes behind it: 2 + 2 + 3
    // = 7 bytes are needed and 6 are given.
    openPack({Bytes{0, 1, 0, 3, 'a', 'b'}});
    EXPECT_TRUE(vmThrows<java::io::IOException>([&] { canvas->loadTextTable(0); },
                                                "Damaged text table"));
    EXPECT_EQ(canvas->textCache.get(), nullptr);
    EXPECT_EQ(canvas->getText(0).get(), nullptr);
}

TEST_F(TqCanvasSettingsTest, ARawTableIsDecodedIntoTheCache)
{
    using CharArray = VMArray<char16_t, 1>;
    struct Case {
        std::vector<char16_t> offsets;
        const char* first;
    };
    // A first offset other than 0 means each text follows a length field.
    for (const Case& c : {Case{{2, 7, 12}, "cde"}, Case{{0, 5, 10}, "abcde"}}) {
        // Raw data and offsets are set by hand and the cache is cleared, so getText must read the
        // raw bytes before decodeAllTexts runs.
        canvas->textData = vmBytes(std::string("abcdefghijklmn"));
        VMPtr<CharArray> offsets = CharArray::newArray(3);
        for (int32_t i = 0; i < 3; i++)
            (*offsets)[i] = c.offsets[size_t(i)];
        canvas->textOffsets = offsets;
        canvas->textCache = nullptr;
        // With {2, 7, 12}, text 0 is bytes 2 up to 7 - 2 = 5, "cde"; with {0, 5, 10}, it is bytes
        // 0 to 5, "abcde".
        EXPECT_EQ(vmText(canvas->getText(0)), c.first);
        canvas->decodeAllTexts();
        EXPECT_EQ(canvas->textData.get(), nullptr);
        // Three offsets bound two texts, so the cache holds two, and the same first text comes
        // back from it.
        EXPECT_EQ(canvas->textCache->length, 2);
        EXPECT_EQ(vmText(canvas->getText(0)), c.first);
    }
}

TEST_F(TqCanvasSettingsTest, TheCanvasPaintsItsLayersAtTheMapPosition)
{
    VMPtr<IntArray> red = IntArray::newArray(16);
    for (int32_t i = 0; i < 16; i++)
        (*red)[i] = int32_t(0xFFF80000u);
    canvas->setMapPosition(9, 9);
    // A 2 x 2 map of 4 x 4 pixel tiles cut from one solid-colour image; the position set before
    // the map existed reads back as 0.
    canvas->createTileMap(2, 2, Image::createRGBImage(red, 4, 4, false), 4, 4);
    EXPECT_EQ(canvas->getMapX(), 0);
    // Every cell gets tile 1, so the map becomes one 8 x 8 square of that colour.
    canvas->fillCells(0, 0, 2, 2, 1);
    EXPECT_EQ(canvas->getCell(1, 1), 1);
    canvas->setMapPosition(3, 2);
    // An 8 x 8 scene matches the map's 2 cells of 4 pixels in each direction.
    canvas->setSceneSize(8, 8);

    VMPtr<Image> out = Image::createImage(12, 12, false, 0);
    canvas->paintScene(out->getGraphics());
    VMPtr<IntArray> rgb = IntArray::newArray(144);
    out->getRGB(rgb, 0, 12, 0, 0, 12, 12);
    for (int32_t y = 0; y < 12; y++)
        for (int32_t x = 0; x < 12; x++) {
            // The map is drawn with its corner at (3, 2) and spans 8 pixels each way, covering x 3
            // to 10 and y 2 to 9; every other pixel of the 12 x 12 image reads 0xFF000000.
            bool onMap = x >= 3 && x < 11 && y >= 2 && y < 10;
            ASSERT_EQ(uint32_t((*rgb)[y * 12 + x]), onMap ? 0xFFF80000u : 0xFF000000u) << x << "," << y;
        }

    // A negative scene size releases the map.
    EXPECT_FALSE(canvas->setSceneSize(8, 0));
    EXPECT_TRUE(canvas->setSceneSize(-1, 100));
    EXPECT_EQ(canvas->sceneWidth, 0);
    EXPECT_EQ(canvas->sceneHeight, 100);
    EXPECT_EQ(canvas->layers->cells.get(), nullptr);
}

} // namespace
