/*
 * Converts between UTF-8 bytes and code points, and counts UTF-16 units by decoding first.
 * Decoding drops what it cannot accept, so encoding a decoded string may give fewer bytes than
 * went in.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

// Decodes UTF-8, skipping malformed bytes.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        if (length == 0 || i + length > s.size()) {
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: the mask is 0x1f for two bytes, 0x0f for three and 0x07
        // for four.
        char32_t code = length == 1 ? c : c & (0xff >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(s[i + k]);
            if ((next >> 6) != 0x2) valid = false;
            code = (code << 6) | (next & 0x3f);
        }
        bool overlong = (length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (valid && !overlong && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff)) out.push_back(code);
        // A broken sequence advances one byte, so in E2 41 42 the letters A and B survive.
        // Well-formed but refused sequences, such as surrogates, are skipped whole.
        i += valid ? length : 1;
    }
    return out;
}

std::string EncodeUtf8(const std::u32string& codes) {
    std::string out;
    for (char32_t c : codes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (char32_t c : DecodeUtf8(utf8)) units += c >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace engine::ui
