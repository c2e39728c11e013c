// What a save costs the game: one durable save of a store the size of the real one (30 keys and the
// 8-rifle catalogue) with the game's interactive key derivation limits. The key is derived once per
// configuration, before timing starts, as in play; its cost is measured on its own. Files go to the
// temporary folder (TMPDIR), which should sit on a real disk for the fsync figures to mean anything.

#include "platform/core/Log.h"
#include "platform/store/SaveDocument.h"
#include "platform/store/SaveFileFormat.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace hunt;
namespace fs = std::filesystem;

struct Rifle {
    std::string name;
    std::int32_t price = 0;
    float damage = 0;
    float range = 0;
    float zoom = 1;
    float frate = 0;
    bool unlocked = false;
};

void registerRifle() {
    SaveStore::registerRecord<Rifle>(
        "Rifle",
        [](pugi::xml_node node, const Rifle& r) {
            node.append_attribute("name").set_value(r.name.c_str());
            node.append_attribute("price").set_value(r.price);
            node.append_attribute("damage").set_value(r.damage);
            node.append_attribute("range").set_value(r.range);
            node.append_attribute("zoom").set_value(r.zoom);
            node.append_attribute("frate").set_value(r.frate);
            node.append_attribute("unlocked").set_value(r.unlocked);
        },
        [](pugi::xml_node node) {
            return Rifle{node.attribute("name").as_string(),  node.attribute("price").as_int(),
                         node.attribute("damage").as_float(), node.attribute("range").as_float(),
                         node.attribute("zoom").as_float(),   node.attribute("frate").as_float(),
                         node.attribute("unlocked").as_bool()};
        });
}

std::vector<Rifle> catalogue() {
    const char* names[] = {"Scout",   "Ranger",  "Stalker", "Marksman",
                           "Hawkeye", "Longbow", "Thunder", "Legend"};
    std::vector<Rifle> rifles;
    for (int i = 0; i < 8; ++i) {
        rifles.push_back({names[i], 500 * i, 20.0f + 7.5f * float(i), 150.0f + 40.0f * float(i),
                          2.0f + float(i), 1.2f - 0.1f * float(i), i < 2});
    }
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
    registerRifle();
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
    registerRifle();
    SaveDocument doc;
    for (int i = 0; i < 30; ++i) doc.setInt("key" + std::to_string(i), i);
    pugi::xml_node array = doc.setArray("catalogue", "Rifle");
    const RecordCodec* codec = RecordRegistry::instance().find(typeid(Rifle));
    for (const Rifle& rifle : catalogue()) codec->write(SaveDocument::appendArrayValue(array), &rifle);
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

}  // namespace
