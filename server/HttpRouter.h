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

    void Get(const std::string& pattern, Handler handler) { Add("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { Add("POST", pattern, std::move(handler)); }
    void Put(const std::string& pattern, Handler handler) { Add("PUT", pattern, std::move(handler)); }

    // Runs the endpoint of the request; 404 when no path matches, 405 (with Allow) when only the method is wrong.
    void Dispatch(HttpRequest& request, HttpResponse& response) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };

    void Add(std::string method, const std::string& pattern, Handler handler);

    std::vector<Route> routes;
};

// {"error": "..."} for a status that no endpoint filled in (unknown path, refused request).
std::string ErrorBodyFor(int status);

}  // namespace services_server
