/*
 * Finds the endpoint for a request by trying the routes in the order they were added, and answers
 * itself when none fits. The first route that matches both path and method wins. The callback form
 * of Dispatch does the work, and the blocking form waits on it. Routes are read without a lock, so
 * they have to be added before several threads dispatch.
 */
#include "server/HttpRouter.h"

#include <future>

#include <nlohmann/json.hpp>

namespace services_server {

namespace {

const char* ReasonOf(int status) {
    switch (status) {
        case 400: return "bad request";
        case 404: return "no such endpoint";
        case 405: return "method not allowed";
        case 408: return "request timed out";
        case 413: return "request body too large";
        case 414: return "request line too long";
        case 431: return "request headers too large";
        case 503: return "server busy";
        default: return status >= 500 ? "internal error" : "request refused";
    }
}

}  // namespace

std::string ErrorBodyFor(int status) {
    return nlohmann::json{{"error", ReasonOf(status)}}.dump();
}

void HttpRouter::Add(std::string method, const std::string& pattern, Handler handler, LaterHandler later) {
    routes.push_back(Route{std::move(method), std::regex(pattern), std::move(handler), std::move(later)});
}

void HttpRouter::Dispatch(HttpRequest& request, const HttpAnswer& answer) const {
    // The conditional yields a temporary string in both cases, and the reference keeps it alive to
    // the end of the call.
    const std::string& method = request.method == "HEAD" ? std::string("GET") : request.method;
    std::string allowed;
    for (const Route& route : routes) {
        std::smatch found;
        if (!std::regex_match(request.path, found, route.pattern)) continue;
        if (route.method != method) {
            // The path fits but the method does not: a DELETE on a path with GET and PUT routes
            // collects "GET, PUT" and ends as 405.
            allowed += (allowed.empty() ? "" : ", ") + route.method;
            continue;
        }
        // found refers into request.path and ends with this pass, so the captures are copied.
        request.matches.assign(found.begin(), found.end());
        if (route.later) return route.later(request, answer);
        HttpResponse response;
        route.handler(request, response);
        return answer(std::move(response));
    }
    HttpResponse response;
    response.status = allowed.empty() ? 404 : 405;
    if (!allowed.empty()) response.SetHeader("Allow", allowed);
    response.SetContent(ErrorBodyFor(response.status), "application/json");
    answer(std::move(response));
}

void HttpRouter::Dispatch(HttpRequest& request, HttpResponse& response) const {
    // The promise lives on this stack, which works because get() blocks until the answer is set;
    // an endpoint that never answers blocks the caller for good.
    std::promise<HttpResponse> answered;
    std::future<HttpResponse> answer = answered.get_future();
    Dispatch(request, [&answered](HttpResponse given) { answered.set_value(std::move(given)); });
    response = answer.get();
}

}  // namespace services_server
