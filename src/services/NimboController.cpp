/*
 * Connects the game to remote configuration, analytics, anonymous sign-in and stored player
 * documents. Start launches two independent chains: one registers defaults, fetches, activates and
 * builds the key table, the other signs in and raises authed. The steps of each chain are linked
 * by completion callbacks that hold a Ref to the controller and test it before use. Typed readers
 * parse the table's text as JSON on each call and hand back the caller's default when the text
 * does not fit. Methods that touch the player's own document first need an id from uid().
 */
#include "services/NimboController.h"

#include <limits>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"
#include "engine/Log.h"
#include "engine/Trace.h"

using engine::Log;
using platform::FetchStatus;

std::vector<DefaultNimboRemoteConfigItem> NimboController::DefaultParamsFrom(const platform::Settings& settings) {
    std::vector<DefaultNimboRemoteConfigItem> items;
    for (auto& [key, value] : settings.remoteConfigDefaults) items.push_back({key, value});
    return items;
}

// The choice is made on each call, so assigning remoteConfigService affects the next call; the
// other three accessors work the same way.
platform::RemoteConfigService& NimboController::RemoteConfig() {
    return remoteConfigService ? *remoteConfigService : platform::RemoteConfigService::Installed();
}

platform::AnalyticsService& NimboController::Analytics() {
    return analyticsService ? *analyticsService : platform::AnalyticsService::Installed();
}

platform::SignInService& NimboController::auth() const {
    return signInService ? *signInService : platform::SignInService::Installed();
}

platform::DocumentStore& NimboController::db() const {
    return documentStore ? *documentStore : platform::DocumentStore::Installed();
}

// Neither call waits for the other, so sign-in may finish before or after the key table is built.
// With no defaults the first call does nothing and sign-in still runs.
void NimboController::Start() {
    SetDefault();
    InitAuth();
}

void NimboController::InitRemoteConfig() { SetDefault(); }

void NimboController::InitAuth() {
    // A kept user needs no request: authed is already true when this call returns, and
    // SignInComplete is not involved.
    if (std::optional<platform::SignedInUser> user = auth().CurrentUser()) {
        Log::Info("Last Authen User ID: " + user->uid);
        authed = true;
        engine::Trace::Emit("auth", {{"uid", user->uid}, {"reused", true}});
        return;
    }
    engine::Ref<NimboController> self(this);
    auth().SignInAnonymously().OnComplete([self](const platform::SignInResult& result) {
        if (self) self->SignInComplete(result);
    });
}

// Raises authed on success alone. After a cancel or an error the flag keeps its value, and
// RankingController::StartUp, which waits for it, does not go on.
void NimboController::SignInComplete(const platform::SignInResult& result) {
    switch (result.outcome) {
        case platform::SignInOutcome::Canceled:
            Log::Error("SignInAnonymouslyAsync was canceled.");
            return;
        case platform::SignInOutcome::Failed:
            Log::Error("SignInAnonymouslyAsync encountered an error: " + result.error);
            return;
        case platform::SignInOutcome::Succeeded:
            break;
    }
    // A success that carries no user still counts as signed in, with an empty id in the log and
    // trace. Code that needs an id must therefore test uid() and not rely on authed.
    std::string id = result.user ? result.user->uid : std::string();
    authed = true;
    Log::Info("Authen User ID: " + id);
    engine::Trace::Emit("auth", {{"uid", id}, {"reused", false}});
}

// Asks the service every time and keeps no copy, so the answer follows the service's current user
// while authed stays as it was.
std::optional<std::string> NimboController::uid() const {
    std::optional<platform::SignedInUser> user = auth().CurrentUser();
    if (!user) return std::nullopt;
    return user->uid;
}

void NimboController::SignOut() {
    auth().SignOut();
    Log::Debug("Done");
}

engine::Pending<bool> NimboController::SetData(const platform::Document& map, std::function<void()> callback) {
    engine::Pending<bool> written;
    std::optional<std::string> id = uid();
    // The result handed back is already completed with false, so a caller waiting on it is not
    // left hanging; callback is dropped.
    if (!id) {
        Log::Info("no signed-in user: the document is not written");
        written.Complete(false);
        return written;
    }
    db().Replace(kCollection, *id, map).OnComplete([map, callback, written](const platform::DocumentWrite& result) {
        if (!result.ok) {
            Log::Info(result.error);
            written.Complete(false);
            return;
        }
        // The replace handler turns invalid UTF-8 into a replacement character. With the default
        // handler dump would throw here, and neither callback nor the result would be reached.
        Log::Debug("Your data has been push to server: " +
                  map.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        // The callback goes first, so its effects are in place by the time the result is
        // completed.
        if (callback) callback();
        written.Complete(true);
    });
    return written;
}

void NimboController::GetData() {
    engine::Ref<NimboController> self(this);
    db().QueryDescending(kCollection, "score", 10).OnComplete([self](const platform::DocumentQuery& result) {
        if (!self) return;
        // A failed query leaves data and vormFetched as they were.
        if (!result.ok) {
            Log::Info("There is exception " + result.error);
            return;
        }
        for (auto& document : result.documents) self->data.push_back(document);
        self->vormFetched = true;
    });
}

void NimboController::GetSelfData() {
    std::optional<std::string> id = uid();
    if (!id) return;
    engine::Ref<NimboController> self(this);
    db().Read(kCollection, *id).OnComplete([self](const platform::DocumentRead& result) {
        if (!result.ok) Log::Info(result.error);
        // A read can succeed and still find no document; selfData and vormSelfFetched then keep
        // their earlier values.
        if (!self || !result.exists) return;
        self->selfData = result.document;
        self->vormSelfFetched = true;
    });
}

void NimboController::SetDefault() {
    // With no defaults the chain ends here: no fetch is started from this call, so no key table
    // follows from it.
    if (defaultParams.empty()) return;
    platform::RemoteConfigDefaults defaults;
    std::set<std::string> seen;
    for (auto& item : defaultParams) {
        // insert reports false in second for a key already seen. Defaults a=1, b=2, a=3 are
        // registered as a=1, b=2, in list order.
        if (!seen.insert(item.key).second) {
            Log::Error(fmt::format("Nimbo Remoteconfig - repeated default key {}; the first value is kept", item.key));
            continue;
        }
        defaults.emplace_back(item.key, item.value);
    }
    engine::Ref<NimboController> self(this);
    // The outcome of registering the defaults is not looked at: the fetch starts anyway.
    RemoteConfig().SetDefaults(defaults).OnComplete([self](bool) {
        if (self) self->FetchDataAsync();
    });
}

engine::Pending<FetchStatus> NimboController::FetchDataAsync() {
    Log::Debug("FetchDataAsync");
    engine::Ref<NimboController> self(this);
    auto pending = RemoteConfig().Fetch(0);
    // The status passed in is ignored because FetchComplete asks the service for the last one.
    // This callback is attached before the result is returned, hence ahead of any the caller adds.
    pending.OnComplete([self](FetchStatus) {
        if (self) self->FetchComplete();
    });
    return pending;
}

// Each of the three statuses leads to GenerateKeys, so readers get a table even without a fresh
// answer. Success takes a detour through Activate, which has to complete before the keys are read
// for the fetched values to count.
void NimboController::FetchComplete() {
    Log::Debug("FetchComplete");
    switch (RemoteConfig().LastFetchStatus()) {
        case FetchStatus::Success: {
            engine::Ref<NimboController> self(this);
            RemoteConfig().Activate().OnComplete([self](bool) {
                if (self) self->GenerateKeys();
            });
            break;
        }
        case FetchStatus::Failure:
            Log::Error("Fetch failed!");
            GenerateKeys();
            break;
        case FetchStatus::Pending:
            Log::Error("Fetch pending!");
            GenerateKeys();
            break;
    }
}

void NimboController::GenerateKeys() {
    // The table is built once; a later fetch runs through the same chain but stops here and
    // changes no entry.
    if (keysGenerated) return;
    platform::RemoteConfigService& service = RemoteConfig();
    for (const std::string& key : service.Keys()) {
        std::string value = service.GetValue(key);
        remoteConfigs[key] = value;
        Log::Debug("Nimbo Remoteconfig - Add: " + key + " - " + value);
    }
    // Listeners run with the table filled but before keysGenerated turns true.
    OnGeneratedKeys.Invoke();
    keysGenerated = true;
}

// The pointer leads into remoteConfigs. Adding other keys does not move a std::map entry, but
// erasing this one would leave the pointer dangling.
const std::string* NimboController::Find(const std::string& key) const {
    auto found = remoteConfigs.find(key);
    return found == remoteConfigs.end() ? nullptr : &found->second;
}

namespace {
// An absent key and malformed text both become a discarded value, which fails every type test in
// the readers below. The final false turns off exceptions, so bad server text cannot throw from
// here.
nlohmann::json Parse(const std::string* text) {
    if (!text) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(*text, nullptr, false);
}
}  // namespace

// Accepts the JSON words true and false only: the texts 1 and "true" in quotes both give
// defaultValue.
template <>
bool NimboController::GetRemoteConfig<bool>(const std::string& key, bool defaultValue) const {
    nlohmann::json json = Parse(Find(key));
    return json.is_boolean() ? json.get<bool>() : defaultValue;
}

template <>
int NimboController::GetRemoteConfig<int>(const std::string& key, int defaultValue) const {
    std::optional<int> value = engine::JsonNumber::Integer<int>(Parse(Find(key)));
    return value ? *value : defaultValue;
}

// One element that is not a string rejects the whole list: ["a", 2] gives defaultValue, not a list
// with just a. An empty array is a valid answer and gives an empty list.
template <>
std::vector<std::string> NimboController::GetRemoteConfig<std::vector<std::string>>(
    const std::string& key, std::vector<std::string> defaultValue) const {
    nlohmann::json json = Parse(Find(key));
    if (!json.is_array()) return defaultValue;
    std::vector<std::string> list;
    for (auto& element : json) {
        if (!element.is_string()) return defaultValue;
        list.push_back(element.get<std::string>());
    }
    return list;
}

template <>
AdConfigParam NimboController::GetRemoteConfig<AdConfigParam>(const std::string& key, AdConfigParam defaultValue) const {
    auto param = AdConfigParam::FromJson(Parse(Find(key)));
    return param ? *param : defaultValue;
}

void NimboController::TrackEvent(const std::string& eventName) { Analytics().LogEvent(eventName, {}); }

void NimboController::TrackEvent(const std::string& eventName, const std::string& parameterName,
                                 const std::string& parameterValue) {
    Analytics().LogEvent(eventName, {{parameterName, parameterValue}});
}

void NimboController::TrackEvent(const std::string& eventName, const std::string& parameterName, int parameterValue) {
    // A single number goes out as an integer, whereas numbers in the list overload below go out as
    // double.
    Analytics().LogEvent(eventName, {{parameterName, static_cast<long long>(parameterValue)}});
}

void NimboController::TrackEvent(const std::string& eventName, const std::vector<Parameter>& parameters) {
    std::vector<platform::AnalyticsParameter> converted;
    for (auto& [name, value] : parameters) {
        if (auto* text = std::get_if<std::string>(&value)) {
            converted.push_back({name, *text});
        } else {
            // Parameter holds either a string or a double, so once the string test fails this get
            // finds its double.
            converted.push_back({name, std::get<double>(value)});
        }
    }
    Analytics().LogEvent(eventName, converted);
}
