// RecordStore over the platform's stores in a temporary application folder:
// opening, records, argument checks, closed stores, listeners, and a store
// changed during an allocation or by another thread.

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hal/properties.h"
#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/RuntimeException.h"
#include "javax/microedition/rms/InvalidRecordIDException.h"
#include "javax/microedition/rms/RecordListener.h"
#include "javax/microedition/rms/RecordStore.h"
#include "javax/microedition/rms/RecordStoreNotFoundException.h"
#include "javax/microedition/rms/RecordStoreNotOpenException.h"
#include "support/AppFolder.h"
#include "support/LangTestSupport.h"
#include "midp/RmsTestSupport.h"
#include "support/VMFixture.h"
#include "hal/recordstore.h"
#include "vm/VMThread.h"
#include "wince/diskfaults.h"

using namespace javax::microedition::rms;
using java::lang::ArrayIndexOutOfBoundsException;
using java::lang::NullPointerException;
using vmtest::ChangeDuringAllocation;
using vmtest::ListenerLog;

namespace {

// Each test gets its own temporary application folder, because the app member is built before
// SetUp runs. The listener log is one shared list, so it is emptied before every test to keep
// entries from earlier tests out.
class RecordStoreTest : public VMFixture {
protected:
    void SetUp() override
    {
        HAL_loadProperties(); // the application folder is read again
        ListenerLog::clear();
    }
    void TearDown() override
    {
        // The disk fault is shared state in the platform layer. It is reset here so that a test
        // which stops while the disk still reads as full cannot fail later tests.
        wince::setDiskFault(wince::DiskFault::None);
        HAL_freeProperties();
    }

    // The tests plant files under database/ through write and path, next to the stores they open.
    vxtest::AppFolder app;
};

// Version trace: a new store is 0, the two adds make 2, the delete makes 3, the set makes 4, and
// reopening keeps 4. Ids are never reused, so after ids 1 and 2 the next id stays 3 even though
// record 1 is deleted.
TEST_F(RecordStoreTest, AddAddDeleteGivesTheWordsOfTheStore)
{
    VMPtr<RecordStore> store = openStore("save", true);
    EXPECT_EQ(vmText(store->getName()), "save");
    EXPECT_EQ(store->getVersion(), 0);
    EXPECT_EQ(store->addRecord(rmsBytes("0123456789"), 0, 10), 1);
    EXPECT_EQ(store->addRecord(rmsBytes("abcde"), 0, 5), 2);
    store->deleteRecord(1);
    EXPECT_EQ(store->getNextRecordID(), 3);
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(store->getSize(), 15);
    EXPECT_EQ(store->getVersion(), 3);
    EXPECT_GT(store->getSizeAvailable(), 0);
    EXPECT_EQ(rmsText(store->getRecord(2)), "abcde");
    VMPtr<RecordStore::IntArray> ids = store->getRecordIDs();
    ASSERT_EQ(ids->length, 1);
    EXPECT_EQ((*ids)[0], 2);
    // Offset 2 and length 5 of "xxWHOLEyy" pick out "WHOLE". Only that slice is stored, so the
    // record's size becomes 5.
    store->setRecord(2, rmsBytes("xxWHOLEyy"), 2, 5);
    EXPECT_EQ(rmsText(store->getRecord(2)), "WHOLE");
    EXPECT_EQ(store->getRecordSize(2), 5);

    store->closeRecordStore();
    VMPtr<RecordStore> again = openStore("save", false);
    EXPECT_EQ(rmsText(again->getRecord(2)), "WHOLE");
    EXPECT_EQ(again->getVersion(), 4);
}

TEST_F(RecordStoreTest, OpeningChecksTheNameBeforeThePlatform)
{
    EXPECT_TRUE(vmThrows<NullPointerException>([] { RecordStore::openRecordStore(nullptr, true); }));
    for (std::string bad : {std::string(), std::string(33, 'n')}) {
        EXPECT_TRUE(vmThrows<java::lang::IllegalArgumentException>(
            [&] { openStore(bad.c_str(), true); }))
            << bad.size();
    }
    EXPECT_EQ(RecordStore::listRecordStores(), nullptr) << "nothing was made";
    EXPECT_TRUE(openStore(std::string(32, 'n').c_str(), true)->isOpen());
    EXPECT_TRUE(vmThrows<RecordStoreNotFoundException>([] { openStore("absent", false); }));
    // A name no store can have.
    EXPECT_TRUE(vmThrows<RecordStoreException>([] { openStore("../save", true); }));
    // A store whose metadata is damaged is rebuilt from its record files.
    app.write("database/store-hurt/metadata.info", "short");
    VMPtr<RecordStore> hurt = openStore("hurt", true);
    EXPECT_TRUE(hurt->isOpen());
    EXPECT_EQ(hurt->getNumRecords(), 0);
}

// Both handles use the same stored data. A record added through the first is counted by the
// second, and the second's next add gets id 2.
TEST_F(RecordStoreTest, TwoOpensAreTwoObjectsAndClosingOneLeavesTheOther)
{
    VMPtr<RecordStore> first = openStore("twice", true);
    VMPtr<RecordStore> second = openStore("twice", false);
    EXPECT_NE(first.get(), second.get());
    first->addRecord(rmsBytes("a"), 0, 1);
    first->closeRecordStore();
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(second->isOpen());
    EXPECT_EQ(second->getNumRecords(), 1);
    EXPECT_EQ(second->addRecord(rmsBytes("b"), 0, 1), 2) << "both follow the one store";
}

// Every operation, including a second close, must fail on a closed store. The "addRecord empty"
// case shows that a null array with no bytes still reaches the open check.
TEST_F(RecordStoreTest, AClosedStoreRefusesEveryRecordOperation)
{
    VMPtr<RecordStore> store = openStore("closed", true);
    store->addRecord(rmsBytes("x"), 0, 1);
    store->closeRecordStore();
    VMPtr<RecordStore::ByteArray> buffer = RecordStore::ByteArray::newArray(4);
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"closeRecordStore", [&] { store->closeRecordStore(); }},
        {"getName", [&] { store->getName(); }},
        {"getVersion", [&] { store->getVersion(); }},
        {"getNumRecords", [&] { store->getNumRecords(); }},
        {"getSize", [&] { store->getSize(); }},
        {"getSizeAvailable", [&] { store->getSizeAvailable(); }},
        {"getLastModified", [&] { store->getLastModified(); }},
        {"getNextRecordID", [&] { store->getNextRecordID(); }},
        {"addRecord", [&] { store->addRecord(buffer, 0, 1); }},
        {"addRecord empty", [&] { store->addRecord(nullptr, 0, 0); }},
        {"deleteRecord", [&] { store->deleteRecord(1); }},
        {"getRecordSize", [&] { store->getRecordSize(1); }},
        {"getRecord", [&] { store->getRecord(1); }},
        {"getRecord into", [&] { store->getRecord(1, buffer, 0); }},
        {"setRecord", [&] { store->setRecord(1, buffer, 0, 1); }},
        {"enumerateRecords", [&] { store->enumerateRecords(nullptr, nullptr, false); }},
        {"getRecordIDs", [&] { store->getRecordIDs(); }},
    };
    for (const auto& [what, operation] : operations) {
        EXPECT_TRUE(vmThrows<RecordStoreNotOpenException>(operation)) << what;
    }
    // The thrown exception comes as a raw pointer. Wrapping it in a VMPtr hands it back to VM
    // ownership, and its text is the class name with no message.
    try {
        store->getVersion();
    } catch (RecordStoreNotOpenException* caught) {
        VMPtr<RecordStoreNotOpenException> e(caught);
        EXPECT_EQ(vmText(e->toString()), "javax.microedition.rms.RecordStoreNotOpenException");
    }
    // setMode on a closed handle is expected to return normally, since nothing here catches an
    // exception from it.
    store->setMode(0, true);
    // A null array with a nonzero count fails the argument check before the open check. That is
    // why a closed store gives NullPointerException here and not RecordStoreNotOpenException.
    EXPECT_TRUE(vmThrows<NullPointerException>([&] { store->addRecord(nullptr, 0, 1); }))
        << "the data check comes first";
    EXPECT_TRUE(vmThrows<NullPointerException>([&] { store->getRecord(1, nullptr, 0); }));
}

// The listing is sorted by name: stores created as b, a, c come back as "abc".
TEST_F(RecordStoreTest, ListAndDeleteStores)
{
    EXPECT_EQ(RecordStore::listRecordStores(), nullptr);
    for (const char* name : {"b", "a", "c"})
        openStore(name, true)->closeRecordStore();
    VMPtr<RecordStore::StringArray> names = RecordStore::listRecordStores();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->length, 3);
    EXPECT_EQ(vmText(names->get(0)) + vmText(names->get(1)) + vmText(names->get(2)), "abc");

    VMPtr<RecordStore> open = openStore("b", false);
    // The store is deleted while a handle to it is still open. That handle's later writes then
    // fail with RecordStoreException.
    RecordStore::deleteRecordStore(vmString("b"));
    EXPECT_TRUE(vmThrows<RecordStoreNotFoundException>([] { openStore("b", false); }));
    EXPECT_TRUE(vmThrows<RecordStoreException>([&] { open->addRecord(rmsBytes("x"), 0, 1); }))
        << "the handle's folder is gone";
    // Once the database folder exists, deleting an unknown name returns without throwing and
    // leaves the other two stores alone.
    RecordStore::deleteRecordStore(vmString("never made"));
    EXPECT_EQ(RecordStore::listRecordStores()->length, 2);
    EXPECT_TRUE(vmThrows<NullPointerException>([] { RecordStore::deleteRecordStore(nullptr); }));
    EXPECT_TRUE(vmThrows<RecordStoreException>(
        [] { RecordStore::deleteRecordStore(vmString("..\\a")); }));
}

// No store has been opened in this fresh folder, so the database folder does not exist yet. A
// delete then reports the store as not found.
TEST_F(RecordStoreTest, DeleteStoreWithoutDatabaseFolderIsNotFound)
{
    EXPECT_TRUE(vmThrows<RecordStoreNotFoundException>(
        [] { RecordStore::deleteRecordStore(vmString("any")); }));
}

// Each case: an operation that fails. Its exception says, as its message, why
// the host refused it; one that failed for another cause says nothing, also
// right after a refusal.
TEST_F(RecordStoreTest, AnExceptionSaysWhyTheHostRefusedTheOperation)
{
    namespace fs = std::filesystem;
    VMPtr<RecordStore> store = openStore("kept", true);
    store->addRecord(rmsBytes("one"), 0, 3);
    store->addRecord(rmsBytes("two"), 0, 3);
    // Record 2's file is replaced by a directory of the same name, so any read of record 2 is
    // refused by the host with "Is a directory". Likewise, store-flat is a plain file where a
    // store folder belongs, so opening it gives "Not a directory".
    std::string folder = app.path() + "/database/store-kept/record-2.bin";
    fs::remove(folder);
    fs::create_directory(folder);
    app.write("database/store-flat", "a file, not a store folder");
    const char* full = "No space left on device";
    // The fault is set only when the wrapped change runs. The loop resets it after each case, so
    // the full disk affects that one case alone.
    auto onAFullDisk = [](const std::function<void()>& change) {
        return [change] {
            wince::setDiskFault(wince::DiskFault::Full);
            change();
        };
    };
    struct Case {
        const char* what;
        std::function<::testing::AssertionResult()> fails;
    } cases[] = {
        {"an add on a full disk",
         [&] {
             return vmThrows<RecordStoreException>(
                 onAFullDisk([&] { store->addRecord(rmsBytes("x"), 0, 1); }), full);
         }},
        {"a set on a full disk",
         [&] {
             return vmThrows<RecordStoreException>(
                 onAFullDisk([&] { store->setRecord(1, rmsBytes("x"), 0, 1); }), full);
         }},
        {"a delete on a full disk",
         [&] {
             return vmThrows<RecordStoreException>(onAFullDisk([&] { store->deleteRecord(1); }),
                                                   full);
         }},
        {"an open of a store folder that is a file",
         [] { return vmThrows<RecordStoreException>([] { openStore("flat", true); },
                                                    "Not a directory"); }},
        {"a read of a record that is a folder",
         [&] { return vmThrows<RecordStoreException>([&] { store->getRecord(2); },
                                                     "Is a directory"); }},
        {"a missing record",
         [&] { return vmThrows<InvalidRecordIDException>([&] { store->getRecord(9); }); }},
        {"a missing store",
         [] { return vmThrows<RecordStoreNotFoundException>([] { openStore("absent", false); }); }},
        {"a name no store can have",
         [] {
             return vmThrows<RecordStoreException>(
                 [] { RecordStore::deleteRecordStore(vmString("..\\a")); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Before every case a host refusal is raised again on purpose. This means each case,
        // including those that fail for other causes, runs right after a refusal.
        ASSERT_TRUE(vmThrows<RecordStoreException>([&] { store->getRecordSize(2); },
                                                   "Is a directory"))
            << "the refusal before";
        EXPECT_TRUE(c.fails());
        wince::setDiskFault(wince::DiskFault::None);
    }
    // The set and delete that failed on the full disk left record 1 unchanged.
    EXPECT_EQ(rmsText(store->getRecord(1)), "one");
}

// Example: offset 1 with INT_MAX bytes wraps to INT_MIN in 32 bits, which would pass a "sum <= 4"
// test. Only a 64-bit sum, 2147483648 > 4, rejects it. {2,3} ends at 5, past the 4 bytes; {5,0}
// starts past the end.
TEST_F(RecordStoreTest, DataRangesAreCheckedInSixtyFourBits)
{
    VMPtr<RecordStore> store = openStore("ranges", true);
    VMPtr<RecordStore::ByteArray> data = rmsBytes("0123");
    struct Case {
        int32_t offset, numBytes;
    };
    const Case outside[] = {{2, 3}, {-1, 1}, {0, -1}, {5, 0}, {1, INT_MAX}, {INT_MAX, 1},
                            {INT_MAX, INT_MAX}};
    for (const Case& c : outside) {
        EXPECT_TRUE(vmThrows<ArrayIndexOutOfBoundsException>(
            [&] { store->addRecord(data, c.offset, c.numBytes); }))
            << c.offset << "+" << c.numBytes;
    }
    // Every rejected range leaves the store untouched, so there are still no records.
    EXPECT_EQ(store->getNumRecords(), 0) << "nothing was added";
    int32_t whole = store->addRecord(data, 0, 4);
    EXPECT_EQ(rmsText(store->getRecord(whole)), "0123");
    for (const Case& c : outside) {
        EXPECT_TRUE(vmThrows<ArrayIndexOutOfBoundsException>(
            [&] { store->setRecord(whole, data, c.offset, c.numBytes); }));
    }
    // An offset equal to the length with zero bytes is allowed, and so is a null array with 0,0.
    // Both make empty records.
    int32_t tail = store->addRecord(data, 4, 0);
    int32_t empty = store->addRecord(nullptr, 0, 0);
    EXPECT_EQ(store->getRecord(tail)->length, 0);
    EXPECT_EQ(store->getRecord(empty)->length, 0) << "an empty record is an empty array";
    // Only the 4-byte record holds data, so the size is 4. The three successful adds are the only
    // changes, so the version is 3; rejected calls do not count.
    EXPECT_EQ(store->getSize(), 4);
    EXPECT_EQ(store->getVersion(), 3);
}

// getRecord into a buffer returns the record's length, 4. The copy must fit whole. At offset 3 of
// 6 it would need bytes 3 through 6, one more than the buffer has, so it throws. Size 3 is too
// small, offset 7 is past the end, and -1 is negative.
TEST_F(RecordStoreTest, GetRecordIntoABufferWritesOnlyWhatFits)
{
    VMPtr<RecordStore> store = openStore("buffer", true);
    int32_t id = store->addRecord(rmsBytes("abcd"), 0, 4);
    int32_t empty = store->addRecord(nullptr, 0, 0);
    struct Case {
        int32_t size, offset;
        const char* after;  // nullptr: ArrayIndexOutOfBoundsException
    };
    const Case cases[] = {
        {6, 0, "abcd##"}, {6, 2, "##abcd"}, {6, 3, nullptr}, {3, 0, nullptr},
        {6, 7, nullptr},  {6, -1, nullptr},
    };
    for (const Case& c : cases) {
        VMPtr<RecordStore::ByteArray> buffer = rmsBytes(std::string(size_t(c.size), '#'));
        if (c.after) {
            EXPECT_EQ(store->getRecord(id, buffer, c.offset), 4);
            EXPECT_EQ(rmsText(buffer), c.after);
        } else {
            EXPECT_TRUE(vmThrows<ArrayIndexOutOfBoundsException>(
                [&] { store->getRecord(id, buffer, c.offset); }))
                << c.size << " at " << c.offset;
            // A rejected copy must write nothing: the buffer is still all '#'.
            EXPECT_EQ(rmsText(buffer), std::string(size_t(c.size), '#')) << "nothing written";
        }
    }
    VMPtr<RecordStore::ByteArray> full = rmsBytes("xy");
    // Copying the empty record to offset 2 of a 2-byte buffer returns 0 and does not throw. An
    // offset equal to the length is fine when nothing is copied.
    EXPECT_EQ(store->getRecord(empty, full, 2), 0);
}

TEST_F(RecordStoreTest, MissingRecordsAreInvalidIdsExceptForSet)
{
    VMPtr<RecordStore> store = openStore("missing", true);
    store->addRecord(rmsBytes("x"), 0, 1);
    store->deleteRecord(1);
    VMPtr<RecordStore::ByteArray> buffer = RecordStore::ByteArray::newArray(4);
    // The ids tried are 1 (deleted), 2 (never made), and 0 and -1 (never valid). Each must be
    // rejected by every read and by delete.
    for (int32_t id : {1, 2, 0, -1}) {
        EXPECT_TRUE(vmThrows<InvalidRecordIDException>([&] { store->getRecordSize(id); }));
        EXPECT_TRUE(vmThrows<InvalidRecordIDException>([&] { store->getRecord(id); }));
        EXPECT_TRUE(vmThrows<InvalidRecordIDException>([&] { store->getRecord(id, buffer, 0); }));
        EXPECT_TRUE(vmThrows<InvalidRecordIDException>([&] { store->deleteRecord(id); }));
        EXPECT_TRUE(vmThrows<RecordStoreException>([&] { store->setRecord(id, buffer, 0, 4); }));
    }
    EXPECT_EQ(store->getNumRecords(), 0);
    // The failed sets did not create any record or use up an id.
    EXPECT_EQ(store->getNextRecordID(), 2) << "a set of a missing id made no record";
}

// ---- Listeners -------------------------------------------------------------------------------

TEST_F(RecordStoreTest, ListenersHearEverySuccessfulChangeInOrder)
{
    // first is added twice but is told only once per change. Listeners are told in the order they
    // were added. The failed delete and the failed set tell no one. After first is removed, only
    // second hears of record 2.
    VMPtr<RecordStore> store = openStore("heard", true);
    VMPtr<ListenerLog> first = ListenerLog::make("first");
    VMPtr<ListenerLog> second = ListenerLog::make("second");
    store->addRecordListener(first);
    store->addRecordListener(second);
    store->addRecordListener(first);  // once only
    int32_t id = store->addRecord(rmsBytes("a"), 0, 1);
    store->setRecord(id, rmsBytes("b"), 0, 1);
    store->deleteRecord(id);
    EXPECT_THROW(store->deleteRecord(id), InvalidRecordIDException*);
    EXPECT_THROW(store->setRecord(id, rmsBytes("c"), 0, 1), RecordStoreException*);
    store->removeRecordListener(first);
    store->addRecord(rmsBytes("d"), 0, 1);
    EXPECT_EQ(ListenerLog::entries(),
              (std::vector<std::string>{"first added 1", "second added 1", "first changed 1",
                                        "second changed 1", "first deleted 1",
                                        "second deleted 1", "second added 2"}));
}

TEST_F(RecordStoreTest, ListenersStayAcrossCloseAndMayLeaveWhileTold)
{
    // Listeners belong to a handle. quitter and stayer are added to the closed handle without any
    // error, but changes made through the other handle reach only that handle's listeners, so
    // stayer never appears.
    VMPtr<RecordStore> store = openStore("leaving", true);
    store->closeRecordStore();
    VMPtr<ListenerLog> quitter = ListenerLog::make("quitter");
    quitter->leaveWhenTold = true;
    store->addRecordListener(quitter);
    store->addRecordListener(ListenerLog::make("stayer"));

    VMPtr<RecordStore> open = openStore("leaving", false);
    open->addRecordListener(quitter);
    open->addRecordListener(ListenerLog::make("other"));
    // quitter removes itself while being told of record 1. other is still told of that same add,
    // and quitter is not told of record 2.
    open->addRecord(rmsBytes("a"), 0, 1);
    open->addRecord(rmsBytes("b"), 0, 1);
    EXPECT_EQ(ListenerLog::entries(),
              (std::vector<std::string>{"quitter added 1", "other added 1", "other added 2"}));
}

// The listener's RuntimeException reaches the caller only after the record is stored, and the
// listener added later is never told.
TEST_F(RecordStoreTest, AListenerExceptionReachesTheCallerAfterTheChange)
{
    VMPtr<RecordStore> store = openStore("throws", true);
    VMPtr<ListenerLog> thrower = ListenerLog::make("thrower");
    thrower->throwWhenTold = true;
    store->addRecordListener(thrower);
    store->addRecordListener(ListenerLog::make("later"));
    EXPECT_TRUE(vmThrows<java::lang::RuntimeException>(
        [&] { store->addRecord(rmsBytes("a"), 0, 1); }));
    EXPECT_EQ(store->getNumRecords(), 1);
    EXPECT_EQ(ListenerLog::entries(), std::vector<std::string>{"thrower added 1"});
}

// ---- Changes landing while the VM lock is given away --------------------------------------

// Deletes record 3 through the platform, as another thread would, but with
// no listener told.
std::function<void()> deleteThird(const VMPtr<RecordStore>& store)
{
    // This calls the platform directly, so the RecordStore object and its listeners never learn of
    // the delete. A return of 0 is what the test expects as success.
    HALRecordStore* handle = store->handle;
    return [handle] { EXPECT_EQ(HAL_deleteRecord(handle, 3), 0); };
}

// Listing the ids while the array for them is allocated: the listing is the
// ids of the moment it began, the record deleted meanwhile among them, and
// nothing throws.
TEST_F(RecordStoreTest, AListingIsOneMomentsIdsThoughAChangeLandsWhileItsArrayIsAllocated)
{
    using Ids = std::vector<int32_t>;
    struct Case {
        const char* name;
        std::function<Ids(const VMPtr<RecordStore>&)> list;  // deletes record 3 meanwhile
    };
    const Case cases[] = {
        {"record ids",
         [](const VMPtr<RecordStore>& store) {
             // The guard sends the next allocation on this thread into a collection, and the
             // delete runs there. That next allocation is the id array made inside getRecordIDs.
             ChangeDuringAllocation during(deleteThird(store));
             VMPtr<RecordStore::IntArray> ids = store->getRecordIDs();
             return Ids(ids->elements(), ids->elements() + ids->length);
         }},
        {"enumeration rebuilt",
         [](const VMPtr<RecordStore>& store) {
             // The enumeration is built before the guard exists, so only the allocation inside
             // rebuild triggers the delete.
             VMPtr<RecordEnumeration> e = store->enumerateRecords(nullptr, nullptr, false);
             {
                 ChangeDuringAllocation during(deleteThird(store));
                 e->rebuild();
             }
             Ids walked;
             while (e->hasNextElement())
                 walked.push_back(e->nextRecordId());
             return walked;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VMPtr<RecordStore> store = openStore(c.name, true);
        for (const char* text : {"1", "2", "3"})
            store->addRecord(rmsBytes(text), 0, 1);
        try {
            // The expected {1, 2, 3} is the ids at the moment the listing began, record 3
            // included. A RecordStoreException is turned into a test failure that shows its text.
            EXPECT_EQ(c.list(store), (Ids{1, 2, 3}));
        } catch (RecordStoreException* caught) {
            VMPtr<RecordStoreException> e(caught);
            ADD_FAILURE() << vmText(e->toString());
        }
        // This checks that the delete really happened during the listing. Without that, the test
        // would show nothing.
        EXPECT_TRUE(ChangeDuringAllocation::ran());
        // The platform delete did take effect, so two records remain.
        EXPECT_EQ(store->getNumRecords(), 2);
    }
}

// ---- Threads ---------------------------------------------------------------------------------

// One thread adds 40 records and deletes every other one while this one
// lists the store again and again: a listing never fails, and a listed
// record reads back as its own number unless it was deleted since.
TEST_F(RecordStoreTest, ListingTheStoreWhileAnotherThreadChangesItNeverFails)
{
    VMStatic<RecordStore> store;
    // The store is shared by this thread and the writer, which both reach it through a reference.
    store = openStore("busy", true);
    std::vector<std::string> writerFaults;
    VMTestThread writer([&] {
        // A fresh store numbers new records from 1, so each record holds its own id as text. On
        // every even n, the record before it, an odd id, is deleted. After all 40 rounds the ids
        // 2, 4, ... 40 remain.
        for (int32_t n = 1; n <= 40; n++) {
            try {
                std::string text = std::to_string(n);
                int32_t id = store->addRecord(rmsBytes(text), 0, int32_t(text.size()));
                if (n % 2 == 0)
                    store->deleteRecord(id - 1);
            } catch (java::lang::Throwable* caught) {
                VMPtr<java::lang::Throwable> e(caught);
                writerFaults.push_back(vmText(e->toString()));
            }
        }
    });
    std::vector<std::string> faults;
    auto fault = [&](const std::string& where, RecordStoreException* caught) {
        VMPtr<RecordStoreException> e(caught);
        faults.push_back(where + ": " + vmText(e->toString()));
    };
    // Each round lists the ids, walks a full enumeration, and then checks the last two listed
    // records.
    while (!writer.finished()) {
        std::vector<int32_t> listed;
        try {
            VMPtr<RecordStore::IntArray> ids = store->getRecordIDs();
            listed.assign(ids->elements(), ids->elements() + ids->length);
        } catch (RecordStoreException* caught) {
            fault("getRecordIDs", caught);
        }
        try {
            VMPtr<RecordEnumeration> e = store->enumerateRecords(nullptr, nullptr, false);
            while (e->hasNextElement())
                e->nextRecordId();
        } catch (RecordStoreException* caught) {
            fault("enumerateRecords", caught);
        }
        // The writer works at the end: the newest record and the one it
        // deletes next.
        for (size_t i = listed.size() > 2 ? listed.size() - 2 : 0; i < listed.size(); i++) {
            // For example, with five ids listed, indices 3 and 4 are checked.
            int32_t id = listed[i];
            try {
                if (rmsText(store->getRecord(id)) != std::to_string(id))
                    faults.push_back("record " + std::to_string(id) + " holds another number");
            } catch (InvalidRecordIDException* caught) {
                VMPtr<InvalidRecordIDException> deleted(caught);
            } catch (RecordStoreException* caught) {
                fault("getRecord", caught);
            }
        }
        // The sleep lets the writer get on with its work between listings.
        VMThread::sleep(VMThread::current(), 5);  // as a frame would
    }
    EXPECT_TRUE(writer.join());
    EXPECT_EQ(writerFaults, std::vector<std::string>{});
    EXPECT_EQ(faults.size(), 0u) << "first: " << (faults.empty() ? "" : faults.front());
    VMPtr<RecordStore::IntArray> ids = store->getRecordIDs();
    // Of the 40 records, the 20 odd ids were deleted, so the ids left are 2*(i+1) for i = 0
    // through 19.
    ASSERT_EQ(ids->length, 20);
    for (int32_t i = 0; i < ids->length; i++)
        EXPECT_EQ((*ids)[i], 2 * (i + 1));
}

} // namespace
