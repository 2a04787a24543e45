// Record stores on disk: the file layout, restarts, names, damaged files and
// the copies kept of them, stores cut short at every step of a change or of
// a mend, a full disk, the host's words for a refusal, and what the VM lock
// lets readers see of a change.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "hal/hal.h"
#include "support/AppFolder.h"
#include "support/HalTestSupport.h"
#include "wince/byteorder.h"
#include "wince/diskfaults.h"

namespace {

namespace fs = std::filesystem;
using vxtest::AppFolder;

std::u16string u16(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::vector<int8_t> bytesOf(const std::string& text)
{
    return std::vector<int8_t>(text.begin(), text.end());
}

std::string readHostFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Little-endian metadata words as the store writes them.
std::string metadataBytes(int32_t lastModified, int32_t version, int32_t nextId, int32_t size,
                          int32_t count)
{
    // Each of the five words is appended as four little-endian bytes, so the result is always 20
    // bytes. The unsigned cast keeps the bit pattern, so a word of -5 is written as its two's
    // complement.
    std::string bytes;
    for (int32_t word : {lastModified, version, nextId, size, count}) {
        appendLE32(bytes, static_cast<uint32_t>(word));
    }
    return bytes;
}

// Runs the work with the disk stopped from the step on, as if the process
// were killed there; true when the work took no more steps than that, so
// nothing of it was cut.
bool runStoppedAt(uint32_t step, const std::function<void()>& work)
{
    // Callers raise the step by one per run until this returns true. Resetting the fault to None
    // afterwards lets the following restart and open use the disk normally.
    wince::setDiskFault(wince::DiskFault::Halt, step);
    work();
    bool whole = wince::diskSteps() <= step;
    wince::setDiskFault(wince::DiskFault::None);
    return whole;
}

// Lets a unique_ptr close its handle, so every Store closes the handle it owns when it goes out of
// scope.
struct Closer {
    void operator()(HALRecordStore* store) const { HAL_closeRecordStore(store); }
};
using Store = std::unique_ptr<HALRecordStore, Closer>;

// What a store holds, as read back through the platform (the time aside).
struct Contents {
    // The defaulted operator== compares these four words and every record id and its bytes, which
    // is what EXPECT_EQ on a whole store relies on.
    int32_t version = 0, nextId = 0, size = 0, count = 0;
    std::map<int32_t, std::string> records;
    bool operator==(const Contents&) const = default;
};

// Lets gtest print a whole store in a failure message, with the records in ascending id order as
// the map keeps them.
std::ostream& operator<<(std::ostream& out, const Contents& c)
{
    out << "{version " << c.version << ", next " << c.nextId << ", size " << c.size << ", count "
        << c.count << ", records";
    for (auto& [id, bytes] : c.records) {
        out << " " << id << ":\"" << bytes << "\"";
    }
    return out << "}";
}

// gtest builds a new fixture for each test, so each test starts on its own AppFolder, with
// properties loaded in SetUp and freed in TearDown.
class RecordStores : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override
    {
        // The fault is cleared here as well, so a test that fails between setting a fault and
        // clearing it cannot leave the disk stopped or full for the next test.
        wince::setDiskFault(wince::DiskFault::None);
        HAL_freeProperties();
    }

    // A new process on the same folder: nothing held in memory survives.
    static void restart() { HAL_loadProperties(); }

    // The handle is seeded with a non-null value so that, on failure, the check proves the call
    // wrote nullptr rather than leaving the handle untouched. On success the handle goes to out,
    // or is closed at once when no out is given.
    static int32_t openStatus(const std::u16string& name, bool create, Store* out = nullptr)
    {
        HALRecordStore* store = reinterpret_cast<HALRecordStore*>(uintptr_t{1});
        int32_t status =
            HAL_openRecordStore(&store, name.data(), static_cast<int32_t>(name.size()), create);
        if (status != 0) {
            EXPECT_EQ(store, nullptr);
        }
        if (out) {
            out->reset(store);
        } else {
            HAL_closeRecordStore(store);
        }
        return status;
    }

    static Store open(const std::string& name, bool create = true)
    {
        Store store;
        // create defaults to true, so open() makes the store if it is missing; the name is printed
        // if the open fails.
        EXPECT_EQ(openStatus(u16(name), create, &store), 0) << name;
        return store;
    }

    static int32_t add(HALRecordStore* store, const std::string& bytes)
    {
        std::vector<int8_t> data = bytesOf(bytes);
        // Stays -1 if the call fails without setting an id, which no test expects as a real id.
        int32_t id = -1;
        EXPECT_EQ(HAL_addRecord(store, &id, data.data(), static_cast<int32_t>(data.size())), 0);
        return id;
    }

    static std::string record(HALRecordStore* store, int32_t id)
    {
        // The size is read first and then passed as the room, so the read fits exactly. A negative
        // size is clamped to an empty buffer instead of a huge allocation.
        int32_t size = -1;
        EXPECT_EQ(HAL_getRecordSize(store, id, &size), 0) << id;
        std::vector<int8_t> buffer(static_cast<size_t>(std::max(size, 0)));
        int32_t length = size;
        // length goes in as the room and comes back as the record's full length; for a record that
        // fits, the two must match.
        EXPECT_EQ(HAL_getRecord(store, id, buffer.data(), &length), 0) << id;
        EXPECT_EQ(length, size);
        return std::string(buffer.begin(), buffer.end());
    }

    static Contents contents(HALRecordStore* store)
    {
        Contents c;
        // Reading the words and records never changes the store:
        // StoreReadsBackAfterRestartByteForByte compares every file before and after it.
        EXPECT_EQ(HAL_getRecordStoreVersion(store, &c.version), 0);
        EXPECT_EQ(HAL_getNextRecordID(store, &c.nextId), 0);
        EXPECT_EQ(HAL_getRecordStoreSize(store, &c.size), 0);
        EXPECT_EQ(HAL_getNumRecords(store, &c.count), 0);
        // The walk starts at 1 and stops at the first failing index, so n - 1 records were found
        // and that number must equal the count word.
        for (int32_t n = 1;; ++n) {
            int32_t id = 0;
            if (HAL_getNthRecordID(store, n, &id) != 0) {
                EXPECT_EQ(n - 1, c.count) << "record files and count disagree";
                break;
            }
            c.records[id] = record(store, id);
        }
        return c;
    }

    fs::path storeFolder(const std::string& name) const
    {
        // Every store lives in database/store-<name> under the application folder; the tests build
        // and inspect this layout directly.
        return fs::path(app.path()) / "database" / ("store-" + name);
    }

    // The names in a store folder, sorted.
    std::vector<std::string> filesOf(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(storeFolder(name))) {
            names.push_back(entry.path().filename().string());
        }
        // directory_iterator gives no particular order, so the names are sorted before they are
        // compared with an expected list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every file under the application folder with its bytes.
    std::map<std::string, std::string> everything() const
    {
        // The keys are paths relative to the application folder, such as
        // database/store-hurt/record-1.bin; the damage test relies on that prefix.
        return vxtest::filesUnder(app.path());
    }

    AppFolder app;
};

// ---- Layout and the basic scenario ----------------------------------------------------------

TEST_F(RecordStores, NewStoreHasFreshWordsAndTwentyByteMetadata)
{
    // A fresh store has version 0, next id 1, size 0 and count 0, and holds only the metadata
    // file.
    Store store = open("save");
    EXPECT_EQ(contents(store.get()), (Contents{0, 1, 0, 0, {}}));
    std::string metadata = readHostFile(storeFolder("save") / "metadata.info");
    ASSERT_EQ(metadata.size(), 20u);
    int64_t modified = 0;
    ASSERT_EQ(HAL_getRecordStoreLastModified(store.get(), &modified), 0);
    // The metadata stores the last-modified time as one 32-bit word, so the 64-bit value read back
    // is cut to 32 bits before the bytes are compared.
    EXPECT_EQ(metadata, metadataBytes(static_cast<int32_t>(modified), 0, 1, 0, 0));
    EXPECT_EQ(filesOf("save"), std::vector<std::string>{"metadata.info"});
}

TEST_F(RecordStores, AddAddDeleteLeavesExactlyTheFilesAndWords)
{
    Store store = open("save");
    // Worked numbers: adds of 10 and 5 bytes take ids 1 and 2, and the delete makes three changes,
    // so the version is 3. The size word stays at 10 + 5 = 15 even after the 10-byte record is
    // deleted, and the next id stays 3.
    EXPECT_EQ(add(store.get(), "0123456789"), 1);
    EXPECT_EQ(add(store.get(), "abcde"), 2);
    ASSERT_EQ(HAL_deleteRecord(store.get(), 1), 0);

    EXPECT_EQ(contents(store.get()), (Contents{3, 3, 15, 1, {{2, "abcde"}}}));
    EXPECT_EQ(filesOf("save"), (std::vector<std::string>{"metadata.info", "record-2.bin"}));
    EXPECT_EQ(readHostFile(storeFolder("save") / "record-2.bin"), "abcde");
    int64_t modified = 0;
    ASSERT_EQ(HAL_getRecordStoreLastModified(store.get(), &modified), 0);
    EXPECT_EQ(readHostFile(storeFolder("save") / "metadata.info"),
              metadataBytes(static_cast<int32_t>(modified), 3, 3, 15, 1));
}

TEST_F(RecordStores, SetRewritesTheRecordWholeAndKeepsCountAndSize)
{
    Store store = open("save");
    // "a long first value" is 18 bytes. The two sets rewrite record 1 to 5 bytes and then to 0
    // bytes, yet the size word stays 18; the count stays 1 and the version becomes 1 + 2 = 3.
    add(store.get(), "a long first value");
    ASSERT_EQ(HAL_setRecord(store.get(), 1, bytesOf("short").data(), 5), 0);
    ASSERT_EQ(HAL_setRecord(store.get(), 1, nullptr, 0), 0);
    EXPECT_EQ(contents(store.get()), (Contents{3, 2, 18, 1, {{1, ""}}}));
    EXPECT_EQ(fs::file_size(storeFolder("save") / "record-1.bin"), 0u);
}

TEST_F(RecordStores, StoreReadsBackAfterRestartByteForByte)
{
    {
        Store store = open("save");
        // The bytes include a NUL, 0xff and 0x80, so the store must keep bytes exactly, not text.
        // The sizes add up to 4 + 6 + 0 = 10.
        add(store.get(), std::string("\0\x01\xff\x80", 4));
        add(store.get(), "second");
        add(store.get(), "");
    }
    std::map<std::string, std::string> before = everything();
    restart();
    Store store = open("save", false);
    EXPECT_EQ(contents(store.get()),
              (Contents{3, 4, 10, 3, {{1, std::string("\0\x01\xff\x80", 4)}, {2, "second"}, {3, ""}}}));
    // Opening and reading after a restart must not rewrite the metadata, not even its time.
    EXPECT_EQ(everything(), before) << "opening and reading changed the files";
}

TEST_F(RecordStores, ReadsAStoreWrittenByHand)
{
    // The words are taken as written, even a size of 40 beside only 10 bytes of records; the count
    // of 2 matches the two record files, so the store is not treated as damaged.
    app.write("database/store-old/metadata.info", metadataBytes(-5, 7, 9, 40, 2));
    app.write("database/store-old/record-3.bin", "three");
    app.write("database/store-old/record-8.bin", "eight");
    Store store = open("old", false);
    EXPECT_EQ(contents(store.get()), (Contents{7, 9, 40, 2, {{3, "three"}, {8, "eight"}}}));
    int64_t modified = 0;
    ASSERT_EQ(HAL_getRecordStoreLastModified(store.get(), &modified), 0);
    EXPECT_EQ(modified, -5) << "the word is sign-extended";
    // The add takes its id from the next-id word of 9, not from the highest record file, 8.
    EXPECT_EQ(add(store.get(), "nine"), 9);
}

TEST_F(RecordStores, AStoreWhoseIdsAreUsedUpReadsButRefusesAnAdd)
{
    // The next-id word is already INT32_MAX, so there is no id left to hand out.
    app.write("database/store-full/metadata.info", metadataBytes(0, 7, INT32_MAX, 5, 1));
    app.write("database/store-full/record-3.bin", "three");
    Store store = open("full", false);
    wince::setDiskFault(wince::DiskFault::Full);
    // A set under a full disk fails with 7 and leaves the host's error text as the refusal.
    EXPECT_EQ(HAL_setRecord(store.get(), 3, bytesOf("3").data(), 1), 7);
    ASSERT_EQ(HAL_getRecordStoreRefusal(), "No space left on device");
    wince::setDiskFault(wince::DiskFault::None);
    int32_t id = 0;
    // The add is refused with 7 as well, and the refusal text is now empty, so each call replaces
    // the text the previous call left.
    EXPECT_EQ(HAL_addRecord(store.get(), &id, bytesOf("more").data(), 4), 7);
    EXPECT_EQ(HAL_getRecordStoreRefusal(), "") << "no host call refused it";
    EXPECT_EQ(contents(store.get()), (Contents{7, INT32_MAX, 5, 1, {{3, "three"}}}));
}

TEST_F(RecordStores, MissingStoreWithoutCreateIsNotFoundAndMakesNoFolder)
{
    // A missing store opened without create fails with 4 and must not leave a folder behind.
    EXPECT_EQ(openStatus(u"absent", false), 4);
    EXPECT_FALSE(fs::exists(storeFolder("absent")));
    // An empty name, or a null name with a nonzero length, also fails with 4, even when create is
    // set.
    EXPECT_EQ(openStatus(u"", true), 4);
    HALRecordStore* store = nullptr;
    EXPECT_EQ(HAL_openRecordStore(&store, nullptr, 3, true), 4);
}

// ---- Records --------------------------------------------------------------------------------

TEST_F(RecordStores, RecordIdsComeInAscendingOrder)
{
    Store store = open("many");
    // Twelve adds take ids 1 through 12; deleting 2 and 11 leaves ten ids.
    for (int i = 0; i < 12; ++i) {
        add(store.get(), std::to_string(i + 1));
    }
    ASSERT_EQ(HAL_deleteRecord(store.get(), 2), 0);
    ASSERT_EQ(HAL_deleteRecord(store.get(), 11), 0);
    std::vector<int32_t> ids;
    int32_t id = 0;
    for (int32_t n = 1; HAL_getNthRecordID(store.get(), n, &id) == 0; ++n) {
        ids.push_back(id);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 12}));
    // Indexes start at 1, so both n = 0 and n = 11 (past the ten ids left) fail with 4.
    EXPECT_EQ(HAL_getNthRecordID(store.get(), 11, &id), 4) << "one past the last";
    EXPECT_EQ(HAL_getNthRecordID(store.get(), 0, &id), 4);
    // Seeded with 99 to prove that the call replaces the vector's contents rather than appending
    // to them.
    std::vector<int32_t> all = {99};
    EXPECT_EQ(HAL_getRecordIDs(store.get(), &all), 0);
    EXPECT_EQ(all, ids) << "all at once, the old contents replaced";
}

TEST_F(RecordStores, GetRecordNeverWritesPastTheRoomGiven)
{
    Store store = open("room");
    add(store.get(), "0123456789");
    add(store.get(), "");
    struct Case {
        int32_t room;
        int32_t status;
        std::string buffer;  // 12 bytes after the call, '#' untouched
    };
    // Record 1 is 10 bytes. A room of 10 or more copies the record and leaves the bytes after it
    // alone; any smaller room, including zero or a negative one, fails with 8 and writes nothing.
    const Case cases[] = {
        {12, 0, "0123456789##"},
        {10, 0, "0123456789##"},
        {9, 8, "############"},
        {0, 8, "############"},
        {-3, 8, "############"},
    };
    for (const Case& c : cases) {
        std::vector<int8_t> buffer(12, '#');
        int32_t length = c.room;
        EXPECT_EQ(HAL_getRecord(store.get(), 1, buffer.data(), &length), c.status) << c.room;
        // The full length of 10 is reported back whether or not the record fit, so a caller can
        // retry with enough room.
        EXPECT_EQ(length, 10) << "the full length is reported, room " << c.room;
        EXPECT_EQ(std::string(buffer.begin(), buffer.end()), c.buffer) << c.room;
    }
    int32_t length = 0;
    // An empty record can be read with a null buffer and no room.
    EXPECT_EQ(HAL_getRecord(store.get(), 2, nullptr, &length), 0) << "an empty record";
    EXPECT_EQ(length, 0);
}

TEST_F(RecordStores, MissingRecordsAreNotFoundAndNothingIsCreated)
{
    Store store = open("gaps");
    add(store.get(), "one");
    ASSERT_EQ(HAL_deleteRecord(store.get(), 1), 0);
    int8_t buffer[4];
    int32_t value = 4;
    // 1 was deleted, 2 equals the next id and was never made, and 0 and -1 are never ids; every
    // call fails with 4.
    for (int32_t id : {1, 2, 0, -1}) {
        EXPECT_EQ(HAL_getRecordSize(store.get(), id, &value), 4) << id;
        value = 4;
        EXPECT_EQ(HAL_getRecord(store.get(), id, buffer, &value), 4) << id;
        EXPECT_EQ(HAL_deleteRecord(store.get(), id), 4) << id;
        EXPECT_EQ(HAL_setRecord(store.get(), id, buffer, 4), 4) << id;
    }
    // Only the add and the delete count as changes: version 2, next id 2, size 3 from "one", count
    // 0. The refused set created no record file.
    EXPECT_EQ(contents(store.get()), (Contents{2, 2, 3, 0, {}}));
    EXPECT_EQ(filesOf("gaps"), std::vector<std::string>{"metadata.info"});
}

TEST_F(RecordStores, NullArgumentsAreRefused)
{
    Store store = open("nulls");
    int32_t value = 0;
    int64_t time = 0;
    int8_t byte = 0;
    // With a null store, the four metadata getters fail with 4, while every other call refuses
    // with 2; this test pins that split.
    EXPECT_EQ(HAL_getRecordStoreVersion(nullptr, &value), 4);
    EXPECT_EQ(HAL_getNumRecords(nullptr, &value), 4);
    EXPECT_EQ(HAL_getRecordStoreSize(nullptr, &value), 4);
    EXPECT_EQ(HAL_getRecordStoreLastModified(nullptr, &time), 4);
    EXPECT_EQ(HAL_getNextRecordID(nullptr, &value), 2);
    EXPECT_EQ(HAL_getNextRecordID(store.get(), nullptr), 2);
    EXPECT_EQ(HAL_addRecord(nullptr, &value, &byte, 1), 2);
    EXPECT_EQ(HAL_addRecord(store.get(), &value, nullptr, 1), 2);
    // A negative length is refused even though a data pointer is given.
    EXPECT_EQ(HAL_addRecord(store.get(), &value, &byte, -1), 2);
    EXPECT_EQ(HAL_setRecord(nullptr, 1, &byte, 1), 2);
    EXPECT_EQ(HAL_deleteRecord(nullptr, 1), 2);
    EXPECT_EQ(HAL_getRecordSize(nullptr, 1, &value), 2);
    EXPECT_EQ(HAL_getRecord(nullptr, 1, &byte, &value), 2);
    EXPECT_EQ(HAL_getRecord(store.get(), 1, &byte, nullptr), 2);
    EXPECT_EQ(HAL_getNthRecordID(nullptr, 1, &value), 2);
    std::vector<int32_t> ids;
    EXPECT_EQ(HAL_getRecordIDs(nullptr, &ids), 2);
    EXPECT_EQ(HAL_getRecordIDs(store.get(), nullptr), 2);
    // Closing a null handle is accepted and has no effect.
    HAL_closeRecordStore(nullptr);
    EXPECT_EQ(contents(store.get()), (Contents{0, 1, 0, 0, {}})) << "nothing was changed";
    int32_t id = 0;
    // Null data with a length of 0 is not refused; it adds an empty record.
    EXPECT_EQ(HAL_addRecord(store.get(), &id, nullptr, 0), 0) << "no data and no length";
    EXPECT_EQ(record(store.get(), id), "");
}

TEST_F(RecordStores, TwoHandlesOnOneStoreNeverShareAnId)
{
    Store first = open("shared");
    Store second = open("shared");
    EXPECT_EQ(add(first.get(), "from first"), 1);
    // The second handle's add sees the first handle's change and takes id 2, so the next id is not
    // held apart in each handle.
    EXPECT_EQ(add(second.get(), "from second"), 2);
    EXPECT_EQ(contents(first.get()), contents(second.get()));
    EXPECT_EQ(contents(first.get()).records,
              (std::map<int32_t, std::string>{{1, "from first"}, {2, "from second"}}));
}

// ---- Stores ----------------------------------------------------------------------------------

TEST_F(RecordStores, StoresAreListedByNameWithinTheRoomGiven)
{
    // With no database folder there are no stores, and asking for the first name fails with 4.
    EXPECT_EQ(HAL_getNumRecordStores(), 0) << "no database folder yet";
    // The buffer is 34 units long: enough for the longest name the store accepts (32 units, per
    // the name tests), its terminator, and one spare '#' that shows nothing was written past the
    // terminator.
    char16_t buffer[34];
    int32_t length = 34;
    EXPECT_EQ(HAL_getNthRecordStoreName(1, buffer, &length), 4);
    for (const char* name : {"zeta", "alpha", "10", "9"}) {
        open(name);
    }
    // A plain file and a folder whose name is refused both sit in the database folder, and neither
    // is counted as a store.
    app.write("database/store-plain-file", "not a folder");
    fs::create_directories(storeFolder("bad:name"));
    ASSERT_EQ(HAL_getNumRecordStores(), 4);
    std::vector<std::u16string> names;
    for (int32_t n = 1; n <= 4; ++n) {
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        // length goes in as the room and comes back as the name's length without its terminator.
        length = 34;
        ASSERT_EQ(HAL_getNthRecordStoreName(n, buffer, &length), 0);
        EXPECT_EQ(buffer[length], u'\0');
        EXPECT_EQ(buffer[length + 1], u'#');
        names.emplace_back(buffer, static_cast<size_t>(length));
    }
    // Names are ordered by code unit, so "10" comes before "9", and digits come before letters.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"10", u"9", u"alpha", u"zeta"}));
    EXPECT_EQ(HAL_getNthRecordStoreName(0, buffer, &length), 2);
    EXPECT_EQ(HAL_getNthRecordStoreName(5, buffer, &length), 4);
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    length = 4;
    // "alpha" is 5 units, and a room of 4 cannot hold it and its terminator: the call fails with
    // 8, reports 5 as the length, and leaves the buffer alone.
    EXPECT_EQ(HAL_getNthRecordStoreName(3, buffer, &length), 8) << "no room for the terminator";
    EXPECT_EQ(length, 5);
    EXPECT_EQ(buffer[0], u'#');
}

TEST_F(RecordStores, HostileNamesAreRefusedAndTouchNothing)
{
    open("victim");
    // The temporary Store lives until the end of the full expression, so this second handle is
    // closed right after the add.
    add(open("victim", false).get(), "keep me");
    std::map<std::string, std::string> before = everything();
    // The names cover path separators and parent steps, drive-like prefixes, wildcard and quoting
    // characters, control characters, an embedded NUL (the size of 5 keeps it), 33 units (one past
    // the limit), and lone surrogates.
    const std::u16string hostile[] = {
        u"../victim",   u"..\\victim", u"a/b",       u"a\\b",      u"C:",          u"c:victim",
        u"x*",          u"?",          u"a\"b",      u"<a>",       u"a|b",         u"tab\there",
        u"\x7f",        u"new\nline",  std::u16string(u"nul\0x", 5), std::u16string(33, u'a'),
        u"\xD800",      u"\xDC00x",    u"x\xD800",
    };
    for (const std::u16string& name : hostile) {
        std::string shown(name.begin(), name.end());
        // Each name is refused with 2 by an open with or without create and by a delete, and the
        // files compared afterwards must be unchanged.
        EXPECT_EQ(openStatus(name, true), 2) << shown;
        EXPECT_EQ(openStatus(name, false), 2) << shown;
        EXPECT_EQ(HAL_deleteRecordStore(name.data(), static_cast<int32_t>(name.size())), 2)
            << shown;
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(RecordStores, UnusualButHarmlessNamesStayInsideTheDatabaseFolder)
{
    // These names are all accepted, including "..", ".", exactly 32 units, non-ASCII text, a
    // surrogate pair, and leading and trailing spaces.
    const std::u16string names[] = {u"..", u".", std::u16string(32, u'n'), u"Spielstand \u00fc",
                                    u"\xD83D\xDE00", u" spaced "};
    for (const std::u16string& name : names) {
        Store store;
        ASSERT_EQ(openStatus(name, true, &store), 0);
        add(store.get(), "x");
    }
    // Because each store folder name is prefixed with "store-", even ".." must not reach outside
    // the database folder.
    for (const auto& entry : fs::directory_iterator(app.path())) {
        EXPECT_EQ(entry.path().filename(), "database") << "nothing outside the database folder";
    }
    // Six stores are counted, so no two of these names end up in the same folder.
    EXPECT_EQ(HAL_getNumRecordStores(), 6);
    for (const std::u16string& name : names) {
        EXPECT_EQ(openStatus(name, false), 0);
    }
}

TEST_F(RecordStores, DeleteStoreRemovesItAndItsFilesOnly)
{
    // The temporary handles are closed at the end of each statement, before the delete.
    add(open("gone").get(), "bytes");
    add(open("kept").get(), "other bytes");
    EXPECT_EQ(HAL_deleteRecordStore(u"gone", 4), 0);
    EXPECT_FALSE(fs::exists(storeFolder("gone")));
    EXPECT_EQ(openStatus(u"gone", false), 4);
    EXPECT_EQ(HAL_getNumRecordStores(), 1);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(fs::path(app.path()) / "database")) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"store-kept"});
    // With the database folder present, deleting a store that does not exist still succeeds.
    EXPECT_EQ(HAL_deleteRecordStore(u"never", 5), 0) << "a missing store is no failure";
    EXPECT_EQ(contents(open("kept").get()).records, (std::map<int32_t, std::string>{{1, "other bytes"}}));
}

TEST_F(RecordStores, DeleteStoreWithoutDatabaseFolderIsNotFound)
{
    // With no database folder at all, the same delete fails with 4.
    EXPECT_EQ(HAL_deleteRecordStore(u"any", 3), 4);
}

TEST_F(RecordStores, HandleOfADeletedStoreCannotWriteIntoItsSuccessor)
{
    Store old = open("again");
    add(old.get(), "old one");
    add(old.get(), "old two");
    ASSERT_EQ(HAL_deleteRecordStore(u"again", 5), 0);
    int32_t id = 0;
    // After its store is deleted, the old handle's add fails with 7 because the folder is gone.
    EXPECT_EQ(HAL_addRecord(old.get(), &id, bytesOf("x").data(), 1), 7) << "its folder is gone";
    Store fresh = open("again");
    add(fresh.get(), "new one");
    // Once a new store of the same name exists, the old handle writes into it and takes id 2 after
    // the new store's record 1.
    EXPECT_EQ(add(old.get(), "late"), 2) << "the old handle follows the store on the disk";
    EXPECT_EQ(contents(fresh.get()).records,
              (std::map<int32_t, std::string>{{1, "new one"}, {2, "late"}}));
}

// ---- Damaged files ----------------------------------------------------------------------------

TEST_F(RecordStores, DamagedMetadataIsRebuiltFromTheRecordsAfterTheStoreIsKeptAside)
{
    // Each case gives a metadata file, record files holding "abc", an optional temporary file
    // holding "def" and the store expected once mended.
    struct Case {
        const char* what;
        bool hasMetadata;
        std::string metadata;
        std::vector<int32_t> records;
        Contents rebuilt;
        const char* leftover = nullptr;  // a file a change cut short left
    };
    const std::map<int32_t, std::string> one{{1, "abc"}};
    const std::map<int32_t, std::string> two{{1, "abc"}, {2, "abc"}};
    // Where a metadata word cannot be read or is out of range, the version restarts at 0. Where
    // the words read but disagree with the records, the version goes up by one and the next id
    // never moves down. For example, "stray record" has next id 2 beside record 7, so the next id
    // becomes 8, the size 3 + 3 = 6 and the version 2 + 1 = 3.
    const Case cases[] = {
        {"truncated", true, metadataBytes(0, 1, 2, 3, 1).substr(0, 19), {1}, {0, 2, 3, 1, one}},
        {"empty", true, "", {}, {0, 1, 0, 0, {}}},
        {"one byte too long", true, metadataBytes(0, 1, 2, 3, 1) + "x", {1}, {0, 2, 3, 1, one}},
        {"next id zero", true, metadataBytes(0, 1, 0, 3, 0), {}, {0, 1, 0, 0, {}}},
        {"negative count", true, metadataBytes(0, 1, 1, 0, -1), {}, {0, 1, 0, 0, {}}},
        // Ids are never handed out twice: the next id stays where it was.
        {"count above the records", true, metadataBytes(0, 2, 3, 6, 2), {1}, {3, 3, 3, 1, one}},
        {"count below the records", true, metadataBytes(0, 2, 3, 6, 1), {1, 2}, {3, 3, 6, 2, two}},
        {"record at the next id", true, metadataBytes(0, 2, 2, 6, 2), {1, 2}, {3, 3, 6, 2, two}},
        {"stray record", true, metadataBytes(0, 2, 2, 3, 1), {1, 7},
         {3, 8, 6, 2, {{1, "abc"}, {7, "abc"}}}},
        {"records without metadata", false, "", {1}, {0, 2, 3, 1, one}},
        {"count mismatch beside an unfinished add", true, metadataBytes(0, 1, 3, 6, 2), {1},
         {2, 3, 3, 1, one}, "~put-2-5.tmp"},
        {"metadata lost during a delete", false, "", {}, {0, 2, 3, 1, {{1, "def"}}},
         "~del-1-1.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The store and its copy are removed before each case, so every case expects the first
        // copy, damaged-hurt-1.
        fs::remove_all(storeFolder("hurt"));
        fs::remove_all(fs::path(app.path()) / "database" / "damaged-hurt-1");
        fs::create_directories(storeFolder("hurt"));
        if (c.hasMetadata) {
            app.write("database/store-hurt/metadata.info", c.metadata);
        }
        for (int32_t id : c.records) {
            app.write("database/store-hurt/record-" + std::to_string(id) + ".bin", "abc");
        }
        if (c.leftover) {
            app.write("database/store-hurt/" + std::string(c.leftover), "def");
        }
        std::map<std::string, std::string> before = everything();

        testing::internal::CaptureStderr();
        Store store = open("hurt", false);
        std::string said = testing::internal::GetCapturedStderr();
        // The message names the store and the file, and says which copy it was kept in.
        EXPECT_NE(said.find("Record store hurt: metadata.info"), std::string::npos) << said;
        EXPECT_NE(said.find("damaged-hurt-1"), std::string::npos) << said;
        EXPECT_EQ(contents(store.get()), c.rebuilt);
        // The store as it was found, file for file.
        std::map<std::string, std::string> kept;
        for (const auto& [path, bytes] : before) {
            if (path.rfind("database/store-hurt/", 0) == 0) {
                // "database/store-hurt/" is 9 + 11 = 20 characters, so substr(20) moves each found
                // file under the copy's folder with its name unchanged.
                kept["database/damaged-hurt-1/" + path.substr(20)] = bytes;
            }
        }
        std::map<std::string, std::string> after = everything();
        for (const auto& [path, bytes] : kept) {
            EXPECT_EQ(after[path], bytes) << path;
        }
        // The mended store is whole: it takes changes and opens quietly.
        EXPECT_EQ(add(store.get(), "new"), c.rebuilt.nextId);
        store.reset();
        testing::internal::CaptureStderr();
        open("hurt", false);
        // A second open prints nothing, so the mend left words that agree with the records.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The copy's folder name does not start with "store-", so it is not counted as a store.
        EXPECT_EQ(HAL_getNumRecordStores(), 1) << "the copy is not a store";
    }
}

// The entries of the database folder and the files of a copy of a store.
class KeptCopies : public RecordStores {
protected:
    std::vector<std::string> databaseEntries() const
    {
        std::vector<std::string> names;
        // Lists only the top level of the database folder, sorted, so stores and copies can be
        // checked together.
        for (const auto& entry : fs::directory_iterator(fs::path(app.path()) / "database")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every file under a folder of the database folder, by relative path.
    std::map<std::string, std::string> filesUnder(const std::string& folder) const
    {
        std::map<std::string, std::string> files;
        fs::path root = fs::path(app.path()) / "database" / folder;
        // Folders themselves are skipped, so an empty folder adds no entry; each path is relative
        // to the given folder.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_directory()) {
                files[fs::relative(entry.path(), root).string()] = readHostFile(entry.path());
            }
        }
        return files;
    }

    // Opens quietly enough for a loop: what the store says goes nowhere.
    int32_t openSilently(const std::u16string& name, bool create, Store* out = nullptr)
    {
        // What is captured is thrown away, so repeated opens inside a loop print nothing.
        testing::internal::CaptureStderr();
        int32_t status = openStatus(name, create, out);
        testing::internal::GetCapturedStderr();
        return status;
    }
};

// A folder where the metadata file belongs cannot be read nor written over:
// it goes into the one copy with the records as found, and the store opens
// again with its records, however often it is opened.
TEST_F(KeptCopies, AFolderInPlaceOfTheMetadataIsKeptOnceAndTheStoreOpens)
{
    {
        Store store = open("0");
        add(store.get(), "settings");
        add(store.get(), "progress");
    }
    // The metadata file is replaced by a folder holding a file, so the metadata can be neither
    // read nor written over.
    fs::remove(storeFolder("0") / "metadata.info");
    app.write("database/store-0/metadata.info/note.txt", "a note");
    std::map<std::string, std::string> found = filesUnder("store-0");
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        restart();
        // Opens with and without create must behave the same here, and both return the two
        // records.
        for (bool create : {false, true}) {
            Store store;
            ASSERT_EQ(openSilently(u"0", create, &store), 0);
            EXPECT_EQ(contents(store.get()).records,
                      (std::map<int32_t, std::string>{{1, "settings"}, {2, "progress"}}));
        }
    }
    // Six opens over three restarts still leave exactly one copy next to the store.
    EXPECT_EQ(databaseEntries(), (std::vector<std::string>{"damaged-0-1", "store-0"}));
    EXPECT_EQ(filesUnder("damaged-0-1"), found);

    // A new damage is kept again, in a copy of its own.
    app.write("database/store-0/metadata.info", "junk");
    // The second damage is recorded as found, and it must match the second copy exactly.
    found = filesUnder("store-0");
    for (int start = 0; start < 2; ++start) {
        restart();
        ASSERT_EQ(openSilently(u"0", false), 0);
    }
    EXPECT_EQ(databaseEntries(),
              (std::vector<std::string>{"damaged-0-1", "damaged-0-2", "store-0"}));
    EXPECT_EQ(filesUnder("damaged-0-2"), found);
}

// Damaged stores stopped at every step of keeping them aside and mending
// them: the next open mends the store and leaves one whole copy of it as it
// was found, whatever a stopped step left half made.
TEST_F(KeptCopies, KeepingAsideStoppedAtAnyStepEndsInOneWholeCopy)
{
    struct Damage {
        const char* what;
        // The file's bytes are "junk". In the last case the temporary file left by an unfinished
        // delete is counted as a third record once the store is mended.
        const char* file;  // beside records 1 and 2
        size_t records;    // once mended
    };
    const Damage damages[] = {
        {"junk metadata", "metadata.info", 2},
        {"metadata a folder", "metadata.info/inside", 2},
        {"metadata lost during a delete", "~del-3-4.tmp", 3},
    };
    for (const Damage& damage : damages) {
        bool reachedEnd = false;
        // Each run stops the disk one step later than the run before; the loop ends with the first
        // run that finishes whole.
        for (uint32_t step = 0; !reachedEnd; ++step) {
            SCOPED_TRACE(std::string(damage.what) + ", stopped at step " + std::to_string(step));
            // Each run starts from the same damaged store on an otherwise empty database folder.
            fs::remove_all(fs::path(app.path()) / "database");
            app.write("database/store-hurt/record-1.bin", "one");
            app.write("database/store-hurt/record-2.bin", "two");
            app.write("database/store-hurt/" + std::string(damage.file), "junk");
            std::map<std::string, std::string> found = filesUnder("store-hurt");
            restart();
            reachedEnd = runStoppedAt(step, [&] { openSilently(u"hurt", false); });

            // This second open runs without any fault, and it must finish whatever the stopped
            // open left.
            restart();
            Store store;
            ASSERT_EQ(openSilently(u"hurt", false, &store), 0);
            EXPECT_EQ(contents(store.get()).records.size(), damage.records);
            EXPECT_EQ(record(store.get(), 2), "two");
            // However far the stopped open got, exactly one copy named damaged-hurt-1 must remain,
            // and it must hold the store exactly as it was found.
            EXPECT_EQ(databaseEntries(), (std::vector<std::string>{"damaged-hurt-1", "store-hurt"}));
            EXPECT_EQ(filesUnder("damaged-hurt-1"), found);
        }
    }
}

// A copy whose store was deleted before it was mended belongs to that store:
// a later damage of a new store of the same name gets a copy of its own.
TEST_F(KeptCopies, ACopyOfADeletedStoreIsNotTakenForItsSuccessor)
{
    auto damagedStore = [&](const std::string& bytes) {
        app.write("database/store-hurt/record-1.bin", bytes);
        app.write("database/store-hurt/metadata.info", "junk");
        return filesUnder("store-hurt");
    };
    // Stopped at the last step that leaves a whole copy beside the store as
    // it was found: the copy is done, the mend not begun.
    auto stopAt = [&](uint32_t step) {
        fs::remove_all(fs::path(app.path()) / "database");
        std::map<std::string, std::string> found = damagedStore("first");
        restart();
        bool end = runStoppedAt(step, [&] { openSilently(u"hurt", false); });
        std::vector<std::string> entries = databaseEntries();
        std::erase(entries, "store-hurt");
        // Because of the && short-circuit, entries[0] is read only when exactly one entry besides
        // the store exists. That copy may have any name; it counts when both it and the store
        // still match the found files, so the mend has not begun.
        bool whole = entries.size() == 1 && filesUnder("store-hurt") == found &&
                     filesUnder(entries[0]) == found;
        return std::make_pair(end, whole);
    };
    std::optional<uint32_t> last;
    // The loop ends with the first run that finishes whole and remembers the last step whose stop
    // left the whole copy.
    for (uint32_t step = 0;; ++step) {
        auto [end, whole] = stopAt(step);
        if (whole) {
            last = step;
        }
        if (end) {
            break;
        }
    }
    ASSERT_TRUE(last.has_value());
    // The run is repeated at that step, so the half-done state is rebuilt before the store is
    // deleted.
    stopAt(*last);
    std::map<std::string, std::string> first = filesUnder("store-hurt");
    restart();
    ASSERT_EQ(HAL_deleteRecordStore(u"hurt", 4), 0);
    std::map<std::string, std::string> second = damagedStore("second");
    Store store;
    // The store is damaged again with different bytes and opened.
    ASSERT_EQ(openSilently(u"hurt", false, &store), 0);
    EXPECT_EQ(record(store.get(), 1), "second");
    // The copy left by the first store is settled as damaged-hurt-1, and the new damage gets
    // damaged-hurt-2.
    EXPECT_EQ(databaseEntries(),
              (std::vector<std::string>{"damaged-hurt-1", "damaged-hurt-2", "store-hurt"}));
    EXPECT_EQ(filesUnder("damaged-hurt-1"), first);
    EXPECT_EQ(filesUnder("damaged-hurt-2"), second);
}

// A copy left pending after its store was mended (its rename failed) is of
// an earlier damage: a new damage is kept in a copy of its own, with the
// junk metadata and the change it cut short, and the old copy is settled
// first, past any number of names taken.
TEST_F(KeptCopies, ANewDamageBesideAnOldPendingCopyIsKeptToo)
{
    for (int taken : {0, 1000}) {
        SCOPED_TRACE(std::to_string(taken) + " names taken");
        fs::remove_all(fs::path(app.path()) / "database");
        // Taken names are empty folders, so the copy numbers have to step past them.
        for (int n = 1; n <= taken; ++n) {
            fs::create_directories(fs::path(app.path()) / "database" /
                                   ("damaged-hurt-" + std::to_string(n)));
        }
        // A copy still pending under the ~kept- name holds the earlier damage.
        app.write("database/~kept-hurt/metadata.info", "old junk");
        app.write("database/~kept-hurt/record-1.bin", "one");
        std::map<std::string, std::string> old = filesUnder("~kept-hurt");
        app.write("database/store-hurt/record-1.bin", "one");
        app.write("database/store-hurt/record-2.bin", "two");
        app.write("database/store-hurt/metadata.info", "new junk");
        // A temporary file of an unfinished add sits beside the new junk metadata; once mended it
        // is not a record.
        app.write("database/store-hurt/~put-3-9.tmp", "three");
        std::map<std::string, std::string> found = filesUnder("store-hurt");
        restart();
        Store store;
        ASSERT_EQ(openSilently(u"hurt", false, &store), 0);
        EXPECT_EQ(contents(store.get()).records,
                  (std::map<int32_t, std::string>{{1, "one"}, {2, "two"}}));
        // Worked numbers: with 1000 names taken, the old copy becomes damaged-hurt-1001 and the
        // new one damaged-hurt-1002.
        EXPECT_EQ(filesUnder("damaged-hurt-" + std::to_string(taken + 1)), old);
        EXPECT_EQ(filesUnder("damaged-hurt-" + std::to_string(taken + 2)), found);
        // That gives taken + 3 entries: the taken folders, the two copies and the store. The
        // ~kept- folder is gone.
        EXPECT_EQ(databaseEntries().size(), size_t(taken) + 3);
    }
}

TEST_F(RecordStores, ADamagedStoreOnAFullDiskIsLeftAsFound)
{
    Store made = open("hurt");
    add(made.get(), "save");
    made.reset();
    app.write("database/store-hurt/metadata.info", "junk");
    std::map<std::string, std::string> before = everything();
    // With the disk full the store can be neither kept aside nor mended.
    wince::setDiskFault(wince::DiskFault::Full);
    testing::internal::CaptureStderr();
    // The open fails with 7 and reports that the store was left as found.
    EXPECT_EQ(openStatus(u"hurt", false), 7);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("left as found"), std::string::npos);
    wince::setDiskFault(wince::DiskFault::None);
    // Only the files that were there before are checked: each must still exist with the same
    // bytes.
    for (const auto& [path, bytes] : before) {
        EXPECT_EQ(everything()[path], bytes) << path;
    }
    // Once the disk has room again, the store opens and record 1 is readable.
    Store store = open("hurt", false);
    EXPECT_EQ(record(store.get(), 1), "save");
}

TEST_F(RecordStores, AnUnreadableRecordFailsAloneAndTheRestStaysReadable)
{
    Store store = open("partly");
    add(store.get(), "first");
    add(store.get(), "second");
    fs::remove(storeFolder("partly") / "record-1.bin");
    // A folder now has the record file's name, so reading that record fails on the host.
    fs::create_directory(storeFolder("partly") / "record-1.bin");  // not a file any more
    int32_t size = 0;
    int8_t buffer[16];
    int32_t length = 16;
    EXPECT_EQ(HAL_getRecordSize(store.get(), 1, &size), 7);
    // The refusal is the host's error text for reading a folder.
    EXPECT_EQ(HAL_getRecordStoreRefusal(), "Is a directory");
    EXPECT_EQ(HAL_getRecord(store.get(), 1, buffer, &length), 7);
    EXPECT_EQ(HAL_getRecordStoreRefusal(), "Is a directory");
    EXPECT_EQ(record(store.get(), 2), "second");
    // A successful read clears the refusal text left by the failed one.
    EXPECT_EQ(HAL_getRecordStoreRefusal(), "");
    // Opened again, the store agrees with what is left and still opens.
    store.reset();
    testing::internal::CaptureStderr();
    // Whatever the open prints is discarded; only its success matters.
    store = open("partly", false);
    testing::internal::GetCapturedStderr();
    // Record 1 still fails alone, so the folder in its place is neither mended away nor taken as
    // missing.
    EXPECT_EQ(HAL_getRecord(store.get(), 1, buffer, &length), 7);
    EXPECT_EQ(record(store.get(), 2), "second");
}

TEST_F(RecordStores, ForeignFilesInAStoreFolderAreNotRecords)
{
    Store store = open("mixed");
    add(store.get(), "real");
    // A record file is taken only when its name is a plain decimal id within int32 range, with no
    // sign and no leading zero, between "record-" and ".bin".
    for (const char* name : {"record-.bin", "record-01.bin", "record-x.bin", "record-2.txt",
                             "record--3.bin", "record-99999999999.bin", "notes.txt",
                             // The id an add never hands out: no id would follow it.
                             "record-2147483647.bin"}) {
        app.write("database/store-mixed/" + std::string(name), "junk");
    }
    // Two restarts show that these files never count as damage, so no copy is ever made.
    for (int run = 0; run < 2; run++) {
        restart();
        Store again = open("mixed", false);
        EXPECT_EQ(contents(again.get()).records, (std::map<int32_t, std::string>{{1, "real"}}));
    }
    EXPECT_FALSE(std::filesystem::exists(app.path() + "/database/damaged-mixed-1"))
        << "nothing was taken for damage";
}

// ---- A change cut short, and a full disk ---------------------------------------------------------

struct Change {
    const char* what;
    // Results are ignored; the tests judge a change only by the store it leaves.
    std::function<void(HALRecordStore*)> run;  // on the store "cut"
};

// Each change works on the store that build() makes, where record 1 is "one" and record 2 is
// "two": set rewrites record 2 and delete removes record 1.
const Change kChanges[] = {
    {"add", [](HALRecordStore* s) { int32_t id; HAL_addRecord(s, &id, bytesOf("added").data(), 5); }},
    {"add empty", [](HALRecordStore* s) { int32_t id; HAL_addRecord(s, &id, nullptr, 0); }},
    {"set", [](HALRecordStore* s) { HAL_setRecord(s, 2, bytesOf("rewritten").data(), 9); }},
    {"delete", [](HALRecordStore* s) { HAL_deleteRecord(s, 1); }},
};

class CutShort : public RecordStores {
protected:
    // The store every run starts from: two records.
    void build()
    {
        // Wipes the database folder and restarts, so every run starts from the same files. The
        // handle is closed when build() returns, before the change opens its own.
        fs::remove_all(fs::path(app.path()) / "database");
        restart();
        Store store = open("cut");
        add(store.get(), "one");
        add(store.get(), "two");
    }

    // The store as a restarted process finds it; also checks that the open
    // left no temporary file behind.
    Contents reopen(const char* what)
    {
        restart();
        Store store;
        // If the open fails, an empty Contents is returned, which no expected store matches.
        EXPECT_EQ(openStatus(u"cut", false, &store), 0) << what;
        if (!store) {
            return {};
        }
        for (const std::string& name : filesOf("cut")) {
            // A name starting with '~' is a temporary file, and a finished open must not leave
            // one.
            EXPECT_NE(name[0], '~') << what << ": left " << name;
        }
        return contents(store.get());
    }
};

TEST_F(CutShort, AChangeStoppedAtAnyStepLeavesTheOldOrTheNewStore)
{
    for (const Change& change : kChanges) {
        build();
        // The expected old and new stores are taken from one uncut run of the change.
        Contents before = reopen(change.what);
        {
            Store store = open("cut", false);
            change.run(store.get());
        }
        Contents after = reopen(change.what);
        // The two must differ, or the old-or-new check below would pass for any result.
        ASSERT_NE(before, after) << change.what;
        bool reachedEnd = false;
        for (uint32_t step = 0; !reachedEnd; ++step) {
            SCOPED_TRACE(std::string(change.what) + ", stopped at step " + std::to_string(step));
            build();
            {
                Store store = open("cut", false);
                reachedEnd = runStoppedAt(step, [&] { change.run(store.get()); });
            }
            Contents found = reopen(change.what);
            // A stop at any step must leave either the whole old store or the whole new one, never
            // a mix of the two.
            EXPECT_TRUE(found == before || found == after) << found;
            if (reachedEnd) {
                EXPECT_EQ(found, after);
            }
            // A store recovered once takes further changes as usual.
            Store store = open("cut", false);
            // The next add takes the recovered next id. For example, after a cut add that did not
            // land, the next id is still 3.
            EXPECT_EQ(add(store.get(), "later"), found.nextId);
        }
    }
}

TEST_F(CutShort, CreatingAStoreStoppedAtAnyStepLeavesNoStoreOrANewOne)
{
    bool reachedEnd = false;
    for (uint32_t step = 0; !reachedEnd; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        fs::remove_all(fs::path(app.path()) / "database");
        restart();
        // A stop at any step of creating the store is followed by a fresh process.
        reachedEnd = runStoppedAt(step, [] { openStatus(u"cut", true); });
        restart();
        Store store;
        int32_t status = openStatus(u"cut", false, &store);
        // If a store is found at all, it is a whole fresh one with version 0 and next id 1.
        if (status == 0) {
            EXPECT_EQ(contents(store.get()), (Contents{0, 1, 0, 0, {}}));
        } else {
            EXPECT_EQ(status, 4);
            // A store can be missing only if the creation was cut short.
            EXPECT_FALSE(reachedEnd);
        }
    }
}

TEST_F(CutShort, DeletingAStoreStoppedAtAnyStepLeavesItWholeOrGone)
{
    bool reachedEnd = false;
    for (uint32_t step = 0; !reachedEnd; ++step) {
        SCOPED_TRACE("stopped at step " + std::to_string(step));
        build();
        Contents before = reopen("delete store");
        reachedEnd = runStoppedAt(step, [] { HAL_deleteRecordStore(u"cut", 3); });
        restart();
        Store store;
        // A store that still opens must be the whole old store, and only if the delete was cut
        // short.
        if (openStatus(u"cut", false, &store) == 0) {
            EXPECT_EQ(contents(store.get()), before);
            EXPECT_FALSE(reachedEnd);
        }
        // A half-deleted store that does not open is not listed either.
        EXPECT_EQ(HAL_getNumRecordStores(), store ? 1 : 0);
    }
}

TEST_F(CutShort, OnAFullDiskEveryChangeFailsAndTheStoreStaysAsItWas)
{
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.what);
        build();
        Contents before = reopen(change.what);
        // Kept so that the files can be compared byte for byte after the failed change.
        std::map<std::string, std::string> files = everything();
        {
            Store store = open("cut", false);
            wince::setDiskFault(wince::DiskFault::Full);
            change.run(store.get());
            EXPECT_EQ(HAL_getRecordStoreRefusal(), "No space left on device");
            // A failed change must not show in the handle that made it.
            EXPECT_EQ(contents(store.get()), before) << "the handle's view";
            wince::setDiskFault(wince::DiskFault::None);
        }
        EXPECT_EQ(everything(), files);
        EXPECT_EQ(reopen(change.what), before);
    }
    Store store = open("cut", false);
    wince::setDiskFault(wince::DiskFault::Full);
    int32_t id = 0;
    // After the build, the next id is 3. A failed add must not use it up, so the add after the
    // disk has room again still gets 3.
    EXPECT_EQ(HAL_addRecord(store.get(), &id, bytesOf("big").data(), 3), 7);
    // A new store cannot be made on a full disk either; its open fails with 7.
    EXPECT_EQ(openStatus(u"another", true), 7) << "a new store cannot be written";
    EXPECT_EQ(HAL_getRecordStoreRefusal(), "No space left on device");
    wince::setDiskFault(wince::DiskFault::None);
    EXPECT_EQ(add(store.get(), "space again"), 3);
}

// ---- Threads ----------------------------------------------------------------------------------

// The files of a folder with their bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    // Only the top level of the folder is read, by file name.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = readHostFile(entry.path());
    }
    return files;
}

// What a reader can see of a store folder: every file but the temporary ones.
std::map<std::string, std::string> visible(std::map<std::string, std::string> files)
{
    // Temporary files start with '~' and are not records or metadata, so dropping them leaves what
    // a reader of the store could notice.
    std::erase_if(files, [](const auto& file) { return file.first[0] == '~'; });
    return files;
}

// The map's keys are already sorted, so two name lists compare equal exactly when the same names
// exist.
std::vector<std::string> namesOf(const std::map<std::string, std::string>& files)
{
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.first);
    }
    return names;
}

// A change shows itself to readers only holding the VM lock (every step that
// brings a record file or the metadata in, out or new), and holding it only
// renames: writing, flushing and syncing wait on the disk without it. The
// caller has the VM lock back at its depth afterwards.
TEST_F(RecordStores, ChangesShowUnderTheVMLockAndWaitOnTheDiskWithoutIt)
{
    vxtest::CountingCallbacks callbacks;
    Store store = open("steps");
    int32_t id = add(store.get(), "one");
    struct Step {
        bool underTheVMLock;
        std::map<std::string, std::string> files;  // before the step
    };
    // The watch is a lambda with no captures, so it reaches these through statics; they are reset
    // for each change.
    static std::vector<Step> steps;
    static fs::path folder;
    folder = storeFolder("steps");
    const std::vector<std::pair<const char*, std::function<int32_t()>>> changes = {
        {"add", [&] { int32_t added = 0; return HAL_addRecord(store.get(), &added, bytesOf("two").data(), 3); }},
        {"set", [&] { return HAL_setRecord(store.get(), id, bytesOf("uno").data(), 3); }},
        {"delete", [&] { return HAL_deleteRecord(store.get(), id); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        steps.clear();
        // At every disk step, the watch records whether the VM lock is held and the folder's files
        // before that step.
        wince::setDiskStepWatch([] { steps.push_back({HAL_holdsVMLock(), filesIn(folder)}); });
        HAL_lockVM();
        // Locking twice gives a depth of 2; the change must give the lock away while it waits and
        // bring it back at that depth.
        HAL_lockVM();
        EXPECT_EQ(change(), 0);
        wince::setDiskStepWatch(nullptr);
        // Returns 2, the depth that the two HAL_lockVM calls built up.
        EXPECT_EQ(HAL_releaseVMLock(), 2u) << "the VM lock comes back at its depth";
        // The final state closes the list, so the last step's effect is compared too.
        steps.push_back({false, filesIn(folder)});
        ASSERT_GT(steps.size(), 1u);
        // The change must be visible at all: the first and last visible files differ.
        EXPECT_NE(visible(steps.front().files), visible(steps.back().files));
        for (size_t i = 0; i + 1 < steps.size(); ++i) {
            const auto& before = steps[i].files;
            const auto& after = steps[i + 1].files;
            // A step that changes what a reader can see must hold the VM lock.
            if (visible(before) != visible(after)) {
                EXPECT_TRUE(steps[i].underTheVMLock) << "step " << i << " shows the change";
            }
            // A step under the VM lock must change the set of names, so writing into a file's
            // bytes never happens while the lock is held.
            if (steps[i].underTheVMLock) {
                EXPECT_NE(namesOf(before), namesOf(after))
                    << "step " << i << " holds the VM lock and renames nothing";
            }
        }
    }
}

// A close made while a change waits on the disk (the VM lock given away)
// leaves the handle to the change, which finishes on it and frees it.
TEST_F(RecordStores, AHandleClosedDuringAChangeLivesUntilTheChangeEnds)
{
    vxtest::CountingCallbacks callbacks;
    // Static so that the capture-free watch can reach the handle.
    static HALRecordStore* closing;
    const std::vector<std::pair<const char*, std::function<int32_t(HALRecordStore*)>>> changes = {
        {"add", [](HALRecordStore* s) { int32_t added = 0; return HAL_addRecord(s, &added, bytesOf("two").data(), 3); }},
        {"set", [](HALRecordStore* s) { return HAL_setRecord(s, 1, bytesOf("uno").data(), 3); }},
        {"delete", [](HALRecordStore* s) { return HAL_deleteRecord(s, 1); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Each change gets a new store named after it, holding record 1 as "one".
        Store store = open(what);
        int32_t id = 0;
        ASSERT_EQ(HAL_addRecord(store.get(), &id, bytesOf("one").data(), 3), 0);
        // Released from the Store so that only the watch closes the handle.
        closing = store.release();
        wince::setDiskStepWatch([] {
            // std::exchange clears the pointer, so the handle is closed exactly once, at the first
            // disk step.
            if (HALRecordStore* s = std::exchange(closing, nullptr)) {
                HAL_closeRecordStore(s);
            }
        });
        HAL_lockVM();
        HALRecordStore* handle = closing;
        // The change still succeeds on the handle that was closed under it.
        EXPECT_EQ(change(handle), 0);
        HAL_releaseVMLock();
        wince::setDiskStepWatch(nullptr);
        EXPECT_EQ(closing, nullptr) << "closed during the change";
    }
}

TEST_F(RecordStores, ThreadsHoldingTheVMLockAddThroughTheStoreLockWithoutSharingIds)
{
    vxtest::CountingCallbacks callbacks;
    Store seed = open("busy");
    constexpr int kPerThread = 20;
    // Each thread opens its own handle to the same store and adds while holding the VM lock.
    auto worker = [&](char tag) {
        Store store = open("busy", false);
        for (int i = 0; i < kPerThread; ++i) {
            HAL_lockVM();
            int32_t id = 0;
            std::string text = tag + std::to_string(i);
            EXPECT_EQ(HAL_addRecord(store.get(), &id, bytesOf(text).data(),
                                    static_cast<int32_t>(text.size())),
                      0);
            // Each add gives the VM lock back to its thread before it returns.
            EXPECT_TRUE(HAL_holdsVMLock()) << "the VM lock comes back";
            HAL_unlockVM();
        }
    };
    std::thread a(worker, 'a');
    std::thread b(worker, 'b');
    a.join();
    b.join();
    Contents c = contents(seed.get());
    // Worked numbers: 2 × 20 = 40 records, and a next id of 41 means no id was skipped. The 40 map
    // entries show that no two adds shared an id.
    EXPECT_EQ(c.count, 2 * kPerThread);
    EXPECT_EQ(c.nextId, 2 * kPerThread + 1);
    EXPECT_EQ(c.records.size(), 2u * kPerThread);
}

}  // namespace
