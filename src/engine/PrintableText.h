#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Text from outside (request paths, names, headers, plug-in messages) made safe for one log line:
// control characters, bytes that are not UTF-8 and the invisible direction marks become escapes
// (\n, \x1b, \u202e), so that nothing can end a line early, forge another or drive the terminal.
// Printable text passes unchanged, and escaping twice changes nothing more.
struct PrintableText {
    static std::string Escape(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        std::size_t i = 0;
        while (i < text.size()) {
            unsigned char byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x20 && byte < 0x7f) {
                out += static_cast<char>(byte);
                ++i;
            } else if (byte < 0x80) {
                AppendControl(out, byte);
                ++i;
            } else {
                std::size_t length = 0;
                char32_t code = Decode(text.substr(i), length);
                if (length == 0) {
                    AppendHex(out, "\\x", byte, 2);
                    ++i;
                } else if (IsInvisibleControl(code)) {
                    AppendHex(out, "\\u", code, 4);
                    i += length;
                } else {
                    out.append(text.substr(i, length));
                    i += length;
                }
            }
        }
        return out;
    }

private:
    static void AppendControl(std::string& out, unsigned char byte) {
        switch (byte) {
            case '\n': out += "\\n"; return;
            case '\r': out += "\\r"; return;
            case '\t': out += "\\t"; return;
            default: AppendHex(out, "\\x", byte, 2);
        }
    }

    static void AppendHex(std::string& out, const char* prefix, std::uint32_t value, int digits) {
        static const char hex[] = "0123456789abcdef";
        out += prefix;
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xf];
    }

    // C1 controls, line and paragraph separators, and the marks that reorder text on screen.
    static bool IsInvisibleControl(char32_t code) {
        return (code >= 0x80 && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
               (code >= 0x200b && code <= 0x200f) || (code >= 0x202a && code <= 0x202e) ||
               (code >= 0x2066 && code <= 0x2069) || code == 0xfeff;
    }

    // One well-formed UTF-8 sequence at the start of text; length 0 when there is none.
    static char32_t Decode(std::string_view text, std::size_t& length) {
        length = 0;
        unsigned char lead = static_cast<unsigned char>(text[0]);
        std::size_t size = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (size == 0 || lead > 0xf4 || text.size() < size) return 0;
        char32_t code = lead & (0x7f >> size);
        for (std::size_t k = 1; k < size; ++k) {
            unsigned char next = static_cast<unsigned char>(text[k]);
            if ((next & 0xc0) != 0x80) return 0;
            code = (code << 6) | (next & 0x3f);
        }
        static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[size] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
        length = size;
        return code;
    }
};

}  // namespace engine
