#pragma once
// Helpers for the record-store tests: byte arrays from texts, a listener
// that logs what it hears, a filter and a comparator over records that hold
// decimal numbers, and a change landing while an allocation gives the VM
// lock away.

#include <functional>
#include <string>
#include <vector>

#include "javax/microedition/rms/RecordComparator.h"
#include "javax/microedition/rms/RecordFilter.h"
#include "javax/microedition/rms/RecordListener.h"
#include "javax/microedition/rms/RecordStore.h"
#include "vm/VMHeap.h"

class VMThread;

using RmsBytes = javax::microedition::rms::RecordStore::ByteArray;

VMPtr<RmsBytes> rmsBytes(const std::string& text);
std::string rmsText(const VMPtr<RmsBytes>& bytes);
VMPtr<javax::microedition::rms::RecordStore> openStore(const char* name, bool create);

namespace vmtest {

// Logs "<name> added|changed|deleted <id>" into one log shared by all.
class ListenerLog : public virtual javax::microedition::rms::RecordListener {
    VM_CLASS(ListenerLog, java::lang::Object)

    static VMPtr<ListenerLog> make(const std::string& name);
    static void clear();
    static const std::vector<std::string>& entries();

    void recordAdded(VMPtr<javax::microedition::rms::RecordStore> store, int32_t id) override;
    void recordChanged(VMPtr<javax::microedition::rms::RecordStore> store, int32_t id) override;
    void recordDeleted(VMPtr<javax::microedition::rms::RecordStore> store, int32_t id) override;

    std::string name;
    bool leaveWhenTold = false;  // removes itself from the store when told
    bool throwWhenTold = false;  // throws a RuntimeException when told
    std::function<void()> whenTold;  // run after logging, when set

private:
    void heard(const VMPtr<javax::microedition::rms::RecordStore>& store, const char* what,
               int32_t id);
};

// Matches records whose number is even.
class EvenFilter : public virtual javax::microedition::rms::RecordFilter {
    VM_CLASS(EvenFilter, java::lang::Object)

    bool matches(VMPtr<RmsBytes> candidate) override;

    std::function<void()> whenAsked;  // run before answering, when set
};

// Orders records by their numbers, ascending or descending.
class NumberOrder : public virtual javax::microedition::rms::RecordComparator {
    VM_CLASS(NumberOrder, java::lang::Object)

    static VMPtr<NumberOrder> make(bool descending);
    int32_t compare(VMPtr<RmsBytes> rec1, VMPtr<RmsBytes> rec2) override;

    bool descending = false;
};

// While it lives, the next allocation of the thread that made it finds the
// heap at its limit, and the collection that runs then first runs `change`
// (once), as a change can land while an allocation gives the VM lock away.
// Other threads' collections run as they would.
class ChangeDuringAllocation {
public:
    explicit ChangeDuringAllocation(std::function<void()> change);
    ~ChangeDuringAllocation();
    ChangeDuringAllocation(const ChangeDuringAllocation&) = delete;
    ChangeDuringAllocation& operator=(const ChangeDuringAllocation&) = delete;

    // Whether the change of the last one made has run.
    static bool ran() { return ran_; }

private:
    static void release();
    static void collect(VMInstance* vm);

    static inline std::function<void()> change_;
    static inline VMThread* thread_ = nullptr;
    static inline bool ran_ = false;
    static inline VMHeapState saved_{};
    static inline VMCollectHook previous_ = nullptr;
};

} // namespace vmtest
