#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the fields of one JSON object into a record, leniently: a missing key or a value of the
// wrong type leaves the field as it was (the record's default); the wrong types are noted in issues.
// The player record matches keys exactly; the game tables match them without regard to case.
class FieldReader {
public:
    FieldReader(const nlohmann::json& object, bool ignoreCase, std::vector<std::string>* issues = nullptr,
                std::string path = "");

    bool Read(std::string_view key, int& out) const;
    bool Read(std::string_view key, std::int64_t& out) const;
    bool Read(std::string_view key, double& out) const;
    bool Read(std::string_view key, float& out) const;
    bool Read(std::string_view key, bool& out) const;
    // A null keeps the default: these fields always hold a name.
    bool Read(std::string_view key, std::string& out) const;
    // A null reads as no value.
    bool Read(std::string_view key, std::optional<std::string>& out) const;
    bool Read(std::string_view key, std::vector<int>& out) const;
    bool Read(std::string_view key, std::vector<float>& out) const;
    // A stored counter: any number, held within [lowest, 2^31 - 1]; a value moved into range is noted in clamps.
    bool ReadCount(std::string_view key, int& out, int lowest = 0) const;

    // Where ReadCount notes the values it moved into range ("gold -5 -> 0"); nested readers share it.
    FieldReader& NoteClampsIn(std::vector<std::string>* clamps) {
        clamps_ = clamps;
        return *this;
    }

    template <class E>
        requires std::is_enum_v<E>
    bool Read(std::string_view key, E& out) const {
        int value = static_cast<int>(out);
        if (!Read(key, value)) return false;
        out = static_cast<E>(value);
        return true;
    }

    // A nested record (T::Read(const FieldReader&)), started from its defaults.
    template <class T>
        requires requires(T record, const FieldReader& reader) { record.Read(reader); }
    bool Read(std::string_view key, T& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        if (!value->is_object()) return Wrong(key);
        T record{};
        record.Read(Nested(*value, key));
        out = std::move(record);
        return true;
    }

    // A list of records; entries that are not objects are skipped.
    template <class T>
        requires requires(T record, const FieldReader& reader) { record.Read(reader); }
    bool Read(std::string_view key, std::vector<T>& out) const {
        const nlohmann::json* value = Find(key);
        if (!value) return false;
        if (!value->is_array()) return Wrong(key);
        std::vector<T> list;
        list.reserve(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) {
            const nlohmann::json& entry = (*value)[i];
            std::string entryPath = std::string(key) + "[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                Note(entryPath);
                continue;
            }
            T record{};
            record.Read(Nested(entry, entryPath));
            list.push_back(std::move(record));
        }
        out = std::move(list);
        return true;
    }

    // The value under key (matched as this reader matches keys), or null.
    const nlohmann::json* Find(std::string_view key) const;

private:
    FieldReader Nested(const nlohmann::json& object, std::string_view key) const;
    bool Wrong(std::string_view key) const;
    void Note(std::string_view key) const;

    const nlohmann::json& object_;
    bool ignoreCase_;
    std::vector<std::string>* issues_;
    std::vector<std::string>* clamps_ = nullptr;
    std::string path_;
};
