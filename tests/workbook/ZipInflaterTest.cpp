// Large members are inflated piece by piece (ZipArchive::Stream for the
// .xlsx parts, ods::ZipMemberStream for content.xml): every piece size gives
// back the member's bytes, and damaged deflated data is refused, never read
// short. The archives are written byte by byte here so that each kind of
// damage can be made.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "workbook/ErreurClasseur.h"
#include "workbook/ZipArchive.h"
#include "workbook/ods/ZipMemberStream.h"

namespace velmora {
namespace {

// Text that deflates well, a stretch of noise that deflate stores as it is
// (a stored block inside the stream), then text again: about 2.3 MB.
std::string contenu() {
    std::string out;
    std::uint64_t state = 7;
    const auto hasard = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state >> 33);
    };
    for (int i = 0; i < 40000; ++i) {
        out += "<row r=\"" + std::to_string(i) + "\"><c t=\"n\"><v>" + std::to_string(hasard()) +
               "</v></c></row>\n";
    }
    for (int i = 0; i < 200000; ++i) {
        out += static_cast<char>(hasard() & 0xFF);
    }
    out.append(100000, 'x');
    return out;
}

std::string deflater(const std::string& bytes) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    std::string out(libdeflate_deflate_compress_bound(c, bytes.size()), '\0');
    out.resize(libdeflate_deflate_compress(c, bytes.data(), bytes.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

void le16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void le32(std::string& out, std::uint32_t v) {
    le16(out, v & 0xFFFF);
    le16(out, v >> 16);
}

// A one-member archive as its directory describes it: `packed` is the raw
// deflated data, `size` and `crc` what the directory claims of the member.
std::vector<std::uint8_t> archive(const std::string& name, const std::string& packed,
                                  std::uint32_t size, std::uint32_t crc) {
    // The fields the local header and the directory entry share, from
    // "version needed" on.
    std::string header;
    le16(header, 20);  // version needed
    le16(header, 0);   // flags
    le16(header, 8);   // deflate
    le16(header, 0);   // time
    le16(header, 0x21);
    le32(header, crc);
    le32(header, static_cast<std::uint32_t>(packed.size()));
    le32(header, size);
    le16(header, static_cast<std::uint32_t>(name.size()));
    le16(header, 0);  // extra field
    std::string zip;
    le32(zip, 0x04034b50);
    zip += header + name + packed;
    const auto directory = static_cast<std::uint32_t>(zip.size());
    le32(zip, 0x02014b50);
    le16(zip, 20);  // version made by
    zip += header;
    le16(zip, 0);  // comment
    le16(zip, 0);  // disk
    le16(zip, 0);  // internal attributes
    le32(zip, 0);  // external attributes
    le32(zip, 0);  // local header offset
    zip += name;
    const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directory;
    le32(zip, 0x06054b50);
    le16(zip, 0);
    le16(zip, 0);
    le16(zip, 1);
    le16(zip, 1);
    le32(zip, directorySize);
    le32(zip, directory);
    le16(zip, 0);
    return {zip.begin(), zip.end()};
}

using Lecteur = std::function<std::string(const std::vector<std::uint8_t>&, std::size_t)>;

std::string parArchive(const std::vector<std::uint8_t>& zip, std::size_t piece) {
    const ZipArchive archive(zip.data(), zip.size(), "z.xlsx");
    const auto stream = archive.openStream("part.xml");
    std::string out;
    std::vector<char> buffer(piece);
    for (std::size_t got; (got = stream->read(buffer.data(), piece)) > 0;) {
        out.append(buffer.data(), got);
    }
    return out;
}

std::string parFlux(const std::vector<std::uint8_t>& zip, std::size_t piece) {
    ods::ZipMemberStream stream(zip.data(), zip.size(), "z.ods", "part.xml");
    std::string out;
    std::vector<char> buffer(piece);
    for (std::size_t got; (got = stream.read(buffer.data(), piece)) > 0;) {
        out.append(buffer.data(), got);
    }
    return out;
}

struct Voie {
    const char* name;
    Lecteur lire;
};

class Inflation : public ::testing::TestWithParam<Voie> {};

TEST_P(Inflation, EveryPieceSizeGivesTheMemberBack) {
    const std::string bytes = contenu();
    const std::string packed = deflater(bytes);
    const auto crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    const auto zip = archive("part.xml", packed, static_cast<std::uint32_t>(bytes.size()), crc);
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{4093}, std::size_t{1} << 20, std::size_t{4} << 20}) {
        if (piece == 1) {
            // A byte at a time over the first and last 64 kB only: the
            // whole member that way takes too long.
            const std::string small = bytes.substr(0, 1 << 16) + bytes.substr(bytes.size() - 4096);
            const std::string smallPacked = deflater(small);
            const auto smallZip =
                archive("part.xml", smallPacked, static_cast<std::uint32_t>(small.size()),
                        libdeflate_crc32(0, small.data(), small.size()));
            EXPECT_EQ(GetParam().lire(smallZip, piece), small) << "pieces of " << piece;
            continue;
        }
        EXPECT_EQ(GetParam().lire(zip, piece), bytes) << "pieces of " << piece;
    }
}

TEST_P(Inflation, DamagedDataIsRefused) {
    const std::string bytes = contenu();
    const std::string packed = deflater(bytes);
    const auto crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    const auto size = static_cast<std::uint32_t>(bytes.size());
    std::string flipped = packed;
    flipped[flipped.size() / 3] = static_cast<char>(flipped[flipped.size() / 3] ^ 0x55);
    struct Cas {
        const char* name;
        std::vector<std::uint8_t> zip;
        const char* expected;
    };
    const std::vector<Cas> cases = {
        {"wrong CRC", archive("part.xml", packed, size, crc ^ 1), "CRC error"},
        {"data cut short", archive("part.xml", packed.substr(0, packed.size() / 2), size, crc),
         "is damaged"},
        {"a byte changed", archive("part.xml", flipped, size, crc), "is damaged"},
        {"larger than declared", archive("part.xml", packed, size - 1, crc), "is damaged"},
        {"smaller than declared", archive("part.xml", packed, size + 1, crc), "is damaged"},
        {"not deflate at all", archive("part.xml", std::string(4096, '\xFF'), size, crc),
         "is damaged"},
    };
    for (const Cas& c : cases) {
        try {
            const std::string got = GetParam().lire(c.zip, 1 << 20);
            ADD_FAILURE() << c.name << ": read " << got.size() << " bytes";
        } catch (const ErreurClasseur& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("part.xml"), std::string::npos) << c.name << ": " << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Zip, Inflation,
                         ::testing::Values(Voie{"archiveStream", parArchive},
                                           Voie{"memberStream", parFlux}),
                         [](const ::testing::TestParamInfo<Voie>& v) {
                             return std::string(v.param.name);
                         });

}  // namespace
}  // namespace velmora
