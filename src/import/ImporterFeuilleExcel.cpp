#include "import/ImporterFeuilleExcel.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cstdint>
#include <string_view>

#include "import/ConversionValeur.h"
#include "import/LettresColonnes.h"
#include "workbook/ErreurClasseur.h"
#include "workbook/ExcelApplication.h"

namespace velmora {

namespace {

constexpr int kFeuillesOffertes = 10;
constexpr int kColonnesMax = 52;
constexpr int kLignesSondees = 30;
constexpr int kLignesVidesFinales = 15;
constexpr int kLignesEntreEvenements = 100;
// A multiple of kLignesEntreEvenements.
constexpr int kLignesEntreLiberations = 4000;

// Closes the workbook and quits the server however the import ends.
class Session {
public:
    Session() { app_.setVisible(false); }
    ~Session() {
        if (classeur_ != nullptr) {
            app_.Workbooks().Close(*classeur_, false);
        }
        app_.Quit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Classeur& ouvrir(const std::string& nomFichier) {
        classeur_ = &app_.Workbooks().Open(nomFichier);
        return *classeur_;
    }

private:
    ExcelApplication app_;
    Classeur* classeur_ = nullptr;
};

class Lecture {
public:
    // With `libererLues`, the worksheet's cells are the import's alone: the
    // memory of the rows read goes back as the grid grows.
    Lecture(Table& grille, const Feuille& feuille, const OptionsImport& options,
            const RappelsImport& rappels, ResultatImport& resultat, bool libererLues)
        : grille_(grille),
          feuille_(feuille),
          options_(options),
          rappels_(rappels),
          resultat_(resultat),
          libererLues_(libererLues) {}

    void mesurerLargeur();
    // The whole worksheet's extent: the last row and column holding a value.
    void mesurerFeuille(const std::string& nomFichier);
    void lireLignes();
    // The cells holding a value that the grid read leaves out.
    void compterLaissees() const;

private:
    // The text of one stored cell, as lire() gives it: a view into the
    // workbook's texts or into texte_. False for an error value (logged).
    bool texteCellule(const SheetData::Cell& cellule, int c, int r, std::string_view& vue);

    // The text of cell (c, r), both from 1. Returns false (and logs the cell
    // once) when its value has no text.
    bool lire(int c, int r, std::string& texte);
    void noter(int c, int r, const std::string& valeur);

    Table& grille_;
    const Feuille& feuille_;
    const OptionsImport& options_;
    const RappelsImport& rappels_;
    ResultatImport& resultat_;
    bool libererLues_;
    int derniereLigne_ = 0;  // whole worksheet: the last row to read
    // Unreadable cells of the probed rows already logged by the width pass.
    std::bitset<kColonnesMax * kLignesSondees> notees_;
    std::string texte_;  // reused for every converted value
};

void Lecture::noter(int c, int r, const std::string& valeur) {
    if (r <= kLignesSondees && c <= kColonnesMax) {
        const auto bit = static_cast<std::size_t>((r - 1) * kColonnesMax + (c - 1));
        if (notees_.test(bit)) {
            return;
        }
        notees_.set(bit);
    }
    ++resultat_.cellulesIllisibles;
    if (rappels_.memoErreur) {
        rappels_.memoErreur(adresseCellule(c, r) + ": " + valeur);
    }
}

bool Lecture::lire(int c, int r, std::string& texte) {
    try {
        Valeur valeur = feuille_.Cells(r, c).Value();
        if (valeur.type == TypeValeur::Texte) {
            texte = std::move(valeur.texte);
        } else {
            texte = texteDeValeur(valeur, options_.reglages);
        }
        return true;
    } catch (const ErreurConversion& e) {
        texte.clear();
        noter(c, r, e.what());
        return false;
    }
}

void Lecture::mesurerLargeur() {
    // A value that has no text still holds a value: it widens the sheet.
    std::string texte;
    int largeur = 0;
    for (int c = 1; c <= kColonnesMax; ++c) {
        for (int r = 1; r <= kLignesSondees; ++r) {
            if (!lire(c, r, texte) || !texte.empty()) {
                largeur = c;
                break;
            }
        }
    }
    resultat_.largeurFeuille = largeur;
    grille_.resize(std::max(largeur, 1), 1);
}

// Whether a stored cell holds a value: any but an empty text.
bool TientValeur(const SheetData::Cell& cellule, const StringPool& textes) {
    return cellule.kind != SheetData::Kind::Text || !textes.get(cellule.stringId()).empty();
}

void Lecture::mesurerFeuille(const std::string& nomFichier) {
    const SheetData& donnees = feuille_.donnees();
    const StringPool& textes = feuille_.classeur().strings;
    int largeur = 0;
    int lignes = 0;
    for (std::uint32_t r = 0; r < donnees.rowCount(); ++r) {
        const auto cellules = donnees.rowCells(r);
        for (auto it = cellules.rbegin(); it != cellules.rend(); ++it) {
            if (TientValeur(*it, textes)) {
                largeur = std::max(largeur, it->column + 1);
                lignes = static_cast<int>(r) + 1;
                break;
            }
        }
    }
    if (static_cast<long long>(largeur) * lignes > kCellulesGrilleMax) {
        throw ErreurClasseur(
            nomFichier, Cause(CodeErreur::FeuilleTropGrande,
                              {feuille_.Name(), std::to_string(lignes), std::to_string(largeur),
                               std::to_string(kCellulesGrilleMax)}));
    }
    resultat_.largeurFeuille = largeur;
    derniereLigne_ = lignes;
    grille_.resize(largeur, 0);
}

void Lecture::compterLaissees() const {
    const SheetData& donnees = feuille_.donnees();
    const StringPool& textes = feuille_.classeur().strings;
    const auto lignes = static_cast<std::uint32_t>(std::max(grille_.rowCount(), 0));
    const int largeur = resultat_.largeurFeuille;
    for (std::uint32_t r = 0; r < donnees.rowCount(); ++r) {
        for (const SheetData::Cell& cellule : donnees.rowCells(r)) {
            if ((r < lignes && cellule.column < largeur) || !TientValeur(cellule, textes)) {
                continue;
            }
            if (resultat_.cellulesLaissees++ == 0) {
                resultat_.premiereLaissee =
                    adresseCellule(cellule.column + 1, static_cast<int>(r) + 1);
            }
        }
    }
}

bool Lecture::texteCellule(const SheetData::Cell& cellule, int c, int r, std::string_view& vue) {
    const ReglagesRegionaux& reglages = options_.reglages;
    texte_.clear();
    switch (cellule.kind) {
        case SheetData::Kind::Text:
            vue = feuille_.classeur().strings.get(cellule.stringId());
            return true;
        case SheetData::Kind::Number:
            ajouterTexteNombre(texte_, cellule.number(), reglages.separateurDecimal);
            break;
        case SheetData::Kind::Date:
            ajouterTexteDate(texte_, cellule.number(), feuille_.classeur().date1904, reglages,
                             feuille_.classeur().datesBeforeOrigin);
            break;
        case SheetData::Kind::Duration:
            ajouterTexteDuree(texte_, cellule.number(), reglages);
            break;
        case SheetData::Kind::Currency:
            ajouterTexteMonnaie(texte_, cellule.number(), reglages.separateurDecimal);
            break;
        case SheetData::Kind::Boolean:
            vue = cellule.small != 0 ? reglages.texteVrai : reglages.texteFaux;
            return true;
        case SheetData::Kind::Error:
            vue = {};
            noter(c, r, Valeur::texteErreur(cellule.small));
            return false;
    }
    vue = texte_;
    return true;
}

void Lecture::lireLignes() {
    const int largeur = resultat_.largeurFeuille;
    const SheetData& donnees = feuille_.donnees();
    if (donnees.problem) {
        feuille_.Cells(1, 1);  // throws the sheet's fault, as every cell would
    }
    // The rows are walked as stored, cell by cell in column order, instead
    // of asking for each grid cell: cells past the width are stepped over.
    // The grid is reserved for every stored row at once, so that a large
    // sheet is never copied into a grid twice its size: rows past a stray
    // cell far below the data (beyond 15 empty rows) are never read and
    // take only address space, up to the bound on a grid's cells.
    const bool entiere = options_.feuilleEntiere;
    const long long lignesMax = kCellulesGrilleMax / std::max(largeur, 1);
    grille_.reserveRows(entiere ? derniereLigne_
                                : static_cast<int>(std::min<long long>(
                                      donnees.rowCount() + kLignesVidesFinales, lignesMax)));
    std::string texte;
    int lignesVides = 0;
    int compteur = 0;
    int r = 0;
    // The rows stored bound the rows read, but for the 15 empty rows that
    // end a read under the windows' rules.
    const int prevues =
        entiere ? derniereLigne_
                : static_cast<int>(std::min<std::uint32_t>(donnees.rowCount(), INT32_MAX));
    const auto progresser = [&](int lues) {
        if (rappels_.progression) {
            rappels_.progression(std::min(lues, prevues), prevues);
        }
    };
    progresser(0);
    while (entiere ? r < derniereLigne_ : lignesVides < kLignesVidesFinales) {
        ++r;
        if (++compteur == kLignesEntreEvenements) {
            compteur = 0;
            if (libererLues_ && r % kLignesEntreLiberations == 0) {
                // The rows above are in the grid now (the merged areas are
                // kept apart from the cells).
                donnees.releaseRowsBefore(static_cast<std::uint32_t>(r - 1));
            }
            progresser(r - 1);
            if (rappels_.traiterEvenements) {
                rappels_.traiterEvenements();
            }
        }
        grille_.resize(entiere ? largeur : std::max(largeur, 1), r);
        bool vide = true;
        const auto cellules = donnees.rowCells(static_cast<std::uint32_t>(r - 1));
        auto suivante = cellules.begin();
        for (int c = 1; c <= largeur; ++c) {
            std::string_view vue;
            if (suivante != cellules.end() && suivante->column == c - 1) {
                const SheetData::Cell& cellule = *suivante++;
                if (!texteCellule(cellule, c, r, vue)) {
                    vide = false;  // the value is there, only its text is missing
                    continue;
                }
            }
            if (options_.cellulesFusionnees && vue.empty() &&
                donnees.isMerged(static_cast<std::uint32_t>(r - 1),
                                 static_cast<std::uint32_t>(c - 1))) {
                // Above before left: the value runs down each column of the
                // area and along its first row.
                texte.clear();
                if (r > 1 && donnees.isMerged(static_cast<std::uint32_t>(r - 2),
                                              static_cast<std::uint32_t>(c - 1))) {
                    texte = grille_.cell(c - 1, r - 2);
                }
                if (texte.empty() && c > 1 &&
                    donnees.isMerged(static_cast<std::uint32_t>(r - 1),
                                     static_cast<std::uint32_t>(c - 2))) {
                    texte = grille_.cell(c - 2, r - 1);
                }
                vue = texte;
            }
            if (!vue.empty()) {
                vide = false;
                grille_.setCell(c - 1, r - 1, vue);
            }
        }
        lignesVides = vide ? lignesVides + 1 : 0;
    }
    if (entiere) {
        resultat_.lignes = r;
        progresser(prevues);
        return;
    }
    resultat_.lignes = r - kLignesVidesFinales;
    grille_.resize(std::max(largeur, 1), std::max(resultat_.lignes, 1));
    progresser(prevues);
}

std::string elementListe(const std::string& langue, int n) {
    if (langue == "francais") {
        return "Feuille " + std::to_string(n);
    }
    if (langue == "anglais") {
        return "Sheet " + std::to_string(n);
    }
    return {};
}

// The number of the worksheet named `nom` among the first `offertes`: the
// exact name first, then the name without regard to letter case.
int NumeroFeuilleNommee(const Classeur& classeur, int offertes, const std::string& nom) {
    const auto pliee = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) {
            return static_cast<char>(c < 0x80 ? std::tolower(c) : c);
        });
        return t;
    };
    for (int n = 1; n <= offertes; ++n) {
        if (classeur.WorkSheets(n).Name() == nom) {
            return n;
        }
    }
    for (int n = 1; n <= offertes; ++n) {
        if (pliee(classeur.WorkSheets(n).Name()) == pliee(nom)) {
            return n;
        }
    }
    std::string noms;
    for (int n = 1; n <= offertes; ++n) {
        noms += (n == 1 ? "\"" : ", \"") + classeur.WorkSheets(n).Name() + "\"";
    }
    throw ErreurClasseur(classeur.FullName(), Cause(CodeErreur::FeuilleNonNommee, {nom, noms}));
}

}  // namespace

namespace {

ResultatImport Importer(Table& grille, const Classeur& classeur, const OptionsImport& options,
                        const RappelsImport& rappels, bool libererLues);

}  // namespace

ResultatImport ImporterFeuilleExcel(Table& grille, const std::string& nomFichier,
                                    const OptionsImport& options, const RappelsImport& rappels) {
    grille.clearCells();
    grille.resize(1, 1);
    grille.setSelection(Selection{});
    Session session;
    // The workbook opened here is read once and closed: the rows read need
    // not stay in memory beside the grid (unless they are counted after).
    return Importer(grille, session.ouvrir(nomFichier), options, rappels, !options.compterLaissees);
}

ResultatImport ImporterFeuilleExcel(Table& grille, const Classeur& classeur,
                                    const OptionsImport& options, const RappelsImport& rappels) {
    return Importer(grille, classeur, options, rappels, false);
}

namespace {

ResultatImport Importer(Table& grille, const Classeur& classeur, const OptionsImport& options,
                        const RappelsImport& rappels, bool libererLues) {
    grille.clearCells();
    grille.resize(1, 1);
    grille.setSelection(Selection{});
    const std::string& nomFichier = classeur.FullName();

    ResultatImport resultat;

    // The windows offer the first ten worksheets; a whole-worksheet read
    // may take any.
    const int offertes = options.feuilleEntiere
                             ? classeur.WorkSheetsCount()
                             : std::min(kFeuillesOffertes, classeur.WorkSheetsCount());
    std::vector<std::string> elements;
    for (int n = 1; n <= offertes && n <= kFeuillesOffertes; ++n) {
        elements.push_back(elementListe(options.langueCourante, n));
    }
    resultat.feuillesListees = static_cast<int>(elements.size());
    resultat.numFeuille = 1;
    if (!options.nomFeuilleImposee.empty()) {
        resultat.numFeuille = NumeroFeuilleNommee(classeur, offertes, options.nomFeuilleImposee);
    } else if (options.numFeuilleImposee > 0) {
        if (options.numFeuilleImposee > offertes) {
            const std::string numero = std::to_string(options.numFeuilleImposee);
            const std::string nombre = std::to_string(classeur.WorkSheetsCount());
            throw ErreurClasseur(
                nomFichier, options.feuilleEntiere
                                ? Cause(CodeErreur::FeuilleImposeeInexistante, {numero, nombre})
                                : Cause(CodeErreur::FeuilleImposeeHorsListe,
                                        {numero, std::to_string(offertes), nombre}));
        }
        resultat.numFeuille = options.numFeuilleImposee;
    } else if (elements.size() > 1 && rappels.choisirFeuille) {
        const std::optional<int> choix = rappels.choisirFeuille(elements);
        if (!choix) {
            resultat.annule = true;
            return resultat;
        }
        if (*choix < 0 || *choix >= resultat.feuillesListees) {
            throw std::out_of_range("worksheet chooser returned item " + std::to_string(*choix));
        }
        resultat.numFeuille = *choix + 1;
    }

    const Feuille& feuille = classeur.WorkSheets(resultat.numFeuille);
    try {
        Lecture lecture(grille, feuille, options, rappels, resultat, libererLues);
        if (options.feuilleEntiere) {
            lecture.mesurerFeuille(nomFichier);
        } else {
            lecture.mesurerLargeur();
        }
        lecture.lireLignes();
        if (options.compterLaissees && !options.feuilleEntiere) {
            lecture.compterLaissees();
        }
    } catch (...) {
        grille.clearCells();
        grille.resize(1, 1);
        throw;
    }
    return resultat;
}

}  // namespace

}  // namespace velmora
