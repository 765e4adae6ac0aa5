#pragma once

namespace services_server {

// An SQLite file layer over the default one that gathers the journal (WAL) frames one commit appends, a header
// and a page each, two writes apiece, and hands them to the kernel as one write with the commit's last page.
// SQLite makes a commit visible to its other connections only after that write returns, the commit fails
// when it fails, and it returns only after it: a process that dies loses nothing committed, as before. Files
// other than journals are passed through untouched.
class CoalescingWalVfs {
public:
    // The layer's name for sqlite3_open_v2, registered on first use; null when it cannot be.
    static const char* Name();
};

}  // namespace services_server
