#pragma once
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "server/HttpMessage.h"

namespace services_server {

// Maps method and path to the endpoint that answers. Paths are whole-path regular expressions; their
// groups land in HttpRequest::matches. HEAD is answered as GET without the body.
class HttpRouter {
public:
    using Handler = std::function<void(const HttpRequest&, HttpResponse&)>;
    // An endpoint that answers through `answer`, possibly after it returned and from another thread.
    using LaterHandler = std::function<void(const HttpRequest&, const HttpAnswer& answer)>;

    void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler), nullptr); }
    void Post(const std::string& pattern, Handler handler) { Add("POST", pattern, std::move(handler), nullptr); }
    void Put(const std::string& pattern, Handler handler) { Add("PUT", pattern, std::move(handler), nullptr); }
    void PutLater(const std::string& pattern, LaterHandler handler) { Add("PUT", pattern, nullptr, std::move(handler)); }

    // Runs the endpoint of the request; 404 when no path matches, 405 (with Allow) when only the method is wrong.
    void Dispatch(HttpRequest& request, const HttpAnswer& answer) const;
    // The same, waiting for an endpoint that answers later.
    void Dispatch(HttpRequest& request, HttpResponse& response) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;  // or
        LaterHandler later;
    };

    void Add(std::string method, const std::string& pattern, Handler handler, LaterHandler later);

    std::vector<Route> routes;
};

// {"error": "..."} for a status that no endpoint filled in (unknown path, refused request).
std::string ErrorBodyFor(int status);

}  // namespace services_server
