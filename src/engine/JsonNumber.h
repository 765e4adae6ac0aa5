#pragma once
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace engine {

// Numbers read from outside (files, the network, plug-ins), checked against the target type before any
// conversion: a value that does not fit gives none instead of undefined behaviour.
struct JsonNumber {
    // An integer-typed JSON number within T (25; not 25.0, 25.5 or "25").
    template <class T>
    static std::optional<T> Integer(const nlohmann::json& value) {
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(number);
        }
        if (!value.is_number_integer()) return std::nullopt;
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) return std::nullopt;
        return static_cast<T>(number);
    }

    // Integer, or a float without a fraction (12.0 counts as 12, 12.5 does not), within T.
    template <class T>
    static std::optional<T> Whole(const nlohmann::json& value) {
        if (!value.is_number_float()) return Integer<T>(value);
        double number = value.get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number) return std::nullopt;
        // -min is a power of two, exact in a double; max of a 64-bit type is not.
        if (number < static_cast<double>(std::numeric_limits<T>::min()) ||
            number >= -static_cast<double>(std::numeric_limits<T>::min())) {
            return std::nullopt;
        }
        return static_cast<T>(number);
    }

    // Any finite number (1e400 parses as infinity).
    static std::optional<double> Finite(const nlohmann::json& value) {
        if (!value.is_number()) return std::nullopt;
        double number = value.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        return number;
    }

    // A finite number within float range.
    static std::optional<float> Float(const nlohmann::json& value) {
        std::optional<double> number = Finite(value);
        if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(*number);
    }
};

}  // namespace engine
