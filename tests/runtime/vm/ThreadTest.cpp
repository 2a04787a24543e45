/*
 * Exercises java.lang.Thread on top of the VM's thread records. The tests cover naming and the
 * default priority, running a Runnable target or an overridden run on a new thread, and the record
 * moving from CREATED to FINISHED. They also check that a second start is refused and that an
 * exception or an allowed exit escaping run ends only that thread. Worker injects a test body into
 * run and records which thread ran it, while Counter counts the runs of a Runnable. Further tests
 * cover sleep and interrupt rules, and a platform thread with no VM record entering the VM.
 */
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hal/thread.h"
#include "java/lang/IllegalThreadStateException.h"
#include "java/lang/InterruptedException.h"
#include "java/lang/Runtime.h"
#include "java/lang/RuntimeException.h"
#include "java/lang/Thread.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "vm/VMInstance.h"
#include "vm/VMSynchronized.h"
#include "vm/VMThread.h"

namespace vmtest {

// A thread whose run calls a body given by the test.
class Worker : public java::lang::Thread {
    VM_CLASS(Worker, java::lang::Thread)

    void run() override
    {
        // ran and runner are set before the body runs, so a body that throws still leaves both
        // set.
        ran = true;
        runner = currentThread().get();
        if (body)
            body();
    }

    // Filled in by newWorker before start; when it is empty, run does nothing beyond recording.
    std::function<void()> body;
    bool ran = false;
    java::lang::Thread* runner = nullptr;
};

// A Runnable that counts its runs.
class Counter : public virtual java::lang::Runnable {
    VM_CLASS(Counter, java::lang::Object)

    void run() override { ++runs; }
    int runs = 0;
};

} // namespace vmtest

VM_REGISTER_CLASS_NO_CREATOR(vmtest::Worker, "vmtest.Worker", "java.lang.Thread", "vmtest/Worker",
                             nullptr);
VM_REGISTER_CLASS_NO_CREATOR(vmtest::Counter, "vmtest.Counter", "java.lang.Object",
                             "vmtest/Counter", nullptr);
// Declares Counter a java.lang.Runnable, so that it can be passed as a Thread target.
VM_IMPLEMENTS(vmtest::Counter, "java.lang.Runnable");

namespace {

using java::lang::InterruptedException;
using java::lang::Thread;
using vmtest::Worker;

// init runs before body is set and gets no name, so each Worker takes the next "Thread-N" number.
VMPtr<Worker> newWorker(std::function<void()> body = nullptr)
{
    VMPtr<Worker> w = Worker::newInstance();
    w->init();
    w->body = std::move(body);
    return w;
}

// Waits on the thread object until its thread has ended (the run wrapper
// notifies it).
void join(const VMPtr<Thread>& t)
{
    // wait needs the thread object's monitor, which this guard holds for the whole loop.
    VMSynchronized guard(t);
    // Waits at most 100 rounds of 100 ms, about ten seconds, and then asserts, so a hung thread
    // fails the test instead of blocking it.
    for (int i = 0; i < 100 && t->isAlive(); ++i)
        t->wait(100);
    ASSERT_FALSE(t->isAlive());
}

class ThreadTest : public VMFixture {};

TEST_F(ThreadTest, UnnamedThreadsAreNumberedInCreationOrder)
{
    // Only unnamed inits take a number, and init with a null Runnable counts as unnamed, so the
    // numbers run 1, 2, 3 past the named thread.
    VMPtr<Thread> first = Thread::newInstance();
    first->init();
    VMPtr<Thread> named = Thread::newInstance();
    named->init(vmString("mine"));
    VMPtr<Thread> second = Thread::newInstance();
    second->init(VMPtr<java::lang::Runnable>(nullptr));
    VMPtr<Thread> third = Thread::newInstance();
    third->init();
    EXPECT_EQ(vmText(first->getName()), "Thread-1");
    EXPECT_EQ(vmText(named->getName()), "mine");
    EXPECT_EQ(vmText(second->getName()), "Thread-2");
    EXPECT_EQ(vmText(third->getName()), "Thread-3");
    // toString shows the name and the priority, which is 5 by default.
    EXPECT_EQ(vmText(first->toString()), "Thread[Thread-1,5]");
    EXPECT_EQ(first->priority, 5);
    // A thread that has only been initialised stays CREATED and is not alive.
    EXPECT_EQ(first->vmThread->state, VMThread::CREATED);
    EXPECT_FALSE(first->isAlive());
}

TEST_F(ThreadTest, CurrentThreadOnTheUiThreadIsSystem)
{
    // On the test's own thread, currentThread answers the VM's system thread object, which is
    // named "System".
    VMPtr<Thread> me = Thread::currentThread();
    ASSERT_TRUE(me);
    EXPECT_EQ(vmText(me->getName()), "System");
    EXPECT_EQ(me.get(), _VM_instance->systemThread.get());
    EXPECT_TRUE(me->isAlive());
}

TEST_F(ThreadTest, ARunnableTargetRunsOnTheNewThread)
{
    VMPtr<vmtest::Counter> counter = vmtest::Counter::newInstance();
    VMPtr<Thread> t = Thread::newInstance();
    // Passed as the target, the counter is run once by Thread's own run.
    t->init(VMPtr<java::lang::Runnable>(counter));
    t->start();
    join(t);
    EXPECT_EQ(counter->runs, 1);
    EXPECT_EQ(t->vmThread->state, VMThread::FINISHED);
}

TEST_F(ThreadTest, ASubclassRunsItsOwnRunAsTheCurrentThread)
{
    VMPtr<Worker> w = newWorker();
    w->start();
    join(w);
    EXPECT_TRUE(w->ran);
    // Inside run, currentThread is the Worker itself, not the thread that started it.
    EXPECT_EQ(w->runner, w.get());
}

TEST_F(ThreadTest, ANullTargetRunsNothingAndFinishes)
{
    VMPtr<Thread> t = Thread::newInstance();
    t->init();
    t->start();
    join(t);
    EXPECT_EQ(t->vmThread->state, VMThread::FINISHED);
}

TEST_F(ThreadTest, StartingTwiceOrAfterTheEndThrows)
{
    bool release = false;
    // The body loops on short sleeps until release is set, which keeps the thread alive for the
    // second start.
    VMPtr<Worker> w = newWorker([&] {
        while (!release)
            Thread::sleep(2);
    });
    w->start();
    // Starting a thread that is still running throws.
    EXPECT_TRUE(vmThrows<java::lang::IllegalThreadStateException>([&] { w->start(); }));
    release = true;
    join(w);
    // Starting a thread that has finished throws as well.
    EXPECT_TRUE(vmThrows<java::lang::IllegalThreadStateException>([&] { w->start(); }));
    // The thread class guards it; the record ignores a second start anyway.
    w->vmThread->start();
    EXPECT_EQ(w->vmThread->state, VMThread::FINISHED);
}

TEST_F(ThreadTest, AnExceptionEscapingRunEndsOnlyThatThread)
{
    // other starts first and sleeps 20 ms, so it is still running while failing dies.
    VMPtr<Worker> failing =
        newWorker([] { vm_throwNew<java::lang::RuntimeException>(vmString("boom")); });
    int laterRuns = 0;
    VMPtr<Worker> other = newWorker([&] {
        Thread::sleep(20);
        ++laterRuns;
    });
    other->start();
    ::testing::internal::CaptureStdout();
    failing->start();
    // Waiters on the failing thread's object are woken when it ends.
    join(failing);
    // With no handler installed, the report goes to stdout with the thread name and message,
    // followed by a single "at <unknown>" frame.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                ::testing::MatchesRegex("Exception in thread \"Thread-[0-9]+\" "
                                        "java.lang.RuntimeException: boom\n    at <unknown>\n"));
    EXPECT_EQ(failing->vmThread->state, VMThread::FINISHED);
    join(other);
    // other still ran its body to the end.
    EXPECT_EQ(laterRuns, 1);
}

// What an installed handler saw: the exception's text and its thread.
std::string threadUncaughtText;
// These are globals because the handler is a plain function pointer with no context.
java::lang::Thread* threadUncaughtOn = nullptr;

void recordThreadUncaught(java::lang::Throwable* escaped)
{
    // The raw pointer is wrapped in a VMPtr before use, as the catch sites in these tests do.
    VMPtr<java::lang::Throwable> held(escaped);
    threadUncaughtText = vmText(held->toString());
    threadUncaughtOn = Thread::currentThread().get();
    // What the handler lets out is dropped.
    vm_throwNew<java::lang::RuntimeException>(vmString("from the handler"));
}

TEST_F(ThreadTest, AnInstalledHandlerTakesAnEscapedExceptionInPlaceOfItsStackTrace)
{
    // Installed before start and removed after join, so the handler covers only this thread's end;
    // the empty stdout shows that it replaces the default report.
    _VM_setUncaughtHandler(&recordThreadUncaught);
    VMPtr<Worker> failing =
        newWorker([] { vm_throwNew<java::lang::RuntimeException>(vmString("boom")); });
    ::testing::internal::CaptureStdout();
    failing->start();
    join(failing);
    _VM_setUncaughtHandler(nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(threadUncaughtText, "java.lang.RuntimeException: boom");
    EXPECT_EQ(threadUncaughtOn, failing.get()) << "the handler runs on the ending thread";
    EXPECT_EQ(failing->vmThread->state, VMThread::FINISHED);
}

TEST_F(ThreadTest, AnAllowedExitEndsTheThreadAndAsksTheVmToExit)
{
    // Exit must be allowed first, and it is turned off again after join so that later tests run as
    // before.
    java::lang::Runtime::getRuntime()->setExitAllowed(true);
    VMPtr<Worker> exiting = newWorker([] { java::lang::Runtime::getRuntime()->exit(3); });
    exiting->start();
    join(exiting);
    java::lang::Runtime::getRuntime()->setExitAllowed(false);
    EXPECT_EQ(exiting->vmThread->state, VMThread::FINISHED);
    // exit(3) inside the thread finishes that thread and sets exitRequested to 1; the test process
    // goes on.
    EXPECT_EQ(_VM_instance->exitRequested, 1);
}

TEST_F(ThreadTest, SleepingZeroOrANegativeTimeOnlyYields)
{
    VMThread* me = VMThread::current();
    // Both 0 and a negative time return at once: the state stays RUNNING and no sleep lock is
    // taken.
    for (int64_t time : {int64_t{0}, int64_t{-5}}) {
        Thread::sleep(time);
        EXPECT_EQ(me->state, VMThread::RUNNING);
        EXPECT_EQ(me->sleepLock, nullptr) << "no blocking for " << time;
    }
}

TEST_F(ThreadTest, AnInterruptBeforeASleepThrowsAtOnceAndIsCleared)
{
    VMPtr<Thread> me = Thread::currentThread();
    // An interrupt set beforehand makes sleep throw at once, for both a zero and a long time, and
    // resets the interrupted flag to 0.
    for (int64_t time : {int64_t{0}, int64_t{10000}}) {
        me->interrupt();
        EXPECT_TRUE(vmThrows<InterruptedException>([&] { Thread::sleep(time); }));
        EXPECT_EQ(me->vmThread->interrupted, 0);
    }
    Thread::sleep(1); // no interrupt left
}

TEST_F(ThreadTest, InterruptingASleepingThreadWakesItWithInterruptedException)
{
    bool interrupted = false;
    // The body sleeps for a minute, so join returning within its ten-second limit shows that the
    // interrupt cut the sleep short.
    VMPtr<Worker> w = newWorker([&] {
        try {
            Thread::sleep(60000);
        } catch (InterruptedException* caught) {
            VMPtr<InterruptedException> e(caught);
            interrupted = true;
        }
    });
    w->start();
    // The interrupt is sent only once the worker is BLOCKED, so it lands during the sleep rather
    // than before it.
    ASSERT_TRUE(VMFixture_sleepUntil([&] { return w->vmThread->state == VMThread::BLOCKED; }));
    w->interrupt();
    join(w);
    EXPECT_TRUE(interrupted);
}

TEST_F(ThreadTest, InterruptingACreatedOrFinishedThreadDoesNothing)
{
    // Interrupting a CREATED thread and a FINISHED one both leave the flag at 0.
    VMPtr<Thread> t = Thread::newInstance();
    t->init();
    t->interrupt();
    EXPECT_EQ(t->vmThread->interrupted, 0);
    t->start();
    join(t);
    t->interrupt();
    EXPECT_EQ(t->vmThread->interrupted, 0);
}

TEST_F(ThreadTest, CountAliveSeesRunningAndBlockedThreads)
{
    // Counts are taken relative to this starting value rather than as absolute numbers.
    int32_t before = VMThread::countAlive();
    bool release = false;
    VMPtr<Worker> w = newWorker([&] {
        while (!release)
            Thread::sleep(2);
    });
    // A thread that is created but not started is not counted.
    EXPECT_EQ(VMThread::countAlive(), before);
    w->start();
    EXPECT_EQ(VMThread::countAlive(), before + 1);
    release = true;
    join(w);
    EXPECT_EQ(VMThread::countAlive(), before);
}

// What a platform thread without a VM record found on entering the VM.
struct Stranger {
    bool done = false;
    VMThread* current = nullptr;
    VMRootList* rootList = nullptr;
};
Stranger stranger;

void strangerEntry(intptr_t)
{
    // Runs on a thread made directly through HAL_createThread, with no Thread object or VM record.
    stranger.current = VMThread::current();
    stranger.rootList = _VM_currentRootList;
    stranger.done = true;
}

// The UI thread sleeps, so its record stays the last one that held the VM.
TEST_F(ThreadTest, APlatformThreadWithoutARecordEntersTheVmAsNoThread)
{
    VMThread* me = VMThread::current();
    // Prefilled with the UI thread's own record and root list, so null results can only come from
    // strangerEntry.
    stranger = Stranger{false, me, &me->stackScope};
    HALThread* platform = nullptr;
    ASSERT_EQ(HAL_createThread(&platform, &strangerEntry, 0), 0);
    HAL_startThread(platform);
    ASSERT_TRUE(VMFixture_sleepUntil([] { return stranger.done; }));
    HAL_deleteThread(platform);
    // The platform thread found no current record and no root list, and the UI thread still holds
    // its record afterwards.
    EXPECT_EQ(stranger.current, nullptr);
    EXPECT_EQ(stranger.rootList, nullptr);
    EXPECT_EQ(VMThread::current(), me);
}

} // namespace
