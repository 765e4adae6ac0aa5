#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/Pending.h"

namespace platform {

using Document = nlohmann::ordered_json;

struct DocumentWrite {
    bool ok = false;
    std::string error;  // why it failed
};

struct DocumentRead {
    bool ok = false;      // the store answered
    bool exists = false;  // and holds the document
    Document document;
    std::string error;
};

struct DocumentQuery {
    bool ok = false;
    std::vector<Document> documents;  // in the store's order
    std::string error;
};

// The cloud document store: documents by id in named collections. Writes are made as the signed-in
// user. Completions arrive on the main thread.
class DocumentStore {
public:
    virtual ~DocumentStore() = default;

    // Replaces the whole document.
    virtual engine::Pending<DocumentWrite> Replace(const std::string& collection, const std::string& id,
                                                   const Document& document) = 0;
    virtual engine::Pending<DocumentRead> Read(const std::string& collection, const std::string& id) = 0;
    // At most limit documents ordered by a numeric field, highest first.
    virtual engine::Pending<DocumentQuery> QueryDescending(const std::string& collection, const std::string& field,
                                                           int limit) = 0;

    // The store the game uses; a desktop one over the services when none was installed.
    static DocumentStore& Installed();
    static void Install(std::shared_ptr<DocumentStore> service);
};

}  // namespace platform
