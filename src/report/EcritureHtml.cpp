#include "report/EcritureHtml.h"

#include <string>
#include <string_view>

#include "report/TamponSortie.h"

namespace velmora {
namespace {

using ecriture::LongueurUtf8;
using ecriture::Tampon;

// Rows a page of the report shows at once when its script runs.
constexpr int kLignesParPage = 500;

void EcrireHtmlEchappe(Tampon& out, std::string_view s) {
    std::size_t debut = 0;  // start of the run of bytes written as they are
    auto vider = [&](std::size_t fin) { out << s.substr(debut, fin - debut); };
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const std::size_t len = LongueurUtf8(s, i);
            if (len != 0) {
                i += len;
                continue;
            }
        }
        const char* remplacement = nullptr;
        switch (c) {
            case '&':
                remplacement = "&amp;";
                break;
            case '<':
                remplacement = "&lt;";
                break;
            case '>':
                remplacement = "&gt;";
                break;
            case '"':
                remplacement = "&quot;";
                break;
            case '\n':
                remplacement = "<br>";
                break;
            default:
                // Bytes that are not valid UTF-8 are written as U+FFFD.
                remplacement = c >= 0x80 ? "\xEF\xBF\xBD" : nullptr;
        }
        if (remplacement == nullptr) {
            ++i;
            continue;
        }
        vider(i);
        out << std::string_view(remplacement);
        ++i;
        debut = i;
    }
    vider(s.size());
}

std::string Lettres(int colonne) {
    std::string s;
    for (int n = colonne + 1; n > 0; n = (n - 1) / 26) {
        s.insert(s.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return s;
}

// The opening tag of a cell with its tint's class.
const char* OuvertureCellule(CouleurCellule c) {
    switch (c) {
        case CouleurCellule::Ajoutee:
            return "<td class=\"t\">";
        case CouleurCellule::Modifiee:
            return "<td class=\"g\">";
        case CouleurCellule::Effacee:
            return "<td class=\"m\">";
        case CouleurCellule::Inchangee:
            return "<td class=\"u\">";
        case CouleurCellule::Aucune:
            break;
    }
    return "<td>";
}

}  // namespace

namespace {

// Pages a table: its rows are read from the text of its <noscript> and the
// rows of the page shown become the table "vue"+k; see DebutPageHtml.
constexpr std::string_view kScriptPages = R"(function velmoraPages(k,P,T,L){
var d=document,e=function(i){return d.getElementById(i+k)},V=e("page"),pos=e("pos");
var brut=e("lignes").textContent;
var toutes=brut.slice(brut.indexOf("<tbody>\n")+8,brut.lastIndexOf("</tbody>")).split("</tr>\n");
toutes.pop();
var changees=toutes.filter(function(r,i){return i==0||r.startsWith("<tr class=\"c\">")});
var liste=toutes,page=0;
function n(x){return x.toLocaleString(L)}
function montrer(){
var debut=page*P,fin=Math.min(debut+P,liste.length);
V.innerHTML=fin>debut?liste.slice(debut,fin).join("</tr>")+"</tr>":"";
pos.textContent=T[0]+n(liste.length?debut+1:0)+T[1]+n(fin)+T[2]+n(liste.length);
var der=Math.max(0,Math.ceil(liste.length/P)-1);
e("p0").disabled=e("p1").disabled=page==0;
e("p2").disabled=e("p3").disabled=page>=der;
}
function aller(p){page=Math.max(0,Math.min(p,Math.ceil(liste.length/P)-1));montrer()}
function vue(c){liste=c?changees:toutes;e(c?"vc":"vt").checked=true;aller(0)}
e("vc").onchange=function(){vue(true)};
e("vt").onchange=function(){vue(false)};
e("p0").onclick=function(){aller(0)};
e("p1").onclick=function(){aller(page-1)};
e("p2").onclick=function(){aller(page+1)};
e("p3").onclick=function(){aller(1/0)};
e("choix").hidden=e("vue").hidden=false;
vue(changees.length>1||toutes.length>0&&toutes[0].startsWith("<tr class=\"c\">"));
}
)";

// The page's head and styles, its title and the legend; the tables follow.
// `deplacees`: some table counts moved rows, which the legend then explains.
void DebutPageHtml(Tampon& out, bool fr, bool classeurs, bool deplacees) {
    const auto texte = [fr](std::string_view anglais, std::string_view francais) {
        return fr ? francais : anglais;
    };
    // Every table's rows are inside a <noscript>: where scripts run, the
    // browser reads it as one text, not as a table to build and lay out, and
    // kScriptPages turns the rows of the page shown into a table; where they
    // do not, it is the table of all rows. Pages hold P rows, of all rows or
    // of the changed ones (the first row, the header row, heads both lists),
    // cut from the text of the rows at "</tr>\n", which ends every row and
    // nothing else. `k` ends the ids of one table's elements.
    out << R"(<!DOCTYPE html>
<html lang=")"
        << texte("en", "fr") << R"("><head><meta charset="utf-8"><title>)"
        << texte("Velmora final table", "Velmora tableau final") << R"(</title>
<style>
body{font-family:"DejaVu Sans",Verdana,sans-serif;font-size:12px;background:#8cb5cf;margin:16px;color:#1d2b36}
h1{font-size:16px;margin:0 0 8px}
h2{font-size:14px;margin:20px 0 8px}
.legend{display:flex;gap:16px;margin:0 0 10px;align-items:center}
.legend span{display:inline-block;width:14px;height:14px;margin-right:5px;vertical-align:middle;border:1px solid #555}
.counts{margin:0 0 10px;background:#f4f4f4}.counts td,.counts th{min-width:0;text-align:right;background:#f4f4f4;border:1px solid #b8b8b8;position:static}
table{border-collapse:collapse;background:#dbdbdb}
th{background:#cfb58c;font-weight:normal;padding:2px 6px;border:1px solid #a08860}
thead th{position:sticky;top:0;z-index:2}
th.n{position:sticky;left:0;z-index:1}thead th.n{z-index:3}
td{border:1px solid #b8b8b8;padding:2px 6px;min-width:56px;height:16px;white-space:pre-wrap;vertical-align:top}
td del{opacity:.8;margin-right:4px}
.t{background:#008080;color:#fff}.g{background:#808080;color:#fff}.m{background:#800000;color:#fff}.u{background:#dbdbdb}
.choix{display:flex;gap:6px;align-items:center;margin:0 0 8px}.choix[hidden]{display:none}
.choix label{margin-right:10px}.choix button{min-width:28px}
)" << (deplacees ? ".d{background:#d9822b;color:#fff}\n" : "")
        << R"(</style>
</head><body>
<h1>)"
        << (classeurs ? texte("Final tables", "Tableaux finals")
                      : texte("Final table", "Tableau final"))
        << R"(</h1>
<div class="legend"><div><span class="t"></span>)"
        << texte("Cell added", "Cellule ajoutée") << R"(</div><div><span class="g"></span>)"
        << texte("Modified cell", "Cellule modifiée") << R"(</div><div><span class="m"></span>)"
        << texte("Cell erased", "Cellule effacée") << "</div>";
    if (deplacees) {
        out << R"(<div><span class="d"></span>)"
            << texte("Moved row (&gt;)", "Ligne déplacée (&gt;)") << "</div>";
    }
    out << "</div>\n";
}

bool DeplaceesComptees(const OptionsHtml& options) {
    return options.resume != nullptr && options.resume->deplaceesComptees;
}

// The counts, the switch and the table of one comparison; `k` ends the ids
// of its elements, so that several stand on one page.
void TableHtml(Tampon& out, const TableauFinal& final, const OptionsHtml& options,
               std::string_view k, bool premiere) {
    const bool fr = options.francais;
    const auto texte = [fr](std::string_view anglais, std::string_view francais) {
        return fr ? francais : anglais;
    };
    // The verdicts leave the row-number columns out, as the counts do.
    const int premiereColonne = options.numerosLignes ? 2 : 0;
    if (const ResumeComparaison* r = options.resume) {
        const auto ligne = [&](std::string_view nom, long long lignes, const long long* cellules) {
            out << "<tr><th>" << nom << "</th><td>" << std::string_view(std::to_string(lignes))
                << "</td><td>"
                << std::string_view(cellules ? std::to_string(*cellules) : std::string())
                << "</td></tr>\n";
        };
        out << "<table class=\"counts\">\n<tr><th></th><th>" << texte("Rows", "Lignes")
            << "</th><th>" << texte("Cells", "Cellules") << "</th></tr>\n";
        ligne(texte("Added", "Ajoutées"), r->lignesAjoutees, &r->cellulesAjoutees);
        ligne(texte("Modified", "Modifiées"), r->lignesModifiees, &r->cellulesModifiees);
        ligne(texte("Erased", "Effacées"), r->lignesEffacees, &r->cellulesEffacees);
        ligne(texte("Unchanged", "Inchangées"), r->lignesInchangees, nullptr);
        if (r->deplaceesComptees) {
            ligne(texte("Moved", "Déplacées"), r->lignesDeplacees, nullptr);
        }
        out << "</table>\n";
    }
    out << "<p>" << final.rowCount() << texte(" rows &times; ", " lignes &times; ")
        << final.columnCount() << texte(" columns", " colonnes") << "</p>\n";
    const auto id = [&](std::string_view nom) { out << " id=\"" << nom << k << '"'; };
    // The switch, the page buttons and the table of the page shown, which
    // the script reveals.
    out << "<div class=\"choix\"";
    id("choix");
    out << " hidden><label><input type=\"radio\" name=\"vue" << k << '"';
    id("vc");
    out << '>' << texte("Changed rows", "Lignes changées")
        << "</label><label><input type=\"radio\" name=\"vue" << k << '"';
    id("vt");
    out << '>' << texte("All rows", "Toutes les lignes") << "</label>";
    const auto bouton = [&](std::string_view nom, std::string_view signe) {
        out << "<button type=\"button\"";
        id(nom);
        out << '>' << signe << "</button>";
    };
    bouton("p0", "&laquo;");
    bouton("p1", "&lsaquo;");
    out << "<span";
    id("pos");
    out << "></span>";
    bouton("p2", "&rsaquo;");
    bouton("p3", "&raquo;");
    out << "</div>\n";
    std::string entetes = "<thead><tr><th class=\"n\"></th>";
    for (int c = 0; c < final.columnCount(); ++c) {
        entetes += "<th>";
        if (options.numerosLignes && c == 0) {
            entetes +=
                options.parReferences ? texte("Rank", "Rang") : texte("Old row", "Ancienne ligne");
        } else if (options.numerosLignes && c == 1) {
            entetes += texte("New row", "Nouvelle ligne");
        } else {
            entetes += Lettres(c);
        }
        entetes += "</th>";
    }
    entetes += "</tr></thead>\n";
    // A cell's text cannot close the <noscript>: its "<" are written "&lt;".
    out << "<table";
    id("vue");
    out << " hidden>\n" << std::string_view(entetes) << "<tbody";
    id("page");
    out << "></tbody></table>\n<noscript";
    id("lignes");
    out << "><table>\n" << std::string_view(entetes) << "<tbody>\n";
    for (int r = 0; r < final.rowCount(); ++r) {
        // A moved row is a changed row whose number is marked.
        const bool deplacee = final.deplacee(r);
        const bool changee = deplacee || CompterLigne(final, r, premiereColonne).verdict() !=
                                             ComptesLigne::Verdict::Inchangee;
        out << (changee ? std::string_view("<tr class=\"c\">") : std::string_view("<tr>"))
            << (deplacee ? texte("<th class=\"n d\" title=\"Moved row\">&gt; ",
                                 "<th class=\"n d\" title=\"Ligne déplacée\">&gt; ")
                         : std::string_view("<th class=\"n\">"))
            << r + 1 << "</th>";
        for (int c = 0; c < final.columnCount(); ++c) {
            const CouleurCellule couleur = final.couleur(c, r);
            out << std::string_view(OuvertureCellule(couleur));
            if (couleur == CouleurCellule::Modifiee) {
                out << std::string_view("<del>");
                EcrireHtmlEchappe(out, final.texteAncien(c, r));
                out << std::string_view("</del>");
            }
            EcrireHtmlEchappe(out, final.texte(c, r));
            out << "</td>";
        }
        out << "</tr>\n";
        out.peutVider();
    }
    // The first table's script defines the pager for every table.
    out << "</tbody></table></noscript>\n<script>" << (premiere ? kScriptPages : std::string_view())
        << "velmoraPages(\"" << k << "\"," << kLignesParPage
        << texte(R"(,["Rows "," to "," of "],"en")", R"(,["Lignes "," à "," sur "],"fr")")
        << ")</script>\n";
}

}  // namespace

void EcrireHtml(std::ostream& flux, const TableauFinal& final, const OptionsHtml& options) {
    Tampon out(flux);
    DebutPageHtml(out, options.francais, false, DeplaceesComptees(options));
    TableHtml(out, final, options, "", true);
    out << "</body></html>\n";
    out.vider();
}

void EcrireHtmlClasseurs(std::ostream& flux, const std::vector<SectionHtml>& sections,
                         const std::vector<std::string>& seulementMaitre,
                         const std::vector<std::string>& seulementAmendement, bool fr) {
    Tampon out(flux);
    bool deplacees = false;
    for (const SectionHtml& s : sections) {
        deplacees = deplacees || DeplaceesComptees(s.options);
    }
    DebutPageHtml(out, fr, true, deplacees);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const SectionHtml& s = sections[i];
        const std::string k = "-" + std::to_string(i + 1);
        out << "<section id=\"sheet" << std::string_view(k) << "\"><h2>"
            << (fr ? "Feuille " : "Worksheet ");
        EcrireHtmlEchappe(out, s.maitre);
        if (s.amendement != s.maitre) {
            out << " / ";
            EcrireHtmlEchappe(out, s.amendement);
        }
        out << "</h2>\n";
        TableHtml(out, *s.final, s.options, k, i == 0);
        out << "</section>\n";
    }
    if (sections.empty()) {
        out << "<p>" << (fr ? "Aucune feuille comparée." : "No worksheet compared.") << "</p>\n";
    }
    const auto seules = [&](const std::vector<std::string>& noms, std::string_view titre) {
        if (noms.empty()) {
            return;
        }
        out << "<h2>" << titre << "</h2>\n<ul class=\"seules\">";
        for (const std::string& nom : noms) {
            out << "<li>";
            EcrireHtmlEchappe(out, nom);
            out << "</li>";
        }
        out << "</ul>\n";
    };
    seules(seulementMaitre, fr ? "Feuilles effacées (seulement dans le classeur maître)"
                               : "Worksheets erased (only in MASTER)");
    seules(seulementAmendement, fr ? "Feuilles ajoutées (seulement dans le classeur amendement)"
                                   : "Worksheets added (only in AMENDMENT)");
    out << "</body></html>\n";
    out.vider();
}

}  // namespace velmora
