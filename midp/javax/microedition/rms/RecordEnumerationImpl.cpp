/*
 * Keeps an array of record ids, filtered and sorted from a RecordStore, together with a cursor for
 * walking it in both directions. The walking methods read ids and index under the object's monitor
 * and fetch record bytes from the store by id. rebuild lists the store's ids while holding no
 * lock, then install swaps the new array in and replays the changes that told() noted meanwhile.
 * endRebuild drops the notes no running rebuild still needs. While the enumeration is kept
 * updated, the store's notices pass through told() to follow(), which patches the array through
 * find, filterAdd and removeAt and moves index so it stays on the same record.
 */
#include "javax/microedition/rms/RecordEnumerationImpl.h"

#include <algorithm>

#include "java/lang/IllegalStateException.h"
#include "java/lang/Throwable.h"
#include "javax/microedition/rms/InvalidRecordIDException.h"
#include "vm/VMException.h"
#include "vm/VMSynchronized.h"

namespace javax::microedition::rms {

VMPtr<RecordEnumerationImpl> RecordEnumerationImpl::init(VMPtr<RecordStore> recordStore,
                                                         VMPtr<RecordFilter> recordFilter,
                                                         VMPtr<RecordComparator> recordComparator,
                                                         bool keepUpdated)
{
    Object::init();
    store = recordStore;
    filter = recordFilter;
    comparator = recordComparator;
    kept = keepUpdated;
    // Registration comes before the first rebuild, so a change made while that rebuild lists is
    // told, noted and replayed, not missed.
    if (kept)
        recordStore->addRecordListener(VMPtr<RecordListener>(this));
    rebuild();
    return VMPtr<RecordEnumerationImpl>(this);
}

void RecordEnumerationImpl::checkNotDestroyed()
{
    if (!store)
        vm_throwNew<java::lang::IllegalStateException>();
}

// ---- Walking ----------------------------------------------------------------------------

int32_t RecordEnumerationImpl::numRecords()
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    return ids->length;
}

int32_t RecordEnumerationImpl::nextRecordId()
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    VMPtr<IntArray> current = ids;
    // With no ids, length - 1 is -1 and equals the reset index, so an empty enumeration throws on
    // the first call.
    if (index == current->length - 1)
        vm_throwNew<InvalidRecordIDException>();
    index = index == -1 ? 0 : index + 1;
    return (*current)[index];
}

int32_t RecordEnumerationImpl::previousRecordId()
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    VMPtr<IntArray> current = ids;
    // From -1 (after a reset) the step goes to the last id. With ids [4, 7, 9] that is 9.
    if (index == 0 || current->length == 0)
        vm_throwNew<InvalidRecordIDException>();
    index = index == -1 ? current->length - 1 : index - 1;
    return (*current)[index];
}

VMPtr<RecordEnumerationImpl::ByteArray> RecordEnumerationImpl::nextRecord()
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    // nextRecordId moves index first, so a record whose bytes then cannot be read still counts as
    // passed.
    int32_t id = nextRecordId();
    return VMPtr<RecordStore>(store)->getRecord(id);
}

VMPtr<RecordEnumerationImpl::ByteArray> RecordEnumerationImpl::previousRecord()
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    int32_t id = previousRecordId();
    return VMPtr<RecordStore>(store)->getRecord(id);
}

bool RecordEnumerationImpl::hasNextElement()
{
    checkNotDestroyed();
    int32_t length = VMPtr<IntArray>(ids)->length;
    // Returns false once the store is closed, even though the ids remain. For an empty list,
    // length - 1 is -1 and matches the reset index, so that test fails too.
    return length > 0 && index != length - 1 && VMPtr<RecordStore>(store)->isOpen();
}

bool RecordEnumerationImpl::hasPreviousElement()
{
    checkNotDestroyed();
    // After a reset index is -1, not 0, so a non-empty list reports a previous element: the last
    // one.
    return VMPtr<IntArray>(ids)->length > 0 && index != 0 && VMPtr<RecordStore>(store)->isOpen();
}

void RecordEnumerationImpl::reset()
{
    checkNotDestroyed();
    index = -1;
}

// ---- Building ---------------------------------------------------------------------------

void RecordEnumerationImpl::rebuild()
{
    VMPtr<RecordStore> source;
    VMPtr<RecordFilter> chooser;
    VMPtr<RecordComparator> order;
    uint64_t number = 0;
    uint64_t since = 0;
    {
        VMSynchronized guard(this);
        checkNotDestroyed();
        source = store;
        chooser = filter;
        order = comparator;
        // Example: the first rebuild gets number 1. With notesBefore 0 and no notes, since is 0,
        // the number the next note will take. Inserting since into running makes told() keep notes
        // from now on.
        number = ++rebuildsBegun;
        since = notesBefore + notes.size();
        running.insert(since);
    }
    VMPtr<IntArray> fresh;
    try {
        // Runs without the monitor or the listener list. getRecordIDs returns a new array, which
        // reFilterSort may compact in place.
        fresh = reFilterSort(source, chooser, order, source->getRecordIDs());
    } catch (VMException* caught) {
        VMPtr<VMException> failure(caught);  // held while the monitor is taken
        {
            VMSynchronized guard(this);
            // The rebuild stops noting even when listing fails, so no notes stay held for it. The
            // installed ids are left as they were.
            endRebuild(since);
        }
        VM_THROW(failure);
    } catch (...) {
        VMSynchronized guard(this);
        endRebuild(since);
        throw;
    }
    install(source, fresh, number, since);
}

VMPtr<RecordEnumerationImpl::IntArray> RecordEnumerationImpl::reFilterSort(
    const VMPtr<RecordStore>& source, const VMPtr<RecordFilter>& chooser,
    const VMPtr<RecordComparator>& order, VMPtr<IntArray> listed)
{
    if (chooser) {
        int32_t kept = 0;
        for (int32_t i = 0; i < listed->length; i++) {
            int32_t id = (*listed)[i];
            try {
                // A record that is gone or cannot be read is dropped. Matching ids are packed to
                // the front of listed in place. Example: [3, 5, 8] with 5 rejected becomes [3, 8,
                // 8] with kept 2, and the copy below gives [3, 8].
                if (chooser->matches(source->getRecord(id)))
                    listed->elements()[kept++] = id;
            } catch (RecordStoreException* caught) {
                VMPtr<RecordStoreException> dropped(caught);  // the record is left out
            }
        }
        VMPtr<IntArray> matching = IntArray::newArray(kept);
        std::copy(listed->elements(), listed->elements() + kept, matching->elements());
        listed = matching;
    }
    if (order) {
        try {
            // A store error midway keeps the partial order the swaps have made so far. Every id is
            // still present, only reordered.
            sort(source, order, listed, 0, listed->length - 1);
        } catch (RecordStoreException* caught) {
            VMPtr<RecordStoreException> stopped(caught);  // the order stays as it stands
        }
    }
    return listed;
}

void RecordEnumerationImpl::sort(const VMPtr<RecordStore>& source,
                                 const VMPtr<RecordComparator>& order,
                                 const VMPtr<IntArray>& list, int32_t lo, int32_t hi)
{
    if (lo >= hi)
        return;
    int32_t* id = list->elements();
    // The pivot record is read once, but each comparison still reads the other record from the
    // store.
    VMPtr<ByteArray> pivot = source->getRecord(id[lo + (hi - lo) / 2]);
    int32_t i = lo;
    int32_t j = hi;
    while (i <= j) {
        // The bounds i < hi and j > lo stop the scans at the ends of the range. i and j step past
        // each swapped pair, and once they cross, lo..j and i..hi are sorted separately.
        while (i < hi && order->compare(source->getRecord(id[i]), pivot) < 0)
            i++;
        while (j > lo && order->compare(source->getRecord(id[j]), pivot) > 0)
            j--;
        if (j < i)
            break;
        std::swap(id[i], id[j]);
        i++;
        j--;
    }
    if (lo < j)
        sort(source, order, list, lo, j);
    if (i < hi)
        sort(source, order, list, i, hi);
}

void RecordEnumerationImpl::install(const VMPtr<RecordStore>& source, VMPtr<IntArray> fresh,
                                    uint64_t number, uint64_t since)
{
    // No notice runs while the list is swapped. The replay may call the
    // filter and comparator, as a notice does, holding both.
    VMPtr<java::util::Vector> listeners = source->listeners;
    VMSynchronized listGuard(listeners);
    VMSynchronized guard(this);
    // Every exit below, the early return included, ends the rebuild through this destructor.
    struct Ending {
        RecordEnumerationImpl* self;
        uint64_t since;
        ~Ending() { self->endRebuild(since); }
    } ending{this, since};  // also when the replay throws
    checkNotDestroyed();  // destroyed meanwhile
    // A rebuild begun later listed the store later (and may be the one that
    // began following it): its list stands.
    if (number <= listedBy)
        return;
    // Example: rebuilds 1 and 2 overlap and 2 installs first, setting listedBy to 2. When 1
    // arrives, 1 <= 2, so its list is discarded, though its rebuild still ends.
    listedBy = number;
    ids = fresh;
    // The cursor restarts before the first id of the new list.
    index = -1;
    // Each change leaves the list as the store stood after it, whether or
    // not the listing already saw it. One told during the replay (a filter
    // that changes the store) is applied at once and noted too. A filter
    // that throws on one change does not cost the others: the first throw
    // comes after the last change.
    // (An exit's unwinding is no Throwable and goes straight out.)
    VMPtr<java::lang::Throwable> failure;
    // The bound is read on every pass, because a change told during follow is appended to notes
    // and replayed in this same loop.
    for (uint64_t at = since; at < notesBefore + notes.size(); at++) {
        // Copied out because such an append may reallocate notes.
        Note noted = notes[at - notesBefore];
        try {
            follow(noted.change, noted.recordId);
        } catch (java::lang::Throwable* caught) {
            VMPtr<java::lang::Throwable> thrown(caught);
            if (!failure)
                failure = thrown;
        }
    }
    if (failure)
        VM_THROW(failure);
}

void RecordEnumerationImpl::endRebuild(uint64_t since)
{
    // Erasing the found iterator removes one entry only, since two rebuilds may begin at the same
    // note and share a since value.
    running.erase(running.find(since));
    // Only the notes a running rebuild will replay are kept.
    uint64_t needed = running.empty() ? notesBefore + notes.size() : *running.begin();
    notes.erase(notes.begin(), notes.begin() + (needed - notesBefore));
    notesBefore = needed;
}

// ---- Following the store ----------------------------------------------------------------

void RecordEnumerationImpl::keepUpdated(bool keepUpdated)
{
    checkNotDestroyed();
    if (keepUpdated == kept)
        return;
    kept = keepUpdated;
    VMPtr<RecordStore> source = store;
    if (kept) {
        // The list went stale while the store was not followed, so it is rebuilt. Registering
        // first means no change falls between the listing and following.
        source->addRecordListener(VMPtr<RecordListener>(this));
        rebuild();
    } else {
        // The current ids and position stay, but they no longer follow the store.
        source->removeRecordListener(VMPtr<RecordListener>(this));
    }
}

bool RecordEnumerationImpl::isKeptUpdated()
{
    checkNotDestroyed();
    return kept;
}

void RecordEnumerationImpl::destroy()
{
    checkNotDestroyed();
    // The store's listener list before this monitor, as a notification takes them.
    VMPtr<RecordStore> source = store;
    VMPtr<java::util::Vector> listeners = source->listeners;
    VMSynchronized listGuard(listeners);
    VMSynchronized guard(this);
    // Checked again under both locks, because another thread may have destroyed the enumeration
    // between the first check and taking them.
    checkNotDestroyed();
    if (kept)
        source->removeRecordListener(VMPtr<RecordListener>(this));
    // A null store is the destroyed mark that every operation checks.
    store = nullptr;
    comparator = nullptr;
    filter = nullptr;
    ids = nullptr;
}

void RecordEnumerationImpl::recordAdded(VMPtr<RecordStore>, int32_t recordId)
{
    told(Change::Added, recordId);
}

void RecordEnumerationImpl::recordChanged(VMPtr<RecordStore>, int32_t recordId)
{
    told(Change::Changed, recordId);
}

void RecordEnumerationImpl::recordDeleted(VMPtr<RecordStore>, int32_t recordId)
{
    told(Change::Deleted, recordId);
}

void RecordEnumerationImpl::told(Change change, int32_t recordId)
{
    VMSynchronized guard(this);
    checkNotDestroyed();
    // A change is noted only while some rebuild runs. It is applied to the current list either
    // way, and the installing rebuild replays it onto its own list.
    if (!running.empty())
        notes.push_back({change, recordId});
    follow(change, recordId);
}

void RecordEnumerationImpl::follow(Change change, int32_t recordId)
{
    // Before the first list there is nothing to change: the rebuild that
    // makes it replays what it was told.
    if (!ids)
        return;
    int32_t position = find(recordId);
    switch (change) {
    case Change::Added:
        // A list made after the record was added, before it was told, has it.
        if (position < 0)
            filterAdd(recordId);
        break;
    // A changed record may now fail the filter or belong elsewhere in the order, so it is removed
    // and passed through filterAdd again. The same path takes in a record the filter rejected
    // before.
    case Change::Changed:
        if (position >= 0)
            removeAt(position);
        filterAdd(recordId);
        break;
    case Change::Deleted:
        if (position >= 0)
            removeAt(position);
        break;
    }
}

int32_t RecordEnumerationImpl::find(int32_t recordId)
{
    VMPtr<IntArray> list = ids;
    for (int32_t i = list->length - 1; i >= 0; i--) {
        if ((*list)[i] == recordId)
            return i;
    }
    return -1;
}

void RecordEnumerationImpl::filterAdd(int32_t recordId)
{
    VMPtr<RecordStore> source = store;
    if (VMPtr<RecordFilter> chooser = filter) {
        try {
            if (!chooser->matches(source->getRecord(recordId)))
                return;
        } catch (RecordStoreException* caught) {
            VMPtr<RecordStoreException> dropped(caught);  // not taken in
            return;
        }
    }
    VMPtr<IntArray> old = ids;
    VMPtr<IntArray> grown = IntArray::newArray(old->length + 1);
    int32_t* id = grown->elements();
    // The new id starts at the front and moves right while the comparator ranks it after its
    // neighbour. Without a comparator it stays at 0, and position -1 then still counts as before
    // any index.
    id[0] = recordId;
    std::copy(old->elements(), old->elements() + old->length, id + 1);
    ids = grown;
    int32_t position = -1;
    if (VMPtr<RecordComparator> order = comparator) {
        int32_t at = 0;
        try {
            VMPtr<ByteArray> added = source->getRecord(recordId);
            while (at + 1 < grown->length &&
                   order->compare(added, source->getRecord(id[at + 1])) > 0) {
                std::swap(id[at], id[at + 1]);
                at++;
            }
            // Example: ids [4, 7, 9] ordered by value. Adding 8 gives [8, 4, 7, 9], then two swaps
            // give [4, 7, 8, 9] with position 2. An index of 2, on 9, becomes 3 and stays on 9.
            position = at;
        } catch (RecordStoreException* caught) {
            VMPtr<RecordStoreException> stopped(caught);  // it stays where it stands
        }
    }
    if (index != -1 && position <= index)
        index++;
}

void RecordEnumerationImpl::removeAt(int32_t position)
{
    VMPtr<IntArray> old = ids;
    VMPtr<IntArray> shrunk = IntArray::newArray(old->length - 1);
    std::copy(old->elements(), old->elements() + position, shrunk->elements());
    std::copy(old->elements() + position + 1, old->elements() + old->length,
              shrunk->elements() + position);
    ids = shrunk;
    // Example: ids [4, 7, 9] with index 1 on 7. Removing position 0 gives [7, 9] and index 0,
    // still on 7. Removing 7 itself gives [4, 9] and index 0 on 4, so the next id is 9.
    if ((index != -1 && position <= index) || index == shrunk->length)
        index--;
}

} // namespace javax::microedition::rms

VM_REGISTER_CLASS_NO_CREATOR(javax::microedition::rms::RecordEnumerationImpl,
                             "javax.microedition.rms.RecordEnumerationImpl", "java.lang.Object",
                             "target/winmo/pb_src/j2me/javax_microedition_rms_RecordEnumerationImpl",
                             nullptr);
// These declarations let the VM see the class as both a RecordEnumeration and a RecordListener,
// the type notifyListeners casts its entries to.
VM_IMPLEMENTS(javax::microedition::rms::RecordEnumerationImpl,
              "javax.microedition.rms.RecordEnumeration");
VM_IMPLEMENTS(javax::microedition::rms::RecordEnumerationImpl,
              "javax.microedition.rms.RecordListener");
