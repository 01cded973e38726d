#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

// Where the update program is published, set at build time
// (VELMORA_UPDATE_URL). Only https is accepted.
extern const std::string_view kUrlMiseAJour;

// The address used: [Version] UrlMaj of Param.ini when set (a deployment or
// a test points it elsewhere; the program never writes it), else
// kUrlMiseAJour.
std::string UrlMiseAJour();

// DossierDonnees() / "MAJ_Compare.exe": beside a portable program, in the
// user's data folder for an installed one.
std::filesystem::path FichierMiseAJour();

// The detached signature kept beside `fichier`: "<fichier>.sig".
std::filesystem::path FichierSignature(const std::filesystem::path& fichier);

struct ReglagesTelechargement {
    // The retry question, asked after the third failure and after every later
    // one; true (Oui) gives exactly one more attempt. Unset means Non.
    std::function<bool()> DemanderNouvelEssai;
    // Waits `duree` on the calling thread; unset sleeps. Tests replace it.
    std::function<void(std::chrono::milliseconds duree)> Attendre;
    // Wait after each failed attempt.
    std::chrono::milliseconds Pause{1000};
    // PEM file of the authorities to trust instead of the system's (tests).
    std::filesystem::path FichierAutorites;
    // An attempt fails when the server cannot be reached in this time, or
    // sends nothing for this long in the middle of the body.
    std::chrono::seconds DelaiConnexion{15};
    std::chrono::seconds DelaiSansDonnees{30};
    // An attempt fails past this whole duration, or past this body size in
    // bytes (announced or received).
    std::chrono::seconds DureeMax{600};
    std::uint64_t TailleMax = 200ull * 1024 * 1024;
    // Called often while a transfer runs (at least every second); the
    // window lets its pending events run here. Unset does nothing.
    std::function<void()> Patienter;
};

// Downloads `url` into `fichier`, retrying: three attempts without asking,
// `Pause` after each failure, then the retry question after every later
// failure. A failure is anything short of a complete body with status 200
// (after https redirections): no connection, another status, a body of type
// text/html (an error or portal page, never a program), a body larger than
// `TailleMax`, a transfer longer than `DureeMax` or silent for
// `DelaiSansDonnees`, a broken transfer, a file that cannot be written, a
// certificate that does not verify, a redirection off https.
//
// Each attempt writes into a new file beside `fichier` (RemplacementFichier),
// and only a complete body is renamed onto `fichier`; so `fichier` never holds
// a partial download, and nothing of a failed download stays behind.
// Returns true when a transfer completed.
//
// Throws std::invalid_argument, before any request or file, for a URL that
// is not https.
bool TelechargerFichier(const std::string& url, const std::filesystem::path& fichier,
                        const ReglagesTelechargement& reglages = {});

}  // namespace velmora
