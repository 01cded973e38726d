/*
 * Decodes the 8-bit and UTF-16LE texts of a workbook into UTF-8. setCodePage() picks the decoding
 * once per workbook, opening a GLib iconv converter from the code page to UTF-8. appendCodePage()
 * then uses it for every text, falling back to appendLatin1() when the text is plain ASCII or no
 * converter could be opened. The converter is closed by the next setCodePage() and by the
 * destructor.
 */
#include "workbook/TextDecoder.h"
#include "workbook/Utf8.h"

#include <glib.h>

#include <cerrno>
#include <string>

namespace velmora {

namespace {

// Maps a code page number to an iconv charset name; null, for the listed Windows-1252 numbers and
// any unknown one, makes setCodePage() use CP1252.
const char* charsetName(int codePage) {
    switch (codePage) {
        case 367:
        case 1252:
        case 32769:
            return nullptr;  // handled as Windows-1252
        case 437:
            return "CP437";
        case 850:
            return "CP850";
        case 874:
            return "CP874";
        case 932:
            return "CP932";
        case 936:
            return "CP936";
        case 949:
            return "CP949";
        case 950:
            return "CP950";
        case 1250:
            return "CP1250";
        case 1251:
            return "CP1251";
        case 1253:
            return "CP1253";
        case 1254:
            return "CP1254";
        case 1255:
            return "CP1255";
        case 1256:
            return "CP1256";
        case 1257:
            return "CP1257";
        case 1258:
            return "CP1258";
        case 1361:
            return "JOHAB";
        case 10000:
        case 32768:
            return "MACINTOSH";
        case 10006:
            return "MACGREEK";
        case 10007:
            return "MAC-CYRILLIC";
        case 10029:
            return "MAC-CENTRALEUROPE";
        case 10079:
            return "MAC-IS";
        case 10081:
            return "MACTURKISH";
        default:
            return nullptr;
    }
}

}  // namespace

TextDecoder::~TextDecoder() {
    if (iconv_ != nullptr) {
        g_iconv_close(static_cast<GIConv>(iconv_));
    }
}

void TextDecoder::setCodePage(int codePage) {
    if (iconv_ != nullptr) {
        g_iconv_close(static_cast<GIConv>(iconv_));
        iconv_ = nullptr;
    }
    // Code page 1200 is UTF-16; the converter opened below then goes unused.
    utf16_ = codePage == 1200;
    const char* name = charsetName(codePage);
    if (name == nullptr) {
        name = "CP1252";
    }
    GIConv cd = g_iconv_open("UTF-8", name);
    // g_iconv_open signals failure with (GIConv)-1; iconv_ then stays null and appendCodePage()
    // decodes as Latin-1.
    if (cd != reinterpret_cast<GIConv>(-1)) {
        iconv_ = cd;
    }
}

void TextDecoder::appendLatin1(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count;) {
        // Runs of ASCII, most of the text, are their own UTF-8.
        std::size_t ascii = i;
        while (ascii < count && bytes[ascii] < 0x80) {
            ++ascii;
        }
        out.append(reinterpret_cast<const char*>(bytes + i), ascii - i);
        if (ascii < count) {
            // A byte from 0x80 up is the code point of the same value: 0xE9 becomes C3 A9.
            appendUtf8(out, bytes[ascii]);
            ++ascii;
        }
        i = ascii;
    }
}

void TextDecoder::appendCodePage(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    if (utf16_) {
        // Two bytes per unit; an odd last byte is dropped.
        appendUtf16(out, bytes, count / 2, false);
        return;
    }
    bool ascii = true;
    for (std::size_t i = 0; i < count && ascii; ++i) {
        ascii = bytes[i] < 0x80;
    }
    if (ascii || iconv_ == nullptr) {
        appendLatin1(out, bytes, count);
        return;
    }
    auto cd = static_cast<GIConv>(iconv_);
    // Resets the converter's shift state so a text does not depend on the previous one.
    g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
    gchar* in = reinterpret_cast<gchar*>(const_cast<std::uint8_t*>(bytes));
    gsize inLeft = count;
    // Four output bytes per input byte plus slack; if that still fills up, E2BIG loops again with
    // the converted part already appended.
    std::string buffer(count * 4 + 16, '\0');
    while (inLeft > 0) {
        gchar* outPtr = buffer.data();
        gsize outLeft = buffer.size();
        const gsize done = g_iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), buffer.size() - outLeft);
        if (done == static_cast<gsize>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // An invalid or incomplete sequence: show one replacement, go on.
            appendUtf8(out, 0xFFFD);
            // Skips one input byte after the replacement and resets the state; an incomplete
            // sequence at the end gives one U+FFFD per remaining byte.
            ++in;
            --inLeft;
            g_iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

}  // namespace velmora
