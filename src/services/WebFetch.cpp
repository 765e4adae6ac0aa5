/*
 * Reduces a web answer to its body, completing with the empty string on failure, so a caller
 * cannot tell failure from an empty body.
 */
#include "services/WebFetch.h"

#include "engine/net/WebRequest.h"

engine::Pending<std::string> WebFetch::GetHtml(const std::string& url) {
    engine::Pending<std::string> result;
    engine::WebRequest::Get(url).OnComplete([result](const engine::WebResponse& answer) {
        bool success = answer.answered() && answer.status >= 200 && answer.status <= 298;
        result.Complete(success ? answer.body : std::string());
    });
    return result;
}
