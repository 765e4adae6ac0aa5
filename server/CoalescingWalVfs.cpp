/*
 * Registers an SQLite file layer that wraps the default one and joins the many small writes of a
 * write-ahead log into fewer, larger ones. Name registers it on first use and Open places a File
 * in front of each wrapped file. For a journal, Write collects adjoining bytes in memory and Flush
 * hands them down when a commit's last page arrives, when the buffer is full, or when another call
 * needs the file's true contents. Files of other kinds pass straight through.
 */
#include "server/CoalescingWalVfs.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace services_server {

namespace {

// Beyond this much gathered, the frames go out before more are taken (a commit of many pages). The default layer
// writes less than 128 KiB at a time.
constexpr std::size_t maxGathered = 64 * 1024;

sqlite3_vfs* below = nullptr;  // the default layer this one wraps
// SQLite keeps a pointer to this after registration, so it must live as long as the process.
sqlite3_vfs layer;

// A journal frame is a 24-byte header, then the page. The header's bytes 4-7 hold the database's size in pages
// after the commit in a commit's last frame, and zero in the others; the journal's own header is 32 bytes.
constexpr int frameHeaderBytes = 24;

// SQLite sees only base, which must stay the first member for Of's cast to hold. The gathered
// bytes are one unbroken run of at most maxGathered bytes.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool journal;
    sqlite3_int64 commitPageAt;  // where the page of the commit header just written goes; -1 when none
    std::vector<char> gathered;
    // File offset of the first gathered byte; it means something only while gathered is not empty.
    sqlite3_int64 gatheredAt;
};

File* Of(sqlite3_file* file) {
    return reinterpret_cast<File*>(file);
}

// The buffer is emptied even when the write fails, so the error is reported once, by the call that
// caused the flush, and the bytes are not sent again.
int Flush(File* file) {
    if (file->gathered.empty()) return SQLITE_OK;
    int result = file->real->pMethods->xWrite(file->real, file->gathered.data(),
                                              static_cast<int>(file->gathered.size()), file->gatheredAt);
    file->gathered.clear();
    return result;
}

sqlite3_int64 GatheredEnd(const File* file) {
    return file->gatheredAt + static_cast<sqlite3_int64>(file->gathered.size());
}

int Close(sqlite3_file* handle) {
    File* file = Of(handle);
    int flushed = Flush(file);
    int result = file->real->pMethods->xClose(file->real);
    // SQLite owns the memory of the handle, so the destructor is called by hand to release the
    // vector.
    file->~File();
    return flushed != SQLITE_OK ? flushed : result;
}

int Read(sqlite3_file* handle, void* data, int amount, sqlite3_int64 offset) {
    File* file = Of(handle);
    // True when the two half-open ranges overlap. With bytes 32 to 4152 gathered, a read at 56
    // flushes first, while one starting at 4152 goes straight down.
    if (!file->gathered.empty() && offset < GatheredEnd(file) && offset + amount > file->gatheredAt) {
        if (int result = Flush(file); result != SQLITE_OK) return result;
    }
    return file->real->pMethods->xRead(file->real, data, amount, offset);
}

int Write(sqlite3_file* handle, const void* data, int amount, sqlite3_int64 offset) {
    File* file = Of(handle);
    if (!file->journal) return file->real->pMethods->xWrite(file->real, data, amount, offset);
    const char* bytes = static_cast<const char*>(data);
    bool follows = !file->gathered.empty() && offset == GatheredEnd(file);
    bool endsCommit = file->commitPageAt == offset;
    // The mark serves for one write only, so it is compared above before being cleared here.
    file->commitPageAt = -1;
    if (amount == frameHeaderBytes && (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0) {
        // A commit's header: its page comes next, unless SQLite is writing the header again with new checksums
        // (after pages written twice in one transaction), which nothing follows.
        file->commitPageAt = offset + frameHeaderBytes;
        // The header does not extend the gathered run, so it goes out at once, after any older
        // bytes. The mark stays set: with the header at 32 the page is expected at 56, starts a
        // run of its own there and is flushed by the return below.
        if (!follows) {
            if (int result = Flush(file); result != SQLITE_OK) return result;
            return file->real->pMethods->xWrite(file->real, data, amount, offset);
        }
    }
    if (!file->gathered.empty() && offset >= file->gatheredAt && offset + amount <= GatheredEnd(file)) {
        // A page of this transaction written again in place.
        std::memcpy(file->gathered.data() + (offset - file->gatheredAt), bytes, static_cast<std::size_t>(amount));
    } else if (static_cast<std::size_t>(amount) > maxGathered) {
        // Older bytes go down first, so that where the ranges overlap the newer write ends on top.
        if (int result = Flush(file); result != SQLITE_OK) return result;
        return file->real->pMethods->xWrite(file->real, data, amount, offset);
    } else {
        // A gap or a full buffer starts a new run. With 4096-byte pages a frame takes 4120 bytes:
        // fifteen frames and the next header make 61824, and the page after that would pass 65536,
        // so it opens the next run.
        if (!follows || file->gathered.size() + static_cast<std::size_t>(amount) > maxGathered) {
            if (int result = Flush(file); result != SQLITE_OK) return result;
            file->gatheredAt = offset;
        }
        file->gathered.insert(file->gathered.end(), bytes, bytes + amount);
    }
    // The commit's last page: the frames reach the kernel before SQLite makes them visible to other
    // connections, and a failure is the commit's.
    return endsCommit ? Flush(file) : SQLITE_OK;
}

int Truncate(sqlite3_file* handle, sqlite3_int64 size) {
    File* file = Of(handle);
    // Flushing after the cut instead could make the file grow again.
    if (int result = Flush(file); result != SQLITE_OK) return result;
    return file->real->pMethods->xTruncate(file->real, size);
}

int Sync(sqlite3_file* handle, int flags) {
    File* file = Of(handle);
    // Bytes still in memory would not be covered by the sync below.
    if (int result = Flush(file); result != SQLITE_OK) return result;
    return file->real->pMethods->xSync(file->real, flags);
}

int FileSize(sqlite3_file* handle, sqlite3_int64* size) {
    File* file = Of(handle);
    // The wrapped file does not know of gathered bytes, so its size would come out too small.
    if (int result = Flush(file); result != SQLITE_OK) return result;
    return file->real->pMethods->xFileSize(file->real, size);
}

int Lock(sqlite3_file* handle, int level) {
    return Of(handle)->real->pMethods->xLock(Of(handle)->real, level);
}

int Unlock(sqlite3_file* handle, int level) {
    return Of(handle)->real->pMethods->xUnlock(Of(handle)->real, level);
}

int CheckReservedLock(sqlite3_file* handle, int* reserved) {
    return Of(handle)->real->pMethods->xCheckReservedLock(Of(handle)->real, reserved);
}

int FileControl(sqlite3_file* handle, int operation, void* argument) {
    File* file = Of(handle);
    if (int result = Flush(file); result != SQLITE_OK) return result;
    return file->real->pMethods->xFileControl(file->real, operation, argument);
}

int SectorSize(sqlite3_file* handle) {
    return Of(handle)->real->pMethods->xSectorSize(Of(handle)->real);
}

int DeviceCharacteristics(sqlite3_file* handle) {
    return Of(handle)->real->pMethods->xDeviceCharacteristics(Of(handle)->real);
}

int ShmMap(sqlite3_file* handle, int region, int size, int extend, void volatile** mapped) {
    return Of(handle)->real->pMethods->xShmMap(Of(handle)->real, region, size, extend, mapped);
}

int ShmLock(sqlite3_file* handle, int offset, int count, int flags) {
    return Of(handle)->real->pMethods->xShmLock(Of(handle)->real, offset, count, flags);
}

void ShmBarrier(sqlite3_file* handle) {
    Of(handle)->real->pMethods->xShmBarrier(Of(handle)->real);
}

int ShmUnmap(sqlite3_file* handle, int deleteFlag) {
    return Of(handle)->real->pMethods->xShmUnmap(Of(handle)->real, deleteFlag);
}

int Fetch(sqlite3_file* handle, sqlite3_int64 offset, int amount, void** page) {
    return Of(handle)->real->pMethods->xFetch(Of(handle)->real, offset, amount, page);
}

int Unfetch(sqlite3_file* handle, sqlite3_int64 offset, void* page) {
    return Of(handle)->real->pMethods->xUnfetch(Of(handle)->real, offset, page);
}

// Filled by position, so the entries must keep the order of SQLite's own structure.
const sqlite3_io_methods methods = {
    3,         Close,    Read,     Write,      Truncate, Sync,    FileSize, Lock,    Unlock,
    CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
    ShmUnmap,  Fetch,    Unfetch,
};

// The wrapped file sits right after ours, aligned for any type.
constexpr int realOffset = static_cast<int>((sizeof(File) + alignof(std::max_align_t) - 1) /
                                            alignof(std::max_align_t) * alignof(std::max_align_t));

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags) {
    // The handle is raw memory of szOsFile bytes from SQLite, so the File has to be constructed in
    // place before its vector can be used.
    auto* file = new (handle) File{};
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(handle) + realOffset);
    file->journal = (flags & SQLITE_OPEN_WAL) != 0;
    file->commitPageAt = -1;
    // Zeroing makes a null pMethods mean that the wrapped layer set nothing up, which the test
    // below relies on.
    std::memset(file->real, 0, static_cast<std::size_t>(below->szOsFile));
    int result = below->xOpen(below, name, file->real, flags, outFlags);
    if (result != SQLITE_OK || !file->real->pMethods) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        file->~File();
        // SQLite calls xClose only when pMethods is set; null keeps it away from the File just
        // destroyed.
        handle->pMethods = nullptr;
        return result != SQLITE_OK ? result : SQLITE_CANTOPEN;
    }
    // Every method below needs the wrapped file's third version (shared memory, memory mapping).
    if (file->real->pMethods->iVersion < 3) file->journal = false;
    handle->pMethods = &methods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    // The wrapped layer's functions get their own structure, not ours, here and in the calls that
    // follow.
    return below->xDelete(below, name, syncDirectory);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
    return below->xAccess(below, name, flags, result);
}

int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return below->xFullPathname(below, name, size, out);
}

void* DlOpen(sqlite3_vfs*, const char* name) {
    return below->xDlOpen(below, name);
}

void DlError(sqlite3_vfs*, int size, char* message) {
    below->xDlError(below, size, message);
}

void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return below->xDlSym(below, library, symbol);
}

void DlClose(sqlite3_vfs*, void* library) {
    below->xDlClose(below, library);
}

int Randomness(sqlite3_vfs*, int size, char* out) {
    return below->xRandomness(below, size, out);
}

int Sleep(sqlite3_vfs*, int microseconds) {
    return below->xSleep(below, microseconds);
}

int CurrentTime(sqlite3_vfs*, double* now) {
    return below->xCurrentTime(below, now);
}

int GetLastError(sqlite3_vfs*, int size, char* message) {
    return below->xGetLastError ? below->xGetLastError(below, size, message) : 0;
}

int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return below->xCurrentTimeInt64(below, now);
}

bool Register() {
    below = sqlite3_vfs_find(nullptr);
    // The 64-bit clock came with version 2 of the structure, so the version is tested before that
    // field is read.
    if (!below || below->iVersion < 2 || !below->xCurrentTimeInt64) return false;
    layer = sqlite3_vfs{.iVersion = 2,
                        .szOsFile = realOffset + below->szOsFile,
                        .mxPathname = below->mxPathname,
                        .pNext = nullptr,
                        .zName = "tofu-coalescing-wal",
                        .pAppData = nullptr,
                        .xOpen = Open,
                        .xDelete = Delete,
                        .xAccess = Access,
                        .xFullPathname = FullPathname,
                        .xDlOpen = DlOpen,
                        .xDlError = DlError,
                        .xDlSym = DlSym,
                        .xDlClose = DlClose,
                        .xRandomness = Randomness,
                        .xSleep = Sleep,
                        .xCurrentTime = CurrentTime,
                        .xGetLastError = GetLastError,
                        .xCurrentTimeInt64 = CurrentTimeInt64,
                        .xSetSystemCall = nullptr,
                        .xGetSystemCall = nullptr,
                        .xNextSystemCall = nullptr};
    // The zero leaves the default layer in place; only connections that ask for this one by name
    // use it.
    return sqlite3_vfs_register(&layer, 0) == SQLITE_OK;
}

}  // namespace

const char* CoalescingWalVfs::Name() {
    // Initialised once, even with several threads calling, so a failed registration is not tried
    // again. The null then returned makes sqlite3_open_v2 use the default layer.
    static const bool registered = Register();
    return registered ? layer.zName : nullptr;
}

}  // namespace services_server
