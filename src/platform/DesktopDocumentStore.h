#pragma once
#include <functional>
#include <optional>

#include "platform/DocumentStore.h"
#include "platform/SignInService.h"

namespace platform {

// Documents over the services: PUT/GET {base}/{collection}/{id} and
// GET {base}/{collection}?orderBy=FIELD&limit=N (answering {"documents": [{"id", "data"}, ...]}).
// Writes carry the signed-in user's token.
class DesktopDocumentStore : public DocumentStore {
public:
    // base ("http://host:port/v1") is asked afresh at every request; user gives the token for writes.
    DesktopDocumentStore(std::function<std::string()> base, std::function<std::optional<SignedInUser>()> user);

    engine::Pending<DocumentWrite> Replace(const std::string& collection, const std::string& id,
                                           const Document& document) override;
    engine::Pending<DocumentRead> Read(const std::string& collection, const std::string& id) override;
    engine::Pending<DocumentQuery> QueryDescending(const std::string& collection, const std::string& field,
                                                   int limit) override;

    // The documents of a query answer; none when it is not one.
    static std::optional<std::vector<Document>> ReadQueryAnswer(const std::string& body);

private:
    std::function<std::string()> base_;
    std::function<std::optional<SignedInUser>()> user_;
};

}  // namespace platform
