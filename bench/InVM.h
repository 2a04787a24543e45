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

#include <cstdint>

#include "HostVM.h"
#include "hal/thread.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"

class InVM {
public:
    // Boots the VM on first use, else takes the VM lock; then a fresh heap.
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
    }
    // Collects what the benchmark left and gives the lock back, so that the
    // platform's lock benchmarks can run.
    ~InVM()
    {
        freshHeap();
        HAL_unlockVM();
    }
    InVM(const InVM&) = delete;
    InVM& operator=(const InVM&) = delete;

    // Collections since entering (the ones the benchmark's allocations ran).
    uint32_t collections() const { return _VM_instance->collectionCounter - startCount_; }

    // One full collection, then the limit at the minimum, as after boot.
    static void freshHeap()
    {
        _VM_collectGarbage(_VM_instance);
        VMHeapState heap = _VM_getHeapState();
        heap.currentLimit = heap.minimumLimit;
        _VM_setHeapState(heap);
    }

private:
    uint32_t startCount_ = 0;
};
