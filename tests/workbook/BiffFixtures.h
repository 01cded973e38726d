#pragma once

// BIFF8 workbook streams and the compound (OLE2) file around them, built
// byte by byte for the faults an independent writer never makes: a record
// split where a writer would not split it, an index past its table, a
// damaged header field.
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::testing {

using Octets = std::vector<std::uint8_t>;

inline void poser16(Octets& o, std::uint16_t v) {
    o.push_back(static_cast<std::uint8_t>(v & 0xFF));
    o.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void poser32(Octets& o, std::uint32_t v) {
    poser16(o, static_cast<std::uint16_t>(v & 0xFFFF));
    poser16(o, static_cast<std::uint16_t>(v >> 16));
}

inline void ecrire32(Octets& o, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        o[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

// One record: type, size, body.
inline Octets enregistrement(std::uint16_t type, const Octets& corps) {
    Octets o;
    poser16(o, type);
    poser16(o, static_cast<std::uint16_t>(corps.size()));
    o.insert(o.end(), corps.begin(), corps.end());
    return o;
}

// A BIFF8 workbook stream of one worksheet "Sheet1": the globals end with
// `sst` (whole records, CONTINUEs included, or nothing), the worksheet holds
// the `cellules` records.
inline Octets fluxBiff8(const Octets& sst, const Octets& cellules) {
    const auto bof = [](std::uint16_t kind) {
        Octets corps;
        poser16(corps, 0x0600);
        poser16(corps, kind);
        corps.resize(16, 0);
        return enregistrement(0x0809, corps);
    };
    const Octets eof = enregistrement(0x000A, {});
    Octets globals = bof(0x0005);
    globals.insert(globals.end(), sst.begin(), sst.end());
    Octets boundsheet;
    poser32(boundsheet, 0);  // the worksheet's offset, set below
    const std::string nom = "Sheet1";
    boundsheet.insert(boundsheet.end(), {0, 0, static_cast<std::uint8_t>(nom.size()), 0});
    boundsheet.insert(boundsheet.end(), nom.begin(), nom.end());
    const std::size_t position = globals.size() + 4;
    Octets b = enregistrement(0x0085, boundsheet);
    globals.insert(globals.end(), b.begin(), b.end());
    globals.insert(globals.end(), eof.begin(), eof.end());
    ecrire32(globals, position, static_cast<std::uint32_t>(globals.size()));
    Octets flux = globals;
    const Octets debut = bof(0x0010);
    flux.insert(flux.end(), debut.begin(), debut.end());
    flux.insert(flux.end(), cellules.begin(), cellules.end());
    flux.insert(flux.end(), eof.begin(), eof.end());
    return flux;
}

// A LABELSST record: the cell (0-based) refers to shared string `index`.
inline Octets labelSst(std::uint16_t ligne, std::uint16_t colonne, std::uint32_t index) {
    Octets corps;
    poser16(corps, ligne);
    poser16(corps, colonne);
    poser16(corps, 15);
    poser32(corps, index);
    return enregistrement(0x00FD, corps);
}

// A compound file (version 3, 512-byte sectors) holding `flux` as the stream
// "Workbook", padded to 4096 bytes so that it lives in ordinary sectors:
// sector 0 is the FAT, the stream follows, the directory comes last.
inline Octets fichierOle2(Octets flux) {
    if (flux.size() < 4096) {
        flux.resize(4096, 0);
    }
    const std::uint32_t taille = static_cast<std::uint32_t>(flux.size());
    flux.resize((flux.size() + 511) / 512 * 512, 0);
    const auto secteursFlux = static_cast<std::uint32_t>(flux.size() / 512);
    const std::uint32_t secteurRepertoire = 1 + secteursFlux;
    constexpr std::uint32_t kFin = 0xFFFFFFFE;
    constexpr std::uint32_t kLibre = 0xFFFFFFFF;

    Octets o;
    o.insert(o.end(), {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
    o.resize(24, 0);
    poser16(o, 0x003E);
    poser16(o, 3);
    poser16(o, 0xFFFE);
    poser16(o, 9);
    poser16(o, 6);
    o.resize(0x2C, 0);  // reserved, then the directory's sector count (0x28)
    poser32(o, 1);      // FAT sectors
    poser32(o, secteurRepertoire);
    poser32(o, 0);
    poser32(o, 4096);  // mini stream cutoff
    poser32(o, kFin);  // no mini FAT
    poser32(o, 0);
    poser32(o, kFin);  // no DIFAT sectors
    poser32(o, 0);
    poser32(o, 0);  // the FAT is sector 0
    while (o.size() < 512) {
        poser32(o, kLibre);
    }

    Octets fat;
    poser32(fat, 0xFFFFFFFD);
    for (std::uint32_t s = 1; s <= secteursFlux; ++s) {
        poser32(fat, s == secteursFlux ? kFin : s + 1);
    }
    poser32(fat, kFin);
    while (fat.size() < 512) {
        poser32(fat, kLibre);
    }
    o.insert(o.end(), fat.begin(), fat.end());
    o.insert(o.end(), flux.begin(), flux.end());

    const auto entree = [](const std::string& nom, std::uint8_t type, std::uint32_t enfant,
                           std::uint32_t debut, std::uint32_t octets) {
        Octets e;
        for (const char c : nom) {
            poser16(e, static_cast<std::uint8_t>(c));
        }
        e.resize(64, 0);
        poser16(e, nom.empty() ? 0 : static_cast<std::uint16_t>(2 * nom.size() + 2));
        e.push_back(type);
        e.push_back(1);  // black
        poser32(e, kLibre);
        poser32(e, kLibre);
        poser32(e, enfant);
        e.resize(0x74, 0);
        poser32(e, debut);
        poser32(e, octets);
        poser32(e, 0);
        return e;
    };
    const Octets racine = entree("Root Entry", 5, 1, kFin, 0);
    const Octets classeur = entree("Workbook", 2, kLibre, 1, taille);
    const Octets vide = entree("", 0, kLibre, 0, 0);
    for (const Octets* e : {&racine, &classeur, &vide, &vide}) {
        o.insert(o.end(), e->begin(), e->end());
    }
    return o;
}

}  // namespace velmora::testing
