/*
 * Exports a final table to a workbook and reports in a BilanExport what the format's limits left
 * out. EcrireTableauFinal writes one .xls sheet, while EcrireTableauFinalXlsx and
 * EcrireTableauxFinalsXlsx write one or several .xlsx sheets built by FeuilleXlsx.
 * ExporterTableauFinal drives the .xls export through CrochetsExport: busy cursor, access check by
 * CibleModifiable, progress, then a French or English message. Where a progress callback is given,
 * it gets 1-based row counts, rows past the limits included, then a final 0.
 */
#include "report/classeur/ExporterTableauFinal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "workbook/xls/ClasseurEcriture.h"
#include "workbook/xls/FeuilleEcriture.h"
#include "workbook/xlsx/XlsxWriter.h"

namespace velmora {
namespace {

// Only the exact text "anglais" selects English; any other language gets French.
bool Anglais(std::string_view langue) {
    return langue == "anglais";
}

// An empty hook is skipped, so every CrochetsExport hook is optional.
void Appeler(const std::function<void()>& f) {
    if (f) {
        f();
    }
}

// Restores the cursor however the export ends.
class CurseurOccupe {
public:
    // Shows the busy cursor as soon as the export starts.
    explicit CurseurOccupe(const CrochetsExport& crochets) : crochets_(crochets) {
        Appeler(crochets_.curseurOccupe);
    }
    ~CurseurOccupe() { liberer(); }
    CurseurOccupe(const CurseurOccupe&) = delete;
    CurseurOccupe& operator=(const CurseurOccupe&) = delete;
    // Restores the normal cursor once only: actif_ lets an explicit call before a message and the
    // destructor's call happen together harmlessly. An exception from the hook is swallowed, so
    // the destructor never throws.
    void liberer() {
        if (actif_) {
            actif_ = false;
            try {
                Appeler(crochets_.curseurNormal);
            } catch (...) {
                // Nothing more can be done for a cursor.
            }
        }
    }

private:
    // Held by reference, so the hooks must outlive this object.
    const CrochetsExport& crochets_;
    bool actif_ = true;
};

}  // namespace

BilanExport EcrireTableauFinal(const TableauFinal& tableau, const std::filesystem::path& cible,
                               const std::function<void(int)>& progression) {
    // Rows and columns past ClasseurEcriture's limits are not written; they are counted as
    // omitted.
    BilanExport bilan;
    const int lignes = tableau.rowCount();
    const int colonnes = tableau.columnCount();
    const int lignesEcrites = std::min(lignes, ClasseurEcriture::kMaxRows);
    const int colonnesEcrites = std::min(colonnes, ClasseurEcriture::kMaxColumns);
    bilan.lignesOmises = lignes - lignesEcrites;
    bilan.colonnesOmises = colonnes - colonnesEcrites;
    // A table without cells still gets its blank A1.
    const bool vide = lignesEcrites == 0 || colonnesEcrites == 0;
    // An empty table, or one clipped to nothing, becomes a 1 by 1 sheet.
    FeuilleEcriture feuille(kNomFeuilleExport, vide ? 1 : lignesEcrites,
                            vide ? 1 : colonnesEcrites);
    // Every cell is stored as text, so a date is written as the user sees
    // it: rewriting it month first (what a writer that parses dates would
    // need) would show 25/12/2007 as 12/25/2007.
    if (vide) {
        // The rows of a table without columns are still reported one by one, so the progress
        // reaches the row count.
        for (int j = 0; j < lignes; ++j) {
            if (progression) {
                progression(j + 1);
            }
        }
        const std::string_view blanc = " ";
        const std::optional<std::uint32_t> aucun;
        // One row whose only cell is a space with no fill.
        feuille.addRow(&blanc, &aucun);
    } else {
        // Without progress to show, the rows may be read on a second thread:
        // nothing modifies the final table meanwhile. A window's progress
        // keeps them on this one, so that its bar moves row by row.
        std::function<void(int)> placee;
        if (progression) {
            // addRows passes a 0-based row index, and progress counts from 1.
            placee = [&progression](int j) { progression(j + 1); };
        }
        feuille.addRows(
            lignesEcrites,
            [&tableau, colonnesEcrites](int j, std::string_view* textes,
                                        std::optional<std::uint32_t>* remplissages) {
                // Reads the texts of row j, columns 0 to colonnesEcrites - 1, into the array
                // addRows supplies.
                tableau.textesLigne(j, 0, colonnesEcrites, textes);
                for (int i = 0; i < colonnesEcrites; ++i) {
                    // couleur takes the column first, then the row.
                    const CouleurCellule couleur = tableau.couleur(i, j);
                    // Uncoloured and unchanged cells get no fill; every other colour gets
                    // ValeurCouleur's 0xBBGGRR value.
                    remplissages[i] =
                        couleur != CouleurCellule::Aucune && couleur != CouleurCellule::Inchangee
                            ? ValeurCouleur(couleur)
                            : std::nullopt;
                }
                if (j == 0 && textes[0].empty()) {
                    textes[0] = " ";  // A1 is never left empty
                }
            },
            placee);
        // Rows past the limit are not written but are still reported.
        for (int j = lignesEcrites; j < lignes; ++j) {
            if (progression) {
                progression(j + 1);
            }
        }
    }
    // A final 0 follows the last row, before the file is saved.
    if (progression) {
        progression(0);
    }
    // The count of cut texts is read only once the sheet is saved.
    feuille.save(cible);
    bilan.textesTronques = feuille.truncatedTexts();
    return bilan;
}

namespace {

// The rows of one final table as the .xlsx writer asks for them, counting
// what the format leaves out into `bilan`.
XlsxWriter::Sheet FeuilleXlsx(const TableauFinal& tableau, BilanExport& bilan,
                              const std::function<void(int)>& progression) {
    const int lignes = tableau.rowCount();
    const int colonnes = tableau.columnCount();
    const int lignesEcrites = std::min(lignes, XlsxWriter::kMaxRows);
    const int colonnesEcrites = std::min(colonnes, XlsxWriter::kMaxColumns);
    // Added rather than assigned, as several sheets share one bilan.
    bilan.lignesOmises += lignes - lignesEcrites;
    bilan.colonnesOmises += colonnes - colonnesEcrites;
    // A table without cells still gets its blank A1.
    const bool vide = lignesEcrites == 0 || colonnesEcrites == 0;
    const int lignesDuFichier = vide ? 1 : lignesEcrites;
    XlsxWriter::RowProgress avancement;
    if (progression) {
        // Counts past the table's rows are dropped: an empty table's file has one row that the
        // table does not.
        avancement = [lignes, progression](int faites) {
            if (faites <= lignes) {
                progression(faites);
            }
        };
    }
    return XlsxWriter::Sheet{
        lignesDuFichier,
        [&tableau, vide, colonnesEcrites](int j, XlsxWriter::Row& ligne) {
            if (vide) {
                ligne.setCell(0, " ", std::nullopt);
                return;
            }
            for (int i = 0; i < colonnesEcrites; ++i) {
                std::string_view texte = tableau.texte(i, j);
                if (i == 0 && j == 0 && texte.empty()) {
                    texte = " ";  // A1 is never left empty, as in the .xls export
                }
                const CouleurCellule couleur = tableau.couleur(i, j);
                std::optional<std::uint32_t> remplissage;
                if (couleur != CouleurCellule::Aucune && couleur != CouleurCellule::Inchangee) {
                    const std::uint32_t bgr = *ValeurCouleur(couleur);
                    // Swaps the outer bytes, turning 0xBBGGRR into 0xRRGGBB: 0x0000FF becomes
                    // 0xFF0000.
                    remplissage = ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) | ((bgr >> 16) & 0xFFu);
                }
                ligne.setCell(i, texte, remplissage);
            }
        },
        std::move(avancement)};
}

// These limits are the ones MessageExportTermine quotes.
BilanExport BilanXlsx() {
    BilanExport bilan;
    bilan.maxLignes = XlsxWriter::kMaxRows;
    bilan.maxColonnes = XlsxWriter::kMaxColumns;
    return bilan;
}

}  // namespace

BilanExport EcrireTableauFinalXlsx(const TableauFinal& tableau, const std::filesystem::path& cible,
                                   const std::function<void(int)>& progression) {
    BilanExport bilan = BilanXlsx();
    XlsxWriter classeur(cible, kNomFeuilleExport);
    const XlsxWriter::Sheet feuille = FeuilleXlsx(tableau, bilan, progression);
    classeur.write({feuille});
    if (progression) {
        // Reports the rows past the writer's limit, which it never handled, then the final 0.
        for (int j = std::min(tableau.rowCount(), feuille.rowCount); j < tableau.rowCount(); ++j) {
            progression(j + 1);
        }
        progression(0);
    }
    bilan.textesTronques = classeur.truncatedTexts();
    return bilan;
}

BilanExport EcrireTableauxFinalsXlsx(const std::vector<FeuilleExport>& feuilles,
                                     const std::filesystem::path& cible) {
    BilanExport bilan = BilanXlsx();
    std::vector<std::string> noms;
    std::vector<XlsxWriter::Sheet> contenus;
    for (const FeuilleExport& f : feuilles) {
        noms.push_back(f.nom);
        // Several sheets are written without progress.
        contenus.push_back(FeuilleXlsx(*f.tableau, bilan, {}));
    }
    XlsxWriter classeur(cible, std::move(noms));
    classeur.write(contenus);
    bilan.textesTronques = classeur.truncatedTexts();
    return bilan;
}

bool CibleModifiable(const std::filesystem::path& cible) {
    std::error_code erreur;
    // An existing file, or one whose existence cannot be checked, must open for writing; O_APPEND
    // without O_TRUNC leaves its content as it is.
    if (std::filesystem::exists(cible, erreur) || erreur) {
        const int fd = ::open(cible.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        ::close(fd);
    }
    std::filesystem::path dossier = cible.parent_path();
    // A bare file name is probed in the current directory.
    if (dossier.empty()) {
        dossier = ".";
    }
    // A hidden name beside the target: mkstemp replaces the six X's and creates a new file, which
    // proves the directory accepts new files.
    std::string modele = (dossier / ("." + cible.filename().string() + ".acces.XXXXXX")).string();
    // mkstemp rewrites its template in place, so it needs a writable, null-terminated copy.
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    const int sonde = ::mkstemp(nom.data());
    if (sonde < 0) {
        return false;
    }
    ::close(sonde);
    ::unlink(nom.data());
    return true;
}

std::string MessageAccesFichier(const std::filesystem::path& cible, std::string_view langue) {
    if (Anglais(langue)) {
        return "Problem file access" + cible.string() + "\r\n" +
               "Make sure it is not open by another application.";
    }
    return "Problème d'accès au fichier" + cible.string() + "\r\n" +
           "Vérifiez qu'il ne soit pas ouvert par une autre application.";
}

std::string MessageExportTermine(const BilanExport& bilan, std::string_view langue) {
    const bool en = Anglais(langue);
    std::string texte = en ? "EXPORT COMPLETED" : "EXPORTATION TERMINEE";
    // Adds a line only for a non-zero count, label then number: 5 omitted rows add "\r\nRows
    // beyond N not exported: 5".
    const auto ligne = [&](std::size_t n, const char* fr, const char* anglais) {
        if (n != 0) {
            texte += "\r\n";
            texte += en ? anglais : fr;
            texte += std::to_string(n);
        }
    };
    const std::string maxLignes = std::to_string(bilan.maxLignes);
    const std::string maxColonnes = std::to_string(bilan.maxColonnes);
    // The c_str() pointers of these temporary strings stay valid until the call returns.
    ligne(static_cast<std::size_t>(bilan.lignesOmises),
          ("Lignes au-delà de " + maxLignes + " non exportées : ").c_str(),
          ("Rows beyond " + maxLignes + " not exported: ").c_str());
    ligne(static_cast<std::size_t>(bilan.colonnesOmises),
          ("Colonnes au-delà de " + maxColonnes + " non exportées : ").c_str(),
          ("Columns beyond " + maxColonnes + " not exported: ").c_str());
    ligne(bilan.textesTronques,
          "Textes tronqués à 32767 caractères : ", "Texts truncated to 32767 characters: ");
    ligne(bilan.cellulesEnEchec, "Cellules non écrites : ", "Cells not written: ");
    // Unlike the counts, this reason is appended as text, and only when present.
    if (!bilan.remplissageInterrompu.empty()) {
        texte += en ? "\r\nFilling interrupted: " : "\r\nRemplissage interrompu : ";
        texte += bilan.remplissageInterrompu;
    }
    return texte;
}

IssueExport ExporterTableauFinal(const TableauFinal& tableau, const std::filesystem::path& dossier,
                                 std::string_view langue, const CrochetsExport& crochets) {
    // The destructor restores the cursor even if the export throws.
    CurseurOccupe curseur(crochets);
    const std::filesystem::path cible = dossier / kNomFichierExport;
    // The previous workbook stays until the new one is complete, so access
    // is checked without truncating it.
    if (!CibleModifiable(cible)) {
        // The cursor is restored before the message is shown.
        curseur.liberer();
        if (crochets.message) {
            crochets.message(MessageAccesFichier(cible, langue));
        }
        return IssueExport::AccesRefuse;
    }
    if (crochets.debutProgression) {
        // The progress length is the full row count, clipped rows included, matching the per-row
        // calls of EcrireTableauFinal.
        crochets.debutProgression(tableau.rowCount());
    }
    // Exceptions from writing pass to the caller, and no message is shown.
    const BilanExport bilan = EcrireTableauFinal(tableau, cible, crochets.progression);
    curseur.liberer();
    if (crochets.message) {
        crochets.message(MessageExportTermine(bilan, langue));
    }
    return IssueExport::Terminee;
}

}  // namespace velmora
