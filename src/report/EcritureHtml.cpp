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

void EcrireHtml(std::ostream& flux, const TableauFinal& final, const OptionsHtml& options) {
    const bool fr = options.francais;
    const auto texte = [fr](std::string_view anglais, std::string_view francais) {
        return fr ? francais : anglais;
    };
    // The verdicts leave the row-number columns out, as the counts do.
    const int premiereColonne = options.numerosLignes ? 2 : 0;
    Tampon out(flux);
    out << R"(<!DOCTYPE html>
<html lang=")"
        << texte("en", "fr") << R"("><head><meta charset="utf-8"><title>)"
        << texte("Velmora final table", "Velmora tableau final") << R"(</title>
<style>
body{font-family:"DejaVu Sans",Verdana,sans-serif;font-size:12px;background:#8cb5cf;margin:16px;color:#1d2b36}
h1{font-size:16px;margin:0 0 8px}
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
#choix{display:flex;gap:6px;align-items:center;margin:0 0 8px}#choix[hidden]{display:none}
#choix label{margin-right:10px}#choix button{min-width:28px}
</style></head><body>
<h1>)" << texte("Final table", "Tableau final")
        << R"(</h1>
<div class="legend"><div><span class="t"></span>)"
        << texte("Cell added", "Cellule ajoutée") << R"(</div><div><span class="g"></span>)"
        << texte("Modified cell", "Cellule modifiée") << R"(</div><div><span class="m"></span>)"
        << texte("Cell erased", "Cellule effacée") << "</div></div>\n";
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
        out << "</table>\n";
    }
    out << "<p>" << final.rowCount() << texte(" rows &times; ", " lignes &times; ")
        << final.columnCount() << texte(" columns", " colonnes") << "</p>\n";
    // The switch, the page buttons and the table of the page shown, which
    // the script reveals.
    out << R"(<div id="choix" hidden><label><input type="radio" name="vue" id="vc">)"
        << texte("Changed rows", "Lignes changées")
        << R"(</label><label><input type="radio" name="vue" id="vt">)"
        << texte("All rows", "Toutes les lignes") << R"(</label>)"
        << R"(<button type="button" id="p0">&laquo;</button><button type="button" id="p1">&lsaquo;</button>)"
        << R"(<span id="pos"></span><button type="button" id="p2">&rsaquo;</button><button type="button" id="p3">&raquo;</button></div>)"
        << "\n";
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
    // Every row is inside <noscript>: where scripts run, the browser reads
    // it as one text, not as a table to build and lay out, and the script
    // turns the rows of the page shown into a table; where they do not, it
    // is the table of all rows. A cell's text cannot close it: its "<" are
    // written as "&lt;".
    out << "<table id=\"vue\" hidden>\n"
        << std::string_view(entetes) << "<tbody id=\"page\"></tbody></table>\n"
        << "<noscript id=\"lignes\"><table>\n"
        << std::string_view(entetes) << "<tbody>\n";
    for (int r = 0; r < final.rowCount(); ++r) {
        const bool changee =
            CompterLigne(final, r, premiereColonne).verdict() != ComptesLigne::Verdict::Inchangee;
        out << (changee ? std::string_view("<tr class=\"c\">") : std::string_view("<tr>"))
            << "<th class=\"n\">" << r + 1 << "</th>";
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
    // Pages of kLignesParPage rows, of all rows or of the changed ones (the
    // first row, the header row, heads both lists), cut from the text of the
    // rows at "</tr>\n", which ends every row and nothing else.
    out << "</tbody></table></noscript>\n<script>\n(function(){\nvar P=" << kLignesParPage
        << texte(R"(,T=["Rows "," to "," of "],L="en")", R"(,T=["Lignes "," à "," sur "],L="fr")")
        << R"(;
var d=document,V=d.getElementById("page"),pos=d.getElementById("pos");
var brut=d.getElementById("lignes").textContent;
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
d.getElementById("p0").disabled=d.getElementById("p1").disabled=page==0;
d.getElementById("p2").disabled=d.getElementById("p3").disabled=page>=der;
}
function aller(p){page=Math.max(0,Math.min(p,Math.ceil(liste.length/P)-1));montrer()}
function vue(c){liste=c?changees:toutes;d.getElementById(c?"vc":"vt").checked=true;aller(0)}
d.getElementById("vc").onchange=function(){vue(true)};
d.getElementById("vt").onchange=function(){vue(false)};
d.getElementById("p0").onclick=function(){aller(0)};
d.getElementById("p1").onclick=function(){aller(page-1)};
d.getElementById("p2").onclick=function(){aller(page+1)};
d.getElementById("p3").onclick=function(){aller(1/0)};
d.getElementById("choix").hidden=d.getElementById("vue").hidden=false;
vue(changees.length>1||toutes.length>0&&toutes[0].startsWith("<tr class=\"c\">"));
})();
</script>
</body></html>
)";
    out.vider();
}

}  // namespace velmora
