#pragma once
// RemoteConfig: the game's remote settings, fetched over HTTP from the address in the
// "remoteConfig.url" setting. The answer is one JSON object ({"ads": true, "moreUrl": "https://..."});
// each key is read by name with a default, which stands whenever the service has no value of that
// type for the key. The values are those of the last completed fetch; a failed fetch leaves none.
//
// A fetch runs on a worker thread and never blocks the frame. Its end, whatever the outcome (no
// address set, a refused address, no answer within "remoteConfig.timeoutSeconds", an HTTP error, an
// answer that is no JSON object), reaches the completion listeners on the main thread in a later
// frame, once each. Only the listeners registered when the fetch started hear it, and only while
// their owner component is still there: an answer that arrives after the menu that asked has gone
// reaches nobody. Only http and https addresses are fetched; redirects are not followed and an answer
// is cut off past 64 KiB.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneSystem.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

class Engine;

/// The values of one answer of the service, each read by key with a default.
class RemoteValues {
public:
    /// Reads an answer's body as text from outside (JsonText: nesting limited, numbers in range).
    /// One JSON object gives its values; anything else gives none, and `error` says why.
    static RemoteValues read(std::string_view body, std::string& error);

    /// The value of `key` when it is a bool, else `defaultValue`; a value of another type says so
    /// in the log.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    /// The value of `key` when it is a string, else `defaultValue`; as getBool.
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
    bool empty() const { return m_values.empty(); }

private:
    nlohmann::ordered_json m_values = nlohmann::ordered_json::object();
};

/// Attributes sent with a fetch (user and app); the game sends both empty.
struct RemoteConfigAttributes {};

struct RemoteConfigResponse {
    enum class Status {
        /// The service answered with a JSON object; its values are in force.
        Fetched,
        /// No address is set: nothing was fetched and every key reads its default.
        NotConfigured,
        /// The fetch failed (see `error`); every key reads its default.
        Failed,
    };
    Status status = Status::NotConfigured;
    std::string error;
};

class RemoteConfig : public FrameHook {
public:
    using Listener = std::function<void(const RemoteConfigResponse&)>;

    explicit RemoteConfig(Engine& engine);
    /// Stops the fetches in flight and waits for their threads.
    ~RemoteConfig() override;
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    /// Registers `listener` for the fetches started from now on. It belongs to `owner` and is
    /// dropped once `owner` is removed.
    void addFetchCompletedListener(Component& owner, Listener listener);
    /// Drops every listener of `owner`.
    void removeFetchCompletedListeners(const Component& owner);

    /// Starts a fetch from the address set now.
    void fetchConfigs(const RemoteConfigAttributes& userAttributes,
                      const RemoteConfigAttributes& appAttributes);

    /// The fetched value of `key` when it is a bool, else `defaultValue`.
    bool getBool(const std::string& key, bool defaultValue = false) const {
        return m_values.getBool(key, defaultValue);
    }
    /// The fetched value of `key` when it is a string, else `defaultValue`.
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const {
        return m_values.getString(key, defaultValue);
    }

    /// Fetches started whose end has not yet been delivered.
    std::size_t fetchesInFlight() const { return m_inFlight.size(); }
    /// Blocks until every fetch in flight has ended, or `limit` has passed; true when they all
    /// ended. Their ends still reach the listeners in a frame, as always: a script waits here so
    /// that what it sees does not depend on how fast the network answers.
    bool awaitFetches(std::chrono::milliseconds limit) const;

    /// Delivers the fetches that ended (main thread, input phase).
    void onPhase(FramePhase phase, float deltaTime) override;

    struct Shared;

private:
    struct ListenerEntry {
        std::uint64_t id;
        Ref<Component> owner;
        Listener listener;
    };
    struct Flight {
        std::uint64_t id;
        std::vector<std::uint64_t> listeners;
        std::uint64_t postedFrame;
    };
    void deliver(std::uint64_t fetchId, const RemoteConfigResponse& response);
    void finishLocally(RemoteConfigResponse response);

    Engine& m_engine;
    std::shared_ptr<Shared> m_shared;
    std::vector<ListenerEntry> m_listeners;
    std::vector<Flight> m_inFlight;
    RemoteValues m_values;
    std::uint64_t m_nextId = 1;
};

}  // namespace hunt
