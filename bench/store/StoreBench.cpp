// What a save costs the game: one durable save of a store the size of the real one (30 keys and the
// 8-rifle catalogue) with the game's interactive key derivation limits. The key is derived once per
// configuration, before timing starts, as in play; its cost is measured on its own. Files go to the
// temporary folder (TMPDIR), which should sit on a real disk for the fsync figures to mean anything.
//
// What the first access after the program's start costs the main thread, as the game makes it: the
// store is configured and prefetched at start-up, then the first access comes `range(0)`
// milliseconds later (0: at once, the worst case; 150: after the window and the splash's first
// frame). BM_FirstSaveAfterStart saves into an empty folder (a first start), BM_FirstReadAfterStart
// reads a sealed save that is there; both print `vsBareWrite`, their time over BM_BareDurableWrite's
// (the same bytes written durably, nothing else).

#include "state/guns.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/store/DurableFile.h"
#include "platform/store/SaveDocument.h"
#include "platform/store/SaveFileFormat.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace hunt;
namespace fs = std::filesystem;

/// The shop's catalogue as the game saves it.
std::vector<guns> catalogue() {
    const char* names[] = {"Scout",   "Ranger",  "Stalker", "Marksman",
                           "Hawkeye", "Longbow", "Thunder", "Legend"};
    std::vector<guns> rifles;
    for (int i = 0; i < 8; ++i)
        rifles.push_back({names[i], 500 * i, 20 + 7 * i, 150 + 40 * i, 2 + i, 1 + i % 3, i < 2});
    return rifles;
}

class BenchFolder {
public:
    BenchFolder() : m_path(fs::temp_directory_path() / ("hunt-store-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(m_path);
    }
    ~BenchFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

/// The game's store after a while of play: 30 keys of every simple type plus the catalogue.
void fill(SaveStore& store) {
    for (int i = 0; i < 10; ++i) {
        store.saveInt("level" + std::to_string(i) + ".bestScore", 1000 * i + 17);
        store.saveBool("level" + std::to_string(i) + ".unlocked", i < 4);
        store.saveString("level" + std::to_string(i) + ".trophy",
                         "Red deer, 14 points, " + std::to_string(i));
    }
    store.saveArray("catalogue", catalogue());
}

void configure(SaveStore& store) {
    store.setSerializer(StoreSerializer::Xml);
    store.setEncoder(StoreEncoder::Password);
    store.setPassword("Bk7mQx2");
    store.setEncoding(true);
}

void BM_DurableSave(benchmark::State& state) {
    EventLog::instance().setEcho(false);
    BenchFolder folder;
    SaveStore store(folder.path());
    configure(store);
    fill(store);
    std::int32_t coins = 0;
    for (auto _ : state) {
        if (!store.saveInt("coins", ++coins)) state.SkipWithError("the save did not reach the disk");
    }
    state.counters["fileBytes"] = double(fs::file_size(store.filePath()));
}
BENCHMARK(BM_DurableSave)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

/// The part of a save that is the game's own work: printing the XML and sealing it, without the disk.
void BM_SerializeAndSeal(benchmark::State& state) {
    SaveDocument doc;
    for (int i = 0; i < 30; ++i) doc.setInt("key" + std::to_string(i), i);
    const TypeInfo& type = *TypeRegistry::instance().of<guns>();
    std::vector<nlohmann::ordered_json> records;
    for (const guns& rifle : catalogue()) records.push_back(TypeRegistry::writeFields(type, &rifle));
    doc.setArray("catalogue", type.name, records);
    const auto key = savefile::SaveKey::deriveWithFreshSalt("Bk7mQx2", KdfLimits::minimum());
    for (auto _ : state) benchmark::DoNotOptimize(savefile::seal(doc.serialize(false), *key));
}
BENCHMARK(BM_SerializeAndSeal)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

/// Paid once per configuration (and after a password change), never per save.
void BM_KeyDerivationInteractive(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(savefile::SaveKey::deriveWithFreshSalt("Bk7mQx2", KdfLimits::interactive()));
    }
}
BENCHMARK(BM_KeyDerivationInteractive)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A bare durable write of a sealed file's size: the yardstick of a save.
double bareDurableWriteSeconds(const fs::path& folder, std::size_t bytes) {
    fs::create_directories(folder);
    const std::string data(bytes, 'x');
    const auto t0 = std::chrono::steady_clock::now();
    writeFileDurably(folder / "bare.dat", data);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_BareDurableWrite(benchmark::State& state) {
    BenchFolder folder;
    for (auto _ : state) state.SetIterationTime(bareDurableWriteSeconds(folder.path(), 4096));
}
BENCHMARK(BM_BareDurableWrite)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// Times `access` on a store started as the program starts it, `state.range(0)` ms before.
template <class Access>
void firstAccess(benchmark::State& state, bool withSave, Access access) {
    EventLog::instance().setEcho(false);
    double accessSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        BenchFolder folder;
        if (withSave) {
            SaveStore earlier(folder.path());
            configure(earlier);
            fill(earlier);
        }
        SaveStore store(folder.path());
        configure(store);
        store.prefetch();
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto t0 = std::chrono::steady_clock::now();
        access(store);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        accessSeconds += seconds;
        bareSeconds += bareDurableWriteSeconds(folder.path() / "bare", 4096);
    }
    state.counters["vsBareWrite"] = accessSeconds / bareSeconds;
}

/// A first access happens once per run: timed by hand, right at the start and 150 ms after it.
void timedOnceAfterStart(benchmark::internal::Benchmark* b) {
    b->Arg(0)
        ->Arg(150)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

void BM_FirstSaveAfterStart(benchmark::State& state) {
    firstAccess(state, false, [&](SaveStore& store) {
        if (!store.saveString("language", "english")) state.SkipWithError("the save did not reach the disk");
    });
}
BENCHMARK(BM_FirstSaveAfterStart)->Apply(timedOnceAfterStart);

void BM_FirstReadAfterStart(benchmark::State& state) {
    firstAccess(state, true, [&](SaveStore& store) {
        if (store.loadInt("level3.bestScore") != 3017) state.SkipWithError("the save did not read back");
    });
}
BENCHMARK(BM_FirstReadAfterStart)->Apply(timedOnceAfterStart);

}  // namespace
