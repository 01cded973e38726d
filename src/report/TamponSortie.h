#pragma once

#include <charconv>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

namespace velmora::ecriture {

// Length of the valid UTF-8 sequence at s[i] (i < s.size()), or 0.
inline std::size_t LongueurUtf8(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned minimum = 0;
    if (b < 0x80) {
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    unsigned code = b & (0xFFu >> (len + 1));
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (c & 0x3Fu);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return len;
}

// The writers' output: bytes gathered in one large buffer and handed to the
// stream a few megabytes at a time, rather than one small insertion a token.
class Tampon {
public:
    explicit Tampon(std::ostream& out) : out_(out) { texte_.reserve(kTaille + kTaille / 8); }
    Tampon(const Tampon&) = delete;
    Tampon& operator=(const Tampon&) = delete;

    Tampon& operator<<(std::string_view s) {
        texte_.append(s);
        return *this;
    }
    Tampon& operator<<(char c) {
        texte_.push_back(c);
        return *this;
    }
    Tampon& operator<<(int n) {
        char buf[16];
        const auto fin = std::to_chars(buf, buf + sizeof buf, n).ptr;
        texte_.append(buf, static_cast<std::size_t>(fin - buf));
        return *this;
    }
    std::string& texte() { return texte_; }
    // Called between cells: hands the buffer over once it is large.
    void peutVider() {
        if (texte_.size() >= kTaille) {
            vider();
        }
    }
    void vider() {
        out_.write(texte_.data(), static_cast<std::streamsize>(texte_.size()));
        texte_.clear();
    }

private:
    static constexpr std::size_t kTaille = std::size_t{4} << 20;
    std::ostream& out_;
    std::string texte_;
};

}  // namespace velmora::ecriture
