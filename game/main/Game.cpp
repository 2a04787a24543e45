#include "main/Game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "java/lang/Exception.h"
#include "java/lang/Throwable.h"
#include "javax/microedition/rms/InvalidRecordIDException.h"
#include "javax/microedition/rms/RecordStore.h"
#include "javax/microedition/rms/RecordStoreException.h"
#include "javax/microedition/rms/RecordStoreNotFoundException.h"
#include "tq/TqCanvas.h"
#include "vm/VMCString.h"
#include "vm/VMUtf8.h"
#include "wince/byteorder.h"

namespace main {

using java::lang::String;
using javax::microedition::rms::InvalidRecordIDException;
using javax::microedition::rms::RecordStore;
using javax::microedition::rms::RecordStoreException;
using javax::microedition::rms::RecordStoreNotFoundException;
using tq::TqCanvas;

namespace {

// The record that holds a store's bytes.
constexpr int32_t kSaveRecord = 1;

void initialiseGame()
{
    Game::stageDifficulty = Game::IntArray::newArray(Game::STAGES);
    Game::itemLevelsA = Game::IntArray::newArray(Game::ITEMS_A);
    Game::itemLevelsB = Game::IntArray::newArray(Game::ITEMS_B);
}

// Holds the store opened in a call and closes it on every way out, dropping
// what closing throws.
struct OpenedStore {
    VMPtr<RecordStore> store;

    ~OpenedStore() { close(); }
    void close()
    {
        VMPtr<RecordStore> closing = store;
        store = nullptr;
        if (closing == nullptr)
            return;
        try {
            closing->closeRecordStore();
        } catch (java::lang::Exception* ignored) {
            VMPtr<java::lang::Exception> keep(ignored);
        }
    }
};

// A new array of length bytes as the canvas's output buffer, written from 0.
VMPtr<Game::ByteArray> startOutput(int32_t length)
{
    VMPtr<Game::ByteArray> data = Game::ByteArray::newArray(length);
    TqCanvas::staticOutput = data;
    TqCanvas::staticOutputPosition = 0;
    return data;
}

// data as the canvas's input buffer, read from 0.
void startInput(const VMPtr<Game::ByteArray>& data)
{
    TqCanvas::staticInput = data;
    TqCanvas::staticInputPosition = 0;
}

bool hasSaveRecord(const VMPtr<RecordStore>& store)
{
    try {
        store->getRecordSize(kSaveRecord);
        return true;
    } catch (InvalidRecordIDException* missing) {
        VMPtr<InvalidRecordIDException> keep(missing);
        return false;
    }
}

// What store id holds and where it lives, for messages.
const char* contentOf(int32_t id)
{
    return id == Game::PROGRESS_STORE ? "Progress" : "Settings";
}

std::string whereIs(const std::string& name)
{
    return "database/store-" + name;
}

// Stores whose save the last load found damaged: what they hold is kept
// aside before the first write.
bool damagedStore[2] = {false, false};

// ---- Keeping a damaged save aside -------------------------------------------------------
//
// Before a store whose save is damaged, or whose records would be lost, is
// written, what it holds is copied, once per damage, into stores of its own:
//   "<id>-keeping"   the copy being made: record 1 holds the number n of the
//                    lasting copy it becomes and the count of the records
//                    that follow it, then come the records. One found with
//                    all its records is finished, any other thrown away;
//                    the store it copies is not written before the copy is
//                    done.
//   "<id>-kept-<n>"  the lasting copy, made from a whole "<id>-keeping",
//                    which is deleted only after it.
// A store whose records equal those of a lasting copy is not kept again.

using Records = std::vector<std::string>;

constexpr size_t kKeepingHeader = 8;

VMPtr<String> storeName(const std::string& name)
{
    return String::newFromCString(name.c_str());
}

std::string keepingName(int32_t id)
{
    return std::to_string(id) + "-keeping";
}

std::string keptPrefix(int32_t id)
{
    return std::to_string(id) + "-kept-";
}

std::string keptName(int32_t id, int32_t n)
{
    return keptPrefix(id) + std::to_string(n);
}

// The records of an open store in id order; throws when one that the store
// lists cannot be read.
Records recordsOf(const VMPtr<RecordStore>& store)
{
    VMPtr<RecordStore::IntArray> listed = store->getRecordIDs();
    std::vector<int32_t> ids(listed->length);
    for (int32_t i = 0; i < listed->length; i++)
        ids[size_t(i)] = (*listed)[i];
    std::sort(ids.begin(), ids.end());
    Records records;
    for (int32_t id : ids) {
        VMPtr<Game::ByteArray> bytes;
        try {
            bytes = store->getRecord(id);
        } catch (InvalidRecordIDException* deleted) {
            VMPtr<InvalidRecordIDException> keep(deleted);
            continue;
        }
        if (bytes->length > 0)
            records.emplace_back(static_cast<const char*>(bytes->data), size_t(bytes->length));
        else
            records.emplace_back();
    }
    return records;
}

// Whether the store of that name exists and holds exactly these records.
bool holds(const std::string& name, const Records& records)
{
    OpenedStore opened;
    try {
        opened.store = RecordStore::openRecordStore(storeName(name), false);
        return recordsOf(opened.store) == records;
    } catch (java::lang::Exception* unreadable) {
        VMPtr<java::lang::Exception> keep(unreadable);
        return false;
    }
}

void deleteIfThere(const std::string& name)
{
    try {
        RecordStore::deleteRecordStore(storeName(name));
    } catch (RecordStoreNotFoundException* absent) {
        VMPtr<RecordStoreNotFoundException> keep(absent);
    }
}

// The store of that name made anew with these records; throws when it
// cannot be written.
void makeStore(const std::string& name, const Records& records)
{
    deleteIfThere(name);
    OpenedStore made;
    made.store = RecordStore::openRecordStore(storeName(name), true);
    for (const std::string& record : records) {
        int32_t length = int32_t(record.size());
        VMPtr<Game::ByteArray> bytes = Game::ByteArray::newArray(length);
        if (length > 0)
            std::memcpy(bytes->data, record.data(), record.size());
        made.store->addRecord(bytes, 0, length);
    }
}

// The numbers n of the stores "<id>-kept-<n>" there are.
std::set<int32_t> keptNumbers(int32_t id)
{
    std::set<int32_t> numbers;
    VMPtr<RecordStore::StringArray> names = RecordStore::listRecordStores();
    std::string prefix = keptPrefix(id);
    for (int32_t i = 0; names != nullptr && i < names->length; i++) {
        VMCString text;
        _VM_stringToCString((*names)[i], &text);
        std::string_view name = text.text() ? text.text() : "";
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        std::string_view digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 || digits[0] == '0' ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        numbers.insert(std::stoi(std::string(digits)));
    }
    return numbers;
}

// Finishes the copy a keep-aside cut short left in "<id>-keeping": made
// into its lasting store when it is whole, else thrown away.
void finishKeeping(int32_t id)
{
    std::string keeping = keepingName(id);
    Records held;
    try {
        OpenedStore opened;
        opened.store = RecordStore::openRecordStore(storeName(keeping), false);
        held = recordsOf(opened.store);
    } catch (RecordStoreNotFoundException* absent) {
        VMPtr<RecordStoreNotFoundException> keep(absent);
        return;
    } catch (java::lang::Exception* unreadable) {
        VMPtr<java::lang::Exception> keep(unreadable);
        held.clear();  // not whole
    }
    if (!held.empty() && held[0].size() == kKeepingHeader) {
        auto header = reinterpret_cast<const uint8_t*>(held[0].data());
        int32_t n = int32_t(readBE32(header));
        uint32_t count = readBE32(header + 4);
        Records records(held.begin() + 1, held.end());
        if (n > 0 && count == records.size()) {
            std::string kept = keptName(id, n);
            if (!holds(kept, records))
                makeStore(kept, records);
        }
    }
    RecordStore::deleteRecordStore(storeName(keeping));
}

// Keeps what the open store id holds aside, unless a lasting copy holds it
// already; throws when a record of it cannot be read or the copy cannot be
// written, the store being unchanged.
void keepAside(int32_t id, const VMPtr<RecordStore>& store)
{
    Records records = recordsOf(store);
    finishKeeping(id);
    if (records.empty())
        return;
    std::string from = whereIs(std::to_string(id));
    std::set<int32_t> numbers = keptNumbers(id);
    for (int32_t n : numbers) {
        if (holds(keptName(id, n), records)) {
            std::fprintf(stderr, "%s: what %s holds was kept before in %s\n", contentOf(id),
                         from.c_str(), whereIs(keptName(id, n)).c_str());
            return;
        }
    }
    int32_t n = 1;
    while (numbers.count(n))
        n++;
    Records keeping;
    keeping.emplace_back();
    appendBE32(keeping.back(), uint32_t(n));
    appendBE32(keeping.back(), uint32_t(records.size()));
    keeping.insert(keeping.end(), records.begin(), records.end());
    makeStore(keepingName(id), keeping);
    makeStore(keptName(id, n), records);
    RecordStore::deleteRecordStore(storeName(keepingName(id)));
    std::fprintf(stderr, "%s: what %s held is kept in %s (%zu record%s)\n", contentOf(id),
                 from.c_str(), whereIs(keptName(id, n)).c_str(), records.size(),
                 records.size() == 1 ? "" : "s");
}

// ---- Writing a save -----------------------------------------------------------------------

// "<step>", or "<step>: <what>" when the exception says more than that the
// store refused: its message, or for any other exception its text.
std::string failure(const char* step, java::lang::Throwable* thrown)
{
    VMPtr<java::lang::Throwable> held(thrown);
    VMPtr<String> said = dynamic_cast<RecordStoreException*>(thrown)
                             ? held->getMessage()
                             : held->toString();
    if (said == nullptr)
        return step;
    VMCString text;
    _VM_stringToConsoleText(said, &text);
    return std::string(step) + ": " + (text.text() ? text.text() : "");
}

// Makes data record 1 of store id (see Game::writeStore); what failed, or
// empty when the store holds data.
std::string replaceSave(int32_t id, const VMPtr<Game::ByteArray>& data)
{
    VMPtr<String> name = String::valueOf(id);
    OpenedStore opened;
    const char* step = "opening it";
    try {
        opened.store = RecordStore::openRecordStore(name, true);
        bool kept = damagedStore[id];
        if (kept) {
            step = "keeping what it held aside";
            keepAside(id, opened.store);
            damagedStore[id] = false;
        }
        bool present = false;
        try {
            present = hasSaveRecord(opened.store);
        } catch (java::lang::Exception* unreadable) {
            // Not written over: the store is made anew below, once what it
            // holds is kept aside, which fails while it cannot be read.
            VMPtr<java::lang::Exception> keep(unreadable);
        }
        step = "writing its record";
        if (present) {
            opened.store->setRecord(kSaveRecord, data, 0, data->length);
            return {};
        }
        if (opened.store->getNextRecordID() != kSaveRecord) {
            // Record 1 cannot be made in this store: it starts again with
            // data alone, once what it holds is kept aside.
            if (!kept && opened.store->getNumRecords() > 0) {
                step = "keeping what it held aside";
                keepAside(id, opened.store);
            }
            step = "making it anew";
            opened.close();
            RecordStore::deleteRecordStore(name);
            opened.store = RecordStore::openRecordStore(name, true);
        }
        int32_t record = opened.store->addRecord(data, 0, data->length);
        if (record != kSaveRecord)
            return "its save went into record " + std::to_string(record);
        return {};
    } catch (java::lang::Exception* refused) {
        return failure(step, refused);
    }
}

// Per store: its last save failed and that was said.
bool failureSaid[2] = {false, false};

int32_t clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

void clampAll(const VMPtr<Game::IntArray>& values, int32_t low, int32_t high)
{
    for (int32_t i = 0; i < values->length; i++)
        (*values)[i] = clamp((*values)[i], low, high);
}

} // namespace

VMPtr<Game> Game::init()
{
    Object::init();
    failureSaid[PROGRESS_STORE] = false;
    failureSaid[SETTINGS_STORE] = false;
    loadProgress();
    loadSettings();
    return VMPtr<Game>(this);
}

void Game::resetProgress()
{
    _VM_clinit();
    money = 0;
    selectedItemA = 0;
    selectedItemB = 0;
    for (int32_t i = 0; i < ITEMS_A; i++)
        (*itemLevelsA)[i] = i == 0 ? 1 : 0;
    for (int32_t i = 0; i < ITEMS_B; i++)
        (*itemLevelsB)[i] = i == 0 ? 1 : 0;
    for (int32_t i = 0; i < STAGES; i++)
        (*stageDifficulty)[i] = 1;
}

int32_t Game::addMoney(int32_t money, int32_t amount)
{
    return money > MAX_MONEY - amount ? MAX_MONEY : money + amount;
}

void Game::clampProgress()
{
    money = clamp(money, 0, MAX_MONEY);
    selectedItemA = clamp(selectedItemA, 0, ITEMS_A - 1);
    selectedItemB = clamp(selectedItemB, 0, ITEMS_B - 1);
    clampAll(itemLevelsA, 0, MAX_ITEM_LEVEL);
    clampAll(itemLevelsB, 0, MAX_ITEM_LEVEL);
    clampAll(stageDifficulty, MIN_DIFFICULTY, MAX_DIFFICULTY);
}

void Game::loadProgress()
{
    VMPtr<ByteArray> data = readStore(PROGRESS_STORE);
    progressData = data;
    if (data != nullptr && data->length < PROGRESS_BYTES)
        reportShort(PROGRESS_STORE, data->length, PROGRESS_BYTES);
    if (data == nullptr || data->length < PROGRESS_BYTES) {
        resetProgress();
        saveProgress();
        return;
    }
    startInput(data);
    selectedItemA = TqCanvas::readInt();
    selectedItemB = TqCanvas::readInt();
    money = TqCanvas::readInt();
    for (int32_t i = 0; i < ITEMS_A; i++)
        (*itemLevelsA)[i] = TqCanvas::readInt();
    for (int32_t i = 0; i < ITEMS_B; i++)
        (*itemLevelsB)[i] = TqCanvas::readInt();
    for (int32_t i = 0; i < STAGES; i++)
        (*stageDifficulty)[i] = TqCanvas::readInt();
    clampProgress();
}

bool Game::saveProgress()
{
    VMPtr<ByteArray> data = startOutput(PROGRESS_BYTES);
    progressData = data;
    TqCanvas::pngWriteInt(selectedItemA);
    TqCanvas::pngWriteInt(selectedItemB);
    TqCanvas::pngWriteInt(money);
    for (int32_t i = 0; i < ITEMS_A; i++)
        TqCanvas::pngWriteInt((*itemLevelsA)[i]);
    for (int32_t i = 0; i < ITEMS_B; i++)
        TqCanvas::pngWriteInt((*itemLevelsB)[i]);
    for (int32_t i = 0; i < STAGES; i++)
        TqCanvas::pngWriteInt((*stageDifficulty)[i]);
    return writeStore(PROGRESS_STORE, data);
}

void Game::loadSettings()
{
    VMPtr<ByteArray> data = readStore(SETTINGS_STORE);
    settingsData = data;
    // The flag and the int; the sixth byte is never read.
    if (data != nullptr && data->length < SETTINGS_BYTES - 1)
        reportShort(SETTINGS_STORE, data->length, SETTINGS_BYTES - 1);
    if (data == nullptr || data->length < SETTINGS_BYTES - 1) {
        settingsFlag = false;
        settingsValue = 0;
        saveSettings();
        return;
    }
    startInput(data);
    settingsFlag = TqCanvas::readBoolean();
    settingsValue = TqCanvas::readInt();
}

bool Game::saveSettings()
{
    VMPtr<ByteArray> data = startOutput(SETTINGS_BYTES);
    settingsData = data;
    TqCanvas::writeBoolean(settingsFlag);
    TqCanvas::pngWriteInt(settingsValue);
    return writeStore(SETTINGS_STORE, data);
}

VMPtr<Game::ByteArray> Game::readStore(int32_t id)
{
    OpenedStore opened;
    damagedStore[id] = false;
    std::string where = whereIs(std::to_string(id));
    try {
        opened.store = RecordStore::openRecordStore(String::valueOf(id), false);
        return opened.store->getRecord(kSaveRecord);
    } catch (RecordStoreNotFoundException* absent) {
        VMPtr<RecordStoreNotFoundException> keep(absent);
        return nullptr;
    } catch (InvalidRecordIDException* absent) {
        VMPtr<InvalidRecordIDException> keep(absent);
        std::fprintf(stderr, "%s: %s holds no save; starting from defaults\n", contentOf(id),
                     where.c_str());
        return nullptr;
    } catch (java::lang::Exception* unreadable) {
        VMPtr<java::lang::Exception> keep(unreadable);
        damagedStore[id] = true;
        std::fprintf(stderr, "%s: %s; starting from defaults\n", contentOf(id),
                     (opened.store == nullptr ? where + " cannot be opened"
                                              : "the save in " + where + " cannot be read")
                         .c_str());
        return nullptr;
    }
}

void Game::reportShort(int32_t id, int32_t length, int32_t needed)
{
    damagedStore[id] = true;
    std::fprintf(stderr, "%s: the save in %s is %d bytes, %d needed; starting from defaults\n",
                 contentOf(id), whereIs(std::to_string(id)).c_str(), length, needed);
}

bool Game::writeStore(int32_t id, VMPtr<ByteArray> data)
{
    std::string failed = replaceSave(id, data);
    if (failed.empty()) {
        failureSaid[id] = false;
        return true;
    }
    if (!failureSaid[id]) {
        failureSaid[id] = true;
        std::fprintf(stderr,
                     "%s cannot be saved to %s (%s); play goes on unsaved, and the next save "
                     "tries again\n",
                     contentOf(id), whereIs(std::to_string(id)).c_str(), failed.c_str());
    }
    return false;
}

} // namespace main

VM_REGISTER_CLASS(main::Game, "main.Game", "java.lang.Object", "..\\src\\main_Game",
                  &main::initialiseGame);
