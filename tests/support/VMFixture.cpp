/*
 * Starts the VM in the test process: the VM's callbacks are handed to the platform, stress
 * collection is turned on when asked for, a platform thread is found or made, the VM lock is
 * taken, and the VM is created. VMTestThread passes itself to its platform thread through a
 * file-level pointer. The thread gives itself a VM record, runs the body, and sets flags that the
 * constructor and join() poll through VMFixture_sleepUntil.
 */
#include "support/VMFixture.h"

#include <cstdlib>

#include "hal/callbacks.h"
#include "hal/thread.h"
#include "java/lang/Object.h"
#include "vm/VMBoot.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"

bool VMFixture_gcStress()
{
    // Stress mode exists in debug builds only.
    static const bool on = [] {
        const char* stress = std::getenv("VX_GC_STRESS");
        return stress && *stress == '1' && _VM_setCollectOnEveryAllocation(false);
    }();
    return on;
}

void VMFixture_boot(uint32_t minimumLimit, uint32_t maximumLimit)
{
    // Once a VM instance exists, later calls return here without booting again.
    if (_VM_instance)
        return;
    // No boot class: the boot stops after the first collection.
    ASSERT_EQ(VMFixture_start(nullptr, 0, minimumLimit, maximumLimit), 1);
}

int32_t VMFixture_start(const char* bootClass, intptr_t entryArgument, uint32_t minimumLimit,
                        uint32_t maximumLimit)
{
    // The callbacks are zeroed first, so any entry _VM_fillCallbacks leaves unset stays null.
    HALCallbacks callbacks{};
    _VM_fillCallbacks(&callbacks);
    HAL_setCallbacks(&callbacks);
    if (VMFixture_gcStress())
        _VM_setCollectOnEveryAllocation(true);

    HALThread* uiThread = HAL_getCurrentThread();
    // The current platform thread is reused when there is one. When none exists and one cannot be
    // made, -1 is returned before the lock is taken.
    if (!uiThread && HAL_createMainThread(&uiThread) != 0)
        return -1;
    HAL_lockVM();
    return _VM_create(minimumLimit, maximumLimit, uiThread, bootClass, entryArgument);
}

bool VMFixture_traces(java::lang::Object* holder, java::lang::Object* target)
{
    using java::lang::Object;
    // Both mark and visit bits are cleared, so a mark found on target can only come from this one
    // markReferences call.
    holder->flags &= ~(Object::MARKED | Object::VISIT_MARKS);
    target->flags &= ~(Object::MARKED | Object::VISIT_MARKS);
    holder->markReferences(Object::MARKED);
    return (target->flags & Object::MARKED) != 0;
}

bool VMFixture_sleepUntil(const std::function<bool()>& done)
{
    // Up to 2500 sleeps of 2 ms each, about five seconds. done() is checked once more after the
    // loop, so a condition that turns true during the last sleep still counts.
    for (int i = 0; i < 2500 && !done(); ++i)
        VMThread::sleep(VMThread::current(), 2);
    return done();
}

namespace {

// The thread being started. Its data word must stay 0 until it has a VM
// record, since the platform hands the word to enterVM.
VMTestThread* starting = nullptr;

} // namespace

VMTestThread::VMTestThread(std::function<void()> body) : body_(std::move(body))
{
    EXPECT_EQ(HAL_createThread(&thread_, &VMTestThread::entry, 0), 0);
    // starting is set after creation and before the start, so entry reads this object.
    starting = this;
    HAL_startThread(thread_);
    // Waiting for started_ also keeps the next VMTestThread from overwriting starting before this
    // thread has read it.
    EXPECT_TRUE(VMFixture_sleepUntil([this] { return started_; })) << "test thread did not start";
}

void VMTestThread::entry(intptr_t)
{
    VMTestThread* me = starting;
    starting = nullptr;
    // The record lives only while the body runs. finished_ is set after it is deleted, so join()
    // never returns while the record still exists.
    VMThread* record = new VMThread(HAL_getCurrentThread());
    me->started_ = true;
    try {
        me->body_();
    } catch (...) {
        // The exception is caught here and reported as a test failure, so it does not leave the
        // platform thread's entry.
        ADD_FAILURE() << "exception escaped a test thread";
    }
    delete record;
    me->finished_ = true;
}

bool VMTestThread::join()
{
    if (!VMFixture_sleepUntil([this] { return finished_; }))
        return false;
    // joined_ keeps a later join(), such as the destructor's after an explicit join(), from
    // deleting the platform thread twice.
    if (!joined_)
        HAL_deleteThread(thread_);
    joined_ = true;
    return true;
}

VMTestThread::~VMTestThread()
{
    EXPECT_TRUE(join()) << "test thread did not end";
}
