/*
 * Downloads one file over https with libcurl and retries. TelechargerFichier refuses any non-https
 * address, then sets up a single curl handle with its limits and calls Essai until one attempt
 * succeeds or the retries run out. Each Essai gives EcrireCorps a Reception through
 * CURLOPT_WRITEDATA: the descriptor of a RemplacementFichier, the bytes counted so far and the
 * size limit. The target is replaced only after a complete, non-HTML 200 response. Progression
 * calls the caller's Patienter during transfers.
 */
#include "update/TelechargementMaj.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "app/Emplacements.h"
#include "app/Parametres.h"
#include "update/OptionCurl.h"
#include "workbook/FichierVoisin.h"

#ifndef VELMORA_UPDATE_URL
#error "VELMORA_UPDATE_URL must be defined by the build"
#endif

namespace velmora {

const std::string_view kUrlMiseAJour = VELMORA_UPDATE_URL;

namespace {

struct LibererCurl {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct LibererListe {
    void operator()(curl_slist* liste) const { curl_slist_free_all(liste); }
};

bool EstHttps(const std::string& url) {
    static const std::string kPrefixe = "https://";
    if (url.size() <= kPrefixe.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kPrefixe.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != kPrefixe[i]) {
            return false;
        }
    }
    return true;
}

void InitialiserCurl() {
    // A function-local static, so curl_global_init runs only once; a failed result is thrown again
    // on every later call.
    static const CURLcode etat = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (etat != CURLE_OK) {
        throw std::runtime_error(std::string("Initialisation du client HTTP impossible : ") +
                                 curl_easy_strerror(etat));
    }
}

bool EstHtml(CURL* curl) {
    char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) != CURLE_OK || type == nullptr) {
        return false;
    }
    std::string texte(type);
    for (char& c : texte) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    // A prefix test, so "text/html; charset=utf-8" counts as HTML.
    return texte.rfind("text/html", 0) == 0;
}

// Where one attempt writes its body, and what it has received.
struct Reception {
    CURL* curl = nullptr;
    int fd = -1;
    // Bytes received so far in this attempt; compared with `max` before each write.
    std::uint64_t recu = 0;
    std::uint64_t max = 0;
};

// The body goes to a descriptor; returning less than given aborts the
// transfer: an HTML page, a body past the size limit, a failed write.
size_t EcrireCorps(char* donnees, size_t taille, size_t nombre, void* cible) {
    auto& reception = *static_cast<Reception*>(cible);
    const size_t total = taille * nombre;
    // Tested only on the first non-empty chunk. By then the response headers, and so the
    // Content-Type, have arrived.
    if (reception.recu == 0 && total > 0 && EstHtml(reception.curl)) {
        return 0;
    }
    // The count is raised before writing, so the chunk that would pass `max` is never written.
    // With max 100, chunks of 60 and 50 stop at 110.
    reception.recu += total;
    if (reception.recu > reception.max) {
        return 0;
    }
    const int fd = reception.fd;
    size_t ecrit = 0;
    // write may take less than asked or be interrupted by a signal; the loop goes on until the
    // whole chunk is on disk.
    while (ecrit < total) {
        ssize_t n = ::write(fd, donnees + ecrit, total - ecrit);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 0;
        }
        ecrit += static_cast<size_t>(n);
    }
    return total;
}

// Lets the window run its events while the transfer goes on.
int Progression(void* patienter, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& f = *static_cast<const std::function<void()>*>(patienter);
    if (f) {
        f();
    }
    // A non-zero return would abort the transfer; 0 lets it go on.
    return 0;
}

// One attempt: a fresh file beside `fichier`, the GET, the replacement.
// Any failure leaves no temporary file and `fichier` untouched.
bool Essai(CURL* curl, const std::filesystem::path& fichier, std::uint64_t tailleMax) {
    // Held in an optional because its constructor can throw, and a throw here must count as a
    // failed attempt, not end the download.
    std::optional<RemplacementFichier> remplacement;
    try {
        remplacement.emplace(fichier);
    } catch (const std::runtime_error&) {
        return false;  // the folder refused the file: a failed attempt
    }
    // Reception lives on this attempt's stack. CURLOPT_WRITEDATA is set again before every
    // perform, so the callback only ever sees the current attempt's Reception.
    Reception reception{curl, remplacement->descripteur(), 0, tailleMax};
    VELMORA_OPTION_CURL(curl, CURLOPT_WRITEDATA, &reception);
    const bool recu = curl_easy_perform(curl) == CURLE_OK;
    long statut = 0;
    if (!recu || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &statut) != CURLE_OK ||
        statut != 200 || EstHtml(curl)) {
        return false;
    }
    try {
        remplacement->Remplacer();
    } catch (const std::runtime_error&) {
        return false;  // the file could not be finished or put in place
    }
    return true;
}

}  // namespace

std::string UrlMiseAJour() {
    const std::string url = LireParametre("Version", "UrlMaj", "");
    // An empty or missing UrlMaj falls back to the build-time address.
    return url.empty() ? std::string(kUrlMiseAJour) : url;
}

std::filesystem::path FichierMiseAJour() {
    return DossierDonnees() / "MAJ_Compare.exe";
}

std::filesystem::path FichierSignature(const std::filesystem::path& fichier) {
    // Appends to the whole name: ".../MAJ_Compare.exe" gives ".../MAJ_Compare.exe.sig", where
    // replace_extension would drop ".exe".
    return fichier.string() + ".sig";
}

bool TelechargerFichier(const std::string& url, const std::filesystem::path& fichier,
                        const ReglagesTelechargement& reglages) {
    if (!EstHttps(url)) {
        throw std::invalid_argument("Adresse de mise à jour refusée (https exigé) : " + url);
    }
    InitialiserCurl();
    std::unique_ptr<CURL, LibererCurl> curl(curl_easy_init());
    if (!curl) {
        throw std::runtime_error("Client HTTP indisponible");
    }
    // curl_slist_append returns the list's new head. So ownership is released for the call and
    // taken back from its result, and the list is freed when the function returns.
    std::unique_ptr<curl_slist, LibererListe> entetes(
        curl_slist_append(nullptr, "Accept: text/html, */*"));
    entetes.reset(curl_slist_append(entetes.release(), "Content-Type: text/html"));

    CURL* c = curl.get();
    VELMORA_OPTION_CURL(c, CURLOPT_URL, url.c_str());
    VELMORA_OPTION_CURL(c, CURLOPT_HTTPGET, 1L);
    VELMORA_OPTION_CURL(c, CURLOPT_USERAGENT, "Mozilla/3.0 (compatible; Indy Library)");
    VELMORA_OPTION_CURL(c, CURLOPT_HTTPHEADER, entetes.get());
    // An empty proxy together with NOPROXY "*" makes libcurl connect directly, whatever proxy
    // environment variables say.
    VELMORA_OPTION_CURL(c, CURLOPT_PROXY, "");
    VELMORA_OPTION_CURL(c, CURLOPT_NOPROXY, "*");
    VELMORA_OPTION_CURL(c, CURLOPT_COOKIEFILE, "");  // cookies kept across attempts, never saved
    // Only https is allowed, both for the first request and for every redirection followed below.
    VELMORA_OPTION_CURL(c, CURLOPT_PROTOCOLS_STR, "https");
    VELMORA_OPTION_CURL(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    VELMORA_OPTION_CURL(c, CURLOPT_FOLLOWLOCATION, 1L);
    VELMORA_OPTION_CURL(c, CURLOPT_MAXREDIRS, 5L);
    VELMORA_OPTION_CURL(c, CURLOPT_SSL_VERIFYPEER, 1L);
    VELMORA_OPTION_CURL(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A status of 400 or more makes curl_easy_perform fail instead of passing the error page to
    // EcrireCorps.
    VELMORA_OPTION_CURL(c, CURLOPT_FAILONERROR, 1L);
    // Without NOSIGNAL, libcurl may use signals for its timeouts, which is unsafe when other
    // threads run.
    VELMORA_OPTION_CURL(c, CURLOPT_NOSIGNAL, 1L);
    VELMORA_OPTION_CURL(c, CURLOPT_CONNECTTIMEOUT,
                        static_cast<long>(reglages.DelaiConnexion.count()));
    // Below 1 byte per second for DelaiSansDonnees seconds, the attempt is aborted: this is the
    // "silent" limit.
    VELMORA_OPTION_CURL(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    VELMORA_OPTION_CURL(c, CURLOPT_LOW_SPEED_TIME,
                        static_cast<long>(reglages.DelaiSansDonnees.count()));
    VELMORA_OPTION_CURL(c, CURLOPT_TIMEOUT, static_cast<long>(reglages.DureeMax.count()));
    // An announced length past the limit fails before the body comes; a body
    // without one is counted as it arrives (EcrireCorps).
    VELMORA_OPTION_CURL(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(reglages.TailleMax));
    VELMORA_OPTION_CURL(c, CURLOPT_WRITEFUNCTION, EcrireCorps);
    VELMORA_OPTION_CURL(c, CURLOPT_XFERINFOFUNCTION, Progression);
    // A local copy whose address stays valid for every attempt, because it lives until this
    // function returns.
    std::function<void()> patienter = reglages.Patienter;
    VELMORA_OPTION_CURL(c, CURLOPT_XFERINFODATA, &patienter);
    // Progress callbacks are off by default; without this, Progression and so Patienter would
    // never be called.
    VELMORA_OPTION_CURL(c, CURLOPT_NOPROGRESS, 0L);
    const std::string autorites = reglages.FichierAutorites.string();
    // With a PEM file given, CAPATH is cleared so that only that file's authorities are trusted.
    if (!autorites.empty()) {
        VELMORA_OPTION_CURL(c, CURLOPT_CAINFO, autorites.c_str());
        VELMORA_OPTION_CURL(c, CURLOPT_CAPATH, nullptr);
    }

    // Trace: attempts 1 and 2 fail, each followed by Pause. Attempt 3 fails, then Pause, then the
    // question. Oui leads to attempt 4, and if it fails, Pause and the question again. With no
    // question set, three failures end with false after three pauses.
    int echecs = 0;
    for (;;) {
        if (Essai(c, fichier, reglages.TailleMax)) {
            return true;
        }
        ++echecs;
        if (reglages.Attendre) {
            reglages.Attendre(reglages.Pause);
        } else {
            std::this_thread::sleep_for(reglages.Pause);
        }
        if (echecs >= 3 && !(reglages.DemanderNouvelEssai && reglages.DemanderNouvelEssai())) {
            return false;
        }
    }
}

}  // namespace velmora
