// The game program run as a person runs it, headless, on a copy of its packs:
// a pack that is missing, cut short or has a flipped bit ends the program
// within seconds with exit code 1 and a line on stderr that names it, never
// a still window; a signal while the game loads or plays ends it with 0,
// nothing said and the save kept.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameRun.h"

namespace damaged_packs {

using game_program::GameRun;
using game_program::RunOptions;
using game_program::copyGame;
using game_program::hasSanitizerReport;
using game_program::readFile;
using game_program::runGame;
using vxtest::AppFolder;

enum class Damage { Missing, Truncated, Flipped, Overwritten };

struct Case {
    std::string file;       // in rsc/
    Damage damage;
    size_t at;              // the flipped or first overwritten byte
    std::string named;      // what stderr must name
    int bit = 0x80;         // the flipped bit
    std::string with = "";  // the bytes written from at on
};

void damage(const AppFolder& app, const Case& c)
{
    std::string path = app.path() + "/rsc/" + c.file;
    if (c.damage == Damage::Missing) {
        std::filesystem::remove(path);
        return;
    }
    std::string bytes = readFile(path);
    if (c.damage == Damage::Truncated)
        bytes.resize(bytes.size() / 2);
    else if (c.damage == Damage::Flipped)
        bytes.at(c.at) = char(bytes.at(c.at) ^ c.bit);
    else
        bytes.replace(c.at, c.with.size(), c.with);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string describe(const Case& c)
{
    const char* kinds[] = {"missing", "truncated", "flipped", "overwritten"};
    return c.file + " " + kinds[int(c.damage)] + " at " + std::to_string(c.at);
}

// Where the pack builder puts a chunked part's tables in its main file: the
// VFSO chunk first, its rows of 12 bytes from byte 28 (the data-file number
// at 2 to 3 of a row), then the RPHe chunk, whose 4-byte entry sizes begin
// 3 bytes into its payload.
size_t vfsoRow(int entry)
{
    return 28 + 12 * size_t(entry);
}

size_t entrySize(const std::string& mainFile, int entry)
{
    std::string bytes = readFile(VX_GAME_DIR "/rsc/" + mainFile);
    size_t rows = uint8_t(bytes.at(26)) << 8 | uint8_t(bytes.at(27));
    return vfsoRow(int(rows)) + 12 + 3 + 4 * size_t(entry);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Each start takes seconds under a sanitizer: each damage on one part.
constexpr bool kEveryPart = false;
#else
constexpr bool kEveryPart = true;
#endif

// Every part's main file missing, cut in half, and with a bit flipped in its
// first chunk's id; each part's first data file cut in half and its first
// picture missing; and a picture the logo scene loads with a flipped bit,
// found only when it is decoded, on the canvas thread.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (int part = 1; part <= 7; part++) {
        std::string base = "RP" + std::to_string(part) + "part";
        std::vector<Case> damages = {
            {base + "0.rp", Damage::Missing, 0, base + "0.rp"},
            {base + "0.rp", Damage::Truncated, 0, base + "0.rp"},
            {base + "0.rp", Damage::Flipped, 8, base + "0.rp"},
            {base + "1.rp", Damage::Truncated, 0, base + "1.rp"},
            {base + "2.png", Damage::Missing, 0, base + "2.png"},
        };
        for (size_t k = 0; k < damages.size(); k++) {
            if (kEveryPart || int(k) + 1 == part)
                all.push_back(damages[k]);
        }
    }
    // A picture that is only found damaged when it is decoded names the Gob
    // set cut from it, with both files.
    all.push_back({"RP3part2.png", Damage::Flipped, 5000,
                   "Gob set 0xc01 (3073) of pack RP3 in /RP3part1.rp, cut from picture 0xc02 (3074) "
                   "in /RP3part2.png,"});
    // A table that names a data file no row could name, an intact file for
    // an entry it does not hold, or sizes the files contradict: the table is
    // named, not a file that never was or one that is whole.
    all.push_back({"RP2part0.rp", Damage::Overwritten, 40,
                   "/RP2part0.rp: damaged (entry 1 names data file 12336, the other entries use "
                   "numbers up to 3)",
                   0, "00000000"});
    // A number moved onto one that names a file of another type, or one past
    // those in use, while the row is empty or its bytes fit unused in another
    // file: the table alone is named (the line ends after it).
    for (int bit : {0x02, 0x04}) {
        std::string number = bit == 0x02 ? "3" : "5";
        all.push_back({"RP1part0.rp", Damage::Flipped, vfsoRow(26) + 3,
                       "/RP1part0.rp: damaged (entry 26 of type -1 names data file " + number +
                           ", that of /RP1part" + number + ".png)\n",
                       bit});
        all.push_back({"RP4part0.rp", Damage::Flipped, vfsoRow(9) + 3,
                       "/RP4part0.rp: damaged (entry 9 names the missing /RP4part" + number +
                           ".rp; its bytes fit at ",
                       bit});
    }
    all.push_back({"RP3part0.rp", Damage::Flipped, vfsoRow(0) + 3,
                   "/RP3part0.rp: damaged (entry 0 names the missing /RP3part3.rp; its bytes fit at ",
                   0x02});
    // A size run past the end of a whole file, where the next entry starts.
    all.push_back({"RP6part0.rp", Damage::Flipped, entrySize("RP6part0.rp", 37) + 2,
                   ", where /RP6part1.rp ends and entry ", 0x20});
    all.push_back({"RP1part0.rp", Damage::Flipped, vfsoRow(0) + 3, "/RP1part0.rp: damaged (", 0x10});
    all.push_back({"RP1part0.rp", Damage::Flipped, vfsoRow(33) + 6, "/RP1part0.rp: damaged (", 0x10});
    // An offset one lower lets the entry share a byte with the one before,
    // as packs may: it is the Gob set read from there that is refused.
    all.push_back({"RP1part0.rp", Damage::Flipped, vfsoRow(33) + 7,
                   "Gob set 0x421 (1057) of pack RP1 in /RP1part1.rp cannot be read", 0x01});
    all.push_back({"RP1part0.rp", Damage::Flipped, entrySize("RP1part0.rp", 40) + 2,
                   "/RP1part0.rp: damaged (", 0x01});
    // An animation set that places a Gob its Gob set lacks: both are named,
    // with the refusal.
    all.push_back({"RP3part1.rp", Damage::Flipped, 183,
                   "AnimSet 0xc00 (3072) of pack RP3 in /RP3part1.rp cannot be read with Gob set "
                   "0xc01 (3073) in /RP3part1.rp (java.io.IOException: Damaged animation set: it "
                   "places Gob 16 of a set of 11)",
                   0x10});
    return all;
}

TEST(DamagedPacksTest, EachEndsTheProgramAtOnceWithCodeOneAndItsName)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(describe(c));
        AppFolder app;
        copyGame(app);
        damage(app, c);
        GameRun run = runGame(app);
        EXPECT_FALSE(run.frozen);
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.seconds, 10);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.named));
        EXPECT_THAT(run.err, ::testing::StartsWith("Vexalon stopped: "));
        EXPECT_EQ(run.out, "") << "errors go to stderr";
        EXPECT_FALSE(hasSanitizerReport(run.err)) << run.err;
    }
}

TEST(DamagedPacksTest, ASignalWhileLoadingOrPlayingEndsWithZeroAndKeepsTheSave)
{
    AppFolder app;
    copyGame(app);
    std::string database = app.path() + "/database";
    // While loading: as soon as the save has been read, before the first
    // scene is in.
    auto saveRead = [&](double) { return std::filesystem::exists(database); };
    GameRun loading = runGame(app, RunOptions().signalWhen(saveRead));
    // Playing: the opening scenes run.
    GameRun playing = runGame(app, RunOptions().signalWhen([](double up) { return up > 2; }));
    // The save the two runs left reads back without a word.
    GameRun again = runGame(app, RunOptions().signalWhen([](double up) { return up > 1; }));
    for (const GameRun* run : {&loading, &playing, &again}) {
        EXPECT_FALSE(run->frozen);
        EXPECT_EQ(run->status, 0);
        EXPECT_EQ(run->err, "");
        EXPECT_EQ(run->out, "");
    }
    EXPECT_TRUE(std::filesystem::exists(database + "/store-0"));
    EXPECT_TRUE(std::filesystem::exists(database + "/store-1"));
}

} // namespace damaged_packs
