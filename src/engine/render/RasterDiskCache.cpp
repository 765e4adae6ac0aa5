/*
 * Keeps each picture in its own file as a 12-byte header followed by the raw RGBA bytes, and reads
 * it back by key. Key makes the name from the art's text and scale, and Load and Store turn it
 * into the same path. The files' write times serve as the record of use: Load renews them, and
 * Trim removes the oldest first. Store writes under a temporary name and renames, then keeps a
 * running byte count in stored_ so that Trim reads the folder only when needed.
 */
#include "engine/render/RasterDiskCache.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {
// The first four bytes of each file. Load refuses a file that starts otherwise, so a change of
// layout needs a new value here.
constexpr char kMagic[4] = {'T', 'R', 'G', '1'};
constexpr std::size_t kHeader = 12;  // magic, width, height (little-endian 32 bits)
// Checked before Load allocates, so a damaged header cannot ask for a huge buffer.
constexpr int kLargestSide = 16384;

// Lowest byte first, whatever the machine's order: 300 (0x012c) is written as 2c 01 00 00.
void PutUint32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// Starts from the highest byte. The unsigned cast keeps bytes from 0x80 up from being
// sign-extended over the rest of the value.
std::uint32_t GetUint32(const char* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}
}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, std::uintmax_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

// Scales that round to the same hundredth share a picture: 1.5 and 1.501 both end in 150. The
// text's length sits beside the hash, so two texts of different length never get the same key.
std::string RasterDiskCache::Key(std::string_view svgText, float scale) {
    // FNV-1a over the text, then the scale in hundredths (the cache's own rounding).
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](unsigned char byte) { hash = (hash ^ byte) * 1099511628211ull; };
    for (char c : svgText) mix(static_cast<unsigned char>(c));
    long hundredths = std::lround(scale * 100.f);
    return fmt::format("{:016x}-{}-{}", hash, svgText.size(), hundredths);
}

// Fills image only once everything has been read; on false it is left as it was.
bool RasterDiskCache::Load(const std::string& key, RgbaImage& image) const {
    if (!enabled()) return false;
    std::filesystem::path path = PathOf(key);
    std::ifstream in(path, std::ios::binary);
    char header[kHeader];
    if (!in || !in.read(header, kHeader) || std::memcmp(header, kMagic, 4) != 0) return false;
    std::uint32_t width = GetUint32(header + 4), height = GetUint32(header + 8);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return false;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // A file cut short fails here, because reading fewer bytes than asked sets the stream's fail
    // state.
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.pixels = std::move(pixels);
    // Used just now: the last to go when the folder is trimmed.
    std::error_code error;
    // A failure is ignored: the picture is loaded already, and only its place in the removal order
    // suffers.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    return true;
}

bool RasterDiskCache::Store(const std::string& key, const RgbaImage& image) {
    if (!enabled() || image.empty()) return false;
    std::uintmax_t bytes = kHeader + image.pixels.size();
    // A picture over the bound by itself could not stay, and trimming for it would push out the
    // others first.
    if (bytes > maxBytes_) return false;
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    std::filesystem::path path = PathOf(key);
    std::filesystem::path partial = path;
    partial += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        char header[kHeader];
        std::memcpy(header, kMagic, 4);
        PutUint32(header + 4, static_cast<std::uint32_t>(image.width));
        PutUint32(header + 8, static_cast<std::uint32_t>(image.height));
        out.write(header, kHeader);
        out.write(reinterpret_cast<const char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
        // Catches a file that could not be opened as well as a failed write.
        if (!out) {
            Log::Warning(fmt::format("cannot write the sprite cache file {}", partial.string()));
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    // Runs after the block above has closed the stream. Load therefore never finds a half-written
    // picture under the final name.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    // Each picture stored must not read the whole folder again: counted once, then added up.
    stored_ = stored_ ? *stored_ + bytes : Trim();
    if (*stored_ > maxBytes_) stored_ = Trim();
    return true;
}

// Counts every regular file in the folder, while Trim looks only at .rgba files. A folder that
// cannot be opened gives 0.
std::uintmax_t RasterDiskCache::SizeOnDisk() const {
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) total += it->file_size(error);
    }
    return total;
}

// With a bound of 100 and three files of 40, the total is 120: the oldest goes, 80 is left and the
// loop stops.
std::uintmax_t RasterDiskCache::Trim() {
    struct Entry {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uintmax_t bytes;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".rgba") continue;
        Entry entry{it->path(), it->last_write_time(error), it->file_size(error)};
        total += entry.bytes;
        entries.push_back(std::move(entry));
    }
    if (total <= maxBytes_) return total;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= maxBytes_) break;
        // A file that cannot be removed stays in the total, and the loop goes on to the next
        // oldest.
        if (std::filesystem::remove(entry.path, error)) total -= entry.bytes;
    }
    return total;
}

}  // namespace engine
