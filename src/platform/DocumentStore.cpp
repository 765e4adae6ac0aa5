/*
 * Holds the one document store the game uses and builds the desktop one at the first request if
 * none was installed.
 */
#include "platform/DocumentStore.h"

#include "platform/DesktopDocumentStore.h"
#include "platform/Settings.h"

namespace platform {

namespace {
std::shared_ptr<DocumentStore>& DocumentStoreSlot() {
    static std::shared_ptr<DocumentStore> service;
    return service;
}
}  // namespace

DocumentStore& DocumentStore::Installed() {
    auto& service = DocumentStoreSlot();
    if (!service) {
        // The url and the user are passed as functions, so neither is looked up while the store is
        // being built.
        service = std::make_shared<DesktopDocumentStore>([] { return Settings::Shared().DocumentsUrl(); },
                                                         [] { return SignInService::Installed().CurrentUser(); });
    }
    return *service;
}

// Installing null makes the next Installed() build the desktop store again.
void DocumentStore::Install(std::shared_ptr<DocumentStore> service) { DocumentStoreSlot() = std::move(service); }

}  // namespace platform
