/*
 * Fetches a JSON object over HTTP on worker threads and delivers it to listeners from the frame
 * loop. fetchConfigs notes a flight with the listeners of that moment, then either queues a
 * finished Outcome at once or starts a thread that will queue one. onPhase takes outcomes in the
 * Input phase, replaces m_values and lets deliver call the listeners. What Shared holds is guarded
 * by its mutex; m_listeners, m_inFlight and m_values are used without that protection and belong
 * to the thread that runs the frames.
 */
#include "platform/services/RemoteConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/services/LinkOpener.h"
#include "platform/store/Settings.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace hunt {

namespace {

constexpr const char* kTag = "REMOTE";
constexpr const char* kUrlSetting = "remoteConfig.url";
constexpr const char* kTimeoutSetting = "remoteConfig.timeoutSeconds";
constexpr float kDefaultTimeout = 5.0f;
constexpr std::size_t kMaxAnswer = 64 * 1024;

struct Address {
    std::string schemeHostPort;
    std::string path;
};

/// "https://host:port/path?query" into the client's two halves; the fragment is dropped.
Address splitAddress(const std::string& url) {
    const std::size_t hostStart = url.find("://") + 3;
    std::size_t pathStart = url.find_first_of("/?#", hostStart);
    if (pathStart == std::string::npos) pathStart = url.size();
    Address a;
    a.schemeHostPort = url.substr(0, pathStart);
    std::string path = url.substr(pathStart);
    if (std::size_t hash = path.find('#'); hash != std::string::npos) path.resize(hash);
    if (path.empty() || path.front() != '/') path.insert(0, "/");
    a.path = path;
    return a;
}

// What one fetch leaves behind: a body with answered set, an error text, or neither when no
// address is configured.
struct Outcome {
    std::uint64_t fetchId = 0;
    std::string body;
    std::string error;
    bool answered = false;
};

}  // namespace

// Owned jointly by the RemoteConfig and its workers, so the mutex a worker locks last lives as
// long as that worker needs it.
struct RemoteConfig::Shared {
    std::mutex mutex;
    std::vector<Outcome> done;
    // Bare pointers to locals of fetchBlocking, listed only around the request, so the destructor
    // can stop the requests under way.
    std::vector<httplib::Client*> clients;
    /// Worker threads by the fetch they run; joined once their outcome is taken.
    std::vector<std::pair<std::uint64_t, std::thread>> threads;
    bool stopping = false;
};

namespace {

Outcome fetchBlocking(RemoteConfig::Shared& shared, std::uint64_t id, const std::string& url, float timeout) {
    Outcome out;
    out.fetchId = id;
    const Address address = splitAddress(url);
    httplib::Client client(address.schemeHostPort);
    if (!client.is_valid()) {
        out.error = "the address cannot be fetched";
        return out;
    }
    // At least 1 ms, even for a zero or negative timeout; the default of 5 s gives 5000 ms.
    const auto limit = std::chrono::milliseconds(std::max(1, int(timeout * 1000.0f)));
    client.set_connection_timeout(limit);
    client.set_read_timeout(limit);
    client.set_write_timeout(limit);
    // A redirect is therefore reported as an error, such as "HTTP status 302".
    client.set_follow_location(false);
    {
        std::lock_guard lock(shared.mutex);
        // Flag and list are handled under one lock: either stopping is already set and the request
        // never starts, or the destructor finds this client in the list and stops it.
        if (shared.stopping) {
            out.error = "stopped";
            return out;
        }
        shared.clients.push_back(&client);
    }
    // The client's timeouts cover single steps, so a trickling answer could outlast them; this
    // deadline, tested at each arriving piece, bounds the sum.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string body;
    bool cutOff = false;
    bool late = false;
    auto result = client.Get(address.path, [&](const char* data, std::size_t length) {
        if (std::chrono::steady_clock::now() > deadline) {
            late = true;
            return false;
        }
        // Tested before appending, so body never grows past 65536 bytes; an answer of exactly that
        // size still passes.
        if (body.size() + length > kMaxAnswer) {
            cutOff = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    {
        // The pointer must leave the list before client is destroyed at the end of this function.
        std::lock_guard lock(shared.mutex);
        std::erase(shared.clients, &client);
    }
    // Stopping the download from the receiver also makes result an error, so these two reasons are
    // tested first to give the clearer message.
    if (late)
        out.error = "no whole answer within " + std::to_string(timeout) + " s";
    else if (cutOff)
        out.error = "the answer is longer than 64 KiB";
    else if (!result)
        out.error = httplib::to_string(result.error());
    else if (result->status != 200)
        out.error = "HTTP status " + std::to_string(result->status);
    else {
        out.body = std::move(body);
        out.answered = true;
    }
    return out;
}

}  // namespace

RemoteConfig::RemoteConfig(Engine& engine) : m_engine(engine), m_shared(std::make_shared<Shared>()) {}

// The threads are joined after the lock is released, because each worker still needs the mutex to
// unlist its client and queue its outcome; joining under the lock would deadlock.
RemoteConfig::~RemoteConfig() {
    std::vector<std::pair<std::uint64_t, std::thread>> threads;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        for (httplib::Client* client : m_shared->clients) client->stop();
        threads.swap(m_shared->threads);
    }
    for (auto& [id, t] : threads)
        if (t.joinable()) t.join();
}

void RemoteConfig::addFetchCompletedListener(Component& owner, Listener listener) {
    m_listeners.push_back({m_nextId++, Ref<Component>(&owner), std::move(listener)});
}

void RemoteConfig::removeFetchCompletedListeners(const Component& owner) {
    // Entries whose owner no longer exists are swept out along the way.
    std::erase_if(m_listeners, [&](const ListenerEntry& e) { return !e.owner || e.owner.get() == &owner; });
}

void RemoteConfig::fetchConfigs(const RemoteConfigAttributes&, const RemoteConfigAttributes&) {
    std::erase_if(m_listeners, [](const ListenerEntry& e) { return !e.owner; });
    Flight flight{m_nextId++, {}, m_engine.time().frameCount()};
    // Ids are noted, not the listeners themselves: one added later does not hear this fetch, and
    // one removed before delivery is not called.
    for (const ListenerEntry& e : m_listeners) flight.listeners.push_back(e.id);
    m_inFlight.push_back(flight);

    const Settings* settings = m_engine.findService<Settings>();
    const std::string url = settings ? settings->getString(kUrlSetting) : std::string();
    const float timeout = settings ? settings->getFloat(kTimeoutSetting, kDefaultTimeout) : kDefaultTimeout;
    Outcome local;
    local.fetchId = flight.id;
    // Without an address the empty outcome takes the same queue, so listeners still hear back, in
    // a later frame.
    if (url.empty()) {
        std::lock_guard lock(m_shared->mutex);
        m_shared->done.push_back(std::move(local));
        return;
    }
    if (!LinkOpener::isWebAddress(url)) {
        local.error = "the address in " + std::string(kUrlSetting) + " is no http or https address";
        std::lock_guard lock(m_shared->mutex);
        m_shared->done.push_back(std::move(local));
        return;
    }
    std::lock_guard lock(m_shared->mutex);
    // The worker gets its own reference to Shared and copies of the id, address and timeout, so it
    // touches nothing of this object.
    m_shared->threads.emplace_back(flight.id, [shared = m_shared, id = flight.id, url, timeout] {
        Outcome outcome = fetchBlocking(*shared, id, url, timeout);
        std::lock_guard lock(shared->mutex);
        shared->done.push_back(std::move(outcome));
    });
}

// Polls about once a millisecond and delivers nothing itself; that is left to onPhase. The count
// is tested before the clock, so a limit of 0 still returns true when all fetches are done.
bool RemoteConfig::awaitFetches(std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            // Each fetch leaves exactly one outcome behind until a frame delivers it.
            std::lock_guard lock(m_shared->mutex);
            if (m_shared->done.size() >= m_inFlight.size()) return true;
        }
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void RemoteConfig::onPhase(FramePhase phase, float) {
    if (phase != FramePhase::Input || m_inFlight.empty()) return;
    std::vector<Outcome> done;
    std::vector<std::thread> finished;
    {
        std::lock_guard lock(m_shared->mutex);
        // A fetch ends at the earliest in the frame after the one that started it.
        const std::uint64_t frame = m_engine.time().frameCount();
        auto ready = [&](const Outcome& o) {
            auto it = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                   [&](const Flight& f) { return f.id == o.fetchId; });
            return it != m_inFlight.end() && it->postedFrame < frame;
        };
        // A stable partition keeps the order in which outcomes were queued, so the last one in the
        // batch decides what m_values holds.
        auto split = std::stable_partition(m_shared->done.begin(), m_shared->done.end(), ready);
        done.assign(std::make_move_iterator(m_shared->done.begin()), std::make_move_iterator(split));
        m_shared->done.erase(m_shared->done.begin(), split);
        for (const Outcome& o : done)
            for (auto& [id, t] : m_shared->threads)
                if (id == o.fetchId) finished.push_back(std::move(t));
        // A moved-from thread is no longer joinable, which marks the entries taken just above.
        std::erase_if(m_shared->threads, [](const auto& entry) { return !entry.second.joinable(); });
    }
    // Each has handed over its outcome and is on its way out.
    for (std::thread& t : finished) t.join();
    // The lock must be free by now: a listener may call fetchConfigs, which takes the same mutex.
    for (Outcome& o : done) {
        RemoteConfigResponse response;
        // Reset for each outcome, so a failed fetch also drops the values of an earlier good one.
        m_values = RemoteValues();
        if (o.answered) {
            m_values = RemoteValues::read(o.body, response.error);
            response.status = response.error.empty() ? RemoteConfigResponse::Status::Fetched
                                                     : RemoteConfigResponse::Status::Failed;
        } else if (!o.error.empty()) {
            response.status = RemoteConfigResponse::Status::Failed;
            response.error = o.error;
        }
        if (response.status == RemoteConfigResponse::Status::Failed)
            log::warn(kTag, "fetch failed, every key reads its default: " + response.error);
        deliver(o.fetchId, response);
    }
}

void RemoteConfig::deliver(std::uint64_t fetchId, const RemoteConfigResponse& response) {
    auto it =
        std::find_if(m_inFlight.begin(), m_inFlight.end(), [&](const Flight& f) { return f.id == fetchId; });
    if (it == m_inFlight.end()) return;
    // The ids are copied and the flight erased before the first call, since a listener that starts
    // a new fetch changes m_inFlight.
    const std::vector<std::uint64_t> ids = it->listeners;
    m_inFlight.erase(it);
    for (std::uint64_t id : ids) {
        // A listener may add or drop listeners; look each one up afresh.
        auto entry = std::find_if(m_listeners.begin(), m_listeners.end(),
                                  [&](const ListenerEntry& e) { return e.id == id; });
        if (entry == m_listeners.end() || !entry->owner) continue;
        // Called through a copy, because a listener may remove its own entry and would otherwise
        // destroy the function while it runs.
        Listener call = entry->listener;
        call(response);
    }
}

// On failure error is filled and the values stay empty; on success error is left untouched, which
// onPhase takes as Fetched.
RemoteValues RemoteValues::read(std::string_view body, std::string& error) {
    RemoteValues values;
    std::optional<JsonSyntaxError> syntax;
    std::optional<nlohmann::ordered_json> parsed = tryParseJsonText(body, &syntax);
    if (!parsed)
        error = "the answer is no JSON (" + std::string(syntax ? syntax->what() : "empty") + ")";
    else if (!parsed->is_object())
        error = "the answer is no JSON object";
    else
        values.m_values = std::move(*parsed);
    return values;
}

bool RemoteValues::getBool(const std::string& key, bool defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // Nothing is converted: the number 1 or the string "true" counts as the wrong type and gives
    // the default.
    if (!it->is_boolean()) {
        log::warn(kTag, "'" + key + "' is no bool; its default is used");
        return defaultValue;
    }
    return it->get<bool>();
}

std::string RemoteValues::getString(const std::string& key, const std::string& defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // A key set to null ends here too, with a warning, unlike a missing key, which gives the
    // default silently.
    if (!it->is_string()) {
        log::warn(kTag, "'" + key + "' is no string; its default is used");
        return defaultValue;
    }
    return it->get<std::string>();
}

}  // namespace hunt
