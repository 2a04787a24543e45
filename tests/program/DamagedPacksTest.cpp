// The game program run as a person runs it, headless, on a copy of its packs:
// a pack that is missing, cut short, swapped or has a flipped bit ends the
// program within seconds with exit code 1 and a line on stderr that names
// it, never a still window; a signal while the game loads or plays ends it
// with 0, nothing said and the save kept.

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
using game_program::saveWritten;
using vxtest::AppFolder;

enum class Damage { Missing, Truncated, Flipped, Overwritten, Swapped };

struct Case {
    std::string file;       // in rsc/
    Damage damage;
    size_t at;              // the flipped or first overwritten byte
    std::string named;      // what stderr must name
    int bit = 0x80;         // the flipped bit
    std::string with = "";  // the bytes written from at on; the file swapped with
    std::vector<Case> then = {};  // damages done after this one, in turn
    std::string starts = "Vexalon stopped: ";  // stderr's first words
};

void damage(const AppFolder& app, const Case& c)
{
    std::string path = app.path() + "/rsc/" + c.file;
    if (c.damage == Damage::Missing) {
        std::filesystem::remove(path);
        return;
    }
    if (c.damage == Damage::Swapped) {
        // A file missing on one side is moved to the other.
        std::string other = app.path() + "/rsc/" + c.with;
        std::string kept = path + ".swapped";
        std::filesystem::rename(path, kept);
        if (std::filesystem::exists(other))
            std::filesystem::rename(other, path);
        std::filesystem::rename(kept, other);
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
    const char* kinds[] = {"missing", "truncated", "flipped", "overwritten", "swapped"};
    std::string text = c.file + " " + kinds[int(c.damage)] + " at " + std::to_string(c.at);
    for (const Case& next : c.then)
        text += ", then " + describe(next);
    return text;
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

// The length of a file of the game as built, in decimal.
std::string sizeOf(const std::string& file)
{
    return std::to_string(std::filesystem::file_size(VX_GAME_DIR "/rsc/" + file));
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
    // The picture the loading picture is cut from with a flipped bit: that
    // the loading picture is not shown is said first, with its files, then
    // the first scene's set cut from it stops the program.
    all.push_back({"RP1part2.png", Damage::Flipped, 5000,
                   "\nVexalon stopped: java.io.IOException: Gob set 0x421 (1057) of pack RP1 in "
                   "/RP1part1.rp, cut from picture 0x428 (1064) in /RP1part2.png, cannot be read\n",
                   0x80, "", {},
                   "The loading picture is not shown: Gob set 0x415 (1045) of pack RP1 in "
                   "/RP1part1.rp, cut from picture 0x428 (1064) in /RP1part2.png, cannot be read\n"});
    // A table that names a data file no row could name: the table is named,
    // not a file that never was. (Where a whole file contradicts the table's
    // sizes, both are named: the swaps below.)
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
    // Two whole files swapped, or two tables: a file whole by its own format
    // that its table does not fit is named with the table.
    std::vector<Case> swaps = {
        {"RP1part2.png", Damage::Swapped, 0,
         "Vexalon stopped: java.io.IOException: /RP1part0.rp and /RP1part3.png do not match (entry "
         "41 ends at " + sizeOf("RP1part3.png") + ", /RP1part3.png is whole at " +
             sizeOf("RP1part2.png") + ")\n",
         0, "RP1part3.png"},
        {"RP1part0.rp", Damage::Swapped, 0,
         "Vexalon stopped: java.io.IOException: /RP1part0.rp and /RP1part1.rp do not match (entry ",
         0, "RP2part0.rp"},
        {"RP1part6.wav", Damage::Swapped, 0,
         "/RP1part0.rp and /RP1part6.wav do not match (entry 57 ends at " + sizeOf("RP1part6.wav") +
             ", /RP1part6.wav is whole at " + sizeOf("RP1part5.png") + ")\n",
         0, "RP1part5.png"},
        {"RP3part2.png", Damage::Swapped, 0,
         "/RP7part0.rp and /RP7part2.png do not match (entry 6 ends at " + sizeOf("RP7part2.png") +
             ", /RP7part2.png is whole at " + sizeOf("RP3part2.png") + ")\n",
         0, "RP7part2.png"},
    };
    for (int part : {2, 4, 5, 6}) {
        std::string base = "RP" + std::to_string(part) + "part";
        // The larger picture's entry finds the smaller picture.
        bool second = std::stoul(sizeOf(base + "3.png")) > std::stoul(sizeOf(base + "2.png"));
        swaps.push_back({base + "2.png", Damage::Swapped, 0,
                         "/" + base + "0.rp and /" + base + (second ? "3" : "2") +
                             ".png do not match (entry ",
                         0, base + "3.png"});
    }
    for (size_t k = 0; k < swaps.size(); k++) {
        if (kEveryPart || k < 2)
            all.push_back(swaps[k]);
    }
    // A picture that is data file 0, which the format allows, cut in half:
    // the picture is named.
    std::string picture = sizeOf("RP6part2.png");
    all.push_back({"RP6part0.rp", Damage::Flipped, vfsoRow(34) + 3,
                   "Vexalon stopped: java.io.IOException: /RP6part0.png: damaged (" +
                       std::to_string(std::stoul(picture) / 2) + " bytes, entry 34 is " + picture +
                       " bytes at 0)\n",
                   0x02, "",
                   {{"RP6part2.png", Damage::Swapped, 0, "", 0, "RP6part0.png"},
                    {"RP6part0.png", Damage::Truncated, 0, ""}}});
    // A marker damaged into a control byte is shown escaped.
    all.push_back({"RP2part0.rp", Damage::Flipped, 3,
                   "/RP2part0.rp: damaged (java.io.IOException: Invalid chunked RP file marker, "
                   "expecting '%PR%' instead of '\\x05PR%')\n",
                   0x20});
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
    // A picture's size one bit more: the whole picture and its table do not
    // match.
    all.push_back({"RP1part0.rp", Damage::Flipped, entrySize("RP1part0.rp", 40) + 2,
                   "/RP1part0.rp and /RP1part2.png do not match (", 0x01});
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
        for (const Case& next : c.then)
            damage(app, next);
        GameRun run = runGame(app);
        EXPECT_FALSE(run.frozen);
        EXPECT_EQ(run.status, 1);
        EXPECT_LT(run.seconds, 10);
        EXPECT_THAT(run.err, ::testing::HasSubstr(c.named));
        EXPECT_THAT(run.err, ::testing::StartsWith(c.starts));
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
    auto saveRead = [&](pid_t) { return std::filesystem::exists(database); };
    GameRun loading = runGame(app, RunOptions().signalWhen(saveRead));
    // Playing: once the save is written, later by a while that takes the
    // signal into the opening scenes.
    GameRun playing =
        runGame(app, RunOptions().signalWhen([&](pid_t) { return saveWritten(app); }).delayedBy(2));
    // The save the two runs left reads back without a word. Nothing shows
    // that the start has read it: the delay puts the signal past the read on
    // all but a very slow start, which passes all the same.
    GameRun again = runGame(app, RunOptions().signalOnceUp().delayedBy(1));
    for (const GameRun* run : {&loading, &playing, &again}) {
        EXPECT_TRUE(run->signalled);
        EXPECT_FALSE(run->frozen);
        EXPECT_EQ(run->status, 0);
        EXPECT_EQ(run->err, "");
        EXPECT_EQ(run->out, "");
    }
    EXPECT_TRUE(std::filesystem::exists(database + "/store-0"));
    EXPECT_TRUE(std::filesystem::exists(database + "/store-1"));
}

} // namespace damaged_packs
