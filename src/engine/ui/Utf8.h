#pragma once
#include <cstddef>
#include <string>

namespace engine::ui {

// Code points of UTF-8 text; malformed bytes, overlong forms and surrogates are skipped.
std::u32string DecodeUtf8(const std::string& utf8);
std::string EncodeUtf8(const std::u32string& codes);
// The length in 16-bit text units: characters beyond the basic plane count twice.
std::size_t Utf16Length(const std::string& utf8);

}  // namespace engine::ui
