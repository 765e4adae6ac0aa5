/*
 * Draws the named skins of two skeletons and the SVG files of two folders into one labelled PNG
 * grid. Write first gathers a flat list of entries, sorted naturally within each group, then sizes
 * the sheet to fit and draws entry i into cell i. An unreadable skeleton or a failed write is
 * logged and gives false.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/render/skeleton/ContactSheet.h"
#include "engine/render/skeleton/SkeletonData.h"

namespace {

constexpr int kColumns = 10;
constexpr int kCell = 150;

// When skeleton is set, label is also the name of the skin to draw; when it is null, svg is used
// and label is only the caption.
struct Entry {
    std::shared_ptr<const engine::SkeletonData> skeleton;  // a skin of it, or
    std::string svg;                                        // an SVG file
    std::string label;
};

// "cat_2" before "cat_10".
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            // Whole digit runs are compared as numbers: after the equal "cat_", 2 is less than 10,
            // although '2' sorts after '1' as a character. A run must fit an unsigned long long,
            // or stoull throws.
            std::size_t endA = a.find_first_not_of("0123456789", i), endB = b.find_first_not_of("0123456789", j);
            unsigned long long numberA = std::stoull(a.substr(i, endA - i)), numberB = std::stoull(b.substr(j, endB - j));
            if (numberA != numberB) return numberA < numberB;
            i = endA == std::string::npos ? a.size() : endA;
            j = endB == std::string::npos ? b.size() : endB;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string has run out, so the one with less left comes first: "cat" before "cat_2".
    return a.size() - i < b.size() - j;
}

std::vector<std::string> SvgFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // The error_code overload makes a missing folder produce an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".svg") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end(), NaturalLess);
    return files;
}

// Every skin but the bare "default" one.
void AddSkins(std::vector<Entry>& entries, const std::shared_ptr<const engine::SkeletonData>& data) {
    std::vector<std::string> names;
    for (const auto& skin : data->skins) {
        if (skin.name != "default") names.push_back(skin.name);
    }
    std::sort(names.begin(), names.end(), NaturalLess);
    for (auto& name : names) entries.push_back({data, {}, name});
}

}  // namespace

bool Gallery::Write(const std::string& pngPath, const std::string& assetsRoot) {
    auto cat = engine::SkeletonData::LoadFromFile(assetsRoot + "/skeletons/cat.json");
    auto tofu = engine::SkeletonData::LoadFromFile(assetsRoot + "/skeletons/tofu.json");
    if (cat->IsEmpty() || tofu->IsEmpty()) {
        engine::Log::Error(fmt::format("gallery: the cat or tofu skeleton under {} cannot be read", assetsRoot));
        return false;
    }
    std::vector<Entry> entries;
    AddSkins(entries, cat);
    AddSkins(entries, tofu);
    for (const char* folder : {"IconShop", "flag"}) {
        for (auto& file : SvgFilesIn(std::filesystem::path(assetsRoot) / folder)) {
            // The path is stored relative to the assets root, which the rasterizer is given
            // separately: a file "us.svg" in the flag folder becomes "flag/us.svg" with the label
            // "flag/us".
            std::string name = std::filesystem::path(file).filename().string();
            entries.push_back({nullptr, std::string(folder) + "/" + name,
                               std::string(folder) + "/" + std::filesystem::path(file).stem().string()});
        }
    }
    // Rounds up so that a partly filled last row is counted: 23 entries give (23 + 9) / 10 = 3
    // rows.
    int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
    ContactSheet sheet(kColumns, rows, kCell, "Tofu Hop: cats, blocks, icons and flags");
    engine::SkeletonRasterizer rasterizer(assetsRoot);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        int cell = static_cast<int>(i);
        if (entry.skeleton) {
            engine::Skeleton skeleton(entry.skeleton);
            skeleton.SetSkin(entry.label);
            sheet.DrawSkeleton(rasterizer, skeleton, cell, entry.label);
        } else {
            sheet.DrawSvg(rasterizer, entry.svg, cell, entry.label);
        }
    }
    if (!sheet.Write(pngPath)) {
        engine::Log::Error(fmt::format("gallery: cannot write {}", pngPath));
        return false;
    }
    engine::Log::Info(fmt::format("gallery: {} entries written to {}", entries.size(), pngPath));
    return true;
}
