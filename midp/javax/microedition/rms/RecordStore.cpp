/*
 * Implements the record store over the platform's record-store calls. Each object holds a platform
 * handle, which is null once closed, plus a listener list. Static methods open, delete and list
 * stores by name. Instance methods check the handle, call the platform and turn a non-zero status
 * into a VM exception through checkStatus. The three writing methods tell every registered
 * listener after the platform has accepted the change, holding the listener list's monitor
 * meanwhile. getRecordIDs and getRecord supply the ids and bytes that enumerations filter and
 * sort.
 */
#include "javax/microedition/rms/RecordStore.h"

#include <algorithm>
#include <string>
#include <vector>

#include "hal/recordstore.h"
#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "java/lang/IllegalArgumentException.h"
#include "java/lang/NullPointerException.h"
#include "javax/microedition/rms/InvalidRecordIDException.h"
#include "javax/microedition/rms/RecordEnumerationImpl.h"
#include "javax/microedition/rms/RecordListener.h"
#include "javax/microedition/rms/RecordStoreNotFoundException.h"
#include "javax/microedition/rms/RecordStoreNotOpenException.h"
#include "vm/VMBoot.h"
#include "vm/VMSynchronized.h"

namespace javax::microedition::rms {

using java::lang::ArrayIndexOutOfBoundsException;
using java::lang::NullPointerException;
using java::lang::String;

namespace {

constexpr int32_t kMaxNameLength = 32;
constexpr int32_t kNameRoom = 34;
// Statuses the code acts on. 4 becomes the caller's not-found exception. 8 from HAL_getRecord
// means the buffer was too small, and getRecord then reads the needed length from the length
// argument.
constexpr int32_t kRecordNotFound = 4;
constexpr int32_t kNoRoom = 8;

// Throws for a platform status that is not 0: 4 as Absent, any other as a
// RecordStoreException, with the platform's words for why the host refused
// the call as the message (none when it did not).
template<class Absent = RecordStoreException>
void checkStatus(int32_t status)
{
    if (status == 0)
        return;
    std::string refusal = HAL_getRecordStoreRefusal();
    VMPtr<String> why;
    if (!refusal.empty())
        why = String::newFromCString(refusal.c_str());
    if (status == kRecordNotFound)
        vm_throwNew<Absent>(why);
    vm_throwNew<RecordStoreException>(why);
}

// A record operation's status: 4 is a record that does not exist.
void checkRecordStatus(int32_t status)
{
    checkStatus<InvalidRecordIDException>(status);
}

// The checks addRecord and setRecord make on their data, in their order.
void checkData(const VMPtr<RecordStore::ByteArray>& data, int32_t offset, int32_t numBytes,
               RecordStore* store)
{
    // Null data is accepted when numBytes is 0, and the platform is then given a null pointer and
    // length 0.
    if (!data && numBytes != 0)
        vm_throwNew<NullPointerException>();
    if (!store->isOpen())
        vm_throwNew<RecordStoreNotOpenException>();
    // The sum is taken in 64 bits, since offset 2147483647 with numBytes 1 would overflow 32 bits.
    // Here it gives 2147483648, which exceeds any length. Example: offset 2 and numBytes 5 on a
    // 6-byte array gives 7 > 6, so it throws.
    if (offset < 0 || numBytes < 0 ||
        (data && int64_t(offset) + int64_t(numBytes) > int64_t(data->length)))
        vm_throwNew<ArrayIndexOutOfBoundsException>();
}

const int8_t* bytesAt(const VMPtr<RecordStore::ByteArray>& data, int32_t offset)
{
    return data ? data->elements() + offset : nullptr;
}

} // namespace

VMPtr<RecordStore> RecordStore::init(VMPtr<String> storeName, HALRecordStore* storeHandle)
{
    Object::init();
    name = storeName;
    handle = storeHandle;
    VMPtr<java::util::Vector> vector = java::util::Vector::newInstance();
    vector->init(3);
    listeners = vector;
    return VMPtr<RecordStore>(this);
}

RecordStore::~RecordStore()
{
    HAL_closeRecordStore(handle);
}

// ---- Stores ---------------------------------------------------------------------------

VMPtr<RecordStore> RecordStore::openRecordStore(VMPtr<String> recordStoreName,
                                                bool createIfNecessary)
{
    _VM_clinit();
    if (!recordStoreName)
        vm_throwNew<NullPointerException>();
    int32_t length = recordStoreName->length();
    // The length counts UTF-16 units. An empty name or one of 33 units throws before the platform
    // is called.
    if (length == 0 || length > kMaxNameLength)
        vm_throwNew<java::lang::IllegalArgumentException>();
    HALRecordStore* opened = nullptr;
    // Status 4 becomes RecordStoreNotFoundException, and any other failure becomes a
    // RecordStoreException.
    checkStatus<RecordStoreNotFoundException>(
        HAL_openRecordStore(&opened, recordStoreName->chars(), length, createIfNecessary));
    VMPtr<RecordStore> store;
    try {
        store = newInstance();
    } catch (...) {
        HAL_closeRecordStore(opened);  // no object took the handle
        throw;
    }
    store->init(recordStoreName, opened);
    return store;
}

void RecordStore::deleteRecordStore(VMPtr<String> recordStoreName)
{
    _VM_clinit();
    if (!recordStoreName)
        vm_throwNew<NullPointerException>();
    // No length check is made here. The platform's status decides, and 4 gives
    // RecordStoreNotFoundException.
    checkStatus<RecordStoreNotFoundException>(
        HAL_deleteRecordStore(recordStoreName->chars(), recordStoreName->length()));
}

VMPtr<RecordStore::StringArray> RecordStore::listRecordStores()
{
    _VM_clinit();
    int32_t count = HAL_getNumRecordStores();
    // With no stores, or a negative count, the result is null, not an empty array.
    if (count <= 0)
        return VMPtr<StringArray>();
    VMPtr<StringArray> names = StringArray::newArray(count);
    // The platform numbers stores from 1, so entry i goes to slot i - 1.
    for (int32_t i = 1; i <= count; i++) {
        char16_t buffer[kNameRoom];
        // length goes in as the buffer's room and comes back as the name's length in units.
        int32_t length = kNameRoom;
        if (HAL_getNthRecordStoreName(i, buffer, &length) != 0)
            _VM_fatalError("HAL_getNthRecordStoreName() failed in listRecordStores!");
        VMPtr<String> text = String::newInstance();
        text->initFromUtf16(buffer, length);
        names->set(i - 1, text);
    }
    return names;
}

// ---- State ------------------------------------------------------------------------------

void RecordStore::checkOpen()
{
    if (!handle)
        vm_throwNew<RecordStoreNotOpenException>();
}

// Accepts any arguments and does nothing.
void RecordStore::setMode(int32_t, bool) {}

void RecordStore::closeRecordStore()
{
    // A second close throws RecordStoreNotOpenException, because handle is null after the first.
    // Listeners are not told. Enumerations see the close through isOpen.
    checkOpen();
    HAL_closeRecordStore(handle);
    handle = nullptr;
}

VMPtr<String> RecordStore::getName()
{
    checkOpen();
    return name;
}

bool RecordStore::isOpen()
{
    return handle != nullptr;
}

namespace {

// One of the word getters: the platform's value; a failure is fatal.
template<class T>
T storeWord(HALRecordStore* handle, int32_t (*read)(HALRecordStore*, T*), const char* failure)
{
    // T is inferred from the getter, so getLastModified reads a 64-bit value and the other getters
    // 32-bit ones. A failure stops the VM; it does not throw.
    T value = 0;
    if (read(handle, &value) != 0)
        _VM_fatalError(failure);
    return value;
}

} // namespace

int32_t RecordStore::getVersion()
{
    checkOpen();
    return storeWord(handle, HAL_getRecordStoreVersion,
                     "HAL_getRecordStoreVersion() failed in getVersion!");
}

int32_t RecordStore::getNumRecords()
{
    checkOpen();
    return storeWord(handle, HAL_getNumRecords, "HAL_getNumRecords() failed in getNumRecords!");
}

int32_t RecordStore::getSize()
{
    checkOpen();
    return storeWord(handle, HAL_getRecordStoreSize, "HAL_getRecordStoreSize() failed in getSize!");
}

int32_t RecordStore::getSizeAvailable()
{
    checkOpen();
    return storeWord(handle, HAL_getRecordStoreSizeAvailable,
                     "HAL_getRecordStoreSizeAvailable() failed in getSizeAvailable!");
}

int64_t RecordStore::getLastModified()
{
    checkOpen();
    return storeWord(handle, HAL_getRecordStoreLastModified,
                     "HAL_getRecordStoreLastModified() failed in getLastModified!");
}

int32_t RecordStore::getNextRecordID()
{
    checkOpen();
    return storeWord(handle, HAL_getNextRecordID,
                     "HAL_getNextRecordID() failed in getNextRecordID!");
}

// ---- Listeners --------------------------------------------------------------------------

void RecordStore::addRecordListener(VMPtr<RecordListener> listener)
{
    VMPtr<java::util::Vector> vector = listeners;
    VMSynchronized guard(vector);
    // Adding a listener already present is ignored, so each change reaches it once.
    if (!vector->contains(listener))
        vector->addElement(listener);
}

void RecordStore::removeRecordListener(VMPtr<RecordListener> listener)
{
    VMPtr<java::util::Vector> vector = listeners;
    VMSynchronized guard(vector);
    vector->removeElement(listener);
}

void RecordStore::notifyListeners(Change change, int32_t recordId)
{
    VMPtr<java::util::Vector> vector = listeners;
    VMSynchronized guard(vector);
    // The listeners as they stand now: one that removes itself or another
    // while being told does not shift the others.
    VMPtr<java::util::Vector::ObjectArray> told =
        java::util::Vector::ObjectArray::newArray(vector->size());
    vector->copyInto(told);
    VMPtr<RecordStore> self(this);
    // An exception from a listener leaves this loop. Later listeners are not told, and the caller
    // sees the exception after the platform has already made the change.
    for (int32_t i = 0; i < told->length; i++) {
        VMPtr<RecordListener> listener = vm_cast<RecordListener>(told->get(i));
        if (!listener)
            continue;
        switch (change) {
        case Change::Added:
            listener->recordAdded(self, recordId);
            break;
        case Change::Changed:
            listener->recordChanged(self, recordId);
            break;
        case Change::Deleted:
            listener->recordDeleted(self, recordId);
            break;
        }
    }
}

// ---- Records ----------------------------------------------------------------------------

int32_t RecordStore::addRecord(VMPtr<ByteArray> data, int32_t offset, int32_t numBytes)
{
    checkData(data, offset, numBytes, this);
    int32_t id = 0;
    // Null data sends a null pointer and 0 bytes. Listeners are told the id the platform assigned,
    // and a failed add tells no one.
    checkStatus(HAL_addRecord(handle, &id, bytesAt(data, offset), data ? numBytes : 0));
    notifyListeners(Change::Added, id);
    return id;
}

void RecordStore::setRecord(int32_t recordId, VMPtr<ByteArray> newData, int32_t offset,
                            int32_t numBytes)
{
    checkData(newData, offset, numBytes, this);
    checkStatus(HAL_setRecord(handle, recordId, bytesAt(newData, offset), newData ? numBytes : 0));
    notifyListeners(Change::Changed, recordId);
}

void RecordStore::deleteRecord(int32_t recordId)
{
    checkOpen();
    // An absent id gives InvalidRecordIDException and no notice.
    checkRecordStatus(HAL_deleteRecord(handle, recordId));
    notifyListeners(Change::Deleted, recordId);
}

int32_t RecordStore::getRecordSize(int32_t recordId)
{
    checkOpen();
    int32_t size = 0;
    checkRecordStatus(HAL_getRecordSize(handle, recordId, &size));
    return size;
}

VMPtr<RecordStore::ByteArray> RecordStore::getRecord(int32_t recordId)
{
    checkOpen();
    int32_t size = 0;
    checkRecordStatus(HAL_getRecordSize(handle, recordId, &size));
    // The record may change size between the two calls; then the new size
    // is used.
    for (;;) {
        VMPtr<ByteArray> record = ByteArray::newArray(size);
        int32_t length = size;
        int32_t status = HAL_getRecord(handle, recordId, record->elements(), &length);
        // Example: a size of 10 was read, but the record grew to 12 meanwhile, so status 8 returns
        // length 12 and a 12-byte array is tried. If it shrank to 8, status 0 returns length 8 and
        // the loop allocates again, so the returned array has exactly the record's length. If it
        // was deleted, status 4 gives InvalidRecordIDException.
        if (status == kNoRoom) {
            size = length;
            continue;
        }
        checkRecordStatus(status);
        if (length == size)
            return record;
        size = length;  // it became shorter
    }
}

int32_t RecordStore::getRecord(int32_t recordId, VMPtr<ByteArray> buffer, int32_t offset)
{
    // A null buffer is rejected before the store's open state is checked.
    if (!buffer)
        vm_throwNew<NullPointerException>();
    checkOpen();
    // offset may equal the length. That leaves room 0, which only an empty record fits; a larger
    // record gives status 8 and ArrayIndexOutOfBoundsException.
    if (offset < 0 || offset > buffer->length)
        vm_throwNew<ArrayIndexOutOfBoundsException>();
    int32_t length = buffer->length - offset;
    int32_t status = HAL_getRecord(handle, recordId, buffer->elements() + offset, &length);
    if (status == kNoRoom)
        vm_throwNew<ArrayIndexOutOfBoundsException>();
    checkRecordStatus(status);
    // The number of bytes copied into the buffer.
    return length;
}

VMPtr<RecordEnumeration> RecordStore::enumerateRecords(VMPtr<RecordFilter> filter,
                                                       VMPtr<RecordComparator> comparator,
                                                       bool keepUpdated)
{
    checkOpen();
    VMPtr<RecordEnumerationImpl> enumeration = RecordEnumerationImpl::newInstance();
    // init registers a kept enumeration as a listener and runs its first rebuild before the
    // enumeration is returned.
    enumeration->init(VMPtr<RecordStore>(this), filter, comparator, keepUpdated);
    return enumeration;
}

VMPtr<RecordStore::IntArray> RecordStore::getRecordIDs()
{
    // One moment's ids, taken before the allocation: it may give the VM lock
    // away, and another thread's change (or close) may land meanwhile. The
    // ids do not show such a change; its notice does (a kept enumeration
    // notes the notices told while it rebuilds).
    checkOpen();
    std::vector<int32_t> listed;
    // Any failing status, 4 included, is a RecordStoreException here.
    checkStatus(HAL_getRecordIDs(handle, &listed));
    VMPtr<IntArray> ids = IntArray::newArray(int32_t(listed.size()));
    std::copy(listed.begin(), listed.end(), ids->elements());
    return ids;
}

} // namespace javax::microedition::rms

VM_REGISTER_CLASS_NO_CREATOR(javax::microedition::rms::RecordStore,
                             "javax.microedition.rms.RecordStore", "java.lang.Object",
                             "target/winmo/pb_src/j2me/javax_microedition_rms_RecordStore",
                             nullptr);
