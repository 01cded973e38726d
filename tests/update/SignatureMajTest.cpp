/*
 * Tests that SignatureValide accepts an update file only when the detached libsodium signature in
 * the .sig file beside it matches that exact file under the given public key, and that
 * LireClePublique reads a key only from exactly 64 hex digits. A Signataire makes a fresh key pair
 * for each test and signs byte strings. Each SignatureTest gets its own temporary folder, and a
 * table of cases writes the file and its .sig there before checking the verdict.
 */
#include "update/SignatureMaj.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A test signer: a key pair made for the run.
struct Signataire {
    ClePubliqueMaj publique{};
    // Only publique is handed to the code under test; secrete never leaves the object.
    unsigned char secrete[crypto_sign_SECRETKEYBYTES]{};
    Signataire() {
        // sodium_init returns 0 on first use and 1 if already initialised, so GE 0 lets every
        // Signataire construct after the first.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publique.data(), secrete);
    }
    std::string Signer(const std::string& contenu) const {
        // A detached signature always has crypto_sign_BYTES bytes, and a std::string holds them
        // raw, zero bytes included.
        std::string signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(contenu.data()), contenu.size(),
                             secrete);
        return signature;
    }
};

void Ecrire(const fs::path& fichier, const std::string& contenu) {
    std::ofstream(fichier, std::ios::binary) << contenu;
}

class SignatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "velmora-sig-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside modele's own buffer, so a writable data() is passed,
        // and each test gets a new folder.
        dossier_ = ::mkdtemp(modele.data());
    }
    void TearDown() override { fs::remove_all(dossier_); }
    fs::path Fichier() const { return dossier_ / "MAJ_Compare.exe"; }
    fs::path Signature() const { return dossier_ / "MAJ_Compare.exe.sig"; }
    fs::path dossier_;
};

TEST_F(SignatureTest, SeuleLaSignatureDuVendeurSurLeFichierExactCompte) {
    const Signataire vendeur;
    const Signataire autre;
    const std::string corps = "MZ programme de mise a jour " + std::string(100000, 'x');
    std::string altere = corps;
    // Flipping the low bit of the middle byte keeps the length of corps but changes its content.
    altere[corps.size() / 2] ^= 1;
    struct Cas {
        const char* nom;
        std::string contenu;
        std::optional<std::string> signature;  // nothing: no .sig file
        bool valide;
    };
    // A valid signature over empty content must pass, while an empty signature, 63 bytes, or 65
    // bytes must fail, so only the exact length counts.
    const Cas cas[] = {
        {"signe par le vendeur", corps, vendeur.Signer(corps), true},
        {"fichier vide signe", "", vendeur.Signer(""), true},
        {"un octet change", altere, vendeur.Signer(corps), false},
        {"octet ajoute", corps + "!", vendeur.Signer(corps), false},
        {"signe par une autre cle", corps, autre.Signer(corps), false},
        {"sans signature", corps, std::nullopt, false},
        {"signature vide", corps, std::string(), false},
        {"signature tronquee", corps, vendeur.Signer(corps).substr(0, 63), false},
        {"signature suivie d'un octet", corps, vendeur.Signer(corps) + "\n", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Ecrire(Fichier(), c.contenu);
        // Removing the .sig first stops the previous case's signature from surviving into the case
        // that writes none.
        fs::remove(Signature());
        if (c.signature) {
            Ecrire(Signature(), *c.signature);
        }
        EXPECT_EQ(SignatureValide(Fichier(), Signature(), vendeur.publique), c.valide);
    }
}

TEST_F(SignatureTest, FichierAbsentOuDossierNEstPasValide) {
    const Signataire vendeur;
    // The signature fits empty content, so the two failures can come only from the file being
    // absent and then being a folder.
    Ecrire(Signature(), vendeur.Signer(""));
    EXPECT_FALSE(SignatureValide(Fichier(), Signature(), vendeur.publique));
    fs::create_directory(Fichier());
    EXPECT_FALSE(SignatureValide(Fichier(), Signature(), vendeur.publique));
}

TEST(ClePublique, SoixanteQuatreChiffresHexadecimaux) {
    const std::string hex(64, 'a');
    ASSERT_TRUE(LireClePublique(hex));
    // Each pair "aa" gives byte 0xaa, and index 31 is the last of the 32 key bytes.
    EXPECT_EQ((*LireClePublique(hex))[31], 0xaa);
    // Rejected: 63 and 66 digits, one non-hex digit, and all spaces.
    for (const std::string& faux : {std::string(63, 'a'), std::string(66, 'a'),
                                    std::string(63, 'a') + "g", std::string(64, ' ')}) {
        EXPECT_FALSE(LireClePublique(faux)) << faux;
    }
    // The built-in update key must itself parse.
    EXPECT_TRUE(LireClePublique(kClePubliqueMiseAJour));
}

}  // namespace
}  // namespace velmora
