// The services' endpoints behind the router, on an in-memory SQLite store, as any client may call them.
// Input: first byte picks method and whether to send a valid token; then "PATH?QUERY\n" and the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "server/Credentials.h"
#include "server/HttpRouter.h"
#include "server/RemoteConfigTable.h"
#include "server/ServicesApi.h"
#include "server/SqliteDocumentStorage.h"

namespace {

using namespace services_server;

// One signed-in user and the routes over one store. The constructor opens the store before adding
// the user, and the members are destroyed in reverse order, so the router and api go before the
// storage they were set up with.
struct Services {
    Services() : storage([](const std::string&) {}) {
        storage.Open(":memory:");
        api = std::make_unique<ServicesApi>(storage, RemoteConfigTable::Load("", [](const std::string&) {}), "US",
                                            [](const std::string&) {});
        api->Register(router);
        uid = *Credentials::NewUserId();
        token = *Credentials::NewToken();
        // The store gets only the token's hash; the clear token stays in this struct for the
        // Authorization header.
        storage.AddUser(uid, Credentials::HashToken(token));
    }
    SqliteDocumentStorage storage;
    std::unique_ptr<ServicesApi> api;
    HttpRouter router;
    std::string uid;
    std::string token;
};

// Turns plus signs into spaces and leaves percent escapes as they are: "a+b%20" becomes "a b%20".
std::string Decoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) out += text[i] == '+' ? ' ' : text[i];
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Shared by all inputs of a process, so what one request stores is still there for the next.
    static Services services;
    if (size == 0) return 0;
    static const char* const methods[] = {"GET", "PUT", "POST", "HEAD", "DELETE"};
    HttpRequest request;
    // The same byte also carries the header bits below: 0x11 is 17, which picks POST and sets
    // 0x10, so the valid token is sent.
    request.method = methods[data[0] % 5];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t newline = rest.find('\n');
    std::string_view target = rest.substr(0, newline);
    // Without a newline the whole rest is the target and the body is empty.
    request.body = newline == std::string_view::npos ? std::string() : std::string(rest.substr(newline + 1));
    std::size_t query = target.find('?');
    request.path = std::string(target.substr(0, query));
    // "~" stands for the signed-in user's id, so writes can reach a real document.
    for (std::size_t at = request.path.find('~'); at != std::string::npos; at = request.path.find('~')) {
        request.path.replace(at, 1, services.uid);
    }
    if (query != std::string_view::npos) {
        std::string_view params = target.substr(query + 1);
        while (!params.empty()) {
            std::size_t amp = params.find('&');
            std::string_view pair = params.substr(0, amp);
            std::size_t equals = pair.find('=');
            // A pair without an equals sign keeps its whole text as the name and gets an empty
            // value: "a=1&b" gives a with 1, then b with nothing.
            request.params.emplace_back(Decoded(pair.substr(0, equals)),
                                        equals == std::string_view::npos ? "" : Decoded(pair.substr(equals + 1)));
            params = amp == std::string_view::npos ? std::string_view() : params.substr(amp + 1);
        }
    }
    if (data[0] & 0x10) request.headers.emplace_back("Authorization", "Bearer " + services.token);
    // A second, lower-case header takes its value from the start of the raw target; with both bits
    // set the request carries two.
    if (data[0] & 0x20) request.headers.emplace_back("authorization", std::string(rest.substr(0, 80)));
    request.remoteAddress = "127.0.0.1";
    HttpResponse response;
    services.router.Dispatch(request, response);
    if (response.status < 200 || response.status > 599) __builtin_trap();
    return 0;
}
