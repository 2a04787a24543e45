// The VM's two hottest paths, a local reference made and destroyed and a heap
// block allocated and freed within the limit; full collections of live heaps
// of several shapes (what marking the live objects costs); and collections of
// heaps with garbage against malloc and free of the same blocks (what the
// sweep costs per dead object).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "InVM.h"
#include "Ratios.h"
#include "hal/callbacks.h"
#include "hal/thread.h"
#include "java/lang/Integer.h"
#include "java/lang/Object.h"
#include "java/lang/String.h"
#include "java/lang/StringBuffer.h"
#include "java/util/Hashtable.h"
#include "java/util/Vector.h"
#include "vm/VMArray.h"
#include "vm/VMBoot.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMThread.h"

namespace {

void BM_VMLocalReference(benchmark::State& state)
{
    InVM vm;
    VMPtr<java::lang::Object> object = _VM_newObject();
    for (auto _ : state) {
        VMPtr<java::lang::Object> local(object);
        benchmark::DoNotOptimize(local.get());
    }
}
BENCHMARK(BM_VMLocalReference);

void BM_VMMallocFree(benchmark::State& state)
{
    InVM vm;
    uint32_t size = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        void* block = _VM_malloc(size, true);
        benchmark::DoNotOptimize(block);
        _VM_free(block);
    }
}
BENCHMARK(BM_VMMallocFree)->Arg(16)->Arg(256);

using java::lang::Integer;
using java::lang::String;
using java::util::Hashtable;
using java::util::Vector;

void collect()
{
    _VM_collectGarbage(_VM_instance);
}

int64_t countObjects()
{
    int64_t count = 0;
    for (java::lang::Object* o = _VM_instance->objectList; o; o = o->objNext)
        ++count;
    return count;
}

// Collections of a heap whose garbage is already gone: the live objects are
// marked and nothing is swept.
void runCollections(benchmark::State& state)
{
    collect();
    for (auto _ : state)
        collect();
    const double live = double(countObjects());
    state.counters["objects"] = live;
    state.counters["per live"] = benchmark::Counter(live * double(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0) small live objects: Integers held by one Vector.
VMPtr<Vector> smallObjects(int32_t count)
{
    VMPtr<Vector> held = Vector::newInstance()->init(count);
    for (int32_t i = 0; i < count; ++i)
        held->addElement(Integer::newInstance()->init(i));
    return held;
}

// A heap of about 4 MB of live objects of mixed shapes: a Hashtable from
// Integers to strings, int arrays, Vectors of strings and StringBuffers.
VMPtr<Hashtable> mixedHeap4MB()
{
    collect();
    uint32_t start = _VM_getHeapState().used;
    VMPtr<Hashtable> table = Hashtable::newInstance()->init();
    for (int32_t i = 0; _VM_getHeapState().used - start < (4u << 20); ++i) {
        VMPtr<java::lang::Object> value;
        switch (i % 4) {
        case 0:
            value = String::newFromCString("a string of some length");
            break;
        case 1:
            value = VMArray<int32_t>::newArray(16);
            break;
        case 2: {
            VMPtr<Vector> strings = Vector::newInstance()->init(3);
            for (int32_t k = 0; k < 3; ++k)
                strings->addElement(String::valueOf(i + k));
            value = strings;
            break;
        }
        default:
            value = java::lang::StringBuffer::newInstance()->init();
            break;
        }
        table->put(Integer::newInstance()->init(i), value);
    }
    return table;
}

void BM_VMCollectSmallObjects(benchmark::State& state)
{
    InVM vm;
    VMPtr<Vector> held = smallObjects(static_cast<int32_t>(state.range(0)));
    runCollections(state);
}
BENCHMARK(BM_VMCollectSmallObjects)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_VMCollectMixedHeap4MB(benchmark::State& state)
{
    InVM vm;
    VMPtr<Hashtable> table = mixedHeap4MB();
    runCollections(state);
}
BENCHMARK(BM_VMCollectMixedHeap4MB)->Unit(benchmark::kMillisecond);

// ---- Collections with garbage ----------------------------------------------
// The sweep's cost per dead object, against malloc and free of the same
// blocks: the same number, of the same sizes, made in the order the VM made
// them and freed in the order the sweep frees them.

using java::lang::Object;

// The heap shapes' random source: the same shape on every run.
class ShapeRandom {
public:
    explicit ShapeRandom(uint32_t seed) : state_(seed) {}
    uint32_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    uint32_t state_;
};

// One object of the kinds play makes: an Integer, a short String (the
// string, its char array and the array's block) or a small int array; with
// `larger`, one in 64 is an int array of 1 to 4 KB.
VMPtr<Object> playObject(ShapeRandom& random, bool larger)
{
    uint32_t pick = random.next();
    if (larger && pick % 64 == 0)
        return VMArray<int32_t>::newArray(int32_t(256 + pick / 64 % 768));
    switch (pick % 3) {
    case 0:
        return Integer::newInstance()->init(int32_t(pick));
    case 1:
        return String::valueOf(int32_t(pick % 100000));
    default:
        return VMArray<int32_t>::newArray(int32_t(2 + pick / 3 % 15));
    }
}

// Room for the heap shapes without a collection while they are made; the
// limit comes back at the end.
class Roomy {
public:
    Roomy() : saved_(_VM_getHeapState())
    {
        VMHeapState roomy = saved_;
        roomy.currentLimit = roomy.maximumLimit;
        _VM_setHeapState(roomy);
    }
    ~Roomy()
    {
        VMHeapState now = _VM_getHeapState();
        now.currentLimit = saved_.currentLimit;
        _VM_setHeapState(now);
    }

private:
    VMHeapState saved_;
};

// A heap shape: what stays live across the runs, and the garbage of one run.
struct HeapShape {
    // Made once: the live objects, held by the returned reference.
    VMPtr<Object> (*live)();
    // Made before each timed collection, with the live objects at hand:
    // what it leaves unreferenced is the garbage.
    void (*garbage)(VMPtr<Object> live);
    // After each timed collection: leaves the heap as before `garbage`.
    void (*clear)(VMPtr<Object> live);
};

// Play: 3,000 live objects, 30,000 dead ones among them a few larger.
constexpr int32_t kPlayLive = 3000;
constexpr int32_t kPlayDead = 30000;

const HeapShape playShape = {
    [] {
        ShapeRandom random(7);
        VMPtr<VMArray<Object>> held = VMArray<Object>::newArray(kPlayLive);
        for (int32_t i = 0; i < kPlayLive; ++i)
            held->set(i, playObject(random, true));
        return VMPtr<Object>(held);
    },
    [](VMPtr<Object>) {
        ShapeRandom random(11);
        for (int32_t i = 0; i < kPlayDead; ++i)
            playObject(random, true);
    },
    [](VMPtr<Object>) {},
};

// A long play's broken-up heap: 120,000 objects made together, a random
// third of them kept, so that the dead ones lie between the live ones.
constexpr int32_t kBrokenMade = 120000;

const HeapShape brokenShape = {
    [] { return VMPtr<Object>(VMArray<Object>::newArray(kBrokenMade)); },
    [](VMPtr<Object> live) {
        VMPtr<VMArray<Object>> held = vm_cast<VMArray<Object>>(live);
        ShapeRandom random(13);
        for (int32_t i = 0; i < kBrokenMade; ++i)
            held->set(i, playObject(random, false));
        // Drops all but the first third of a shuffle.
        std::vector<int32_t> order(kBrokenMade);
        for (int32_t i = 0; i < kBrokenMade; ++i)
            order[size_t(i)] = i;
        for (int32_t i = kBrokenMade - 1; i > 0; --i)
            std::swap(order[size_t(i)], order[random.next() % uint32_t(i + 1)]);
        for (int32_t i = kBrokenMade / 3; i < kBrokenMade; ++i)
            held->set(order[size_t(i)], nullptr);
    },
    [](VMPtr<Object> live) {
        VMPtr<VMArray<Object>> held = vm_cast<VMArray<Object>>(live);
        for (int32_t i = 0; i < kBrokenMade; ++i)
            held->set(i, nullptr);
        collect();
    },
};

// The blocks an object holds on the VM heap, by the sizes they were asked
// for with, in the order its destruction frees them.
void blocksOf(Object* object, std::vector<uint32_t>& sizes)
{
    if (auto* array = dynamic_cast<VMArray_Base*>(object); array && array->data)
        sizes.push_back(_VM_blockSize(array->data));
    sizes.push_back(_VM_blockSize(dynamic_cast<void*>(object)));
}

// What one timed collection of a shape frees.
struct Garbage {
    std::vector<uint32_t> blocks; // their sizes, in the order they are freed
    uint32_t objects = 0;
    uint32_t counted = 0; // the bytes the heap stopped counting
};

// The rounds BM_VMCollect times, made the same way wherever they are
// checked: the shape's live objects made once, with room for the garbage;
// then each round makes the garbage, collects it, and clears the heap for
// the next. Made after a collection.
class ShapeRounds {
public:
    explicit ShapeRounds(const HeapShape& shape) : shape_(shape), live_(shape.live()) { collect(); }

    // The untimed start of a round.
    void makeGarbage()
    {
        shape_.garbage(live_);
        usedBefore_ = _VM_getHeapState().used;
    }
    // The untimed end of a round, after its collection: answers the bytes
    // the heap stopped counting in the collection and leaves the heap as
    // before makeGarbage.
    uint32_t clear()
    {
        const uint32_t counted = usedBefore_ - _VM_getHeapState().used;
        shape_.clear(live_);
        return counted;
    }

private:
    const HeapShape& shape_;
    Roomy roomy_;
    VMPtr<Object> live_;
    uint32_t usedBefore_ = 0;
};

// Makes a shape's garbage, collects it and answers what the collection
// freed: the blocks of the objects listed before it and gone after it.
Garbage collectOnce(const HeapShape& shape)
{
    Garbage freed;
    collect();
    {
        ShapeRounds rounds(shape);
        rounds.makeGarbage();
        std::vector<Object*> before;
        for (Object* o = _VM_instance->objectList; o; o = o->objNext)
            before.push_back(o);
        std::vector<std::vector<uint32_t>> blocks(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            blocksOf(before[i], blocks[i]);
        collect();
        std::unordered_set<Object*> after;
        for (Object* o = _VM_instance->objectList; o; o = o->objNext)
            after.insert(o);
        for (size_t i = 0; i < before.size(); ++i) {
            if (after.count(before[i]))
                continue;
            ++freed.objects;
            freed.blocks.insert(freed.blocks.end(), blocks[i].begin(), blocks[i].end());
        }
        freed.counted = rounds.clear();
    }
    collect();
    return freed;
}

// The garbage of a shape, found once.
const Garbage& garbageOf(const HeapShape& shape)
{
    static std::map<const HeapShape*, Garbage> found;
    auto at = found.find(&shape);
    if (at == found.end()) {
        InVM vm;
        at = found.emplace(&shape, collectOnce(shape)).first;
    }
    return at->second;
}

// Collections of a shape's garbage, made untimed before each; each must
// stop counting the bytes of the blocks the peer makes and frees.
void BM_VMCollect(benchmark::State& state, const HeapShape* shape)
{
    const Garbage& garbage = garbageOf(*shape);
    InVM vm;
    uint32_t wrongCounted = garbage.counted;
    collect();
    {
        ShapeRounds rounds(*shape);
        for (auto _ : state) {
            state.PauseTiming();
            rounds.makeGarbage();
            state.ResumeTiming();
            collect();
            state.PauseTiming();
            if (const uint32_t counted = rounds.clear(); counted != garbage.counted)
                wrongCounted = counted;
            state.ResumeTiming();
        }
    }
    collect();
    state.counters["dead"] = garbage.objects;
    state.counters["per dead"] =
        benchmark::Counter(double(garbage.objects) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (wrongCounted != garbage.counted) {
        const std::string wrong = "a collection stopped counting " + std::to_string(wrongCounted) +
                                  " bytes, the peer's blocks " + std::to_string(garbage.counted);
        state.SkipWithError(wrong.c_str());
    }
}

// The bytes the VM heap asks the system heap for, for each of the blocks.
std::vector<uint32_t> systemSizes(const std::vector<uint32_t>& blocks)
{
    std::vector<uint32_t> sizes;
    for (uint32_t block : blocks)
        sizes.push_back(_VM_platformSize(block));
    return sizes;
}

// The same blocks made with malloc, in the order the VM made them, and
// freed with free in the order the sweep frees them (the newest first).
void mallocFreeOnce(const std::vector<uint32_t>& sizes, std::vector<void*>& blocks)
{
    for (size_t i = sizes.size(); i-- > 0;)
        blocks[i] = std::malloc(sizes[i]);
    benchmark::DoNotOptimize(blocks.data());
    benchmark::ClobberMemory();
    for (void* block : blocks)
        std::free(block);
}

void BM_MallocFree(benchmark::State& state, const HeapShape* shape)
{
    const std::vector<uint32_t> sizes = systemSizes(garbageOf(*shape).blocks);
    std::vector<void*> blocks(sizes.size());
    for (auto _ : state)
        mallocFreeOnce(sizes, blocks);
    state.counters["blocks"] = double(sizes.size());
}

BENCHMARK_CAPTURE(BM_VMCollect, PlayGarbage, &playShape)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MallocFree, PlayGarbage, &playShape)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VMCollect, BrokenHeap, &brokenShape)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MallocFree, BrokenHeap, &brokenShape)->Unit(benchmark::kMillisecond);

// Both sides of a shape make and free the same blocks. The peer makes and
// frees the blocks a collection of the shape was seen to free, and the heap
// stopped counting just those (each its size and its 4-byte header); so do
// two rounds made as BM_VMCollect makes its timed ones, in a heap of their
// own (the benchmark checks each of its rounds too).
std::string sameBlocks(const HeapShape& shape)
{
    const Garbage& peer = garbageOf(shape);
    uint64_t held = 0;
    for (uint32_t block : peer.blocks)
        held += block + 4;
    if (peer.counted != held)
        return "the heap stopped counting " + std::to_string(peer.counted) + " bytes, the blocks freed hold " +
               std::to_string(held);
    InVM vm;
    collect();
    ShapeRounds rounds(shape);
    for (int round = 0; round < 2; ++round) {
        rounds.makeGarbage();
        collect();
        if (const uint32_t counted = rounds.clear(); counted != peer.counted)
            return "a collection as timed stopped counting " + std::to_string(counted) + " bytes, the peer's " +
                   "blocks " + std::to_string(peer.counted);
    }
    return "";
}

const vxbench::Ratio sweepPlay("collection of play's garbage vs malloc+free", "BM_VMCollect/PlayGarbage",
                               "BM_MallocFree/PlayGarbage", 2.0, [] { return sameBlocks(playShape); });
const vxbench::Ratio sweepBroken("collection of a broken-up heap vs malloc+free", "BM_VMCollect/BrokenHeap",
                                 "BM_MallocFree/BrokenHeap", 2.0, [] { return sameBlocks(brokenShape); });

} // namespace
