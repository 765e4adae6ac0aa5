/*
 * Reads, replaces and queries documents over HTTP and reports each result through a Pending. Each
 * operation checks its names first, then asks for the current base address, and Replace also needs
 * a signed-in user. Refused calls go through FailNextFrame, so callers handle local failures and
 * server errors the same way. The answer handlers capture the Pending and not the store, so they
 * do not depend on its lifetime.
 */
#include "platform/DesktopDocumentStore.h"

#include <fmt/format.h>

#include "engine/MainThreadDispatcher.h"
#include "engine/net/WebRequest.h"

namespace platform {

namespace {

constexpr std::size_t kMaxNameLength = 64;

// Collections, fields and ids go into addresses: letters, digits and '_' only.
bool IsName(const std::string& name) {
    // The length limit is in bytes, and an empty name is refused because it would leave a gap in
    // the address path.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!allowed) return false;
    }
    return true;
}

template <class T>
engine::Pending<T> FailNextFrame(std::string error) {
    engine::Pending<T> pending;
    // Completion is posted rather than done here, so the caller has the Pending before it
    // completes. The captured copy and the returned one stand for the same result.
    engine::MainThreadDispatcher::Post([pending, error = std::move(error)] {
        T result;
        result.error = error;
        pending.Complete(std::move(result));
    });
    return pending;
}

// "the services answered 403: the token belongs to another user", or the transport's own error.
std::string Problem(const engine::WebResponse& answer) {
    if (!answer.answered()) return answer.error.empty() ? "no answer from the services" : answer.error;
    // Parsing with exceptions off turns malformed text into a discarded value, which is not an
    // object. The message is then missing and the plain status text below is used.
    nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    auto message = body.is_object() ? body.find("error") : body.end();
    if (message != body.end() && message->is_string()) {
        return fmt::format("the services answered {}: {}", answer.status, message->get<std::string>());
    }
    return fmt::format("the services answered {}", answer.status);
}

}  // namespace

DesktopDocumentStore::DesktopDocumentStore(std::function<std::string()> base,
                                           std::function<std::optional<SignedInUser>()> user)
    : base_(std::move(base)), user_(std::move(user)) {}

engine::Pending<DocumentWrite> DesktopDocumentStore::Replace(const std::string& collection, const std::string& id,
                                                             const Document& document) {
    if (!IsName(collection) || !IsName(id)) return FailNextFrame<DocumentWrite>("not a collection or document name");
    // The user is asked at each write, so a changed token or a sign-out takes effect with the next
    // call.
    std::optional<SignedInUser> user = user_();
    if (!user) return FailNextFrame<DocumentWrite>("no signed-in user to write as");
    std::string base = base_();
    if (base.empty()) return FailNextFrame<DocumentWrite>("no services to write to");
    engine::WebRequest request;
    request.method = "PUT";
    request.url = base + "/" + collection + "/" + id;
    // Invalid UTF-8 in a string is replaced, where the default dump would throw.
    request.body = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    request.headers.push_back("Authorization: Bearer " + user->token);
    engine::Pending<DocumentWrite> pending;
    request.Send().OnComplete([pending](const engine::WebResponse& answer) {
        DocumentWrite result;
        result.ok = answer.IsSuccess();
        if (!result.ok) result.error = Problem(answer);
        pending.Complete(std::move(result));
    });
    return pending;
}

engine::Pending<DocumentRead> DesktopDocumentStore::Read(const std::string& collection, const std::string& id) {
    if (!IsName(collection) || !IsName(id)) return FailNextFrame<DocumentRead>("not a collection or document name");
    std::string base = base_();
    if (base.empty()) return FailNextFrame<DocumentRead>("no services to read from");
    engine::Pending<DocumentRead> pending;
    engine::WebRequest::Get(base + "/" + collection + "/" + id).OnComplete([pending](const engine::WebResponse& answer) {
        DocumentRead result;
        // A missing document counts as a successful read: ok is set without an error, and the
        // document stays as constructed. Callers tell it from a found one by exists.
        if (answer.answered() && answer.status == 404) {
            result.ok = true;
        } else if (!answer.IsSuccess()) {
            result.error = Problem(answer);
        } else {
            result.document = Document::parse(answer.body, nullptr, false);
            // Valid JSON is not enough: an answer like [1, 2] parses but is not an object, so it
            // is reported as an error.
            result.ok = result.document.is_object();
            result.exists = result.ok;
            if (!result.ok) {
                // Drops the discarded or non-object value, so a failed read does not hand it on.
                result.document = Document();
                result.error = "the services' answer is not a document";
            }
        }
        pending.Complete(std::move(result));
    });
    return pending;
}

// All or nothing: one entry without an object under "data" rejects the whole answer, while an
// empty list gives an empty vector. Entries keep their order and their ids are left out. For
// example, {"documents": [{"id": "a", "data": {"n": 1}}]} gives one document, {"n": 1}.
std::optional<std::vector<Document>> DesktopDocumentStore::ReadQueryAnswer(const std::string& body) {
    Document answer = Document::parse(body, nullptr, false);
    // For a non-object, end() stands in for "not found", so the next line covers both cases.
    auto list = answer.is_object() ? answer.find("documents") : answer.end();
    if (list == answer.end() || !list->is_array()) return std::nullopt;
    std::vector<Document> documents;
    for (auto& entry : *list) {
        auto data = entry.is_object() ? entry.find("data") : entry.end();
        if (data == entry.end() || !data->is_object()) return std::nullopt;
        documents.push_back(*data);
    }
    return documents;
}

engine::Pending<DocumentQuery> DesktopDocumentStore::QueryDescending(const std::string& collection,
                                                                     const std::string& field, int limit) {
    if (!IsName(collection) || !IsName(field) || limit < 1) {
        return FailNextFrame<DocumentQuery>("not a collection, field or limit");
    }
    std::string base = base_();
    if (base.empty()) return FailNextFrame<DocumentQuery>("no services to ask");
    // The checked names hold letters, digits and underscores alone, so they need no escaping in
    // the address.
    std::string url = fmt::format("{}/{}?orderBy={}&limit={}", base, collection, field, limit);
    engine::Pending<DocumentQuery> pending;
    engine::WebRequest::Get(url).OnComplete([pending](const engine::WebResponse& answer) {
        DocumentQuery result;
        if (!answer.IsSuccess()) {
            result.error = Problem(answer);
        } else if (auto documents = ReadQueryAnswer(answer.body)) {
            result.ok = true;
            result.documents = std::move(*documents);
        } else {
            // A successful status with an unreadable body still fails, so callers can tell it from
            // a query that found nothing.
            result.error = "the services' answer is not a list of documents";
        }
        pending.Complete(std::move(result));
    });
    return pending;
}

}  // namespace platform
