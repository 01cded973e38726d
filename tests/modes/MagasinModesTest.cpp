/*
 * Checks the store of comparison modes at three levels: the exact SQL texts built for the
 * Comparaison table, the connection string, and a real Comp.qnr created fresh in a temporary
 * folder for each test. Tests open a TDataModule1 on the folder, save through EnregistrerModeSous
 * or EnregistrerMode, read back through ChargerModes and judge failures by ErreurBase's nature and
 * by MessageErreurBase in both languages. Some tests fork child processes, so that a second
 * opening of the file comes from another process; this exercises the exclusive lock, readers
 * beside the window, concurrent writers and read-only files. Children end with _exit, so only the
 * parent runs the fixture's teardown.
 */
#include "modes/MagasinModes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "modes/ChaineConnexion.h"
#include "modes/CreationBaseModes.h"
#include "modes/ErreurBase.h"
#include "modes/TDataModule1.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// `texte` matches `forme`, where '9' stands for any digit.
bool AssortiA(const std::string& texte, const std::string& forme) {
    // Strings of different lengths never match, so the loop below can index both strings with the
    // same i.
    if (texte.size() != forme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < texte.size(); ++i) {
        // Only the ASCII digits count. For example, "2024-01-05 10:00:00" matches "9999-99-99
        // 99:99:99", while "2024-1-05 10:00:00" already fails on length.
        bool chiffre = texte[i] >= '0' && texte[i] <= '9';
        // A '9' in the form accepts any digit at that place, and every other form character must
        // be equal byte for byte. A literal '9' therefore cannot be required.
        if (forme[i] == '9' ? !chiffre : texte[i] != forme[i]) {
            return false;
        }
    }
    return true;
}

// Sets the four fields most tests vary. RefComparaison, Intitule and Ref2 to Ref5 keep
// ModeComparaison's defaults.
ModeComparaison Mode(std::string entree, std::string ref1, std::string sortie, std::string ancien) {
    ModeComparaison mode;
    mode.EntreeTableau = std::move(entree);
    mode.Ref1 = std::move(ref1);
    mode.SortieTableau = std::move(sortie);
    mode.AncienNumLigne = std::move(ancien);
    return mode;
}

// Pins the statements character for character. Ref3 to Ref5 keep their default and come out as the
// quoted text 'NULL', not as SQL NULL. The key goes in unquoted, while every other value is
// quoted.
TEST(InstructionsModes, TextesExacts) {
    EXPECT_EQ(InstructionSelectModes(),
              "SELECT RefComparaison, Intitule, EntreeTableau, Ref1, Ref2, Ref3, Ref4, Ref5, "
              "SortieTableau, AncienNumLigne FROM Comparaison ORDER BY Intitule;");

    ModeComparaison mode = Mode("Reference", "3", "Doublons", "Oui");
    mode.RefComparaison = "17";
    mode.Ref2 = "25";
    EXPECT_EQ(InstructionUpdate(mode),
              "UPDATE Comparaison SET EntreeTableau = 'Reference', Ref1 = '3', Ref2 = '25', "
              "Ref3 = 'NULL', Ref4 = 'NULL', Ref5 = 'NULL', SortieTableau = 'Doublons', "
              "AncienNumLigne = 'Oui', DateModifServeur = Now() WHERE RefComparaison = 17;");
    // The title loses its surrounding blanks and tab, and both the apostrophe and the double quote
    // become two apostrophes: "  L'essai \"B\"\t" gives 'L''essai ''B'''.
    EXPECT_EQ(InstructionInsert("  L'essai \"B\"\t", mode),
              "INSERT INTO Comparaison (Intitule, EntreeTableau, Ref1, Ref2, Ref3, Ref4, Ref5, "
              "SortieTableau, AncienNumLigne, DateModifServeur )VALUES( 'L''essai ''B''', "
              "'Reference', '3', '25', 'NULL', 'NULL', 'NULL', 'Doublons', 'Oui', Now() );");
    EXPECT_EQ(InstructionDelete("17"), "DELETE FROM Comparaison WHERE RefComparaison = 17;");
}

TEST(InstructionsModes, CleQuiNEstPasUnEntierRefusee) {
    // The key is pasted into the text unquoted, so UPDATE and DELETE must both throw for anything
    // that is not a plain integer: empty, a lone sign, spaces, a trailing semicolon, a decimal
    // point or letters.
    for (const char* cle : {"", "-", "1 OR 1=1", "12;", "1.5", "x"}) {
        ModeComparaison mode;
        mode.RefComparaison = cle;
        EXPECT_THROW(InstructionUpdate(mode), std::invalid_argument) << cle;
        EXPECT_THROW(InstructionDelete(cle), std::invalid_argument) << cle;
    }
    // A minus sign followed by digits is still an integer and is accepted.
    EXPECT_NO_THROW(InstructionDelete("-1"));
}

TEST(InstructionsModes, DoublerApostrophes) {
    struct Cas {
        const char* entree;
        const char* attendu;
    };
    // Besides the surrounding blanks, trimming removes control bytes below the space, keeps inner
    // runs of blanks, and turns an all-blank title into the empty string.
    const Cas cas[] = {
        {"Simple", "Simple"},
        {"  blancs autour\t\r\n", "blancs autour"},
        {"\x01\x1f"
         "controles ",
         "controles"},
        {"garde  les   blancs internes", "garde  les   blancs internes"},
        {"l'apostrophe", "l''apostrophe"},
        {"le \"guillemet\"", "le ''guillemet''"},
        {"'\"", "''''"},
        {"   ", ""},
        {"\xc3\xa9t\xc3\xa9 ", "\xc3\xa9t\xc3\xa9"},  // UTF-8 bytes above 127 are kept
    };
    // Each case is reported with its own input, so a failure shows which one broke.
    for (const Cas& c : cas) {
        EXPECT_EQ(DoublerApostrophes(c.entree), c.attendu) << c.entree;
    }
}

TEST(ChaineConnexionModes, NommeLeFichierLAccesExclusifEtLeMotDePasse) {
    // The string names Comp.qnr inside the given folder, asks for both deny-read and deny-write
    // sharing and carries the password.
    EXPECT_EQ(ChaineConnexionModes("/opt/velmora/bin"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/velmora/bin/Comp.qnr;"
              "Mode=Share Deny Read|Share Deny Write;Persist Security Info=False;"
              "Jet OLEDB:Database Password=m3xq7vwe2k");
    // A folder given with a trailing separator yields the same string, without a doubled slash
    // before Comp.qnr.
    EXPECT_EQ(ChaineConnexionModes("/opt/velmora/bin/"), ChaineConnexionModes("/opt/velmora/bin"));
}

// A folder holding a fresh Comp.qnr.
class BaseModesTest : public ::testing::Test {
protected:
    // Each test gets its own folder, so no two tests share a store. mkdtemp replaces the XXXXXX in
    // modele in place, which is why the writable buffer from data() is passed.
    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "velmora-modes-XXXXXX").string();
        dossier_ = ::mkdtemp(modele.data());
        // With an empty list of initial modes, the Comparaison table exists but holds no rows.
        // TableVideDonneAucunMode relies on this.
        CreerBaseModes(Fichier(), {});
    }
    // remove_all also removes the nested folders that some tests create inside dossier_.
    void TearDown() override { fs::remove_all(dossier_); }
    fs::path Fichier() const { return dossier_ / "Comp.qnr"; }

    // Runs one statement through the module's query and returns the first
    // column of every row.
    static std::vector<std::string> Colonne(TDataModule1& module, const std::string& sql) {
        // Closes any result left open by an earlier call, because ChargerModes leaves its result
        // open.
        module.ADOQuery1.Close();
        module.ADOQuery1.SQL.Clear();
        module.ADOQuery1.SQL.Add(sql);
        module.ADOQuery1.Open();
        std::vector<std::string> valeurs;
        for (; !module.ADOQuery1.Eof(); module.ADOQuery1.MoveNext()) {
            // Every statement given to Colonne must name its column v, since values are read
            // through that alias.
            valeurs.push_back(module.ADOQuery1.Fields("v"));
        }
        return valeurs;
    }

    fs::path dossier_;
};

// Folder names that hold the connection string's own separators still name
// one file: the store opens and its path reads back whole.
TEST_F(BaseModesTest, DossierAuNomQuiContientPointVirguleOuGuillemet) {
    // The folder names hold ';', double quotes and a fake Mode= key. The parsed connection string
    // must still give the whole path back, and Exclusif must stay set, so text in a name can
    // neither add nor override a key.
    for (const char* nom : {"a;b", "avec \"guillemets\"", "x\";Mode=;y", "fin;"}) {
        SCOPED_TRACE(nom);
        const fs::path dossier = dossier_ / nom;
        fs::create_directory(dossier);
        // One mode is stored, so loading from this nested store must give exactly 1.
        CreerBaseModes(dossier / "Comp.qnr", {{"Titre", ModeComparaison{}}});
        EXPECT_EQ(ChaineConnexion::Analyser(ChaineConnexionModes(dossier)).Fichier,
                  dossier / "Comp.qnr");
        // The module opens the nested folder's store, while the fixture's store in dossier_ stays
        // closed.
        TDataModule1 module(dossier);
        ASSERT_TRUE(module.ADOConnection1.Connected());
        EXPECT_EQ(ChargerModes(module).size(), 1u);
        EXPECT_TRUE(ChaineConnexion::Analyser(ChaineConnexionModes(dossier)).Exclusif);
    }
}

// On an empty table, ChargerModes returns nothing but leaves the query open, positioned at end of
// data with a count of 0.
TEST_F(BaseModesTest, TableVideDonneAucunMode) {
    TDataModule1 module(dossier_);
    ASSERT_TRUE(module.ADOConnection1.Connected());
    EXPECT_TRUE(VerifierBase(module));
    EXPECT_TRUE(ChargerModes(module).empty());
    EXPECT_TRUE(module.ADOQuery1.Active());  // the result stays open
    EXPECT_EQ(module.ADOQuery1.RecordCount(), 0u);
    EXPECT_TRUE(module.ADOQuery1.Eof());
}

TEST_F(BaseModesTest, EnregistrerSousPuisRelire) {
    TDataModule1 module(dossier_);
    ModeComparaison reference = Mode("Reference", "0", "Lignes", "Oui");
    reference.Ref5 = "25";
    EnregistrerModeSous(module, " \tAvec blancs  ", Mode("Identique", "NULL", "Complet", "Non"));
    EnregistrerModeSous(module, "L'apostrophe", reference);
    EnregistrerModeSous(module, "Le \"guillemet\"", Mode("Identique", "NULL", "Inchangees", "Oui"));
    // Each save closes the query afterwards, so the next ChargerModes starts from a closed query.
    EXPECT_FALSE(module.ADOQuery1.Active());  // nothing open after a write

    // The order follows ORDER BY Intitule. After trimming, "Avec blancs" comes first, and the
    // apostrophe sorts before 'e', so "L'apostrophe" comes before "Le 'guillemet'".
    std::vector<ModeComparaison> modes = ChargerModes(module);
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(modes[0].Intitule, "Avec blancs");
    EXPECT_EQ(modes[1].Intitule, "L'apostrophe");
    // The double quote reads back as an apostrophe, because DoublerApostrophes doubled it into two
    // apostrophes.
    EXPECT_EQ(modes[2].Intitule, "Le 'guillemet'");
    EXPECT_EQ(modes[0].SortieTableau, "Complet");
    ModeComparaison attendu = reference;
    // The database assigns the key, so the expected mode copies it. Every other field, Ref5
    // included, must round-trip unchanged.
    attendu.RefComparaison = modes[1].RefComparaison;
    attendu.Intitule = "L'apostrophe";
    EXPECT_EQ(modes[1], attendu);
    EXPECT_EQ(module.ADOQuery1.RecordCount(), 3u);

    // Keys are the database's, distinct, as decimal text.
    EXPECT_NE(modes[0].RefComparaison, modes[1].RefComparaison);
    // The form has one '9' per character of the key, so this checks that every character of the
    // key is a digit.
    EXPECT_TRUE(
        AssortiA(modes[2].RefComparaison, std::string(modes[2].RefComparaison.size(), '9')));
}

TEST_F(BaseModesTest, SansReferenceEcritLeTexteNULL) {
    TDataModule1 module(dossier_);
    EnregistrerModeSous(module, "Sans référence", ModeComparaison{});
    // typeof gives text, so the five references hold the text NULL. An SQL NULL in any of them
    // would make the whole concatenation NULL instead of this string.
    EXPECT_EQ(Colonne(module,
                      "SELECT typeof(Ref1) || ' ' || Ref1 || Ref2 || Ref3 || Ref4 || Ref5 AS v "
                      "FROM Comparaison;"),
              std::vector<std::string>{"text NULLNULLNULLNULLNULL"});
}

// Setting the date to a fixed past value first makes a rewrite visible even when it happens within
// the same second as the first save.
TEST_F(BaseModesTest, EnregistrerSansChangementReecritLaDate) {
    TDataModule1 module(dossier_);
    EnregistrerModeSous(module, "Mode", ModeComparaison{});
    auto date = [&] { return Colonne(module, "SELECT DateModifServeur AS v FROM Comparaison;"); };
    // The date is stored as text with seconds, in the form year-month-day hours:minutes:seconds.
    EXPECT_TRUE(AssortiA(date().at(0), "9999-99-99 99:99:99")) << date().at(0);

    module.ADOQuery1.Close();
    module.ADOQuery1.SQL.Clear();
    module.ADOQuery1.SQL.Add("UPDATE Comparaison SET DateModifServeur = '2001-02-03 04:05:06';");
    module.ADOQuery1.ExecSQL();
    ModeComparaison mode = ChargerModes(module).at(0);
    EnregistrerMode(module, mode);
    EXPECT_NE(date().at(0), "2001-02-03 04:05:06");
    // The SELECT for modes does not read DateModifServeur, so the rewritten date leaves the loaded
    // mode equal to the one saved.
    EXPECT_EQ(ChargerModes(module).at(0), mode);
}

// The UPDATE text has no Intitule column. A changed title is therefore dropped, while
// SortieTableau is written.
TEST_F(BaseModesTest, EnregistrerNeRenommeJamais) {
    TDataModule1 module(dossier_);
    EnregistrerModeSous(module, "Titre", ModeComparaison{});
    ModeComparaison mode = ChargerModes(module).at(0);
    mode.Intitule = "Autre titre";
    mode.SortieTableau = "Ajoutees";
    EnregistrerMode(module, mode);
    ModeComparaison relu = ChargerModes(module).at(0);
    EXPECT_EQ(relu.Intitule, "Titre");
    EXPECT_EQ(relu.SortieTableau, "Ajoutees");
}

// Titles are not unique: two modes with the same title both stay, each with its own key.
TEST_F(BaseModesTest, DeuxModesDeMemeTitreSeDistinguentParLeurCle) {
    TDataModule1 module(dossier_);
    EnregistrerModeSous(module, "Double", Mode("Identique", "NULL", "Complet", "Non"));
    EnregistrerModeSous(module, "Double", Mode("Reference", "4", "Doublons", "Oui"));
    std::vector<ModeComparaison> modes = ChargerModes(module);
    ASSERT_EQ(modes.size(), 2u);
    ASSERT_NE(modes[0].RefComparaison, modes[1].RefComparaison);

    // The mode with Ref1 "4" is picked by content, so the test does not rely on the order of equal
    // titles.
    const ModeComparaison garde = modes[0].Ref1 == "4" ? modes[0] : modes[1];
    const ModeComparaison supprime = modes[0].Ref1 == "4" ? modes[1] : modes[0];
    SupprimerMode(module, supprime.RefComparaison);
    EXPECT_EQ(ChargerModes(module), std::vector<ModeComparaison>{garde});

    // A deleted key is never handed out again.
    EnregistrerModeSous(module, "Nouveau", ModeComparaison{});
    // The new key must differ from the deleted one, even when the deleted one was the highest.
    for (const ModeComparaison& mode : ChargerModes(module)) {
        EXPECT_NE(mode.RefComparaison, supprime.RefComparaison);
    }
}

// The sort ignores case and accents, and Œ counts as oe. So "Été" falls between "École" and
// "etude", and "oeuf" comes before "Œuvre" because f sorts before v. "ecole" comes before "École"
// even though "École" was saved first.
TEST_F(BaseModesTest, TriDesTitresSansEgardALaCasseNiAuxAccents) {
    TDataModule1 module(dossier_);
    for (const char* titre :
         {"zèbre", "Zoo", "Été", "etude", "abc", "Abc", "Œuvre", "oeuf", "École", "ecole", "b"}) {
        EnregistrerModeSous(module, titre, ModeComparaison{});
    }
    std::vector<std::string> titres;
    for (const ModeComparaison& mode : ChargerModes(module)) {
        titres.push_back(mode.Intitule);
    }
    EXPECT_EQ(titres, (std::vector<std::string>{"abc", "Abc", "b", "ecole", "École", "Été", "etude",
                                                "oeuf", "Œuvre", "zèbre", "Zoo"}));
}

// The engine's text is kept for the developer; the message names the file
// and holds no statement.
TEST_F(BaseModesTest, ErreurDInstructionPorteLeMessageDuMoteur) {
    TDataModule1 module(dossier_);
    module.ADOQuery1.Close();
    module.ADOQuery1.SQL.Clear();
    module.ADOQuery1.SQL.Add("SELECT Inconnue FROM Comparaison;");
    try {
        module.ADOQuery1.Open();
        FAIL() << "no error";
    } catch (const ErreurBase& e) {
        // detail keeps the engine's own text for the developer, while what() carries the user's
        // message, which names only the file.
        EXPECT_NE(e.detail.find("no such column: Inconnue"), std::string::npos) << e.detail;
        // A statement that fails on this store is classed as PasUnMagasin.
        EXPECT_EQ(e.nature, NatureErreurBase::PasUnMagasin);
        EXPECT_EQ(std::string(e.what()),
                  Fichier().string() + ": This file is not a mode store, or the store is damaged.");
    }
    // A failed Open leaves the query closed.
    EXPECT_FALSE(module.ADOQuery1.Active());

    // A second statement glued to the first is refused and nothing runs.
    module.ADOQuery1.SQL.Clear();
    // Two statements in one text are refused as a whole, so the DELETE does not run either, and
    // VerifierBase still finds the table.
    module.ADOQuery1.SQL.Add("DELETE FROM Comparaison; DROP TABLE Comparaison;");
    EXPECT_THROW(module.ADOQuery1.ExecSQL(), ErreurBase);
    EXPECT_TRUE(VerifierBase(module));
}

TEST_F(BaseModesTest, ValeurNulleNommeLaColonne) {
    TDataModule1 module(dossier_);
    EnregistrerModeSous(module, "Mode", ModeComparaison{});
    // No Close is needed here, because a save already left the query closed.
    module.ADOQuery1.SQL.Clear();
    module.ADOQuery1.SQL.Add("UPDATE Comparaison SET Ref3 = NULL;");
    module.ADOQuery1.ExecSQL();
    try {
        ChargerModes(module);
        FAIL() << "no error";
    } catch (const ErreurBase& e) {
        // ChargerModes refuses a real SQL NULL in a field, and its message names the column.
        EXPECT_NE(std::string(e.what()).find("Ref3"), std::string::npos) << e.what();
    }
}

TEST_F(BaseModesTest, DeconnecterLibereLeFichier) {
    TDataModule1 premier(dossier_);
    ASSERT_TRUE(premier.ADOConnection1.Connected());
    {
        // Opening is exclusive even inside one process. The second module fails to connect and
        // keeps an empty connection string.
        TDataModule1 second(dossier_);  // same process, own descriptor: refused
        EXPECT_FALSE(second.ADOConnection1.Connected());
        EXPECT_EQ(second.ADOConnection1.ConnectionString(), "");
        EXPECT_FALSE(VerifierBase(second));
    }
    // After disconnecting, the first module fails verification, and the file is free for a third
    // module.
    premier.ADOConnection1.SetConnected(false);
    EXPECT_FALSE(VerifierBase(premier));
    TDataModule1 troisieme(dossier_);
    EXPECT_TRUE(VerifierBase(troisieme));
}

// Runs `corps` in a child process; true when it returned true.
bool DansUnAutreProcessus(const std::function<bool()>& corps) {
    // The child reports its result only through its exit code: 0 for true, 1 for false. A child
    // ended by a signal counts as false, because WIFEXITED is then false.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(corps() ? 0 : 1);
    }
    int statut = -1;
    ::waitpid(pid, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

// While this process edits the store (the window), another copy of the
// window is refused at once, naming the file, and readers list the modes.
TEST_F(BaseModesTest, PartageAvecLaFenetreOuverte) {
    // The default access is editing, which holds the store for this process.
    TDataModule1 fenetre(dossier_);
    ASSERT_TRUE(VerifierBase(fenetre));
    EnregistrerModeSous(fenetre, "Premier", ModeComparaison{});
    const fs::path dossier = dossier_;
    const fs::path fichier = Fichier();
    // A second editing module, opened in another process, is refused at once with DejaOuverte. The
    // French message (false) contains the file's path.
    EXPECT_TRUE(DansUnAutreProcessus([&] {
        TDataModule1 autreFenetre(dossier);
        const auto probleme = ProblemeBase(autreFenetre);
        return probleme && probleme->nature == NatureErreurBase::DejaOuverte &&
               MessageErreurBase(*probleme, false).find(fichier.string()) != std::string::npos;
    }));
    // A module opened with Lecture access in another process still lists the mode while the window
    // holds the file.
    EXPECT_TRUE(DansUnAutreProcessus([&] {
        TDataModule1 lecteur(dossier, AccesModes::Lecture);
        const auto modes = ChargerModes(lecteur);
        return modes.size() == 1 && modes[0].Intitule == "Premier";
    }));
    // The window still writes after a reader came and went.
    EnregistrerModeSous(fenetre, "Second", ModeComparaison{});
    EXPECT_EQ(ChargerModes(fenetre).size(), 2u);
}

// Two processes saving different modes at the same time: the one that finds
// the store locked waits, then saves; every mode is there at the end.
TEST_F(BaseModesTest, DeuxEcrivainsEnMemeTemps) {
    // Each child saves 40 modes. The total of 80 checks that no save was lost while one child
    // waited for the other's lock.
    constexpr int kModes = 40;
    const std::string chaine = "Data Source=" + Fichier().string() +
                               ";Mode=ReadWrite|Share Deny None;"
                               "Jet OLEDB:Database Password=m3xq7vwe2k";
    std::vector<pid_t> enfants;
    for (const char* prefixe : {"A", "B"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                // Both edit the store without the window's lock on it.
                TDataModule1 module(dossier_, AccesModes::Lecture);
                // The child first opens for reading, then reconnects with its own ReadWrite /
                // Share Deny None string. Neither child then holds the window's exclusive lock.
                module.ADOConnection1.SetConnected(false);
                module.ADOConnection1.SetConnectionString(chaine);
                module.ADOConnection1.SetConnected(true);
                for (int i = 0; i < kModes; ++i) {
                    EnregistrerModeSous(module, prefixe + std::to_string(i), ModeComparaison{});
                }
            } catch (const std::exception& e) {
                // Any failure is printed and the child exits with 1, which the parent's check
                // reports.
                std::fprintf(stderr, "%s\n", e.what());
                ::_exit(1);
            }
            ::_exit(0);
        }
        enfants.push_back(pid);
    }
    for (pid_t pid : enfants) {
        int statut = -1;
        ::waitpid(pid, &statut, 0);
        EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    }
    TDataModule1 module(dossier_);
    EXPECT_EQ(ChargerModes(module).size(), 2u * kModes);
    // No journal file is left beside the store, so no transaction was left unfinished.
    EXPECT_FALSE(fs::exists(Fichier().string() + "-journal"));
}

// A writer that keeps the store past the wait: the reader is told the store
// is busy, with its name, and no statement.
TEST_F(BaseModesTest, OccupeeAuDelaDeLAttente) {
    int tube[2];
    // The parent blocks on one byte from this pipe, so it opens the store only once the child
    // holds the lock.
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        TDataModule1 module(dossier_);
        // BEGIN EXCLUSIVE holds the lock until the child is killed.
        module.ADOQuery1.SQL.Add("BEGIN EXCLUSIVE;");
        module.ADOQuery1.ExecSQL();
        ::write(tube[1], "x", 1);
        ::sleep(kAttenteBaseMs / 1000 + 3);
        ::_exit(0);
    }
    char octet = 0;
    ASSERT_EQ(::read(tube[0], &octet, 1), 1);
    TDataModule1 lecteur(dossier_, AccesModes::Lecture);
    // The problem is captured before the cleanup, and the checks come after it, so a failing
    // ASSERT cannot leave the child alive holding the lock.
    const auto probleme = ProblemeBase(lecteur);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(tube[0]);
    ::close(tube[1]);
    ASSERT_TRUE(probleme);
    EXPECT_EQ(probleme->nature, NatureErreurBase::Occupee);
    // false gives the French message and true the English one. Both must name the file and must
    // not show the statement.
    for (bool anglais : {false, true}) {
        const std::string message = MessageErreurBase(*probleme, anglais);
        EXPECT_NE(message.find(Fichier().string()), std::string::npos) << message;
        EXPECT_EQ(message.find("SELECT"), std::string::npos) << message;
    }
}

// A store the user may only read: modes are listed and used; a save fails
// with a message that says so and names the file, never the statement. As
// root (the file's bits) and as another user (the owner's file).
TEST_F(BaseModesTest, BaseEnLectureSeule) {
    {
        // Closing this scope releases the file before its permissions change.
        TDataModule1 module(dossier_);
        EnregistrerModeSous(module, "Garde", ModeComparaison{});
    }
    // Returns true only if the store opens read-only, lists its one mode, and then refuses a save
    // with LectureSeule and a message that names the file but shows no INSERT.
    const auto verifier = [](const fs::path& dossier, const fs::path& fichier) {
        TDataModule1 module(dossier);
        if (!module.ADOConnection1.Connected() || !module.ADOConnection1.LectureSeule() ||
            ChargerModes(module).size() != 1) {
            return false;
        }
        try {
            EnregistrerModeSous(module, "Perdu", ModeComparaison{});
        } catch (const ErreurBase& e) {
            const std::string message = MessageErreurBase(e, false);
            return e.nature == NatureErreurBase::LectureSeule &&
                   message.find(fichier.string()) != std::string::npos &&
                   message.find("INSERT") == std::string::npos &&
                   std::string(e.what()).find("INSERT") == std::string::npos;
        }
        return false;
    };
    // The file loses every write bit.
    fs::permissions(Fichier(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(verifier(dossier_, Fichier()));
    // As root the write bits are not enforced, so the owner's write bit is restored and the check
    // runs under another user id. For that user the file is readable but not writable.
    if (::geteuid() == 0) {
        fs::permissions(Fichier(), fs::perms::owner_write, fs::perm_options::add);
        fs::permissions(dossier_, fs::perms::all);
        const fs::path dossier = dossier_;
        const fs::path fichier = Fichier();
        EXPECT_TRUE(DansUnAutreProcessus([&] {
            // setgid comes first, because once setuid has dropped root, the process can no longer
            // change its group.
            return ::setgid(65534) == 0 && ::setuid(65534) == 0 && verifier(dossier, fichier);
        }));
    }
    // The stored mode is still there, so the refused saves left the file unchanged.
    TDataModule1 module(dossier_);
    EXPECT_EQ(ChargerModes(module).size(), 1u);
}

// An empty file is not a store: said so, with its name, and never written.
TEST_F(BaseModesTest, FichierVideJamaisEcrit) {
    fs::resize_file(Fichier(), 0);
    // Both access modes must report Vide rather than trying to use the empty file.
    for (AccesModes acces : {AccesModes::Edition, AccesModes::Lecture}) {
        TDataModule1 module(dossier_, acces);
        const auto probleme = ProblemeBase(module);
        ASSERT_TRUE(probleme);
        EXPECT_EQ(probleme->nature, NatureErreurBase::Vide);
        EXPECT_EQ(MessageErreurBase(*probleme, true),
                  "This file is empty: it is not a mode store.\r\n" + Fichier().string());
        EXPECT_EQ(
            MessageErreurBase(*probleme, false),
            "Ce fichier est vide : ce n'est pas une base des modes.\r\n" + Fichier().string());
        EXPECT_THROW(EnregistrerModeSous(module, "x", ModeComparaison{}), ErreurBase);
    }
    // The file still has zero bytes, so neither access mode wrote into it.
    EXPECT_EQ(fs::file_size(Fichier()), 0u);
}

TEST_F(BaseModesTest, ConnexionImpossible) {
    struct Cas {
        const char* nom;
        std::function<void(const fs::path&)> preparer;
    };
    const Cas cas[] = {
        {"fichier absent", [](const fs::path& f) { fs::remove(f); }},
        {"pas une base",
         [](const fs::path& f) { std::ofstream(f, std::ios::trunc) << "[Parametrage]\n"; }},
        {"base non chiffree",
         [](const fs::path& f) {
             fs::remove(f);
             // A file holding only a plain database header, with no encryption.
             std::ofstream(f, std::ios::binary) << "SQLite format 3";
         }},
        {"dossier a la place du fichier",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // remove_all is used because the previous case may have left a directory at this path.
        fs::remove_all(Fichier());
        CreerBaseModes(Fichier(), {});
        c.preparer(Fichier());
        // Recorded so the check at the end of the loop shows that a failed opening never creates a
        // missing file.
        const bool existait = fs::exists(Fichier());
        TDataModule1 module(dossier_);
        EXPECT_FALSE(module.ADOConnection1.Connected());
        EXPECT_EQ(module.ADOConnection1.ConnectionString(), "");
        EXPECT_FALSE(VerifierBase(module));
        EXPECT_THROW(ChargerModes(module), ErreurBase);
        EXPECT_THROW(EnregistrerModeSous(module, "x", ModeComparaison{}), ErreurBase);
        EXPECT_EQ(fs::exists(Fichier()), existait);  // never created
    }
}

TEST_F(BaseModesTest, MauvaisMotDePasse) {
    // A bare connection with a wrong password throws and stays disconnected. The module opened
    // afterwards proves the file was released.
    ConnexionBase connexion;
    connexion.SetConnectionString("Data Source=" + Fichier().string() +
                                  ";Mode=Share Deny Read|Share Deny Write;"
                                  "Jet OLEDB:Database Password=mauvais");
    EXPECT_THROW(connexion.SetConnected(true), ErreurBase);
    EXPECT_FALSE(connexion.Connected());
    // The failed attempt released the file.
    TDataModule1 module(dossier_);
    EXPECT_TRUE(VerifierBase(module));
}

TEST_F(BaseModesTest, TableAbsenteEchoueALaVerification) {
    fs::remove(Fichier());
    {
        // An encrypted database without the table.
        CreerBaseModes(Fichier(), {});
        TDataModule1 module(dossier_);
        // The table is dropped through the module itself, so the file keeps its encryption and
        // password and only the table is missing.
        module.ADOQuery1.SQL.Add("DROP TABLE Comparaison;");
        module.ADOQuery1.ExecSQL();
    }
    TDataModule1 module(dossier_);
    EXPECT_TRUE(module.ADOConnection1.Connected());
    // The connection succeeds, but verification fails because the table is absent.
    EXPECT_FALSE(VerifierBase(module));
}

TEST_F(BaseModesTest, OutilDeConstructionNEcrasePasLaBaseExistante) {
    const std::string outil = VELMORA_MAKE_MODES_DB;
    fs::remove(Fichier());
    // With no file present, --if-missing creates one filled with ModesInitiaux.
    ASSERT_EQ(std::system((outil + " " + Fichier().string() + " --if-missing").c_str()), 0);
    {
        TDataModule1 module(dossier_);
        std::vector<ModeComparaison> modes = ChargerModes(module);
        ASSERT_EQ(modes.size(), ModesInitiaux().size());
        EnregistrerModeSous(module, "Mode de l'utilisateur", ModeComparaison{});
    }
    // A second run with --if-missing keeps the existing file, so the user's mode survives.
    ASSERT_EQ(std::system((outil + " " + Fichier().string() + " --if-missing").c_str()), 0);
    TDataModule1 module(dossier_);
    EXPECT_EQ(ChargerModes(module).size(), ModesInitiaux().size() + 1);
    std::vector<fs::path> contenu(fs::directory_iterator(dossier_), {});
    // Only Comp.qnr remains in the folder: the tool left no other file beside it.
    EXPECT_EQ(contenu, std::vector<fs::path>{Fichier()});
}

}  // namespace
}  // namespace velmora
