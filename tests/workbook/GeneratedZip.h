#pragma once

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "OdsFixtures.h"

namespace velmora::test {

// A member too large to build in memory, written to the archive as libzip
// asks for it: `head`, then `count` units that `unit` appends, then `tail`.
struct MembreGenere {
    std::string nom;
    std::string head;
    std::uint64_t count = 0;
    std::function<void(std::uint64_t, std::string&)> unit;
    std::string tail;
};

namespace detail {

struct Generation {
    MembreGenere membre;
    int phase = 0;  // 0 head, 1 units, 2 tail, 3 done
    std::uint64_t next = 0;
    std::string pending;
    std::size_t used = 0;

    void refill() {
        pending.clear();
        used = 0;
        if (phase == 0) {
            pending = membre.head;
            phase = 1;
        } else if (phase == 1) {
            while (next < membre.count && pending.size() < (256u << 10)) {
                membre.unit(next++, pending);
            }
            if (next == membre.count) {
                phase = 2;
            }
        } else if (phase == 2) {
            pending = membre.tail;
            phase = 3;
        }
    }
};

inline zip_int64_t generate(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
    auto* g = static_cast<Generation*>(state);
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            g->phase = 0;
            g->next = 0;
            g->pending.clear();
            g->used = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* out = static_cast<char*>(data);
            zip_uint64_t done = 0;
            while (done < length) {
                if (g->used == g->pending.size()) {
                    if (g->phase == 3) {
                        break;
                    }
                    g->refill();
                    continue;
                }
                const std::size_t n = static_cast<std::size_t>(
                    std::min<zip_uint64_t>(length - done, g->pending.size() - g->used));
                std::memcpy(out + done, g->pending.data() + g->used, n);
                g->used += n;
                done += n;
            }
            return static_cast<zip_int64_t>(done);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT:
            zip_stat_init(static_cast<zip_stat_t*>(data));
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            std::memset(data, 0, 2 * sizeof(int));
            return 2 * sizeof(int);
        case ZIP_SOURCE_FREE:
            delete g;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
    }
}

}  // namespace detail

// An archive of the members in order, then the generated ones (deflated at
// the fastest level: the test's time goes into the reader, not here).
inline void ecrireZipGenere(const std::string& chemin, const std::vector<MembreZip>& membres,
                            const std::vector<MembreGenere>& generes) {
    int err = 0;
    zip_t* z = zip_open(chemin.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z == nullptr) {
        throw std::runtime_error("cannot create " + chemin);
    }
    const auto add = [&](const std::string& nom, zip_source_t* s, bool stored) {
        const zip_int64_t i = s == nullptr ? -1 : zip_file_add(z, nom.c_str(), s, 0);
        if (i < 0) {
            zip_source_free(s);
            zip_discard(z);
            throw std::runtime_error("cannot add " + nom);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(i),
                                 stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, stored ? 0 : 1);
    };
    for (const MembreZip& m : membres) {
        add(m.nom, zip_source_buffer(z, m.contenu.data(), m.contenu.size(), 0), m.stored);
    }
    for (const MembreGenere& m : generes) {
        auto* state = new detail::Generation;
        state->membre = m;
        zip_source_t* s = zip_source_function(z, detail::generate, state);
        if (s == nullptr) {
            delete state;
        }
        add(m.nom, s, false);
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("cannot write " + chemin);
    }
}

// Units of markup that deflate about 300 to 1: alike enough to make a small
// file, varied enough to pass as no ZIP bomb. `a` and `b` are two forms of
// one unit; one in 128 is picked at random.
inline std::function<void(std::uint64_t, std::string&)> unitesVariees(std::string a,
                                                                      std::string b) {
    return [a = std::move(a), b = std::move(b), state = std::uint64_t{20}](
               std::uint64_t i, std::string& out) mutable {
        if (i % 128 == 0) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            out += (state >> 63) != 0 ? b : a;
        } else {
            out += a;
        }
    };
}

}  // namespace velmora::test
