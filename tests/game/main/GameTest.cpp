// Save data: first start, a save and a restart, stores that are missing,
// short or damaged, values out of range, saves and keep-asides cut short at
// every step of the disk, and saves that cannot be written.

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <linux/capability.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/support/EngineBytes.h"
#include "hal/properties.h"
#include "java/lang/Throwable.h"
#include "javax/microedition/rms/RecordStore.h"
#include "main/Game.h"
#include "support/AppFolder.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "wince/byteorder.h"
#include "wince/diskfaults.h"

using javax::microedition::rms::RecordStore;
using main::Game;

namespace {

// The progress as the statics hold it, in the order of the saved layout.
struct Progress {
    // The first three values of the save, each a 32-bit int in the record.
    int32_t selectedA = 0, selectedB = 0, money = 0;
    std::array<int32_t, 5> levelsA{};
    std::array<int32_t, 8> levelsB{};
    std::array<int32_t, 8> stages{};
    // Defaulted equality compares every field, so EXPECT_EQ checks a whole save at once.
    bool operator==(const Progress&) const = default;
};

// Prints a Progress so a failed comparison shows every value.
std::ostream& operator<<(std::ostream& out, const Progress& p)
{
    out << "{A " << p.selectedA << ", B " << p.selectedB << ", money " << p.money << ", levels A";
    for (int32_t v : p.levelsA)
        out << ' ' << v;
    out << ", levels B";
    for (int32_t v : p.levelsB)
        out << ' ' << v;
    out << ", stages";
    for (int32_t v : p.stages)
        out << ' ' << v;
    return out << '}';
}

// Defaults: nothing selected, no money, only the first item of each list at level 1, and every
// stage at difficulty 1.
const Progress kDefaults{0, 0, 0, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0},
                         {1, 1, 1, 1, 1, 1, 1, 1}};
const Progress kPlayed{3, 6, 1000, {1, 3, 2, 0, 1}, {1, 0, 2, 3, 0, 0, 1, 0},
                       {4, 3, 2, 1, 1, 1, 1, 1}};
// kLater differs from kPlayed in every field, so a save that mixed the two would match neither.
const Progress kLater{4, 7, 64250, {1, 3, 3, 3, 3}, {1, 1, 2, 3, 3, 3, 3, 3},
                      {4, 4, 4, 4, 3, 2, 1, 1}};

Progress current()
{
    // Runs Game's static initialiser first so the item and stage arrays exist before they are
    // read.
    Game::_VM_clinit();
    Progress p{Game::selectedItemA, Game::selectedItemB, Game::money, {}, {}, {}};
    for (int32_t i = 0; i < 5; i++)
        p.levelsA[i] = (*Game::itemLevelsA)[i];
    for (int32_t i = 0; i < 8; i++) {
        p.levelsB[i] = (*Game::itemLevelsB)[i];
        p.stages[i] = (*Game::stageDifficulty)[i];
    }
    return p;
}

void set(const Progress& p)
{
    // The initialiser runs first so the arrays written below exist.
    Game::_VM_clinit();
    Game::selectedItemA = p.selectedA;
    Game::selectedItemB = p.selectedB;
    Game::money = p.money;
    for (int32_t i = 0; i < 5; i++)
        (*Game::itemLevelsA)[i] = p.levelsA[i];
    for (int32_t i = 0; i < 8; i++) {
        (*Game::itemLevelsB)[i] = p.levelsB[i];
        (*Game::stageDifficulty)[i] = p.stages[i];
    }
}

// The saved layout: 24 big-endian 32-bit values, 3 + 5 + 8 + 8, so a whole progress record is 96
// bytes.
Bytes encode(const Progress& p)
{
    Bytes b;
    for (int32_t v : {p.selectedA, p.selectedB, p.money})
        appendBE32(b, uint32_t(v));
    for (int32_t v : p.levelsA)
        appendBE32(b, uint32_t(v));
    for (int32_t v : p.levelsB)
        appendBE32(b, uint32_t(v));
    for (int32_t v : p.stages)
        appendBE32(b, uint32_t(v));
    return b;
}

// The records of a store, in id order: {id, bytes}; empty when it cannot be
// opened.
std::vector<std::pair<int32_t, Bytes>> records(const char* name)
{
    std::vector<std::pair<int32_t, Bytes>> found;
    VMPtr<RecordStore> store;
    try {
        // Opening without create throws when the store is absent, which gives an empty result.
        store = RecordStore::openRecordStore(vmString(name), false);
    } catch (java::lang::Throwable* missing) {
        VMPtr<java::lang::Throwable> keep(missing);
        return found;
    }
    // Ids run from 1 to below getNextRecordID; a deleted id throws and is skipped, and a null
    // record reads as empty bytes.
    for (int32_t id = 1; id < store->getNextRecordID(); id++) {
        try {
            VMPtr<RecordStore::ByteArray> bytes = store->getRecord(id);
            found.push_back({id, bytes ? bytesOf(bytes) : Bytes{}});
        } catch (java::lang::Throwable* deleted) {
            VMPtr<java::lang::Throwable> keep(deleted);
        }
    }
    store->closeRecordStore();
    return found;
}

// A store made of the given records, in order.
void writeStore(const char* name, const std::vector<Bytes>& contents)
{
    try {
        // Deleting first makes the store hold exactly contents; an absent store throws and is
        // ignored.
        RecordStore::deleteRecordStore(vmString(name));
    } catch (java::lang::Throwable* absent) {
        VMPtr<java::lang::Throwable> keep(absent);
    }
    VMPtr<RecordStore> store = RecordStore::openRecordStore(vmString(name), true);
    // Records are added in order, so they take ids 1, 2 and so on.
    for (const Bytes& record : contents)
        store->addRecord(vmBytes(record), 0, int32_t(record.size()));
    store->closeRecordStore();
}


// Stores by name, each with its records.
using Stores = std::map<std::string, std::vector<std::pair<int32_t, Bytes>>>;

// The stores there are whose names begin with prefix.
Stores storesNamed(const std::string& prefix)
{
    Stores found;
    VMPtr<RecordStore::StringArray> names = RecordStore::listRecordStores();
    // listRecordStores gives null when there are no stores, which the loop treats as none.
    for (int32_t i = 0; names != nullptr && i < names->length; i++) {
        std::string name = vmText((*names)[i]);
        // compare(0, size, prefix) is 0 only when name begins with prefix.
        if (name.compare(0, prefix.size(), prefix) == 0)
            found[name] = records(name.c_str());
    }
    return found;
}

// Every folder and file under path read-only, or writable again.
void setWritable(const std::string& path, bool writable)
{
    namespace fs = std::filesystem;
    auto set = [&](const fs::path& entry) {
        // Adds or removes the write bits of owner, group and others together, leaving read and
        // execute bits alone.
        fs::permissions(entry,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        writable ? fs::perm_options::add : fs::perm_options::remove);
    };
    set(path);
    // The top folder first, then every entry under it.
    for (const auto& entry : fs::recursive_directory_iterator(path))
        set(entry.path());
}

// On leaving its scope, gives the owner back reading and writing of
// everything under a folder (and the way into its folders), whatever a case
// took away.
class OwnerAccessRestored {
public:
    explicit OwnerAccessRestored(std::string path) : path_(std::move(path)) {}
    ~OwnerAccessRestored()
    {
        namespace fs = std::filesystem;
        // Every call takes an error_code so the destructor never throws; whatever cannot be
        // restored is skipped.
        std::error_code ignored;
        auto give = [&](const fs::path& entry) {
            // Folders get owner read, write and execute so they can be entered again; files get
            // owner read and write.
            fs::perms access = fs::is_directory(entry, ignored) ? fs::perms::owner_all
                                                                : fs::perms::owner_read |
                                                                      fs::perms::owner_write;
            fs::permissions(entry, access, fs::perm_options::add, ignored);
        };
        give(path_);
        // The iterator also takes the error code, so an unreadable folder does not throw out of
        // the destructor.
        for (auto it = fs::recursive_directory_iterator(path_, ignored);
             it != fs::recursive_directory_iterator(); it.increment(ignored))
            give(it->path());
    }
    OwnerAccessRestored(const OwnerAccessRestored&) = delete;
    OwnerAccessRestored& operator=(const OwnerAccessRestored&) = delete;

private:
    std::string path_;
};

// While it lives, this thread is refused what the files' modes refuse even
// when it runs as root: it holds neither CAP_DAC_OVERRIDE nor
// CAP_DAC_READ_SEARCH.
class HonourFileModes {
public:
    HonourFileModes()
    {
        // Version 3 of the capability interface uses two data structs, for bits 0 to 31 and 32 to
        // 63; both overrides are in the first.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // capget fills caps_ with this thread's capabilities, which the destructor restores.
        if (syscall(SYS_capget, &header, caps_) != 0) {
            ADD_FAILURE() << "capget: " << std::strerror(errno);
            return;
        }
        // held_ keeps only the overrides that were in effect; with none held, modes already apply
        // and nothing changes.
        held_ = caps_[0].effective & kOverrides;
        if (held_ == 0)
            return;
        // Only the effective set is narrowed; the permitted set keeps both, so the destructor can
        // raise them again.
        __user_cap_data_struct fewer[2] = {caps_[0], caps_[1]};
        fewer[0].effective &= ~kOverrides;
        if (syscall(SYS_capset, &header, fewer) != 0) {
            ADD_FAILURE() << "capset cannot drop the file-mode overrides: "
                          << std::strerror(errno);
            // held_ 0 keeps the destructor from restoring what was never dropped.
            held_ = 0;
        }
    }
    ~HonourFileModes()
    {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Restores the exact sets read at construction.
        if (held_ != 0 && syscall(SYS_capset, &header, caps_) != 0)
            ADD_FAILURE() << "capset cannot give the file-mode overrides back: "
                          << std::strerror(errno);
    }
    HonourFileModes(const HonourFileModes&) = delete;
    HonourFileModes& operator=(const HonourFileModes&) = delete;

private:
    static constexpr uint32_t kOverrides =
        (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    __user_cap_data_struct caps_[2]{};
    uint32_t held_ = 0;
};

class GameTest : public VMFixture {
protected:
    // Every case starts with a game whose save data has been loaded from the case's folder.
    void SetUp() override { restart(); }
    void TearDown() override
    {
        // The disk fault is global; clearing it keeps a failing case from leaving a fault for the
        // next.
        wince::setDiskFault(wince::DiskFault::None);
        HAL_freeProperties();
    }

    // A new process on the same folder: the statics hold junk until the
    // save data loads them.
    static VMPtr<Game> restart()
    {
        // Junk values (-7 and 9) in every static make any value a load leaves untouched stand out;
        // init then loads the save data.
        HAL_loadProperties();
        set(Progress{-7, -7, -7, {9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9, 9},
                     {9, 9, 9, 9, 9, 9, 9, 9}});
        Game::settingsFlag = true;
        Game::settingsValue = -7;
        return Game::newInstance()->init();
    }

    // kPlayed and settings (true, 77) saved.
    static void savePlayed()
    {
        set(kPlayed);
        Game::settingsFlag = true;
        Game::settingsValue = 77;
        ASSERT_TRUE(Game::newInstance()->saveProgress());
        ASSERT_TRUE(Game::newInstance()->saveSettings());
    }

    // The progress a restarted game loads.
    static Progress loaded()
    {
        // restart reloads the statics from disk, so the result is what was stored, not what was
        // set.
        restart();
        return current();
    }

    vxtest::AppFolder app;
};

// ---- First start, save and restart ----------------------------------------------------------

TEST_F(GameTest, FirstStartWritesTheDefaultsToBothStores)
{
    // The first start sets the defaults and writes them: one record of the encoded defaults in
    // store 0 and six zero bytes in store 1, the same bytes progressData and settingsData keep.
    EXPECT_EQ(current(), kDefaults);
    EXPECT_FALSE(Game::settingsFlag);
    EXPECT_EQ(Game::settingsValue, 0);
    EXPECT_EQ(records("0"), (std::vector<std::pair<int32_t, Bytes>>{{1, encode(kDefaults)}}));
    EXPECT_EQ(records("1"), (std::vector<std::pair<int32_t, Bytes>>{{1, Bytes(6, 0)}}));
    EXPECT_EQ(bytesOf(Game::progressData), encode(kDefaults));
    EXPECT_EQ(bytesOf(Game::settingsData), Bytes(6, 0));
}

TEST_F(GameTest, ASaveAndARestartGiveTheSameValues)
{
    set(kPlayed);
    Game::settingsFlag = true;
    Game::settingsValue = -123456;
    VMPtr<Game> game = Game::newInstance();
    ASSERT_TRUE(game->saveProgress());
    ASSERT_TRUE(game->saveSettings());

    Bytes saved = records("0").at(0).second;
    // Bytes 8 to 11 are money: 1000 is 0x000003E8 big-endian.
    EXPECT_EQ(Bytes(saved.begin() + 8, saved.begin() + 12), (Bytes{0x00, 0x00, 0x03, 0xE8}));
    // The settings record is the flag byte 1, then -123456 as big-endian 0xFFFE1DC0, then a zero
    // byte.
    EXPECT_EQ(records("1"), (std::vector<std::pair<int32_t, Bytes>>{
                                {1, Bytes{1, 0xFF, 0xFE, 0x1D, 0xC0, 0}}}));

    EXPECT_EQ(loaded(), kPlayed);
    EXPECT_TRUE(Game::settingsFlag);
    EXPECT_EQ(Game::settingsValue, -123456);
    // A save keeps one record in each store, rewritten in place.
    set(kLater);
    ASSERT_TRUE(Game::newInstance()->saveProgress());
    // Still a single record with id 1, rewritten in place.
    EXPECT_EQ(records("0"), (std::vector<std::pair<int32_t, Bytes>>{{1, encode(kLater)}}));
    EXPECT_EQ(loaded(), kLater);
}

TEST_F(GameTest, AnyNonZeroSettingsFlagByteLoadsAsTrueAndSavesAsOne)
{
    // Flag byte 2, value 5 in bytes 1 to 4, then a zero byte.
    writeStore("1", {Bytes{2, 0, 0, 0, 5, 0}});
    restart();
    EXPECT_TRUE(Game::settingsFlag);
    EXPECT_EQ(Game::settingsValue, 5);
    ASSERT_TRUE(Game::newInstance()->saveSettings());
    EXPECT_EQ(records("1").at(0).second, (Bytes{1, 0, 0, 0, 5, 0}));
}

// ---- Stores that are missing, short or damaged -------------------------------------------------

TEST_F(GameTest, ADamagedStoreKeepsTheSaveItHolds)
{
    // Each case damages a store's files other than its save record, after a good save.
    struct Case {
        const char* what;
        const char* file;  // under the application folder
        std::string bytes;
    } cases[] = {
        {"junk metadata", "database/store-0/metadata.info", "junk"},
        {"metadata cut short", "database/store-0/metadata.info", std::string(19, '\1')},
        {"stray record file", "database/store-0/record-9.bin", "stray"},
        {"empty settings metadata", "database/store-1/metadata.info", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(savePlayed());
        // The damage is written over the saved folder, relative to the app folder.
        app.write(c.file, c.bytes);

        testing::internal::CaptureStderr();
        EXPECT_EQ(loaded(), kPlayed);
        std::string said = testing::internal::GetCapturedStderr();
        // The loader reports the damage on stderr naming metadata.info, yet still loads the
        // record.
        EXPECT_NE(said.find("metadata.info"), std::string::npos) << said;
        EXPECT_TRUE(Game::settingsFlag);
        EXPECT_EQ(Game::settingsValue, 77);
        set(kLater);
        ASSERT_TRUE(Game::newInstance()->saveProgress());
        EXPECT_EQ(loaded(), kLater);
        // A fresh database folder for the next case.
        std::filesystem::remove_all(app.path() + "/database");
    }
}

TEST_F(GameTest, AShortOrLostSaveStartsWithDefaultsAndWhatWasThereIsKeptAside)
{
    using Records = std::vector<std::pair<int32_t, Bytes>>;
    struct Case {
        const char* what;
        std::function<void(vxtest::AppFolder&)> spoil;
        const char* kept;  // the store holding what was found, or null
        Records keptRecords;
    } cases[] = {
        {"progress cut short", [](auto&) { writeStore("0", {Bytes(95, 1)}); }, "0-kept-1",
         {{1, Bytes(95, 1)}}},
        {"empty progress record", [](auto&) { writeStore("0", {Bytes{}}); }, "0-kept-1",
         {{1, Bytes{}}}},
        {"no records", [](auto&) { writeStore("0", {}); }, nullptr, {}},
        {"save record deleted",
         [](auto&) {
             // Record 1 is a dummy and record 2 holds kPlayed; once 1 is deleted the store has no
             // record 1 to load, and the kept copy holds kPlayed renumbered as its record 1.
             writeStore("0", {Bytes(96, 0), encode(kPlayed)});
             VMPtr<RecordStore> store = RecordStore::openRecordStore(vmString("0"), false);
             store->deleteRecord(1);
             store->closeRecordStore();
         },
         "0-kept-1", {{1, encode(kPlayed)}}},
        {"store missing", [](auto&) { RecordStore::deleteRecordStore(vmString("0")); }, nullptr,
         {}},
        // The platform mends the store; nothing of it is left to keep.
        {"save record a folder",
         [](auto& app) {
             // A folder where record 1's file should be.
             std::string record = app.path() + "/database/store-0/record-1.bin";
             std::filesystem::remove(record);
             std::filesystem::create_directory(record);
         },
         nullptr, {}},
        {"settings cut short", [](auto&) { writeStore("1", {Bytes{1, 0, 0, 0}}); }, "1-kept-1",
         {{1, Bytes{1, 0, 0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(savePlayed());
        c.spoil(app);
        // Only cases whose names mention settings spoil store 1; all others spoil store 0.
        bool progressSpoiled = std::string(c.what).find("settings") == std::string::npos;

        testing::internal::CaptureStderr();
        // A spoiled progress restarts at defaults while the settings load as saved (true, 77); a
        // spoiled settings record gives default settings (false, 0) with kPlayed loaded.
        EXPECT_EQ(loaded(), progressSpoiled ? kDefaults : kPlayed);
        std::string said = testing::internal::GetCapturedStderr();
        if (c.kept) {
            EXPECT_NE(said.find(std::string("kept in database/store-") + c.kept),
                      std::string::npos)
                << said;
        }
        EXPECT_EQ(Game::settingsFlag, progressSpoiled);
        EXPECT_EQ(Game::settingsValue, progressSpoiled ? 77 : 0);
        // The spoiled store is rewritten as one record of its defaults.
        EXPECT_EQ(records(progressSpoiled ? "0" : "1"),
                  (Records{{1, progressSpoiled ? encode(kDefaults) : Bytes(6, 0)}}));
        if (c.kept) {
            // The kept store holds the records found, with their ids.
            EXPECT_EQ(records(c.kept), c.keptRecords);
        }
        // The rewritten store takes saves again, and nothing more is kept.
        set(kLater);
        ASSERT_TRUE(Game::newInstance()->saveProgress());
        EXPECT_EQ(loaded(), kLater);
        // A second kept store would mean the good save was kept aside again.
        EXPECT_EQ(records("0-kept-2"), Records{});
        std::filesystem::remove_all(app.path() + "/database");
    }
}

TEST_F(GameTest, ValuesOutOfTheirRangesAreClampedOnLoading)
{
    // Selected A 9 becomes 4 and B -1 becomes 0; item levels clamp to 0..3 (1000 to 3, INT32_MIN
    // to 0); stages clamp to 1..4 (0 and -2 to 1, 5 and INT32_MAX to 4).
    Progress wild{9, -1, -50, {-3, 4, 3, 0, 1000}, {7, -1, 0, 1, 2, 3, 4, INT32_MIN},
                  {0, 5, -2, 4, 1, INT32_MAX, 3, 2}};
    writeStore("0", {encode(wild)});
    Progress clamped{4, 0, 0, {0, 3, 3, 0, 3}, {3, 0, 0, 1, 2, 3, 3, 0},
                     {1, 4, 1, 4, 1, 4, 3, 2}};
    EXPECT_EQ(loaded(), clamped);
    // Money runs from 0 to the most the game holds.
    for (int32_t money : {INT32_MIN, -1, 0, Game::MAX_MONEY}) {
        Progress saved = kPlayed;
        saved.money = money;
        writeStore("0", {encode(saved)});
        EXPECT_EQ(loaded().money, money < 0 ? 0 : money) << money;
    }
}

TEST_F(GameTest, ALongerRecordLoadsItsLayoutAndNothingBeyond)
{
    Bytes longer = encode(kPlayed);
    // Two bytes beyond the 96 of the layout are ignored.
    longer.insert(longer.end(), {0xAA, 0xBB});
    writeStore("0", {longer});
    EXPECT_EQ(loaded(), kPlayed);
}

// ---- Saves cut short ------------------------------------------------------------------------

// Each case: what is on the disk before, the step that is stopped, and what
// a restart must find afterwards, given whether the step reported success.
TEST_F(GameTest, ASaveStoppedAtAnyStepLeavesThePreviousOrTheNewSave)
{
    struct Case {
        const char* what;
        std::function<void(vxtest::AppFolder&)> prepare;
        std::function<bool()> act;
        std::function<void(bool saved)> check;
    } cases[] = {
        {"progress save", [](auto&) {},
         [] {
             set(kLater);
             return Game::newInstance()->saveProgress();
         },
         [](bool saved) {
             Progress found = loaded();
             // A reported save must have written kLater; an unreported one may have left either
             // save, but never defaults or a mix.
             EXPECT_TRUE(found == (saved ? kLater : kPlayed) || (!saved && found == kLater))
                 << found;
         }},
        {"settings save", [](auto&) {},
         [] {
             Game::settingsFlag = false;
             Game::settingsValue = 99;
             return Game::newInstance()->saveSettings();
         },
         [](bool saved) {
             loaded();
             // Settings are the later (false, 99) or, only when the save failed, the earlier
             // (true, 77); progress is untouched either way.
             bool later = !Game::settingsFlag && Game::settingsValue == 99;
             bool earlier = Game::settingsFlag && Game::settingsValue == 77;
             EXPECT_TRUE(later || (!saved && earlier)) << Game::settingsValue;
             EXPECT_EQ(current(), kPlayed);
         }},
        {"start on damaged metadata",
         [](auto& app) { app.write("database/store-0/metadata.info", "junk"); },
         [] {
             // The act is a start that meets the damaged metadata; it reports whether that start
             // loaded kPlayed.
             restart();
             return current() == kPlayed;
         },
         [](bool) { EXPECT_EQ(loaded(), kPlayed); }},
        {"reset after a short save", [](auto&) { writeStore("0", {Bytes(95, 1)}); },
         [] {
             // Reports whether the start has rewritten store 0 with defaults.
             restart();
             return records("0") == std::vector<std::pair<int32_t, Bytes>>{
                                        {1, encode(kDefaults)}};
         },
         [](bool saved) {
             // The short save stays in its store or in a kept one.
             bool inPlace = records("0") ==
                            std::vector<std::pair<int32_t, Bytes>>{{1, Bytes(95, 1)}};
             bool kept = records("0-kept-1") ==
                         std::vector<std::pair<int32_t, Bytes>>{{1, Bytes(95, 1)}};
             EXPECT_TRUE(inPlace || kept);
             // A reset that reported success must have kept the short save aside first.
             EXPECT_TRUE(!saved || kept);
             EXPECT_EQ(loaded(), kDefaults);
         }},
    };
    for (const Case& c : cases) {
        bool reachedEnd = false;
        // Halt with step n stops the disk at step n; once the act takes no more than n steps it
        // ran whole, and the loop ends after that run.
        for (uint32_t step = 0; !reachedEnd; ++step) {
            SCOPED_TRACE(std::string(c.what) + " stopped at step " + std::to_string(step));
            // Each step starts from a clean folder and a fresh kPlayed save.
            std::filesystem::remove_all(app.path() + "/database");
            ASSERT_NO_FATAL_FAILURE(savePlayed());
            c.prepare(app);
            testing::internal::CaptureStderr();
            // Only the act runs under the fault; prepare wrote with the disk working, and check
            // reads after the fault is cleared.
            wince::setDiskFault(wince::DiskFault::Halt, step);
            bool saved = c.act();
            reachedEnd = wince::diskSteps() <= step;
            wince::setDiskFault(wince::DiskFault::None);
            c.check(saved);
            if (reachedEnd) {
                // A run the fault never reached must report success.
                EXPECT_TRUE(saved);
            }
            // Discards what the stopped runs said.
            testing::internal::GetCapturedStderr();
        }
    }
}

TEST_F(GameTest, AFirstStartStoppedAtAnyStepStartsWithDefaultsNextTime)
{
    bool reachedEnd = false;
    for (uint32_t step = 0; !reachedEnd; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        // With both stores deleted, the restart below is a first start.
        for (const char* name : {"0", "1"}) {
            try {
                RecordStore::deleteRecordStore(vmString(name));
            } catch (java::lang::Throwable* absent) {
                VMPtr<java::lang::Throwable> keep(absent);
            }
        }
        testing::internal::CaptureStderr();
        wince::setDiskFault(wince::DiskFault::Halt, step);
        restart();
        reachedEnd = wince::diskSteps() <= step;
        wince::setDiskFault(wince::DiskFault::None);
        testing::internal::GetCapturedStderr();

        // Whatever step stopped it, the next start ends with defaults in both stores.
        EXPECT_EQ(loaded(), kDefaults);
        EXPECT_FALSE(Game::settingsFlag);
        EXPECT_EQ(records("0"), (std::vector<std::pair<int32_t, Bytes>>{{1, encode(kDefaults)}}));
        EXPECT_EQ(records("1"), (std::vector<std::pair<int32_t, Bytes>>{{1, Bytes(6, 0)}}));
    }
}

// Each case: a damage of store 0 whose records a start keeps aside. A start
// stopped at any step of the keep-aside leaves, from the next start on,
// exactly one whole copy of them beside the copies made before, and the
// same damage met again is not kept again.
TEST_F(GameTest, AKeepAsideStoppedAtAnyStepLeavesOneWholeCopyAtTheNextStart)
{
    // An earlier damage, kept before this one, that must survive unchanged.
    const std::vector<std::pair<int32_t, Bytes>> older{{1, Bytes{9}}};
    // The first case already has 0-kept-1, so its copy goes to 0-kept-2 with both records under
    // their ids; the second keeps kPlayed in 0-kept-1 as record 1.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        Stores keptBefore;  // copies of earlier damages
        Stores keptAfter;
    } cases[] = {
        {"short save beside another record, an earlier damage kept",
         [] { writeStore("0", {Bytes(95, 1), Bytes{7, 7, 7}}); }, {{"0-kept-1", older}},
         {{"0-kept-1", older}, {"0-kept-2", {{1, Bytes(95, 1)}, {2, Bytes{7, 7, 7}}}}}},
        {"save record deleted",
         [] {
             writeStore("0", {Bytes(96, 0), encode(kPlayed)});
             VMPtr<RecordStore> store = RecordStore::openRecordStore(vmString("0"), false);
             store->deleteRecord(1);
             store->closeRecordStore();
         },
         {}, {{"0-kept-1", {{1, encode(kPlayed)}}}}},
    };
    namespace fs = std::filesystem;
    const std::string database = app.path() + "/database";
    // A snapshot of the damaged folder, copied back before each step so every stopped start meets
    // the same damage.
    const std::string damaged = app.path() + "/damaged";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(database);
        ASSERT_NO_FATAL_FAILURE(savePlayed());
        // Earlier copies rebuilt as stores under their names.
        for (const auto& [name, kept] : c.keptBefore) {
            std::vector<Bytes> contents;
            for (const auto& record : kept)
                contents.push_back(record.second);
            writeStore(name.c_str(), contents);
        }
        c.spoil();
        fs::remove_all(damaged);
        fs::copy(database, damaged, fs::copy_options::recursive);
        bool reachedEnd = false;
        for (uint32_t step = 0; !reachedEnd; ++step) {
            SCOPED_TRACE("stopped at step " + std::to_string(step));
            fs::remove_all(database);
            fs::copy(damaged, database, fs::copy_options::recursive);
            testing::internal::CaptureStderr();
            wince::setDiskFault(wince::DiskFault::Halt, step);
            restart();
            reachedEnd = wince::diskSteps() <= step;
            wince::setDiskFault(wince::DiskFault::None);
            // loaded() restarts again with the disk working, so it shows what the start after the
            // stopped one leaves.
            EXPECT_EQ(loaded(), kDefaults);
            testing::internal::GetCapturedStderr();
            // The lasting copies and any copy still being made.
            EXPECT_EQ(storesNamed("0-kep"), c.keptAfter);
        }
        SCOPED_TRACE("met again");
        // The damage made again on the store the starts rewrote.
        c.spoil();
        testing::internal::CaptureStderr();
        EXPECT_EQ(loaded(), kDefaults);
        std::string said = testing::internal::GetCapturedStderr();
        // The start names the newest kept store, the map's last key: 0-kept-2 in the first case,
        // 0-kept-1 in the second.
        EXPECT_NE(said.find("was kept before in database/store-" + c.keptAfter.rbegin()->first),
                  std::string::npos)
            << said;
        // Nothing new was kept.
        EXPECT_EQ(storesNamed("0-kep"), c.keptAfter);
    }
}

TEST_F(GameTest, ASaveOnAFullDiskFailsAndKeepsThePreviousSave)
{
    set(kPlayed);
    ASSERT_TRUE(Game::newInstance()->saveProgress());
    set(kLater);
    // With the disk full the save reports failure, and the restart still finds kPlayed.
    wince::setDiskFault(wince::DiskFault::Full);
    EXPECT_FALSE(Game::newInstance()->saveProgress());
    wince::setDiskFault(wince::DiskFault::None);
    EXPECT_EQ(loaded(), kPlayed);
}


// ---- Saves that cannot be written ---------------------------------------------------------

// The lines of a text.
std::vector<std::string> lines(const std::string& text)
{
    // Splits on newlines, which are dropped; a final newline adds no empty line.
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

// What is said when a save of store 0 or 1 fails at step ("<step>: <why>").
std::string refusal(int32_t store, const std::string& step)
{
    // For example refusal(1, "opening it: Not a directory") reads Settings cannot be saved to
    // database/store-1 (opening it: Not a directory); play goes on unsaved, and the next save
    // tries again.
    return std::string(store == 0 ? "Progress" : "Settings") +
           " cannot be saved to database/store-" + std::to_string(store) + " (" + step +
           "); play goes on unsaved, and the next save tries again";
}

// Each case: a cause that keeps store 0 (and maybe 1) from being written,
// made after a save, and its mend. A refused save is said once, names what
// the store holds, where it lives, the step that failed and the reason the
// system gave, changes nothing on the disk and leaves play as it was; the
// next save tries again, and a refusal after a success is said again. A
// save record that cannot be read is never written over.
TEST_F(GameTest, ASaveThatCannotBeWrittenIsSaidOnceAndTheNextSaveTriesAgain)
{
    namespace fs = std::filesystem;
    // Said when the start cannot read the save record; the refusal to keep it aside follows.
    const std::string unreadable = "Progress: the save in database/store-0 cannot be read; "
                                   "starting from defaults";
    const std::string notAFolder = "opening it: Not a directory";
    const std::string denied = "writing its record: Permission denied";
    const std::string full = "writing its record: No space left on device";
    const std::string keeping = "keeping what it held aside: Permission denied";
    struct Case {
        const char* what;
        std::function<void(vxtest::AppFolder&)> cause;
        std::function<void(vxtest::AppFolder&)> mend;
        std::vector<std::string> saidAtStart;  // the start's lines, the progress refusal last
        std::string step;                      // where a progress save fails in play
        bool keptOnMending;                    // the mended save keeps kPlayed aside first
    } cases[] = {
        {"store folder a plain file",
         [](auto& app) {
             // A plain file where store 0's folder should be.
             fs::remove_all(app.path() + "/database/store-0");
             app.write("database/store-0", "not a store");
         },
         [](auto& app) { fs::remove(app.path() + "/database/store-0"); },
         {refusal(0, notAFolder)}, notAFolder, false},
        {"database folder a plain file",
         [](auto& app) {
             // The whole database folder replaced by a file, so both stores are refused at the
             // start.
             fs::remove_all(app.path() + "/database");
             app.write("database", "not a folder");
         },
         [](auto& app) { fs::remove(app.path() + "/database"); },
         {refusal(0, notAFolder), refusal(1, notAFolder)}, notAFolder, false},
        {"database folder read-only",
         [](auto& app) { setWritable(app.path() + "/database", false); },
         [](auto& app) { setWritable(app.path() + "/database", true); },
         {refusal(0, denied)}, denied, false},
        {"disk full", [](auto&) { wince::setDiskFault(wince::DiskFault::Full); },
         [](auto&) { wince::setDiskFault(wince::DiskFault::None); },
         {refusal(0, full)}, full, false},
        {"save record unreadable",
         [](auto& app) {
             // No permissions at all on the save record, so the start can neither read it nor copy
             // it aside.
             fs::permissions(app.path() + "/database/store-0/record-1.bin", fs::perms::none);
         },
         [](auto& app) {
             fs::permissions(app.path() + "/database/store-0/record-1.bin",
                             fs::perms::owner_read | fs::perms::owner_write);
         },
         {unreadable, refusal(0, keeping)}, keeping, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared in the loop so each case's permissions are given back when it ends, even after
        // a failed assertion.
        OwnerAccessRestored restored(app.path());
        fs::remove_all(app.path() + "/database");
        ASSERT_NO_FATAL_FAILURE(savePlayed());
        c.cause(app);
        // A listing of every file, compared after the refused saves to show the disk unchanged.
        auto before = vxtest::filesUnder(app.path());

        testing::internal::CaptureStderr();
        {
            // Run as root, modes refuse only a thread without the overrides.
            HonourFileModes asOwner;
            // The start's load and three saves all run without the overrides; the saves in play
            // add nothing, since the refusal was already said at the start.
            restart();
            for (const Progress& p : {kLater, kPlayed, kLater}) {
                set(p);
                EXPECT_FALSE(Game::newInstance()->saveProgress());
            }
        }
        EXPECT_EQ(lines(testing::internal::GetCapturedStderr()), c.saidAtStart);
        // Play keeps the last values set, kLater, though none was saved.
        EXPECT_EQ(current(), kLater);
        EXPECT_EQ(vxtest::filesUnder(app.path()), before);

        // Mended, the next save writes the whole progress, after keeping
        // aside a save the start could not read.
        c.mend(app);
        testing::internal::CaptureStderr();
        // Once mended, a save succeeds.
        EXPECT_TRUE(Game::newInstance()->saveProgress());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(records("0"), (std::vector<std::pair<int32_t, Bytes>>{{1, encode(kLater)}}));
        // Only the unreadable case keeps kPlayed aside before writing.
        EXPECT_EQ(storesNamed("0-kept"),
                  (c.keptOnMending ? Stores{{"0-kept-1", {{1, encode(kPlayed)}}}} : Stores{}));
        // The cause again: said again, once.
        c.cause(app);
        testing::internal::CaptureStderr();
        {
            HonourFileModes asOwner;
            // After a success, the first refused save speaks once more and the second is silent.
            EXPECT_FALSE(Game::newInstance()->saveProgress());
            EXPECT_FALSE(Game::newInstance()->saveProgress());
        }
        EXPECT_EQ(lines(testing::internal::GetCapturedStderr()),
                  std::vector<std::string>{refusal(0, c.step)});
        // Mended again so the next case starts from a working folder.
        c.mend(app);
    }
}

} // namespace
