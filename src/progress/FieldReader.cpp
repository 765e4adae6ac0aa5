/*
 * Looks up keys in one JSON object and converts their values into typed fields. Each Read goes
 * through Find first, then checks the type, and writes to the field only once the conversion has
 * succeeded. Problems are added to lists owned by the caller, with a path that grows as nested
 * readers are created, so one list can cover a whole tree of records.
 */
#include "progress/FieldReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/JsonNumber.h"

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which bytes of non-ASCII text have where
        // char is signed; the cast prevents that.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Whole numbers only; 12.0 counts as 12, 12.5 does not.
template <class T>
bool ToInteger(const nlohmann::json& value, T& out) {
    std::optional<T> number = engine::JsonNumber::Whole<T>(value);
    if (number) out = *number;
    return number.has_value();
}

}  // namespace

// Only a reference to the object is kept, so the JSON must outlive this reader and its nested
// readers. With a null issues pointer, problems are dropped silently.
FieldReader::FieldReader(const nlohmann::json& object, bool ignoreCase, std::vector<std::string>* issues,
                         std::string path)
    : object_(object), ignoreCase_(ignoreCase), issues_(issues), path_(std::move(path)) {}

const nlohmann::json* FieldReader::Find(std::string_view key) const {
    if (!object_.is_object()) return nullptr;
    if (!ignoreCase_) {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    // An exact match wins over one that differs only in case.
    if (auto it = object_.find(key); it != object_.end()) return &*it;
    // nlohmann::json keeps its keys sorted, so if several differ only in case, the first in byte
    // order wins: a lookup of "gold" finds "GOLD" before "Gold".
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (EqualsIgnoreCase(it.key(), key)) return &*it;
    }
    return nullptr;
}

FieldReader FieldReader::Nested(const nlohmann::json& object, std::string_view key) const {
    // Paths join with dots: inside "playerEventDatas[2]", a bad "value" is noted as
    // "playerEventDatas[2].value".
    std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    FieldReader nested(object, ignoreCase_, issues_, std::move(path));
    // The constructor does not take the clamp list, so it is handed on here; without this, values
    // clamped in nested records would go unreported.
    nested.clamps_ = clamps_;
    return nested;
}

void FieldReader::Note(std::string_view key) const {
    if (issues_) issues_->push_back(path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

bool FieldReader::Wrong(std::string_view key) const {
    Note(key);
    return false;
}

bool FieldReader::Read(std::string_view key, int& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    // Wrong runs only if the conversion failed. A missing key returns false silently, while a bad
    // value returns false and is noted.
    return ToInteger(*value, out) || Wrong(key);
}

bool FieldReader::Read(std::string_view key, std::int64_t& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    return ToInteger(*value, out) || Wrong(key);
}

bool FieldReader::Read(std::string_view key, double& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    std::optional<double> number = engine::JsonNumber::Finite(*value);
    if (!number) return Wrong(key);
    out = *number;
    return true;
}

bool FieldReader::Read(std::string_view key, float& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    std::optional<float> number = engine::JsonNumber::Float(*value);
    if (!number) return Wrong(key);
    out = *number;
    return true;
}

bool FieldReader::ReadCount(std::string_view key, int& out, int lowest) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (!value->is_number()) return Wrong(key);
    double number = value->get<double>();
    if (std::isnan(number) || std::trunc(number) != number) return Wrong(key);  // whole numbers only, as above
    int clamped = 0;
    // This test must come before is_number_integer, which is also true for unsigned values.
    // Reading 2^63 or more as int64 would turn it negative, and it would end at lowest instead of
    // the maximum.
    if (value->is_number_unsigned()) {
        clamped = static_cast<int>(std::min<std::uint64_t>(value->get<std::uint64_t>(), std::numeric_limits<int>::max()));
    } else if (value->is_number_integer()) {
        clamped = static_cast<int>(std::clamp<std::int64_t>(value->get<std::int64_t>(), lowest,
                                                            std::numeric_limits<int>::max()));
    } else {
        // Clamped while still a double, because casting an out-of-range double to int is
        // undefined; 1e20 becomes 2147483647.
        clamped = static_cast<int>(std::clamp(number, static_cast<double>(lowest),
                                              static_cast<double>(std::numeric_limits<int>::max())));
    }
    // The unsigned branch limits only the top, so a lowest above 0 is enforced here.
    if (clamped < lowest) clamped = lowest;
    if (clamped != number && clamps_) {
        std::string name = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
        clamps_->push_back(fmt::format("{} {} -> {}", name, value->dump(), clamped));
    }
    out = clamped;
    return true;
}

bool FieldReader::Read(std::string_view key, bool& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    // Strictly true or false: a stored 0 or 1 is noted as wrong and the field keeps its value.
    if (!value->is_boolean()) return Wrong(key);
    out = value->get<bool>();
    return true;
}

bool FieldReader::Read(std::string_view key, std::string& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (!value->is_string()) return Wrong(key);
    out = value->get<std::string>();
    return true;
}

bool FieldReader::Read(std::string_view key, std::optional<std::string>& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (value->is_null()) {
        out.reset();
        return true;
    }
    if (!value->is_string()) return Wrong(key);
    out = value->get<std::string>();
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<int>& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (!value->is_array()) return Wrong(key);
    std::vector<int> list;
    for (const auto& entry : *value) {
        int number = 0;
        // A bad entry is dropped and the later ones move up: [4, "x", 6] gives [4, 6] and one note
        // ending in "[]", without an index.
        if (ToInteger(entry, number)) list.push_back(number); else Note(std::string(key) + "[]");
    }
    out = std::move(list);
    return true;
}

bool FieldReader::Read(std::string_view key, std::vector<float>& out) const {
    const nlohmann::json* value = Find(key);
    if (!value) return false;
    if (!value->is_array()) return Wrong(key);
    std::vector<float> list;
    for (const auto& entry : *value) {
        std::optional<float> number = engine::JsonNumber::Float(entry);
        if (number) list.push_back(*number); else Note(std::string(key) + "[]");
    }
    out = std::move(list);
    return true;
}
