/*
 * Looks up headers and query parameters by scanning the lists in order, so the first match counts.
 * Header and Param return an empty text both for a missing name and for an empty value; HasHeader
 * and HasParam tell the two apart.
 */
#include "server/HttpMessage.h"

#include <cctype>

namespace services_server {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, so each char is made unsigned first.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool HttpRequest::HasHeader(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return true;
    }
    return false;
}

std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) return value;
    }
    return std::string();
}

bool HttpRequest::HasParam(std::string_view name) const {
    // Unlike header names, parameter names must match in case too.
    for (const auto& [key, value] : params) {
        if (key == name) return true;
    }
    return false;
}

std::string HttpRequest::Param(std::string_view name) const {
    for (const auto& [key, value] : params) {
        if (key == name) return value;
    }
    return std::string();
}

}  // namespace services_server
