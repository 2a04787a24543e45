/*
 * Test helpers: build VM byte arrays from strings and back, and open stores by C string.
 * ListenerLog is a RecordListener that appends "name what id" to one shared log and can then run a
 * hook, remove itself or throw. EvenFilter and NumberOrder read each record as a decimal number.
 * ChangeDuringAllocation sets the heap limit to zero, so the next allocation on its thread
 * collects, and its collect hook runs one change at that point.
 */
#include "midp/RmsTestSupport.h"

#include <algorithm>

#include "java/lang/RuntimeException.h"
#include "support/LangTestSupport.h"
#include "vm/VMThread.h"

using javax::microedition::rms::RecordStore;

VMPtr<RmsBytes> rmsBytes(const std::string& text)
{
    // Each character becomes one byte, so the array length equals the string length.
    VMPtr<RmsBytes> bytes = RmsBytes::newArray(int32_t(text.size()));
    std::copy(text.begin(), text.end(), bytes->elements());
    return bytes;
}

std::string rmsText(const VMPtr<RmsBytes>& bytes)
{
    return std::string(bytes->elements(), bytes->elements() + bytes->length);
}

VMPtr<RecordStore> openStore(const char* name, bool create)
{
    return RecordStore::openRecordStore(vmString(name), create);
}

namespace vmtest {

namespace {

// This log is shared by all ListenerLog instances. The fixture clears it before each test.
std::vector<std::string> g_log;

int32_t numberOf(const VMPtr<RmsBytes>& record)
{
    // std::stoi reads the leading decimal digits and throws std::invalid_argument when there are
    // none.
    return std::stoi(rmsText(record));
}

} // namespace

VMPtr<ListenerLog> ListenerLog::make(const std::string& name)
{
    VMPtr<ListenerLog> listener = newInstance();
    listener->init();
    listener->name = name;
    return listener;
}

void ListenerLog::clear()
{
    g_log.clear();
}

const std::vector<std::string>& ListenerLog::entries()
{
    return g_log;
}

void ListenerLog::heard(const VMPtr<RecordStore>& store, const char* what, int32_t id)
{
    // The entry is written before the hook, the removal and the throw. So a listener that throws
    // or leaves still shows up in the log for this change.
    g_log.push_back(name + " " + what + " " + std::to_string(id));
    if (whenTold)
        whenTold();
    if (leaveWhenTold)
        store->removeRecordListener(VMPtr<RecordListener>(this));
    if (throwWhenTold)
        vm_throwNew<java::lang::RuntimeException>();
}

void ListenerLog::recordAdded(VMPtr<RecordStore> store, int32_t id)
{
    heard(store, "added", id);
}

void ListenerLog::recordChanged(VMPtr<RecordStore> store, int32_t id)
{
    heard(store, "changed", id);
}

void ListenerLog::recordDeleted(VMPtr<RecordStore> store, int32_t id)
{
    heard(store, "deleted", id);
}

bool EvenFilter::matches(VMPtr<RmsBytes> candidate)
{
    if (whenAsked)
        whenAsked();
    // The hook runs before the record is read, so it can change the store between the question and
    // the answer.
    return numberOf(candidate) % 2 == 0;
}

VMPtr<NumberOrder> NumberOrder::make(bool descending)
{
    VMPtr<NumberOrder> order = newInstance();
    order->init();
    order->descending = descending;
    return order;
}

int32_t NumberOrder::compare(VMPtr<RmsBytes> rec1, VMPtr<RmsBytes> rec2)
{
    int32_t a = numberOf(rec1);
    int32_t b = numberOf(rec2);
    // Swapping reverses the order. For example, 3 and 5 give PRECEDES, but in descending order
    // they give FOLLOWS.
    if (descending)
        std::swap(a, b);
    return a < b ? PRECEDES : a > b ? FOLLOWS : EQUIVALENT;
}

ChangeDuringAllocation::ChangeDuringAllocation(std::function<void()> change)
{
    // collect is used as a plain function pointer, so it is static, and so is the state it reads.
    // Only one guard can be active at a time, and ran() can still be read after the guard is gone.
    change_ = std::move(change);
    thread_ = VMThread::current();
    ran_ = false;
    saved_ = _VM_getHeapState();
    VMHeapState full = saved_;
    // With a limit of zero the next allocation must collect, which is what triggers the hook.
    full.currentLimit = 0;
    _VM_setHeapState(full);
    previous_ = _VM_setCollectHook(&collect);
}

ChangeDuringAllocation::~ChangeDuringAllocation()
{
    // The previous hook is put back first. release then restores the limit in case no collection
    // happened while the guard existed.
    _VM_setCollectHook(previous_);
    release();
    change_ = nullptr;
}

void ChangeDuringAllocation::release()
{
    // The saved limits come back, but the live used count is kept. Writing back the old count
    // would hide allocations made since the guard was built.
    VMHeapState now = saved_;
    now.used = _VM_getHeapState().used;
    _VM_setHeapState(now);
}

void ChangeDuringAllocation::collect(VMInstance* vm)
{
    // Only the first collection on the guard's thread runs the change. Other threads and later
    // collections pass straight through. The limit is restored before the change so that
    // allocations made by the change do not collect again.
    if (!ran_ && VMThread::current() == thread_) {
        ran_ = true;
        release();
        change_();
    }
    // The previous hook always runs, so a real collection still takes place.
    previous_(vm);
}

} // namespace vmtest

// These registrations make the classes known to the VM. ListenerLog is registered as implementing
// RecordListener so that stores accept it as a listener.
VM_REGISTER_CLASS_NO_CREATOR(vmtest::ListenerLog, "vmtest.ListenerLog", "java.lang.Object",
                             "vmtest/ListenerLog", nullptr);
VM_IMPLEMENTS(vmtest::ListenerLog, "javax.microedition.rms.RecordListener");
VM_REGISTER_CLASS_NO_CREATOR(vmtest::EvenFilter, "vmtest.EvenFilter", "java.lang.Object",
                             "vmtest/EvenFilter", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::NumberOrder, "vmtest.NumberOrder", "java.lang.Object",
                             "vmtest/NumberOrder", nullptr);
