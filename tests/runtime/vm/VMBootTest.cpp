/*
 * Checks the state that the fixture's boot leaves and what booting a named class returns. Without
 * a boot class, the VM stops at VM_PHASE_BOOT_CLASS with the finalizer created but not started,
 * the UI thread's record paired with the system thread object, and heap accounting on. Literal
 * interning, yield, sleep and the fatal-error exit are checked on that VM. The death tests boot in
 * child processes: the status is 0 for a boot class whose entry returns normally, and 2 for an
 * unknown class, java.lang.Object, or an entry that throws.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "java/lang/IllegalStateException.h"
#include "java/lang/String.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "vm/VMBoot.h"
#include "vm/VMException.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMStringLiterals.h"
#include "vm/VMThread.h"

namespace {

using VMBoot = VMFixture;

TEST_F(VMBoot, BootWithoutAClassStopsAtTheBootClassStep)
{
    VMInstance* vm = _VM_instance;
    // The finalizer thread exists but has not been started, and the UI thread is the one running
    // the test.
    EXPECT_EQ(vm->bootPhase, VM_PHASE_BOOT_CLASS);
    EXPECT_EQ(vm->finalizerNotStarted, 1);
    EXPECT_EQ(vm->uiThread, VMThread::current());
    // The UI thread's record came first, the finalizer's after it.
    EXPECT_EQ(VMList_value(vm->threadList.last), vm->uiThread);
    ASSERT_TRUE(vm->finalizer);
    EXPECT_EQ(VMList_value(VMList_first(&vm->threadList)), vm->finalizer->vmThread);
    EXPECT_EQ(vm->finalizer->vmThread->state, VMThread::CREATED);
    ASSERT_TRUE(vm->systemThread);
    // The system thread object and the UI thread's record refer to each other.
    EXPECT_EQ(vm->systemThread->vmThread, vm->uiThread);
    EXPECT_EQ(vm->uiThread->threadObject, vm->systemThread.get());
    EXPECT_EQ(_VM_currentRootList, &vm->uiThread->stackScope);
    EXPECT_TRUE(_VM_getHeapState().accountingOn);
}

TEST_F(VMBoot, LiteralsAreInternedOncePerText)
{
    // The same text yields the same String object, different text yields a different one, and a
    // null text yields a null reference.
    VMPtr<java::lang::String> a = _VM_literal("hello");
    VMPtr<java::lang::String> b = _VM_literal("hello");
    VMPtr<java::lang::String> other = _VM_literal("hello!");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), other.get());
    EXPECT_EQ(a->length(), 5);
    EXPECT_EQ(a->charAt(4), u'o');
    EXPECT_TRUE(_VM_literal(nullptr).isNull());

    // The native scope holds the literal.
    bool held = false;
    // Walks the native scope's root links, comparing object parts, to find one that holds the
    // literal.
    for (VMRef* ref = _VM_getNativeScope()->roots().head; ref; ref = ref->link())
        held = held || ref->objectPart() == a.objectPart();
    EXPECT_TRUE(held);
}

TEST_F(VMBoot, YieldWhileDisabledKeepsTheLock)
{
    // While yield is disabled, a yield hands nothing over; after enabling it, the UI thread is
    // again current with its own root list.
    VMThread::disableYield();
    VMThread::yield();
    EXPECT_EQ(VMThread::current(), _VM_instance->uiThread);
    VMThread::enableYield();
    VMThread::yield();
    EXPECT_EQ(VMThread::current(), _VM_instance->uiThread);
    EXPECT_EQ(_VM_currentRootList, &_VM_instance->uiThread->stackScope);
}

TEST_F(VMBoot, SleepGivesTheThreadBackRunning)
{
    VMThread* me = VMThread::current();
    // A 5 ms sleep returns the thread RUNNING with no wait lock, and a negative time also returns
    // control to it.
    VMThread::sleep(me, 5);
    EXPECT_EQ(me->state, VMThread::RUNNING);
    EXPECT_EQ(me->waitLock, nullptr);
    EXPECT_EQ(VMThread::current(), me);
    VMThread::sleep(me, -1);
    EXPECT_EQ(VMThread::current(), me);
}

using VMBootDeathTest = VMBoot;

TEST_F(VMBootDeathTest, FatalErrorExitsWithStatusOneAndSaysWhy)
{
    // The expected output is the message plus a newline, with the parentheses escaped for the
    // regex.
    EXPECT_EXIT(_VM_fatalError("Monitor state is invalid in _VM_unlock()!"),
                ::testing::ExitedWithCode(1), "Monitor state is invalid in _VM_unlock\\(\\)!\n");
}

} // namespace

namespace vmtest {

// Set by BootClass::start so that the child process can check the argument reached the entry
// point.
intptr_t entryArgumentSeen = 0;

class BootClass : public virtual java::lang::Object {
    VM_CLASS(BootClass, java::lang::Object)
    static void start(intptr_t argument) { entryArgumentSeen = argument; }
};

class FailingBootClass : public virtual java::lang::Object {
    VM_CLASS(FailingBootClass, java::lang::Object)
    static void start(intptr_t) { vm_throwNew<java::lang::IllegalStateException>(); }
};

} // namespace vmtest

VM_REGISTER_CLASS_NO_CREATOR(vmtest::BootClass, "vmtest.BootClass", "java.lang.Object",
                             "vmtest/BootClass", nullptr);
// Registers start as vmtest.BootClass's entry point, so that VMFixture_start can boot it by name.
VM_REGISTER_ENTRY_POINT(vmtest::BootClass, &vmtest::BootClass::start);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::FailingBootClass, "vmtest.FailingBootClass",
                             "java.lang.Object", "vmtest/FailingBootClass", nullptr);
VM_REGISTER_ENTRY_POINT(vmtest::FailingBootClass, &vmtest::FailingBootClass::start);

namespace {

// Each boot runs in a process of its own.
TEST(VMBootClassDeathTest, BootResults)
{
    // The child exits 0 only if the boot returned 0, the entry saw 42 and the phase is
    // VM_PHASE_BOOT_CLASS; otherwise it exits 3.
    EXPECT_EXIT(
        {
            int32_t result = VMFixture_start("vmtest.BootClass", 42);
            std::exit(result == 0 && vmtest::entryArgumentSeen == 42 &&
                              _VM_instance->bootPhase == VM_PHASE_BOOT_CLASS
                          ? 0
                          : 3);
        },
        ::testing::ExitedWithCode(0), "");
    // An unknown class, java.lang.Object, and an entry that throws all make the boot return 2.
    EXPECT_EXIT(std::exit(VMFixture_start("vmtest.NoSuchClass")), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(std::exit(VMFixture_start("java.lang.Object")), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(std::exit(VMFixture_start("vmtest.FailingBootClass")),
                ::testing::ExitedWithCode(2), "");
    // An installed handler gets the exception that left the boot class.
    EXPECT_EXIT(
        {
            _VM_setUncaughtHandler([](java::lang::Throwable* escaped) {
                // The handler prints to stderr, which EXPECT_EXIT matches, while the exit status
                // stays 2.
                VMPtr<java::lang::Throwable> held(escaped);
                std::fprintf(stderr, "handled %s\n", vmText(held->toString()).c_str());
            });
            std::exit(VMFixture_start("vmtest.FailingBootClass"));
        },
        ::testing::ExitedWithCode(2), "handled java.lang.IllegalStateException");
}

} // namespace
