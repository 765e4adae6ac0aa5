/*
 * Turns HTTP requests into calls on the document storage and the results into answers. Register
 * ties the paths to the handlers, which check their input before they touch the storage; a failed
 * storage call becomes a 503 with Retry-After. Writing a document also needs a bearer token,
 * resolved through the knownTokens cache that sign-in fills, and is answered from a callback once
 * the storage reports the outcome. The leaderboard text is kept between requests under boardMutex,
 * together with the storage version it was built for.
 */
#include "server/ServicesApi.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "server/CountryNames.h"
#include "server/Credentials.h"
#include "server/HttpRouter.h"

namespace services_server {

namespace {

using Json = nlohmann::ordered_json;

// The one collection these handlers use; writes, reads, ranks and the leaderboard must name the
// same one to see each other's documents.
const char* const dataCollection = "data";
const char* const jsonType = "application/json";

const char* const probePage =
    "<!doctype html>\n<html><head><meta charset=\"utf-8\"><title>Tofu Hop services</title></head>"
    "<body><p>Tofu Hop services are up.</p></body></html>\n";

void ReplyJson(HttpResponse& response, int status, const Json& body) {
    response.status = status;
    response.SetContent(body.dump(), jsonType);
}

void ReplyError(HttpResponse& response, int status, const std::string& message) {
    ReplyJson(response, status, Json{{"error", message}});
}

// The storage failed or is out of reach (the storage has logged why); the client may try again shortly.
void ReplyStorageFailure(HttpResponse& response) {
    response.SetHeader("Retry-After", "1");
    ReplyError(response, 503, "storage unavailable");
}

// The unsigned case comes first because the JSON library also counts unsigned values as integers:
// 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass. A number
// written with a fraction, such as 5.0, is a float and is refused.
bool IsInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    }
    if (!value.is_number_integer()) return false;
    auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max();
}

// Does not check the type, and the conversion throws on a string or null. Call it only on a
// document that DocumentProblem has passed.
std::optional<std::int64_t> IntegerMember(const Json& document, const char* name) {
    auto found = document.find(name);
    if (found == document.end()) return std::nullopt;
    return found->get<std::int64_t>();
}

// Checks the members the game writes; other members pass through untouched. Empty when the document is fine.
std::string DocumentProblem(const Json& document, const std::string& uid) {
    // The types are settled before the owner comparison below, which reads "uid" as a string and
    // would throw on anything else. A member may be absent, but null counts as a wrong type.
    for (const char* name : {"uid", "displayName", "country"}) {
        auto found = document.find(name);
        if (found != document.end() && !found->is_string()) return fmt::format("\"{}\" must be a string", name);
    }
    for (const char* name : {"avatarId", "score"}) {
        auto found = document.find(name);
        if (found != document.end() && !IsInt32(*found)) return fmt::format("\"{}\" must be a 32-bit integer", name);
    }
    auto owner = document.find("uid");
    if (owner != document.end() && owner->get<std::string>() != uid) return "\"uid\" must be the document's user id";
    return std::string();
}

std::optional<std::string> StringMember(const Json& document, const char* name) {
    auto found = document.find(name);
    if (found == document.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::optional<SortField> SortFieldNamed(const std::string& name) {
    if (name == "score") return SortField::score;
    if (name == "avatarId") return SortField::avatarId;
    return std::nullopt;
}

// The whole text must be the number: for "10x" the conversion stops at the x, so `end` falls short
// and the limit is refused. Empty text and a value too large for an int come back as errors.
std::optional<int> QueryLimit(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < 1 || value > ServicesLimits::maxQueryLimit) return std::nullopt;
    return value;
}

// Compares with explicit ASCII ranges, so the result does not depend on the locale and the bytes
// of a non-ASCII letter are refused.
bool IsEventName(const std::string& name) {
    if (name.empty() || name.size() > ServicesLimits::maxEventNameLength) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

// The event batch as rows to store; an empty text in `problem` when it is well formed.
std::vector<StoredEvent> EventsOf(const Json& batch, std::string& problem) {
    std::vector<StoredEvent> events;
    // A body that is not an object gets the end iterator, so it falls into the same refusal as a
    // missing "events" member.
    auto list = batch.is_object() ? batch.find("events") : batch.end();
    if (list == batch.end() || !list->is_array() || list->empty()) {
        problem = "body must be {\"events\": [...]} with at least one event";
        return events;
    }
    if (list->size() > static_cast<size_t>(ServicesLimits::maxEventsPerBatch)) {
        problem = fmt::format("at most {} events per request", ServicesLimits::maxEventsPerBatch);
        return events;
    }
    // A batch is taken whole or not at all: one bad event returns an empty list with `problem`
    // set, even when earlier events were fine.
    for (const Json& event : *list) {
        auto name = event.is_object() ? event.find("name") : event.end();
        if (name == event.end() || !name->is_string() || !IsEventName(name->get<std::string>())) {
            problem = "every event needs a \"name\" of letters, digits and '_' (at most 40)";
            return {};
        }
        // An event without "parameters" is stored with the text {}, so each row holds a JSON
        // object.
        Json parameters = Json::object();
        auto given = event.find("parameters");
        if (given != event.end()) {
            if (!given->is_object() || given->size() > ServicesLimits::maxEventParameters) {
                problem = "\"parameters\" must be an object of at most 25 members";
                return {};
            }
            for (const auto& [key, value] : given->items()) {
                // Nested objects, arrays, true, false and null are refused here, which keeps the
                // parameters flat.
                if (!value.is_string() && !value.is_number()) {
                    problem = "event parameters must be strings or numbers";
                    return {};
                }
            }
            parameters = *given;
        }
        events.push_back(StoredEvent{name->get<std::string>(), parameters.dump()});
    }
    return events;
}

}  // namespace

// The remote-config answer is rendered once here and served unchanged from then on. The country
// name is looked up from the member, as the parameter of the same name has been moved from; this
// relies on countryCode being initialised before countryName.
ServicesApi::ServicesApi(DocumentStorage& storage, RemoteConfigTable config, std::string countryCode, LogSink log)
    : storage(storage),
      knownTokens(ServicesLimits::knownTokens, ServicesLimits::knownTokenLifetime),
      configAnswer(config.ToJson()),
      countryCode(std::move(countryCode)),
      countryName(CountryNames::NameOf(this->countryCode)),
      log(std::move(log)) {}

// The handlers hold `this`, so the object must outlive the router's use of them. The group ([^/]+)
// matches a single path segment, which the handlers read as matches[1].
void ServicesApi::Register(HttpRouter& router) {
    auto bind = [this](void (ServicesApi::*handler)(const HttpRequest&, HttpResponse&)) {
        return [this, handler](const HttpRequest& request, HttpResponse& response) { (this->*handler)(request, response); };
    };
    router.Get("/probe", bind(&ServicesApi::Probe));
    router.Get("/json.gp", bind(&ServicesApi::Geolocation));
    router.Get("/v1/config", bind(&ServicesApi::RemoteConfig));
    router.Post("/v1/auth/anonymous", bind(&ServicesApi::SignInAnonymously));
    // The one route answered later: its handler gets a callback to call with the response instead
    // of a response to fill, so the request need not hold its thread until the commit.
    router.PutLater(R"(/v1/data/([^/]+))",
                    [this](const HttpRequest& request, const HttpAnswer& answer) { PutDocument(request, answer); });
    router.Get(R"(/v1/data/([^/]+))", bind(&ServicesApi::GetDocument));
    router.Get("/v1/data", bind(&ServicesApi::QueryDocuments));
    router.Get(R"(/v1/rank/([^/]+))", bind(&ServicesApi::Rank));
    router.Get("/", bind(&ServicesApi::Leaderboard));
    router.Post("/v1/events", bind(&ServicesApi::IngestEvents));
}

void ServicesApi::Probe(const HttpRequest&, HttpResponse& response) {
    response.SetContent(probePage, "text/html");
}

// The caller's address is only echoed. The country is the one given to the constructor, the same
// for each caller, and the city and region members are present but empty.
void ServicesApi::Geolocation(const HttpRequest& request, HttpResponse& response) {
    Json answer{
        {"geoplugin_request", request.remoteAddress},
        {"geoplugin_city", ""},
        {"geoplugin_region", ""},
        {"geoplugin_regionCode", ""},
        {"geoplugin_regionName", ""},
        {"geoplugin_countryCode", countryCode},
        {"geoplugin_countryName", countryName},
    };
    ReplyJson(response, 200, answer);
}

void ServicesApi::RemoteConfig(const HttpRequest&, HttpResponse& response) {
    response.SetContent(configAnswer, jsonType);
}

// Only the token's hash goes to the storage; the token itself is in this answer alone and cannot
// be read back later.
void ServicesApi::SignInAnonymously(const HttpRequest&, HttpResponse& response) {
    std::optional<std::string> uid = Credentials::NewUserId();
    std::optional<std::string> token = Credentials::NewToken();
    if (!uid || !token) {
        log("services: the random generator failed; no user created");
        ReplyError(response, 500, "cannot create a user");
        return;
    }
    std::string tokenHash = Credentials::HashToken(*token);
    if (!storage.AddUser(*uid, tokenHash)) {
        ReplyStorageFailure(response);
        return;
    }
    // Remembered only after the storage has accepted the user, so the cache cannot vouch for a
    // user who was not stored. The first request with the new token can then skip the storage
    // lookup.
    knownTokens.Remember(tokenHash, *uid);
    log(fmt::format("services: new anonymous user {}", *uid));
    ReplyJson(response, 200, Json{{"uid", *uid}, {"token", *token}});
}

// Returns the token's user id, or an empty string once it has written the refusal into `response`;
// the caller must then return without replying again.
std::string ServicesApi::AuthorisedUser(const HttpRequest& request, HttpResponse& response) {
    if (!request.HasHeader("Authorization")) {
        response.SetHeader("WWW-Authenticate", "Bearer");
        ReplyError(response, 401, "missing Authorization: Bearer <token>");
        return std::string();
    }
    std::optional<std::string> token = Credentials::BearerToken(request.Header("Authorization"));
    // Has three states: none when the storage lookup failed, empty when the token belongs to
    // nobody, otherwise the user id.
    std::optional<std::string> owner;
    if (token) {
        std::string tokenHash = Credentials::HashToken(*token);
        owner = knownTokens.Find(tokenHash);
        if (!owner) {
            owner = storage.FindUserByTokenHash(tokenHash);
            // Unknown tokens are not remembered, so they cannot push real users out of the cache.
            if (owner && !owner->empty()) knownTokens.Remember(tokenHash, *owner);
        }
    }
    // A failed lookup gives 503 and not 401, so that an outage does not tell a client its token is
    // bad. This test must stay ahead of the next one, which reads `owner` and needs it to hold a
    // value.
    if (token && !owner) {
        ReplyStorageFailure(response);
        return std::string();
    }
    if (!token || owner->empty()) {
        response.SetHeader("WWW-Authenticate", "Bearer error=\"invalid_token\"");
        ReplyError(response, 401, "invalid token");
        return std::string();
    }
    return *owner;
}

// Gives the document ready to store, or none with the refusal already in `response`. The order
// matters: the id and the token are settled before the body is looked at, and the size is checked
// before the parser runs.
std::optional<ServicesApi::CheckedDocument> ServicesApi::CheckDocument(const HttpRequest& request,
                                                                       HttpResponse& response) {
    std::string uid = request.matches[1];
    if (!Credentials::IsUserId(uid)) {
        ReplyError(response, 400, "not a user id");
        return std::nullopt;
    }
    std::string owner = AuthorisedUser(request, response);
    if (owner.empty()) return std::nullopt;
    // A user may write only the document that carries their own id; a valid token for another id
    // gets 403, not 401.
    if (owner != uid) {
        ReplyError(response, 403, "the token belongs to another user");
        return std::nullopt;
    }
    if (request.body.size() > ServicesLimits::maxDocumentBytes) {
        ReplyError(response, 413, fmt::format("a document holds at most {} bytes", ServicesLimits::maxDocumentBytes));
        return std::nullopt;
    }
    Json document = Json::parse(request.body, nullptr, false);
    if (document.is_discarded()) {
        ReplyError(response, 400, "body is not valid JSON");
        return std::nullopt;
    }
    if (!document.is_object()) {
        ReplyError(response, 400, "a document must be a JSON object");
        return std::nullopt;
    }
    std::string problem = DocumentProblem(document, uid);
    if (!problem.empty()) {
        ReplyError(response, 400, problem);
        return std::nullopt;
    }
    // The sort keys are copied out of the document so the storage can order and list it without
    // parsing the body. A member that is absent becomes none, not zero or empty text.
    SortKeys keys{IntegerMember(document, "score"), IntegerMember(document, "avatarId"),
                  StringMember(document, "displayName"), StringMember(document, "country")};
    // The body is stored as re-serialised JSON, not as the bytes received: spacing goes, while the
    // order of members stays.
    return CheckedDocument{StoredDocument{std::move(uid), document.dump()}, std::move(keys)};
}

// Calls `answer` once on either path: at once when the checks refuse the request, otherwise from
// the storage's callback.
void ServicesApi::PutDocument(const HttpRequest& request, const HttpAnswer& answer) {
    HttpResponse response;
    std::optional<CheckedDocument> checked = CheckDocument(request, response);
    if (!checked) return answer(std::move(response));
    // A user id is letters and digits only, so it goes into the answer's text as it is.
    std::string stored = fmt::format(R"({{"id":"{}"}})", checked->document.id);
    // The document and keys are moved away here, which is why the answer text is made beforehand.
    // The callback holds its own copy of `answer` and owns `stored`, because it may run after this
    // function has returned.
    storage.PutDocumentThen(dataCollection, std::move(checked->document), std::move(checked->keys),
                            [answer, stored = std::move(stored)](bool written) {
                                // Given by the thread that commits, which may have the next commit to run.
                                HttpResponse response;
                                response.handOff = true;
                                if (written) {
                                    response.SetContent(stored, jsonType);
                                } else {
                                    ReplyStorageFailure(response);
                                }
                                answer(std::move(response));
                            });
}

// Tells two empty outcomes apart: false from the storage means it could not look and gives 503,
// while success without a document gives 404. The stored text is sent as it is, with no parsing.
void ServicesApi::GetDocument(const HttpRequest& request, HttpResponse& response) {
    std::string uid = request.matches[1];
    if (!Credentials::IsUserId(uid)) {
        ReplyError(response, 400, "not a user id");
        return;
    }
    std::optional<StoredDocument> document;
    if (!storage.GetDocument(dataCollection, uid, document)) {
        ReplyStorageFailure(response);
        return;
    }
    if (!document) {
        ReplyError(response, 404, "no document for this user");
        return;
    }
    response.SetContent(document->body, jsonType);
}

void ServicesApi::QueryDocuments(const HttpRequest& request, HttpResponse& response) {
    std::optional<SortField> field = SortFieldNamed(request.Param("orderBy"));
    if (!field) {
        ReplyError(response, 400, "orderBy must be one of: score, avatarId");
        return;
    }
    // The default applies only when the parameter is absent. A limit that is given but malformed
    // or out of range leaves none here and gets a 400, so a mistyped value is not silently
    // replaced.
    std::optional<int> limit = ServicesLimits::defaultQueryLimit;
    if (request.HasParam("limit")) limit = QueryLimit(request.Param("limit"));
    if (!limit) {
        ReplyError(response, 400, fmt::format("limit must be a whole number from 1 to {}", ServicesLimits::maxQueryLimit));
        return;
    }
    std::vector<StoredDocument> documents;
    if (!storage.QueryDocuments(dataCollection, *field, *limit, documents)) {
        ReplyStorageFailure(response);
        return;
    }
    Json list = Json::array();
    for (const StoredDocument& document : documents) {
        // The stored text is parsed again so that it nests as a JSON object; added as text it
        // would arrive as one quoted string.
        list.push_back(Json{{"id", document.id}, {"data", Json::parse(document.body, nullptr, false)}});
    }
    ReplyJson(response, 200, Json{{"documents", std::move(list)}});
}

// Returns the board as a JSON array, [] when nobody has a score, or none when the storage failed.
// The rows come from the sort keys, so the document bodies are not parsed.
std::optional<std::string> ServicesApi::BuildLeaderboard() {
    std::vector<ScoredDocument> documents;
    if (!storage.TopByScore(dataCollection, ServicesLimits::leaderboardSize, documents)) return std::nullopt;
    Json list = Json::array();
    for (const ScoredDocument& document : documents) {
        const SortKeys& fields = document.fields;
        list.push_back(Json{
            {"uid", document.id},
            {"displayName", fields.displayName.value_or("")},
            {"avatarId", fields.avatarId.value_or(0)},
            {"score", fields.score.value_or(0)},
            {"rank", static_cast<int>(list.size()) + 1},
            {"country", fields.country.value_or("unknow")},
        });
    }
    return list.dump();
}

// Serves the kept text while the storage's version is unchanged. A storage that gives no version
// turns the cache off, and the board is then built for each request.
void ServicesApi::Leaderboard(const HttpRequest&, HttpResponse& response) {
    // Read before the documents: a write landing in between makes the next request build again.
    std::optional<std::uint64_t> version = storage.LeaderboardVersion(dataCollection);
    if (version) {
        // Held only to compare and take the text, not while the board is built, so a slow storage
        // call does not block readers of the kept answer. Two requests may therefore build the
        // same board at once.
        std::lock_guard lock(boardMutex);
        if (boardVersion == version) {
            response.SetContent(boardAnswer, jsonType);
            return;
        }
    }
    std::optional<std::string> answer = BuildLeaderboard();
    if (!answer) {
        ReplyStorageFailure(response);
        return;
    }
    if (version) {
        std::lock_guard lock(boardMutex);
        // Tagged with the version read before the build. If that was 7 and a write made it 8
        // meanwhile, the text is kept under 7, and the next request sees 8 and rebuilds. A slower
        // request putting an older version back is corrected the same way.
        boardVersion = version;
        boardAnswer = *answer;
    }
    response.SetContent(std::move(*answer), jsonType);
}

void ServicesApi::Rank(const HttpRequest& request, HttpResponse& response) {
    std::string uid = request.matches[1];
    if (!Credentials::IsUserId(uid)) {
        ReplyError(response, 400, "not a user id");
        return;
    }
    std::optional<ScoreRank> place;
    if (!storage.RankByScore(dataCollection, uid, place)) {
        ReplyStorageFailure(response);
        return;
    }
    // A user whose document has no score ends up here as well as one with no document, since only
    // scored documents have a place.
    if (!place) {
        ReplyError(response, 404, "no scored document for this user");
        return;
    }
    ReplyJson(response, 200,
              Json{{"uid", uid}, {"score", place->score}, {"rank", place->rank}, {"total", place->total}});
}

// Stores nothing unless the whole batch is well formed, so a client that gets a 400 can correct
// the batch and send it again without doubling events.
void ServicesApi::IngestEvents(const HttpRequest& request, HttpResponse& response) {
    Json batch = Json::parse(request.body, nullptr, false);
    if (batch.is_discarded()) {
        ReplyError(response, 400, "body is not valid JSON");
        return;
    }
    std::string problem;
    std::vector<StoredEvent> events = EventsOf(batch, problem);
    if (!problem.empty()) {
        ReplyError(response, 400, problem);
        return;
    }
    if (!storage.AddEvents(events)) {
        ReplyStorageFailure(response);
        return;
    }
    ReplyJson(response, 200, Json{{"accepted", events.size()}});
}

}  // namespace services_server
