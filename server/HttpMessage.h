#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services_server {

// One request as the endpoints see it, whatever transport carried it.
struct HttpRequest {
    std::string method;                                        // "GET", "PUT", ...
    std::string path;                                          // percent-decoded, without the query
    std::vector<std::pair<std::string, std::string>> params;   // the query, decoded, in order
    std::vector<std::pair<std::string, std::string>> headers;  // as received
    std::string body;
    std::string remoteAddress;                                 // the peer's IP address as text
    std::vector<std::string> matches;                          // the route's captures; [0] is the whole path

    // Header names match without regard to case; the first one of that name counts.
    bool HasHeader(std::string_view name) const;
    std::string Header(std::string_view name) const;
    bool HasParam(std::string_view name) const;
    std::string Param(std::string_view name) const;
};

// The answer an endpoint fills in.
struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent by an I/O thread even when given during the endpoint's own call: the answering thread has more to do
    // for others first (the one that commits writes goes on with the next commit).
    bool handOff = false;

    void SetContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
    void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// Sends the answer of one request: called once, from any thread, during the endpoint's call or after it returned.
using HttpAnswer = std::function<void(HttpResponse)>;

}  // namespace services_server
