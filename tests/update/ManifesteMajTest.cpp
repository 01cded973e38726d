/*
 * Tests the update manifest: parsing it, comparing versions, and checking a downloaded update
 * against a signed manifest. Helpers build a five-line manifest in fixed order and compute a
 * lowercase hex SHA-256 with libsodium. For each test the fixture makes a fresh Ed25519 key pair
 * and a temporary folder. Poser then writes the update, its manifest and a detached signature at
 * the paths that FichierManifeste and FichierSignature derive. VerifierMiseAJour must name one
 * RefusMaj for the failed check, and RetirerFichiersMiseAJour must remove only the update and its
 * companion files.
 */
#include "update/ManifesteMaj.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Returns the 64 lowercase hex characters of the SHA-256 of contenu. hex has one extra byte for
// the NUL that sodium_bin2hex writes.
std::string Sha256(const std::string& contenu) {
    unsigned char empreinte[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(empreinte, reinterpret_cast<const unsigned char*>(contenu.data()),
                       contenu.size());
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, empreinte, sizeof empreinte);
    return hex;
}

// Builds the header and the file, size, version and sha256 lines in that order, each ending with a
// newline. The values are inserted unchecked, so malformed fields can be fed to the parser.
std::string Manifeste(const std::string& nom, const std::string& taille, const std::string& version,
                      const std::string& empreinte) {
    return "velmora-update 1\nfile " + nom + "\nsize " + taille + "\nversion " + version +
           "\nsha256 " + empreinte + "\n";
}

TEST(LireManifeste, ChampsDansLOrdreEtRienDAutre) {
    const std::string h = Sha256("x");
    const auto m = LireManifeste(Manifeste("MAJ_Compare.exe", "1", "1.2.10", h));
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Fichier, "MAJ_Compare.exe");
    EXPECT_EQ(m->Taille, 1u);
    EXPECT_EQ(m->Version, "1.2.10");

    const std::string bon = Manifeste("MAJ_Compare.exe", "1", "1.2", h);
    // Each text breaks one rule. bon.substr(17) drops the 17-character first line, so only the
    // header's number differs. The hash cases are 63 characters long or contain 'g'. 1099511627777
    // is 2^40 + 1. The swapped file and size lines show that order matters, and trailing blank
    // lines are refused too.
    const std::string refuses[] = {
        "",
        "velmora-update 2\n" + bon.substr(17),
        bon.substr(0, bon.size() - 1),                          // no final line end
        bon + "extra 1\n",                                      // a field more
        Manifeste("MAJ_Compare.exe", "1", "1.2", h.substr(1)),  // short hash
        Manifeste("MAJ_Compare.exe", "1", "1.2", h.substr(1) + "g"),
        Manifeste("../MAJ_Compare.exe", "1", "1.2", h),
        Manifeste("MAJ_Compare.exe", "-1", "1.2", h),
        Manifeste("MAJ_Compare.exe", "", "1.2", h),
        Manifeste("MAJ_Compare.exe", "1099511627777", "1.2", h),  // past 2^40
        Manifeste("MAJ_Compare.exe", "1", "1.2-beta", h),
        Manifeste("MAJ_Compare.exe", "1", "1..2", h),
        "velmora-update 1\nsize 1\nfile MAJ_Compare.exe\nversion 1.2\nsha256 " + h + "\n",
        bon + std::string(4096, '\n'),
    };
    for (const std::string& texte : refuses) {
        // Only the first 200 characters go into the trace, since one case carries 4096 newlines.
        SCOPED_TRACE(texte.substr(0, 200));
        EXPECT_FALSE(LireManifeste(texte).has_value());
    }
}

TEST(ComparerVersions, NombreParNombre) {
    struct Cas {
        const char* a;
        const char* b;
        std::optional<int> attendu;
    };
    // Versions compare numerically field by field: 1.10 beats 1.9 and 1.0 equals 1.0.0. Any
    // letter, empty text or trailing dot gives no result.
    const Cas cas[] = {
        {"1.0.1", "1.0.0", 1}, {"1.0.0", "1.0.1", -1}, {"1.10", "1.9", 1},
        {"2", "1.99.99", 1},   {"1.0", "1.0.0", 0},    {"1.0.0", "1.0.0", 0},
        {"1.a", "1.0", {}},    {"", "1", {}},          {"1.0.", "1", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(ComparerVersions(c.a, c.b), c.attendu);
    }
}

// The whole check of an update beside its signed manifest, against the
// running version 1.0.0.
class VerificationMaj : public ::testing::Test {
protected:
    // sodium_init must succeed before keys are made. mkdtemp replaces the XXXXXX in place and
    // creates the folder, which TearDown removes with everything in it.
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publique_.data(), secrete_);
        std::string modele = (fs::temp_directory_path() / "velmora-manif-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
    }
    void TearDown() override { fs::remove_all(dossier_); }
    fs::path Fichier() const { return dossier_ / "MAJ_Compare.exe"; }
    static void Ecrire(const fs::path& chemin, const std::string& contenu) {
        std::ofstream(chemin, std::ios::binary) << contenu;
    }
    // With signe false the signature covers the manifest plus a space. It is a valid signature,
    // but of another text.
    void Poser(const std::string& contenu, const std::string& manifeste, bool signe = true) {
        Ecrire(Fichier(), contenu);
        Ecrire(FichierManifeste(Fichier()), manifeste);
        std::string signature(crypto_sign_BYTES, '\0');
        const std::string signee = signe ? manifeste : manifeste + " ";
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(signee.data()), signee.size(),
                             secrete_);
        Ecrire(FichierSignature(FichierManifeste(Fichier())), signature);
    }

    ClePubliqueMaj publique_{};
    unsigned char secrete_[crypto_sign_SECRETKEYBYTES]{};
    fs::path dossier_;
};

TEST_F(VerificationMaj, SeulUnFichierConformeAUnManifesteSigneEtPlusRecent) {
    const std::string corps = "MZ la mise a jour";
    const std::string h = Sha256(corps);
    const std::string taille = std::to_string(corps.size());
    struct Cas {
        const char* nom;
        std::string contenu;
        std::string manifeste;
        bool signe;
        RefusMaj attendu;
    };
    const Cas cas[] = {
        {"accepte", corps, Manifeste("MAJ_Compare.exe", taille, "1.0.1", h), true, RefusMaj::Aucun},
        {"signature d'un autre texte", corps, Manifeste("MAJ_Compare.exe", taille, "1.0.1", h),
         false, RefusMaj::Signature},
        {"pas un manifeste", corps, "velmora-update 1\n", true, RefusMaj::Format},
        {"autre fichier", corps, Manifeste("Autre.exe", taille, "1.0.1", h), true,
         RefusMaj::NomFichier},
        {"meme version", corps, Manifeste("MAJ_Compare.exe", taille, "1.0.0", h), true,
         RefusMaj::VersionAncienne},
        {"version ancienne", corps, Manifeste("MAJ_Compare.exe", taille, "0.9", h), true,
         RefusMaj::VersionAncienne},
        {"taille differente", corps + "!", Manifeste("MAJ_Compare.exe", taille, "1.0.1", h), true,
         RefusMaj::Taille},
        {"contenu different", "MZ la mise a jouR", Manifeste("MAJ_Compare.exe", taille, "1.0.1", h),
         true, RefusMaj::Empreinte},
    };
    // Each case rewrites all three files, so nothing carries over between cases. The size case
    // also changes the hash yet expects Taille, so size is checked before the hash.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Poser(c.contenu, c.manifeste, c.signe);
        EXPECT_EQ(VerifierMiseAJour(Fichier(), publique_, "1.0.0"), c.attendu);
    }
    // No manifest at all.
    fs::remove(FichierManifeste(Fichier()));
    // A missing manifest is reported as a signature refusal, not as a format one.
    EXPECT_EQ(VerifierMiseAJour(Fichier(), publique_, "1.0.0"), RefusMaj::Signature);
}

TEST_F(VerificationMaj, RetirerEnleveLaMiseAJourEtSesCompagnons) {
    Poser("corps", Manifeste("MAJ_Compare.exe", "5", "1.0.1", Sha256("corps")));
    // A signature beside the executable itself also counts as a companion. After removal only the
    // unrelated file remains.
    Ecrire(FichierSignature(Fichier()), "ancienne signature");
    Ecrire(dossier_ / "autre", "garde");
    RetirerFichiersMiseAJour(Fichier());
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), {}), 1);
    EXPECT_TRUE(fs::exists(dossier_ / "autre"));
    // Nothing to remove is no error.
    RetirerFichiersMiseAJour(Fichier());
}

}  // namespace
}  // namespace velmora
