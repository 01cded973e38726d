#include "workbook/xls/FeuilleEcriture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "workbook/DossierTemporaire.h"
#include "workbook/xls/ClasseurEcriture.h"

namespace velmora {
namespace {

using test::DossierTemporaire;
using test::LireFichier;

// The text and fill of cell (row, column) of a case.
struct Cellule {
    std::string texte;
    std::optional<std::uint32_t> remplissage;
};

struct Cas {
    const char* nom;
    int lignes;
    int colonnes;
    std::function<Cellule(int ligne, int colonne)> cellule;
};

// The same cells written row by row through FeuilleEcriture (one row at a
// time, or all rows at once, read on this thread or on a second one)
// and cell by cell through ClasseurEcriture give the same file, byte for
// byte: the string table's order of first use across rows, its growth past
// its first slots (tens of thousands of distinct texts), texts repeated far
// apart, texts and colours first met in the second half of the rows, empty
// texts with and without a fill, truncated texts, texts that are not ASCII,
// and colours numbered in order of first use.
TEST(FeuilleEcriture, SavesTheBytesOfTheSameCellsSetOneByOne) {
    const std::string tropLong(40000, 'x');
    const std::vector<Cas> cas = {
        {"une_cellule", 1, 1,
         [](int, int) {
             return Cellule{" ", std::nullopt};
         }},
        {"repetitions_et_vides", 300, 7,
         [](int l, int c) {
             const int k = (l * 7 + c) % 11;
             Cellule cellule;
             if (k == 3) {
                 cellule.texte = "";  // no value
             } else if (k % 2 == 0) {
                 cellule.texte = "mot" + std::to_string((l * 31 + c) % 50);
             } else {
                 cellule.texte = "é" + std::to_string(l) + "表" + std::to_string(c);
             }
             if ((l + c) % 9 == 0) {
                 cellule.remplissage = (l % 3 == 0) ? 0x99FFCC : (l % 3 == 1 ? 0x00FFFF : 0x123456);
             }
             return cellule;
         }},
        {"beaucoup_de_distincts", 2000, 40,
         [](int l, int c) {
             // Most texts new, some seen many rows before.
             const bool ancien = (l * 40 + c) % 17 == 0;
             return Cellule{ancien ? "R" + std::to_string(l / 5) + "C" + std::to_string(c)
                                   : "R" + std::to_string(l) + "C" + std::to_string(c),
                            std::nullopt};
         }},
        {"deux_moities", 7000, 40,
         [](int l, int c) {
             Cellule cellule;
             const int k = (l * 40 + c) % 23;
             if (k == 0) {
                 cellule.texte = "";
             } else if (k < 8) {
                 cellule.texte = "mot" + std::to_string((l + c) % 300);
             } else if (k < 12) {
                 // Seen first in the second half only.
                 cellule.texte = "tard" + std::to_string((l * 3 + c) % (l < 3500 ? 1 : 700));
             } else {
                 cellule.texte = "R" + std::to_string(l) + "C" + std::to_string(c) + "é";
             }
             if (k % 5 == 1) {
                 cellule.remplissage = l < 3500 ? 0x808000 : (l % 2 == 0 ? 0x000080 : 0x654321);
             }
             return cellule;
         }},
        {"textes_tronques", 4, 3,
         [&tropLong](int l, int c) {
             return Cellule{(l + c) % 2 == 0 ? tropLong : "court", std::nullopt};
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemporaire dossier;
        std::vector<std::vector<Cellule>> cellules(static_cast<std::size_t>(c.lignes));
        ClasseurEcriture classeur;
        classeur.addSheet("Feuille");
        for (int l = 0; l < c.lignes; ++l) {
            for (int k = 0; k < c.colonnes; ++k) {
                const Cellule cellule = c.cellule(l, k);
                classeur.setCellText(0, l, k, cellule.texte);
                if (cellule.remplissage) {
                    classeur.setFill(0, l, k, *cellule.remplissage);
                }
                cellules[static_cast<std::size_t>(l)].push_back(cellule);
            }
        }
        classeur.save(dossier / "attendu.xls");

        const std::string attendu = LireFichier(dossier / "attendu.xls");
        ASSERT_FALSE(attendu.empty());

        FeuilleEcriture parLigne("Feuille", c.lignes, c.colonnes);
        for (const auto& ligne : cellules) {
            std::vector<std::string_view> textes;
            std::vector<std::optional<std::uint32_t>> remplissages;
            for (const Cellule& cellule : ligne) {
                textes.push_back(cellule.texte);
                remplissages.push_back(cellule.remplissage);
            }
            parLigne.addRow(textes.data(), remplissages.data());
        }
        parLigne.save(dossier / "par_ligne.xls");
        EXPECT_EQ(parLigne.truncatedTexts(), classeur.truncatedTexts());
        EXPECT_TRUE(LireFichier(dossier / "par_ligne.xls") == attendu);

        for (const auto partage : {FeuilleEcriture::Split::Never, FeuilleEcriture::Split::Always}) {
            SCOPED_TRACE(partage == FeuilleEcriture::Split::Never ? "un fil" : "lecture en avance");
            FeuilleEcriture enBloc("Feuille", c.lignes, c.colonnes);
            std::vector<int> ajoutees;
            // Rows read when each was reported: on one thread, each row as
            // soon as it is placed (a window's bar moves along); read ahead
            // on a second thread, only once all are read.
            std::atomic<int> lues = 0;
            std::vector<int> luesAuRapport;
            enBloc.addRows(
                c.lignes,
                [&cellules, &lues](int l, std::string_view* textes,
                                   std::optional<std::uint32_t>* rempl) {
                    ++lues;
                    const auto& ligne = cellules[static_cast<std::size_t>(l)];
                    for (std::size_t k = 0; k < ligne.size(); ++k) {
                        textes[k] = ligne[k].texte;
                        rempl[k] = ligne[k].remplissage;
                    }
                },
                [&](int l) {
                    ajoutees.push_back(l);
                    luesAuRapport.push_back(lues);
                },
                partage);
            enBloc.save(dossier / "en_bloc.xls");
            EXPECT_EQ(enBloc.truncatedTexts(), classeur.truncatedTexts());
            EXPECT_TRUE(LireFichier(dossier / "en_bloc.xls") == attendu);
            ASSERT_EQ(ajoutees.size(), static_cast<std::size_t>(c.lignes));
            for (int l = 0; l < c.lignes; ++l) {
                ASSERT_EQ(ajoutees[static_cast<std::size_t>(l)], l);
                ASSERT_EQ(luesAuRapport[static_cast<std::size_t>(l)],
                          partage == FeuilleEcriture::Split::Never ? l + 1 : c.lignes);
            }
        }
    }
}

TEST(FeuilleEcriture, RefusesWhatASheetCannotHold) {
    EXPECT_THROW(FeuilleEcriture("a:b", 1, 1), std::invalid_argument);
    EXPECT_THROW(FeuilleEcriture("S", ClasseurEcriture::kMaxRows + 1, 1), std::out_of_range);
    EXPECT_THROW(FeuilleEcriture("S", 1, ClasseurEcriture::kMaxColumns + 1), std::out_of_range);

    FeuilleEcriture feuille("S", 1, 2);
    const std::string_view textes[] = {"a", "b"};
    const std::optional<std::uint32_t> remplissages[] = {std::nullopt, 0x0000FF};
    feuille.addRow(textes, remplissages);
    EXPECT_THROW(feuille.addRow(textes, remplissages), std::out_of_range);

    FeuilleEcriture couleurs("S", 1, 57);
    std::vector<std::string_view> vides(57);
    std::vector<std::optional<std::uint32_t>> distinctes;
    for (std::uint32_t i = 0; i < 57; ++i) {
        distinctes.push_back(0x010101 * i);
    }
    EXPECT_THROW(couleurs.addRow(vides.data(), distinctes.data()), std::length_error);
}

// A row that cannot be read (on this thread or the one reading ahead) or
// cannot be placed (the 57th colour, met while rows are read ahead) fails
// the whole fill with its own error, and the incomplete sheet is never saved.
TEST(FeuilleEcriture, ARowThatFailsOnEitherThreadFailsTheFill) {
    const int lignes = 8000;
    const int colonnes = 40;
    struct Echec {
        int ligne;
        bool couleur;  // else the row cannot be read
    };
    for (const Echec echec :
         {Echec{10, false}, Echec{lignes - 10, false}, Echec{10, true}, Echec{lignes - 10, true}}) {
        SCOPED_TRACE(std::to_string(echec.ligne) + (echec.couleur ? " couleur" : " lecture"));
        DossierTemporaire dossier;
        FeuilleEcriture feuille("S", lignes, colonnes);
        bool rapporte = false;
        try {
            feuille.addRows(
                lignes,
                [echec](int l, std::string_view* textes, std::optional<std::uint32_t>* rempl) {
                    if (l == echec.ligne && !echec.couleur) {
                        throw std::runtime_error("ligne " + std::to_string(l) + " illisible");
                    }
                    for (int k = 0; k < colonnes; ++k) {
                        textes[k] = "t";
                        // 40 colours on the row before, 40 others on this one.
                        if (echec.couleur && (l == echec.ligne - 1 || l == echec.ligne)) {
                            rempl[k] = static_cast<std::uint32_t>(l * colonnes + k);
                        }
                    }
                },
                [&rapporte](int) { rapporte = true; }, FeuilleEcriture::Split::Always);
            ADD_FAILURE() << "no error";
        } catch (const std::length_error& e) {
            EXPECT_TRUE(echec.couleur) << e.what();
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(echec.couleur);
            EXPECT_EQ(std::string(e.what()), "ligne " + std::to_string(echec.ligne) + " illisible");
        }
        EXPECT_FALSE(rapporte);
        EXPECT_THROW(feuille.save(dossier / "f.xls"), std::logic_error);
        EXPECT_TRUE(dossier.contenu().empty());
    }
}

}  // namespace
}  // namespace velmora
