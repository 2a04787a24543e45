#pragma once
// javax.microedition.rms.RecordEnumerationImpl: the record enumeration of a
// store. It holds the ids of the chosen records in their order and a
// position in them; kept updated, it follows the store's changes as one of
// its listeners.
//
// index is the position of the record returned last, -1 before the first
// (after a reset). store is null once the enumeration is destroyed, and
// every operation then throws IllegalStateException.
//
// Lock order: the store's listener list before the enumeration's monitor. A
// store notifies its listeners holding the list, and the listener operations
// then take the monitor; destroy() and the end of a rebuild take the list
// first for that reason.
//
// A rebuild holds neither while it lists, filters and sorts (the filter or
// comparator may change the store, and any allocation may give the VM lock
// to another thread that does). The changes told meanwhile are noted, and
// the rebuild replays them onto its new list as it installs it.

#include <cstdint>
#include <set>
#include <vector>

#include "javax/microedition/rms/RecordComparator.h"
#include "javax/microedition/rms/RecordEnumeration.h"
#include "javax/microedition/rms/RecordFilter.h"
#include "javax/microedition/rms/RecordListener.h"
#include "javax/microedition/rms/RecordStore.h"
#include "vm/VMArray.h"

namespace javax::microedition::rms {

class RecordEnumerationImpl : public virtual java::lang::Object,
                              public virtual RecordEnumeration,
                              public virtual RecordListener {
    VM_CLASS(RecordEnumerationImpl, java::lang::Object)

    using IntArray = VMArray<int32_t, 1>;

    // Registers with the store when kept updated, then builds the ids.
    VMPtr<RecordEnumerationImpl> init(VMPtr<RecordStore> recordStore,
                                      VMPtr<RecordFilter> recordFilter,
                                      VMPtr<RecordComparator> recordComparator,
                                      bool keepUpdated);

    int32_t numRecords() override;
    VMPtr<ByteArray> nextRecord() override;
    // InvalidRecordIDException past the last id.
    int32_t nextRecordId() override;
    VMPtr<ByteArray> previousRecord() override;
    // InvalidRecordIDException before the first id; after a reset the
    // previous id is the last one.
    int32_t previousRecordId() override;
    bool hasNextElement() override;
    bool hasPreviousElement() override;
    void reset() override;
    // The ids read from the store again, filtered and sorted.
    void rebuild() override;
    void keepUpdated(bool keepUpdated) override;
    bool isKeptUpdated() override;
    void destroy() override;

    void recordAdded(VMPtr<RecordStore> recordStore, int32_t recordId) override;
    void recordChanged(VMPtr<RecordStore> recordStore, int32_t recordId) override;
    void recordDeleted(VMPtr<RecordStore> recordStore, int32_t recordId) override;

    VMField<RecordStore> store;
    VMField<RecordComparator> comparator;
    VMField<RecordFilter> filter;
    VMField<IntArray> ids;
    bool kept = false;
    int32_t index = -1;

private:
    enum class Change { Added, Changed, Deleted };
    struct Note {
        Change change;
        int32_t recordId;
    };

    void checkNotDestroyed();
    // The listed ids that the filter matches, sorted by the comparator; a new
    // array, the installed list is not touched.
    static VMPtr<IntArray> reFilterSort(const VMPtr<RecordStore>& source,
                                        const VMPtr<RecordFilter>& chooser,
                                        const VMPtr<RecordComparator>& order,
                                        VMPtr<IntArray> listed);
    // Quicksort of list[lo .. hi] by the comparator.
    static void sort(const VMPtr<RecordStore>& source, const VMPtr<RecordComparator>& order,
                     const VMPtr<IntArray>& list, int32_t lo, int32_t hi);
    // Under the listener list and the monitor: the list of the rebuild
    // numbered `number` becomes the ids, unless a later rebuild's already
    // did, and the changes noted from `since` on are replayed onto it.
    void install(const VMPtr<RecordStore>& source, VMPtr<IntArray> fresh, uint64_t number,
                 uint64_t since);
    // Under the monitor: the rebuild that began noting at `since` ends; the
    // notes no running rebuild needs go.
    void endRebuild(uint64_t since);
    // A listener operation: noted while a rebuild runs, then applied.
    void told(Change change, int32_t recordId);
    // One change applied to the ids; nothing before the first list.
    void follow(Change change, int32_t recordId);
    // Takes a new id in where the comparator puts it.
    void filterAdd(int32_t recordId);
    // Drops the id at position; the current position follows.
    void removeAt(int32_t position);
    // Position of the id, searched from the end; -1 when absent.
    int32_t find(int32_t recordId);

    // Guarded by the monitor. Notes are numbered from the first ever told
    // while a rebuild ran; notes[0] is number notesBefore.
    std::multiset<uint64_t> running;  // the first note of each running rebuild
    uint64_t rebuildsBegun = 0;       // numbers each rebuild
    uint64_t listedBy = 0;            // the number of the rebuild whose list is installed
    uint64_t notesBefore = 0;         // notes already dropped
    std::vector<Note> notes;          // the changes told while a rebuild runs

    VM_FIELDS(store, comparator, filter, ids)
};

} // namespace javax::microedition::rms
