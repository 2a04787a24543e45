/*
 * Maps int32 keys to objects through an array of buckets, each a singly linked chain of entries
 * that hold a key, a value and the next entry. The table's state is the bucket array, the entry
 * count and a threshold of three quarters of the bucket count. containsKey, get and put all look
 * keys up through find. When a new key arrives at the threshold, put grows the array with rehash
 * and then retries. Of these methods, only remove runs under the table's monitor.
 */
#include "tq/util/IntHashtable.h"

#include "java/lang/IndexOutOfBoundsException.h"
#include "java/lang/NullPointerException.h"
#include "vm/VMException.h"
#include "vm/VMSynchronized.h"

namespace tq::util {

VMPtr<IntHashtable_TQC_Entry> IntHashtable_TQC_Entry::init()
{
    return VMPtr<IntHashtable_TQC_Entry>(this);
}

// Only the entries are copied; each copy's value refers to the same object as the original's.
VMPtr<java::lang::Object> IntHashtable_TQC_Entry::clone()
{
    // Copies the chain iteratively: a long chain needs no deep C stack.
    VMPtr<IntHashtable_TQC_Entry> head = newInstance()->init();
    head->key = key;
    head->value = VMPtr<java::lang::Object>(value);
    VMPtr<IntHashtable_TQC_Entry> last = head;
    for (VMPtr<IntHashtable_TQC_Entry> e(next); e; e = VMPtr<IntHashtable_TQC_Entry>(e->next)) {
        VMPtr<IntHashtable_TQC_Entry> copy = newInstance()->init();
        copy->key = e->key;
        copy->value = VMPtr<java::lang::Object>(e->value);
        last->next = copy;
        last = copy;
    }
    return head;
}

VMPtr<IntHashtable> IntHashtable::init(int32_t capacity)
{
    // A capacity of zero or below still gives one bucket; with capacity 1 the threshold is (3 >>
    // 2) = 0, so the first put rehashes to 3 buckets with a threshold of 2.
    if (capacity < 1)
        capacity = 1;
    table = EntryArray::newArray(capacity);
    threshold = (capacity * 3) >> 2;
    count = 0;
    return VMPtr<IntHashtable>(this);
}

IntHashtable::Entry* IntHashtable::find(int32_t key)
{
    // Nothing allocates on the way, so plain pointers are safe.
    EntryArray* buckets = table.get();
    for (Entry* e = buckets->elements()[bucketOf(key, buckets->length)]; e; e = e->next.get()) {
        if (e->key == key)
            return e;
    }
    return nullptr;
}

bool IntHashtable::containsKey(int32_t key)
{
    return bool(find(key));
}

VMPtr<java::lang::Object> IntHashtable::get(int32_t key)
{
    Entry* e = find(key);
    return e ? VMPtr<java::lang::Object>(e->value) : nullptr;
}

VMPtr<java::lang::Object> IntHashtable::put(int32_t key, VMPtr<java::lang::Object> value)
{
    // An existing key keeps its entry and place in the chain; only the value changes, and count
    // stays the same.
    if (Entry* e = find(key)) {
        VMPtr<java::lang::Object> old(e->value);
        e->value = value;
        return old;
    }
    // The retry inserts rather than rehashing again, because the larger table's threshold is above
    // count. For example, 4 buckets give a threshold of 3, and rehash makes 9 buckets with a
    // threshold of 6.
    if (count >= threshold) {
        rehash();
        return put(key, value);
    }
    {
        // Its own block: the entry's reference goes before the answer's is made.
        VMPtr<Entry> e = Entry::newInstance();
        e->init();
        e->key = key;
        e->value = value;
        // The buckets are read after the allocation, which may have collected.
        EntryArray* buckets = table.get();
        Entry** head = buckets->elements() + bucketOf(key, buckets->length);
        // The new entry becomes the head of its bucket's chain.
        e->next = *head;
        *head = e.get();
    }
    count++;
    return nullptr;
}

void IntHashtable::rehash()
{
    VMPtr<EntryArray> old(table);
    // Grows to 2n + 1 buckets; 7 buckets become 15 with a threshold of 11.
    int32_t capacity = 2 * old->length + 1;
    table = EntryArray::newArray(capacity);
    threshold = (capacity * 3) >> 2;
    // Nothing allocates from here on, so plain pointers are safe.
    Entry** from = old->elements();
    Entry** to = table->elements();
    // Entries are relinked into the new array, not copied, so references held to them stay valid.
    for (int32_t i = old->length - 1; i >= 0; i--) {
        for (Entry* e = from[i]; e;) {
            Entry* following = e->next.get();
            Entry** head = to + bucketOf(e->key, capacity);
            e->next = *head;
            *head = e;
            e = following;
        }
    }
}

VMPtr<java::lang::Object> IntHashtable::remove(int32_t key)
{
    VMSynchronized guard(this);
    VMPtr<EntryArray> buckets(table);
    int32_t index = bucketOf(key, buckets->length);
    VMPtr<Entry> previous;
    // previous trails e so that a match inside the chain can be unlinked; a match at the head
    // instead replaces the bucket slot.
    for (VMPtr<Entry> e = buckets->get(index); e; previous = e, e = VMPtr<Entry>(e->next)) {
        if (e->key != key)
            continue;
        if (previous)
            previous->next = VMPtr<Entry>(e->next);
        else
            buckets->set(index, VMPtr<Entry>(e->next));
        count--;
        return VMPtr<java::lang::Object>(e->value);
    }
    return nullptr;
}

void IntHashtable::clear()
{
    // An empty table skips clearing its buckets.
    if (count == 0)
        return;
    count = 0;
    VMPtr<EntryArray> buckets(table);
    for (int32_t i = buckets->length - 1; i >= 0; i--)
        buckets->set(i, nullptr);
}

void IntHashtable::checkRoom(int32_t length)
{
    // The destination must have room for every entry; a longer array is fine, and its slots past
    // count are left untouched.
    if (length < count)
        vm_throwNew<java::lang::IndexOutOfBoundsException>();
}

template<class Visit>
void IntHashtable::forEachEntry(Visit visit)
{
    VMPtr<EntryArray> buckets(table);
    // k runs across all buckets from the last to the first. getKeys and getElements therefore fill
    // their arrays in the same order, and the key at an index matches the value at that index
    // while the table is unchanged.
    int32_t k = 0;
    for (int32_t i = buckets->length - 1; i >= 0; i--) {
        for (VMPtr<Entry> e = buckets->get(i); e; e = VMPtr<Entry>(e->next))
            visit(k++, e.get());
    }
}

void IntHashtable::getKeys(VMPtr<IntArray> keys)
{
    checkRoom(vm_nonNull(keys)->length);
    forEachEntry([&](int32_t k, Entry* e) { (*keys)[k] = e->key; });
}

void IntHashtable::getElements(VMPtr<ObjectArray> values)
{
    checkRoom(vm_nonNull(values)->length);
    forEachEntry([&](int32_t k, Entry* e) { values->set(k, VMPtr<java::lang::Object>(e->value)); });
}

VMPtr<java::lang::Object> IntHashtable::clone()
{
    VMPtr<EntryArray> buckets(table);
    VMPtr<IntHashtable> copy = newInstance()->init(buckets->length);
    // The threshold and count are carried over, so the copy grows at the same point as the
    // original.
    copy->threshold = threshold;
    VMPtr<EntryArray> copied = EntryArray::newArray(buckets->length);
    copy->table = copied;
    copy->count = count;
    for (int32_t i = buckets->length - 1; i >= 0; i--) {
        // Each non-empty chain is copied whole by the entry's clone; empty buckets stay null.
        if (VMPtr<Entry> head = buckets->get(i))
            copied->set(i, vm_cast<Entry>(head->clone()));
    }
    return copy;
}

bool IntHashtable::isEmpty()
{
    return count == 0;
}

int32_t IntHashtable::size()
{
    return count;
}

} // namespace tq::util

VM_REGISTER_CLASS(tq::util::IntHashtable_TQC_Entry, "tq.util.IntHashtable$Entry",
                  "java.lang.Object", "..\\src\\tq_util_IntHashtable", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(tq::util::IntHashtable, "tq.util.IntHashtable", "java.lang.Object",
                             "..\\src\\tq_util_IntHashtable", nullptr);
