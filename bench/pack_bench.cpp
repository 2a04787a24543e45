// Resource packs: a chunked part of 1,000 small pictures built by the pack
// builder's writer, read as the engine reads it (tables, then entries as
// bytes, streams and images), against reading the same bytes straight from
// the file system; and the engine's integer hash table against
// std::unordered_map. Before anything is timed, both sides of each pair
// must read the same bytes, or find the same values.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchFolder.h"
#include "InVM.h"
#include "Ratios.h"
#include "java/lang/Integer.h"
#include "support/PngWriter.h"
#include "tq/Resources.h"
#include "tq/io/resource/ResourcePackChunked.h"
#include "tq/util/IntHashtable.h"

namespace {

using tq::io::resource::ResourcePack;
using tq::io::resource::ResourcePackChunked;

constexpr int kEntries = 1000;
// The play benchmark's pack has a part 1 of its own: each puts its part in
// place when it starts.
constexpr int32_t kPart = 1;

int32_t entryId(int entry)
{
    return kPart << 10 | entry;
}

// The part, built once per process: RP1part0.rp with one PNG data file per
// entry, each a 16 x 16 picture of 4 colours, kept aside in a folder of its
// own and copied into rsc/ by install.
struct PackFolder {
    const vxtest::AppFolder& app = benchFolder();
    const std::string kept = app.path() + "/pack-bench";
    PackFolder()
    {
        std::string manifest = "part " + std::to_string(kPart) + " chunked\n";
        for (int i = 0; i < kEntries; i++) {
            std::vector<uint8_t> indices(256);
            for (size_t p = 0; p < indices.size(); p++)
                indices[p] = uint8_t((p + size_t(i)) % 4);
            std::string png = vxtest::pngPalette(
                16, 16, {0xFF000000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu | uint32_t(i)}, indices);
            std::string name = "pictures/e" + std::to_string(i) + ".png";
            app.write(name, png);
            manifest += "entry E" + std::to_string(i) + " png " + name + "\n";
        }
        buildBenchPack("pictures.manifest", manifest);
        std::filesystem::create_directories(kept);
        const std::string prefix = "RP" + std::to_string(kPart) + "part";
        for (const auto& file : std::filesystem::directory_iterator(app.path() + "/rsc")) {
            if (file.path().filename().string().rfind(prefix, 0) == 0)
                std::filesystem::copy_file(file.path(), kept / file.path().filename(),
                                           std::filesystem::copy_options::overwrite_existing);
        }
    }
    void install() const { app.copyPack(kept.c_str()); }
    std::string dataFile(int entry) const
    {
        return app.path() + "/rsc/RP" + std::to_string(kPart) + "part" + std::to_string(entry + 1) +
               ".png";
    }
};

// The part in place in rsc/.
const PackFolder& folder()
{
    static PackFolder* made = new PackFolder();
    made->install();
    return *made;
}

// The current part is a class static: a new pack starts with none.
VMPtr<ResourcePackChunked> pack()
{
    ResourcePack::currentPart = -1;
    return ResourcePackChunked::newInstance()->init();
}

void BM_PackOpenTables(benchmark::State& state)
{
    InVM vm;
    folder();
    VMPtr<ResourcePackChunked> p = pack();
    for (auto _ : state) {
        ResourcePack::currentPart = -1;
        p->loadPart(kPart << 10);
    }
}
BENCHMARK(BM_PackOpenTables);

// Every entry in turn, the part already open.
void BM_PackEntryBytes(benchmark::State& state)
{
    InVM vm;
    folder();
    VMPtr<ResourcePackChunked> p = pack();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->getBytes(entryId(i)).get());
        i = (i + 1) % kEntries;
    }
}
BENCHMARK(BM_PackEntryBytes);

void BM_PackEntryStream(benchmark::State& state)
{
    InVM vm;
    folder();
    VMPtr<ResourcePackChunked> p = pack();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->getDataInputStream(entryId(i))->readInt());
        i = (i + 1) % kEntries;
    }
}
BENCHMARK(BM_PackEntryStream);

void BM_PackEntryImage(benchmark::State& state)
{
    InVM vm;
    folder();
    VMPtr<ResourcePackChunked> p = pack();
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(p->getImage(entryId(i), nullptr).get());
        i = (i + 1) % kEntries;
    }
}
BENCHMARK(BM_PackEntryImage);

// The goal's pair: opening the part and reading one entry, against reading
// the entry's bytes from its file.
void BM_PackOpenAndReadEntry(benchmark::State& state)
{
    InVM vm;
    folder();
    VMPtr<ResourcePackChunked> p = pack();
    int i = 0;
    for (auto _ : state) {
        ResourcePack::currentPart = -1;
        benchmark::DoNotOptimize(p->getBytes(entryId(i)).get());
        i = (i + 1) % kEntries;
    }
}
BENCHMARK(BM_PackOpenAndReadEntry);

void BM_FileReadEntry(benchmark::State& state)
{
    const PackFolder* f = nullptr;
    {
        InVM vm; // the part is built by the engine's writers
        f = &folder();
    }
    std::vector<std::string> names;
    for (int i = 0; i < kEntries; i++)
        names.push_back(f->dataFile(i));
    std::vector<char> buffer(4096);
    int i = 0;
    for (auto _ : state) {
        std::FILE* file = std::fopen(names[size_t(i)].c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
        i = (i + 1) % kEntries;
    }
}
BENCHMARK(BM_FileReadEntry);

// Both sides read the same bytes: every entry of the part as the engine
// reads it, and its data file as the plain read does.
std::string packReadsAgree()
{
    InVM vm;
    const PackFolder& f = folder();
    VMPtr<ResourcePackChunked> p = pack();
    for (int i = 0; i < kEntries; i++) {
        VMPtr<ResourcePack::ByteArray> entry = p->getBytes(entryId(i));
        std::ifstream in(f.dataFile(i), std::ios::binary);
        std::string file(std::istreambuf_iterator<char>(in), {});
        if (!entry || size_t(entry->length) != file.size() ||
            !std::equal(file.begin(), file.end(), reinterpret_cast<const char*>(entry->elements())))
            return "entry " + std::to_string(i) + " is not its file's bytes";
    }
    return "";
}

// Keys as the engine uses them: resource ids spread over a few parts (some
// of them twice, so that a later put replaces a value).
std::vector<int32_t> hashKeys()
{
    std::vector<int32_t> keys;
    std::mt19937 random(7);
    for (int i = 0; i < 4096; i++)
        keys.push_back(int32_t(random() % 64) << 10 | int32_t(random() % 1024));
    return keys;
}

using ObjectArray = VMArray<java::lang::Object, 1>;

// The value put under the key at each position: a boxed Integer of its own,
// held by an array for as long as the maps use it.
struct HashValues {
    std::vector<int32_t> keys = hashKeys();
    VMPtr<ObjectArray> held = ObjectArray::newArray(int32_t(keys.size()));
    std::vector<java::lang::Object*> values;

    HashValues()
    {
        for (int32_t i = 0; i < held->length; i++) {
            held->set(i, java::lang::Integer::newInstance()->init(i));
            values.push_back(held->get(i).get());
        }
    }
    VMPtr<tq::util::IntHashtable> intHashtable() const
    {
        VMPtr<tq::util::IntHashtable> table = tq::util::IntHashtable::newInstance()->init(64);
        for (size_t i = 0; i < keys.size(); i++)
            table->put(keys[i], VMPtr<java::lang::Object>(values[i]));
        return table;
    }
    std::unordered_map<int32_t, java::lang::Object*> unorderedMap() const
    {
        std::unordered_map<int32_t, java::lang::Object*> table(64);
        for (size_t i = 0; i < keys.size(); i++)
            table[keys[i]] = values[i];
        return table;
    }
};

// Each iteration builds a table from 64 buckets with 4096 puts, then finds
// every key. Making its entries is timed; giving them back is not, on
// either side: the table's garbage is collected between iterations (never
// inside one, as the counter shows), the map is destroyed untimed. So the
// figure is the table's, whatever the heap held before.
void BM_IntHashtablePutGet(benchmark::State& state)
{
    InVM vm;
    HashValues hash;
    uint32_t collections = 0;
    for (auto _ : state) {
        uint32_t before = vm.collections();
        VMPtr<tq::util::IntHashtable> table = hash.intHashtable();
        for (int32_t key : hash.keys)
            benchmark::DoNotOptimize(table->get(key).get());
        collections += vm.collections() - before;
        state.PauseTiming();
        table = nullptr;
        InVM::freshHeap();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hash.keys.size()) * 2);
    state.counters["collections"] = collections;
}
BENCHMARK(BM_IntHashtablePutGet);

// The same boxed values, held by a plain map.
void BM_UnorderedMapPutGet(benchmark::State& state)
{
    InVM vm;
    HashValues hash;
    std::optional<std::unordered_map<int32_t, java::lang::Object*>> table;
    for (auto _ : state) {
        table = hash.unorderedMap();
        for (int32_t key : hash.keys)
            benchmark::DoNotOptimize(table->find(key)->second);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(hash.keys.size()) * 2);
}
BENCHMARK(BM_UnorderedMapPutGet);

// Both tables hold the same keys, and find the same value under each.
std::string hashTablesAgree()
{
    InVM vm;
    HashValues hash;
    VMPtr<tq::util::IntHashtable> ours = hash.intHashtable();
    std::unordered_map<int32_t, java::lang::Object*> peer = hash.unorderedMap();
    if (size_t(ours->size()) != peer.size())
        return "IntHashtable holds " + std::to_string(ours->size()) + " keys, unordered_map " +
               std::to_string(peer.size());
    VMPtr<VMArray<int32_t, 1>> keys = VMArray<int32_t, 1>::newArray(ours->size());
    ours->getKeys(keys);
    for (int32_t i = 0; i < keys->length; i++) {
        int32_t key = (*keys)[i];
        auto found = peer.find(key);
        if (found == peer.end())
            return "IntHashtable holds key " + std::to_string(key) + ", unordered_map does not";
        if (ours->get(key).get() != found->second)
            return "the value under key " + std::to_string(key) + " differs";
    }
    return "";
}

const vxbench::Ratio packRatio("pack part open + entry read vs fopen+fread", "BM_PackOpenAndReadEntry",
                               "BM_FileReadEntry", 5.0, &packReadsAgree);
const vxbench::Ratio hashRatio("IntHashtable vs unordered_map, 4096 put+get", "BM_IntHashtablePutGet",
                               "BM_UnorderedMapPutGet", 2.0, &hashTablesAgree);

} // namespace
