// The platform layer's hot paths: the VM lock and the counted heap.

#include "hal/hal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Ratios.h"

namespace {

void BM_VMLockEnterLeave(benchmark::State& state)
{
    for (auto _ : state) {
        HAL_lockVM();
        HAL_unlockVM();
    }
}
BENCHMARK(BM_VMLockEnterLeave);

void BM_VMLockReentry(benchmark::State& state)
{
    HAL_lockVM();
    for (auto _ : state) {
        HAL_lockVM();
        HAL_unlockVM();
    }
    HAL_unlockVM();
}
BENCHMARK(BM_VMLockReentry);

// Two threads taking turns on the lock.
void BM_VMLockContended(benchmark::State& state)
{
    for (auto _ : state) {
        HAL_lockVM();
        benchmark::DoNotOptimize(HAL_holdsVMLock());
        HAL_unlockVM();
    }
}
BENCHMARK(BM_VMLockContended)->Threads(2);

void BM_MallocFree(benchmark::State& state)
{
    const auto size = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        void* block = HAL_malloc(size);
        benchmark::DoNotOptimize(block);
        HAL_free(block);
    }
}
BENCHMARK(BM_MallocFree)->Arg(16)->Arg(256)->Arg(4096);

// The C library's own, as the yardstick.
void BM_GlibcMallocFree(benchmark::State& state)
{
    const auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}
BENCHMARK(BM_GlibcMallocFree)->Arg(16)->Arg(256)->Arg(4096);

// Both sides hand out a block that holds the `Size` bytes written to it, and
// take it back: the platform's count of allocated bytes holds the block
// (header included) while it is out and returns to where it was.
template<uint32_t Size>
std::string mallocsAgree()
{
    std::string pattern(Size, '\0');
    for (uint32_t i = 0; i < Size; i++)
        pattern[i] = char(i * 7 + 1);
    uint32_t before = HAL_getAllocatedBytes();
    void* ours = HAL_malloc(Size);
    void* peer = std::malloc(Size);
    std::string difference;
    if (!ours || !peer)
        difference = ours ? "glibc gave no block" : "HAL_malloc gave no block";
    else if (HAL_getAllocatedBytes() < before + Size)
        difference = "HAL_malloc's block is not counted";
    if (difference.empty()) {
        std::memcpy(ours, pattern.data(), Size);
        std::memcpy(peer, pattern.data(), Size);
        if (std::memcmp(ours, peer, Size) != 0)
            difference = "the blocks hold different bytes";
    }
    HAL_free(ours);
    std::free(peer);
    if (difference.empty() && HAL_getAllocatedBytes() != before)
        difference = "HAL_free left the block counted";
    return difference;
}

const vxbench::Ratio malloc16("HAL_malloc + free 16 B vs glibc", "BM_MallocFree/16", "BM_GlibcMallocFree/16", 1.2,
                              &mallocsAgree<16>);
const vxbench::Ratio malloc256("HAL_malloc + free 256 B vs glibc", "BM_MallocFree/256",
                               "BM_GlibcMallocFree/256", 1.2, &mallocsAgree<256>);
const vxbench::Ratio malloc4096("HAL_malloc + free 4096 B vs glibc", "BM_MallocFree/4096",
                                "BM_GlibcMallocFree/4096", 1.2, &mallocsAgree<4096>);

}  // namespace
