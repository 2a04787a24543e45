#pragma once
// Entering the VM from a benchmark, on a heap of its own.
//
//   void BM_Something(benchmark::State& state)
//   {
//       InVM vm;            // first: its destructor runs after every local
//       ... set up, then for (auto _ : state) ...
//   }
//
// Entering collects the garbage that earlier benchmarks left and puts the
// heap's current limit back where boot put it (the minimum), so that the
// collections inside a benchmark come at the same points, over the same live
// objects, whatever ran before it. Leaving collects what the benchmark made
// (its locals are gone by then), so the next benchmark, and those that never
// enter the VM, find the process's heap as this one found it. What a
// benchmark holds in statics outside its locals is its own to drop before it
// returns: the heap's objects are only its own when it does.
//
// While a benchmark is in, every collection comes at least a second after
// the one before on the virtual clock (the clock is moved on when it has
// not): the game's collections are seconds apart, so each one pays the
// platform heap's look at its free memory, as at most once a second.
//
// The platform runs on the virtual clock for the whole run (see main.cpp):
// what it does by the clock, such as giving free heap memory back once it
// has stayed free for ten seconds, happens only where a benchmark lets time
// pass, not wherever the machine's load makes an earlier benchmark slow.

#include <cstdint>

#include "HostVM.h"
#include "hal/thread.h"
#include "vm/VMCollector.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"
#include "wince/clock.h"
#include "wince/kernel.h"
#include "wince/testing.h"

class InVM {
public:
    // Boots the VM on first use, else takes the VM lock; then fresh heaps.
    InVM()
    {
        if (!_VM_instance)
            packbuilder::bootHostVM();
        else {
            HAL_lockVM();
            VMThread::enterVM();
        }
        freshHeap();
        startCount_ = _VM_instance->collectionCounter;
        lastCollection() = GetTickCount();
        previousHook_ = _VM_setCollectHook(&collectASecondLater);
        if (previousHook_ != &collectASecondLater)
            hook() = previousHook_;
    }
    // Collects what the benchmark left and gives the lock back, so that the
    // platform's lock benchmarks can run.
    ~InVM()
    {
        _VM_setCollectHook(previousHook_);
        freshHeap();
        HAL_unlockVM();
    }
    InVM(const InVM&) = delete;
    InVM& operator=(const InVM&) = delete;

    // Collections since entering (the ones the benchmark's allocations ran).
    uint32_t collections() const { return _VM_instance->collectionCounter - startCount_; }

    // One full collection, then the limit at the minimum, as after boot.
    // The fixture's own collection: the benchmark's clock is not moved.
    static void freshHeap()
    {
        _VM_runCollector(_VM_instance);
        VMHeapState heap = _VM_getHeapState();
        heap.currentLimit = heap.minimumLimit;
        _VM_setHeapState(heap);
    }

    // For a benchmark that lets virtual time pass: the platform heap looks at
    // its free memory at most once a second and gives it back when a large
    // amount has stayed free for ten, as seen by looks no further apart.
    // Looks just ten seconds apart end its wait, so that the benchmarks
    // after this one, on a clock that stands still, find no giving-back
    // due: one that gives memory back ends it, and of three that do not, the
    // last found little free.
    static void settlePlatformHeap()
    {
        constexpr DWORD kStep = 10000;
        for (int look = 0; look < 3; look++) {
            const uint32_t trims = wince::heapTrims();
            wince::advanceVirtualClock(kStep);
            HeapCompact(GetProcessHeap(), 0);
            if (wince::heapTrims() != trims)
                break;
        }
    }

private:
    // The look's interval: the platform heap looks at most once a second.
    static constexpr DWORD kLookInterval = 1000;

    static DWORD& lastCollection()
    {
        static DWORD ticks = 0;
        return ticks;
    }
    // The collection a second later runs (the one before the first InVM).
    static VMCollectHook& hook()
    {
        static VMCollectHook previous = nullptr;
        return previous;
    }
    static void collectASecondLater(VMInstance* vm)
    {
        DWORD since = GetTickCount() - lastCollection();
        if (since < kLookInterval)
            wince::advanceVirtualClock(kLookInterval - since);
        lastCollection() = GetTickCount();
        hook()(vm);
    }

    uint32_t startCount_ = 0;
    VMCollectHook previousHook_ = nullptr;
};
