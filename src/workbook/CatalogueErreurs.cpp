/*
 * Turns an error code and its arguments into a French or English sentence. Each code has one row
 * of kTextes that holds both templates. TexteDe finds the row. Remplir copies the chosen template
 * and replaces its placeholders: with arguments, with the French errno wording of
 * RaisonSystemeFrancais, or with the whole sentence of an inner Cause, which goes back through
 * Formuler in the same language. CauseSysteme builds the argument layout that the {!n}
 * placeholders expect, and TousLesCodesErreur lists the codes for callers that must cover them
 * all.
 */
#include "workbook/CatalogueErreurs.h"

#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace velmora {

namespace {

// One row of the catalogue: a code and its two templates. Both templates read the same argument
// vector, but each may show a different subset or order of it; an argument a template never names
// is simply not read.
struct Texte {
    CodeErreur code;
    // Used for every Langue other than Langue::Anglais (see Formuler).
    const char* francais;
    // Chosen only when the language is Langue::Anglais.
    const char* anglais;
};

// {n} is argument n, {*} the inner cause, {!n} the errno in argument n worded
// in French.
using C = CodeErreur;
// Rows need not follow the enumeration's order, because TexteDe searches them all; if a code had
// two rows, the first would win. Take the layout CauseSysteme builds, text then number.
// FichierNonOuvert's French row shows {!1}, the errno number worded by RaisonSystemeFrancais. Its
// English row shows {0}, the C library's text. So one Cause gives each language its own wording of
// the same failure.
constexpr Texte kTextes[] = {
    {C::FichierInexistant, "le fichier n'existe pas", "the file does not exist"},
    {C::DossierPasClasseur, "c'est un dossier, pas un fichier de classeur",
     "this is a folder, not a workbook file"},
    {C::FichierNonOrdinaire, "ce n'est pas un fichier ordinaire", "this is not a regular file"},
    {C::FichierNonOuvert, "le fichier ne peut pas être ouvert ({!1})",
     "the file cannot be opened ({0})"},
    {C::FichierNonLu, "le fichier ne peut pas être lu ({!1})", "the file cannot be read ({0})"},
    {C::FichierModifie, "le fichier a changé pendant sa lecture",
     "the file changed while it was read"},
    {C::FichierModifiePendantLecture,
     "le fichier ne peut pas être lu (il a changé pendant sa lecture)",
     "the file cannot be read (it changed while being read)"},
    {C::FichierVide, "le fichier est vide", "the file is empty"},
    {C::FichierHorsMemoire, "le fichier ne peut pas être chargé en mémoire",
     "cannot read the file into memory"},

    {C::ClasseurBiffAncienTexte,
     "un classeur Excel 2.x à 4.0 (version BIFF non prise en charge) ; seuls les classeurs "
     "Excel 5.0 à 2003 (.xls), .xlsx, .xlsm, .ods et CSV peuvent être lus",
     "an Excel 2.x to 4.0 workbook (unsupported BIFF version); only Excel 5.0 to 2003 (.xls), "
     ".xlsx, .xlsm, .ods and CSV can be read"},
    {C::PasClasseurNiTexte, "ni un classeur ni un tableau texte : c'est {1}",
     "not a workbook or a text table: it is {0}"},
    {C::ClasseurXml2003,
     "un classeur XML Spreadsheet 2003, qui ne peut pas être lu ; enregistrez-le en .xlsx, "
     ".ods ou CSV",
     "an XML Spreadsheet 2003 workbook, which cannot be read; save it as .xlsx, .ods or CSV"},
    {C::DocumentXml, "un document XML, ni un classeur ni un tableau texte",
     "an XML document, not a workbook or a text table"},
    {C::PageHtml,
     "une page HTML (un classeur enregistré comme page web ?), qui ne peut pas être lue ; "
     "enregistrez-le en .xlsx, .ods ou CSV",
     "an HTML page (a workbook saved as a web page?), which cannot be read; save it as .xlsx, "
     ".ods or CSV"},
    {C::DonneesBinaires,
     "des données binaires, ni un classeur ni un tableau texte (un octet NUL à la position {0})",
     "binary data, not a workbook or a text table (a NUL byte at offset {0})"},
    {C::DonneesBinairesUtf16,
     "des données binaires, ni un classeur ni un tableau texte (un octet NUL à la position "
     "{0}) ; un texte UTF-16 sans sa marque d'ordre des octets ?",
     "binary data, not a workbook or a text table (a NUL byte at offset {0}); UTF-16 text "
     "without its byte-order mark?"},
    {C::PasXlsMaisZip,
     "pas un classeur Excel 97-2003 : c'est une archive ZIP (un classeur .xlsx ?), qui ne peut "
     "pas être lue ; enregistrez-le en .xls",
     "not an Excel 97-2003 workbook: it is a ZIP archive (an .xlsx workbook?), which cannot be "
     "read; save it as .xls"},
    {C::VersionBiffAncienne,
     "version BIFF non prise en charge (classeur Excel 2.x à 4.0) ; seuls BIFF5, BIFF7 et BIFF8 "
     "(Excel 5.0 à 2003) peuvent être lus",
     "unsupported BIFF version (Excel 2.x to 4.0 workbook); only BIFF5, BIFF7 and BIFF8 (Excel "
     "5.0 to 2003) can be read"},
    {C::PasXlsMaisHtml, "pas un classeur Excel 97-2003 : c'est un document HTML ou XML",
     "not an Excel 97-2003 workbook: it is an HTML or XML document"},
    {C::PasOle2, "pas un classeur Excel 97-2003 (pas un fichier composé OLE2)",
     "not an Excel 97-2003 workbook (not an OLE2 compound file)"},
    {C::ZipSansClasseur, "une archive ZIP qui ne contient aucun classeur",
     "a ZIP archive that holds no workbook"},
    {C::ZipSansClasseurLisible, "{*} ; aucun classeur .xlsx, .xlsm ou .ods ne peut y être lu",
     "{*}; an .xlsx, .xlsm or .ods workbook in it cannot be read"},

    {C::Ole2Corrompu, "fichier composé OLE2 endommagé", "corrupt OLE2 compound file"},
    {C::Ole2CorrompuDetail, "fichier composé OLE2 endommagé", "corrupt OLE2 compound file ({0})"},
    {C::OoxmlChiffre, "un fichier OOXML chiffré par un mot de passe",
     "an OOXML file encrypted with a password"},
    {C::SansFluxClasseur,
     "aucun flux de classeur (« Workbook » ou « Book ») dans le fichier composé",
     "no workbook stream (\"Workbook\" or \"Book\") in the compound file"},
    {C::FluxNonOuvert,
     "fichier composé OLE2 endommagé : le flux du classeur ne peut pas être ouvert",
     "corrupt OLE2 compound file: the workbook stream cannot be opened"},
    {C::FluxTropLong,
     "fichier composé OLE2 endommagé : le flux du classeur annonce plus d'octets que le fichier "
     "n'en contient",
     "corrupt OLE2 compound file: the workbook stream claims more bytes than the file holds"},
    {C::FluxTronque,
     "fichier composé OLE2 endommagé : le flux du classeur est tronqué ou ses secteurs sont "
     "abîmés",
     "corrupt OLE2 compound file: the workbook stream is truncated or its sectors are damaged"},

    {C::BiffSansBof,
     "classeur endommagé : le flux du classeur ne commence pas par un enregistrement BOF",
     "corrupt workbook: the workbook stream does not start with a BOF record"},
    {C::ClasseurChiffre,
     "le classeur est chiffré (protégé par un mot de passe) et ne peut pas être lu",
     "the workbook is encrypted (password-protected) and cannot be read"},
    {C::EnregistrementTronque,
     "classeur endommagé : enregistrement tronqué à la position {0} du flux du classeur",
     "corrupt workbook: truncated record at offset {0} of the workbook stream"},
    {C::FeuilleHorsPlace,
     "classeur endommagé : les enregistrements de la feuille « {0} » ne sont pas là où le "
     "classeur les place (position {1})",
     "corrupt workbook: the records of worksheet \"{0}\" are not where the workbook places them "
     "(offset {1})"},
    {C::FeuilleTropImbriquee,
     "classeur endommagé : les enregistrements de la feuille « {0} » sont trop imbriqués "
     "(position {1})",
     "corrupt workbook: the records of worksheet \"{0}\" nest too deeply (offset {1})"},
    {C::FeuilleTronquee,
     "classeur endommagé : les enregistrements de la feuille « {0} » sont tronqués "
     "(enregistrement à la position {1})",
     "corrupt workbook: the records of worksheet \"{0}\" are truncated (record at offset {1})"},
    {C::TexteHorsTable,
     "classeur endommagé : dans la feuille « {0} », la cellule {1} renvoie au texte partagé {2}, "
     "mais la table des textes partagés n'en contient que {3}",
     "corrupt workbook: in worksheet \"{0}\", cell {1} refers to shared string {2}, but the "
     "shared-string table holds {3}"},
    {C::ZonesFusionneesMax,
     "plus de {0} zones fusionnées dans une feuille, plus que ce lecteur n'en garde en mémoire",
     "more than {0} merged areas in one worksheet, more than this reader keeps in memory"},
    {C::ZonesFusionneesMaxTable,
     "la table « {0} » : plus de {1} zones fusionnées dans une feuille, plus que ce lecteur "
     "n'en garde en mémoire",
     "the table \"{0}\": more than {1} merged areas in one worksheet, more than this reader "
     "keeps in memory"},
    {C::ClasseurSansFeuille, "le classeur ne contient aucune feuille de calcul",
     "the workbook holds no worksheet"},

    {C::ZipIllisible, "l'archive ZIP ne peut pas être lue", "the ZIP archive cannot be read ({0})"},
    {C::ZipEndommage, "une archive ZIP endommagée ou tronquée",
     "a damaged or truncated ZIP archive ({0})"},
    {C::ZipPartieEnDouble, "un paquet endommagé : l'archive ZIP contient deux fois la partie {0}",
     "a damaged package: the ZIP archive holds the part {0} twice"},
    {C::ZipPartiesSeChevauchent,
     "un paquet endommagé : dans l'archive ZIP, les parties {0} et {1} occupent les mêmes octets",
     "a damaged package: in the ZIP archive, the parts {0} and {1} share the same bytes"},
    {C::PartieManquante, "la partie {0} est absente", "the part {0} is missing"},
    {C::PartieIllisible, "la partie {0} ne peut pas être lue", "the part {0} cannot be read"},
    {C::PartieChiffree, "la partie {0} est chiffrée", "the part {0} is encrypted"},
    {C::PartieChiffreeMotDePasse,
     "la partie {0} est chiffrée (le classeur est protégé par un mot de passe)",
     "the part {0} is encrypted (the workbook is protected with a password)"},
    {C::PartiePlusGrandeQueArchive,
     "la partie {0} est endommagée (sa taille dépasse celle de l'archive)",
     "the part {0} is damaged (its size exceeds the archive's)"},
    {C::PartieBombe, "la partie {0} se décompresse en une taille invraisemblable (une bombe ZIP ?)",
     "the part {0} inflates to an implausible size (a ZIP bomb?)"},
    {C::PartieNonOuverte, "la partie {0} ne peut pas être ouverte",
     "the part {0} cannot be opened ({1})"},
    {C::PartieTronquee, "la partie {0} est tronquée", "the part {0} is truncated"},
    {C::PartieInflationFausse,
     "la partie {0} est endommagée (ses données compressées ne se décompressent pas en la taille "
     "que donne l'archive)",
     "the part {0} is damaged (its compressed data does not inflate to the size the archive "
     "gives)"},
    {C::PartieCrc, "la partie {0} est endommagée (erreur de CRC dans les données ZIP)",
     "the part {0} is damaged (CRC error in the ZIP data)"},
    {C::PartieEndommagee, "la partie {0} est endommagée", "the part {0} is damaged"},
    {C::PartieEndommageeDetail, "la partie {0} est endommagée", "the part {0} is damaged ({1})"},
    {C::PartiePlusLongue, "la partie {0} est endommagée (plus longue que ne le dit l'archive)",
     "the part {0} is damaged (longer than the archive says)"},
    {C::PartiePlusCourte, "la partie {0} est endommagée (plus courte que ne le dit l'archive)",
     "the part {0} is damaged (shorter than the archive says)"},
    {C::PartiePlusLongueEntete,
     "la partie {0} est endommagée (plus longue que ne le dit son en-tête)",
     "the part {0} is damaged (longer than its header says)"},
    {C::PartiePlusCourteEntete,
     "la partie {0} est endommagée (plus courte que ne le dit son en-tête)",
     "the part {0} is damaged (shorter than its header says)"},
    {C::PartieDonneesCoupees, "la partie {0} est endommagée (ses données compressées sont coupées)",
     "the part {0} is damaged (its compressed data is cut short)"},
    {C::PartieDonneesInvalides, "la partie {0} est endommagée (données compressées invalides)",
     "the part {0} is damaged (invalid compressed data)"},
    {C::PartieDernierBloc,
     "la partie {0} est endommagée (ses données compressées s'arrêtent avant leur dernier bloc)",
     "the part {0} is damaged (its compressed data ends before its last block)"},
    {C::PartieTropGrande,
     "la partie {0} se décompresse en {1} octets, plus que les {2} Mo que ce lecteur décompresse "
     "pour une telle partie",
     "the part {0} inflates to {1} bytes, more than the {2} MB this reader inflates for such a "
     "part"},

    {C::XmlMalForme, "la partie {0} n'est pas un XML bien formé (à l'octet {2})",
     "the part {0} is not well-formed XML ({1}, at byte {2})"},
    {C::XmlMalFormeLigne, "la partie {0} n'est pas un XML bien formé (ligne {2})",
     "the part {0} is not well-formed XML ({1}, line {2})"},
    {C::XmlMalFormeOds, "XML mal formé dans la partie {0} à l'octet {1}",
     "malformed XML in the part {0} at byte {1}: {2}"},
    {C::XmlRefuse, "la partie {0} est refusée : elle dépasse ce qu'une partie de classeur contient",
     "the part {0} is refused: {1}"},
    {C::XmlHorsMemoire, "mémoire insuffisante pour lire la partie {0}",
     "out of memory while reading the part {0}"},
    {C::PartieContenu, "la partie {0} est endommagée : son contenu est invalide",
     "the part {0} is damaged: {1}"},
    {C::PartieContenuCause, "la partie {0} est endommagée : {*}", "the part {0} is damaged: {*}"},
    {C::PartieSansFeuille, "elle ne contient pas de feuille de calcul",
     "it does not hold a worksheet"},
    {C::PartieSansTableTextes, "elle ne contient pas de table de textes partagés",
     "it does not hold a shared-string table"},
    {C::LignesMax, "plus de 1 048 576 lignes", "more than 1,048,576 rows"},
    {C::CellulesLigneMax, "une ligne de plus de 16 384 cellules",
     "a row with more than 16,384 cells"},
    {C::FeuilleSansPartie, "la feuille « {0} » de {1} n'a pas de partie dans le paquet",
     "the sheet \"{0}\" of {1} has no part in the package"},

    {C::OdsChiffre, "un fichier OpenDocument chiffré par un mot de passe",
     "an OpenDocument file encrypted with a password"},
    {C::OdsSansContenu,
     "un classeur OpenDocument sans sa partie de contenu ({0} est absente de l'archive ZIP)",
     "an OpenDocument spreadsheet without its content part ({0} is missing from the ZIP "
     "archive)"},
    {C::OdsSansTable,
     "le classeur ne contient aucune feuille de calcul (aucune table dans la partie {0})",
     "the workbook holds no worksheet (no table in the part {0})"},
    {C::OdsRepetitions,
     "la table « {0} » répète ses cellules plus de {1} fois, plus que ce lecteur n'en garde en "
     "mémoire",
     "the table \"{0}\" repeats its cells more than {1} times, more than this reader keeps in "
     "memory"},
    {C::OdsTexteCellule,
     "une cellule de la table « {0} » contient un texte de plus de {1} octets, plus que ce "
     "lecteur n'en garde en mémoire",
     "a cell of the table \"{0}\" holds a text longer than {1} bytes, more than this reader "
     "keeps in memory"},
    {C::OdsBlancs,
     "la table « {0} » écrit plus de {1} blancs sous forme de compte (text:s), plus que ce "
     "lecteur n'en garde en mémoire",
     "the table \"{0}\" writes more than {1} blanks as counts (text:s), more than this reader "
     "keeps in memory"},
    {C::OdsColonneHorsFeuille,
     "la table « {0} » place une valeur de sa ligne {1} au-delà de la colonne {2} (XFD), la "
     "dernière d'une feuille de calcul",
     "the table \"{0}\" puts a value of its row {1} past column {2} (XFD), the last of a "
     "worksheet"},

    {C::CsvEnregistrementTropLong, "ligne {0} : un enregistrement de plus de 4 Gio",
     "line {0}: a record longer than 4 GiB"},
    {C::CsvTropDeChamps,
     "ligne {0} : plus de 16 384 champs (la feuille la plus large que contient un tableur)",
     "line {0}: more than 16,384 fields (the widest sheet a spreadsheet holds)"},
    {C::CsvGuillemetOuvert, "ligne {0} : un champ entre guillemets n'est pas fermé",
     "line {0}: quoted field is not closed"},
    {C::CsvApresGuillemet, "ligne {0} : caractère inattendu après un guillemet fermant",
     "line {0}: unexpected character after a closing quote"},
    {C::CsvTropDeLignes, "plus de lignes qu'une feuille ne peut en contenir",
     "more rows than a worksheet can hold"},

    {C::FeuilleInexistante, "il n'y a pas de feuille {0} (le classeur en a {1})",
     "there is no worksheet {0} (the workbook has {1})"},
    {C::FeuilleImposeeInexistante, "la feuille {0} n'existe pas (le classeur en a {1})",
     "worksheet {0} does not exist (the workbook has {1})"},
    {C::FeuilleImposeeHorsListe,
     "la feuille {0} ne peut pas être importée : seules les {1} premières peuvent l'être (le "
     "classeur en a {2})",
     "worksheet {0} cannot be imported: only the first {1} worksheets can be (the workbook has "
     "{2})"},
    {C::FeuilleNonNommee, "aucune feuille ne s'appelle « {0} » (le classeur a {1})",
     "no worksheet is named \"{0}\" (it has {1})"},
    {C::FeuilleTropGrande,
     "la feuille « {0} » s'étend sur {1} lignes x {2} colonnes, plus que les {3} cellules "
     "qu'une comparaison peut contenir",
     "worksheet \"{0}\" spans {1} rows x {2} columns, more than the {3} cells a comparison can "
     "hold"},
    {C::TableTropGrande,
     "{0} lignes x {1} colonnes, c'est plus que les {2} cellules qu'une comparaison peut "
     "contenir",
     "{0} rows x {1} columns is more than the {2} cells a comparison can hold"},
    {C::TableTropGrandeCsv, "tableau trop grand", "table too large"},

    {C::CreationFichierImpossible, "impossible de créer un fichier dans {0} : {!2}",
     "cannot create a file in {0}: {1}"},
    {C::FichierLectureSeule, "le fichier est en lecture seule", "the file is read-only"},
    {C::EcritureFichierTermine, "écriture impossible : le fichier est déjà terminé",
     "cannot write: the file is already complete"},
    {C::EcritureImpossible, "écriture impossible", "cannot write: {0}"},
    {C::EcritureImpossibleSysteme, "écriture impossible : {!1}", "cannot write: {0}"},
    {C::EcritureAbandonnee, "écriture impossible : le fichier a été abandonné",
     "cannot write: the file was abandoned"},
    {C::DroitsImpossibles, "impossible de fixer les droits de {0} : {!2}",
     "cannot set the permissions of {0}: {1}"},
    {C::RemplacementImpossible, "impossible de remplacer le fichier : {!1}",
     "cannot replace the file: {0}"},
    {C::OuvertureImpossible, "impossible d'ouvrir {0} : {!2}", "cannot open {0}: {1}"},
    {C::ComposeImpossible, "impossible de commencer le fichier composé",
     "cannot start the compound file"},
    {C::FluxImpossible, "impossible de créer le flux {0}", "cannot create the stream {0}"},
    {C::EcritureClose, "l'écriture du fichier est déjà close", "the writer is already closed"},
    {C::TerminaisonImpossible, "impossible de terminer le fichier",
     "cannot complete the file: {0}"},
    {C::ClasseurSansFeuilleAEcrire, "un classeur doit avoir au moins une feuille",
     "a workbook needs at least one sheet"},
    {C::TextesTropNombreux, "plus de 4 milliards de cellules de texte",
     "more than 4 billion text cells"},
};

// One row a code: a code added to the enumeration needs its texts here (and,
// when it goes last, TousLesCodesErreur's bound below).
static_assert(std::size(kTextes) == static_cast<std::size_t>(CodeErreur::TextesTropNombreux) + 1);

// A linear search through the whole table on each call. The static_assert counts rows but cannot
// check which codes they hold, so a code with no row passes the build and only shows up here, as
// std::logic_error, the first time it is formatted.
const Texte& TexteDe(CodeErreur code) {
    for (const Texte& t : kTextes) {
        // The first matching row is returned.
        if (t.code == code) {
            return t;
        }
    }
    // The number in the message is the code's underlying value, the same one TousLesCodesErreur
    // uses as its index.
    throw std::logic_error("an error code without its texts: " +
                           std::to_string(static_cast<int>(code)));
}

// An argument number past the end gives an empty string instead of throwing, so a template naming
// {3} with only two arguments prints nothing there.
const std::string& Argument(const std::vector<std::string>& arguments, std::size_t n) {
    // The result is a reference, so the empty fallback must outlive the call; a function-local
    // static does, where a temporary would not.
    static const std::string vide;
    return n < arguments.size() ? arguments[n] : vide;
}

// Copies `modele` one character at a time and replaces three forms: {*} by the inner cause's
// sentence (nothing when `interne` is null), {n} by argument n, and {!n} by the French errno
// wording of argument n. Only one digit is read, so "{10}" is not a placeholder and is copied as
// written, like any other brace.
std::string Remplir(const char* modele, const std::vector<std::string>& arguments,
                    const Cause* interne, Langue langue) {
    std::string sortie;
    for (const char* p = modele; *p != '\0'; ++p) {
        // Each && chain stops at the first character that does not match. At the template's end,
        // p[1] is the terminator, so nothing past it is read.
        if (p[0] == '{' && p[1] == '*' && p[2] == '}') {
            if (interne != nullptr) {
                // Recursion: the inner Cause is worded with its own code, arguments and inner
                // cause, in the same language. Example: ZipSansClasseurLisible with an inner
                // FichierVide gives, in French, "le fichier est vide ; aucun classeur .xlsx, .xlsm
                // ou .ods ne peut y être lu".
                sortie += Formuler(*interne, langue);
            }
            // Skips '*' and '}' here; the loop's ++p passes the last one, three characters in all.
            p += 2;
        } else if (p[0] == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
            // The digit is the index: in FeuilleHorsPlace with arguments {"Feuil1", "512"}, {0}
            // becomes Feuil1 and {1} becomes 512.
            sortie += Argument(arguments, static_cast<std::size_t>(p[1] - '0'));
            p += 2;
        } else if (p[0] == '{' && p[1] == '!' && p[2] >= '0' && p[2] <= '9' && p[3] == '}') {
            // The argument is read as an errno number. std::stoi takes a leading number and
            // ignores what follows it, so "13" and "13 x" both give 13.
            const std::string& n = Argument(arguments, static_cast<std::size_t>(p[2] - '0'));
            int code = 0;
            try {
                code = std::stoi(n);
            } catch (const std::exception&) {
                // Text with no leading number, or a number out of int's range, falls back to 0,
                // which RaisonSystemeFrancais words as "erreur système 0".
                code = 0;
            }
            sortie += RaisonSystemeFrancais(code);
            // {!n} is four characters: three are skipped here and one by the loop.
            p += 3;
        } else {
            // Any other character, a lone brace included, is copied unchanged.
            sortie += *p;
        }
    }
    return sortie;
}

}  // namespace

// Formats a code with no inner cause, so a {*} in its template gives nothing:
// ZipSansClasseurLisible in French then starts with " ; aucun classeur". Any language other than
// Langue::Anglais selects the French template.
std::string Formuler(CodeErreur code, const std::vector<std::string>& arguments, Langue langue) {
    const Texte& t = TexteDe(code);
    return Remplir(langue == Langue::Anglais ? t.anglais : t.francais, arguments, nullptr, langue);
}

// Formats a Cause with its own arguments and, through {*}, its chain of inner causes, each in
// `langue`. The recursion goes as deep as that chain is long.
std::string Formuler(const Cause& cause, Langue langue) {
    const Texte& t = TexteDe(cause.code);
    return Remplir(langue == Langue::Anglais ? t.anglais : t.francais, cause.arguments,
                   cause.interne.get(), langue);
}

// Built on the first call, thread-safely as a function-local static, and shared after that. It
// holds the values 0 up to TextesTropNombreux's value, in that order: the same bound as the
// static_assert on the table's size.
const std::vector<CodeErreur>& TousLesCodesErreur() {
    static const std::vector<CodeErreur> codes = [] {
        std::vector<CodeErreur> v;
        // Each integer is cast to CodeErreur, so the list follows the enumeration's numbering and
        // not the table's row order.
        for (int i = 0; i <= static_cast<int>(CodeErreur::TextesTropNombreux); ++i) {
            v.push_back(static_cast<CodeErreur>(i));
        }
        return v;
    }();
    return codes;
}

// Adds two arguments after those in `avant`: the C library's text for `erreur`, then its number in
// decimal. With an empty `avant`, the text is {0} and the number {!1}. With one argument before
// them, such as the folder of CreationFichierImpossible, the folder is {0}, the text {1} and the
// number {!2}.
Cause CauseSysteme(CodeErreur code, int erreur, std::vector<std::string> avant) {
    // The text comes first and the number second; every template's {n} and {!n} positions rely on
    // that order.
    avant.push_back(std::strerror(erreur));
    avant.push_back(std::to_string(erreur));
    return Cause(code, std::move(avant));
}

// The French wording for an errno value, used only by the {!n} placeholders. Codes that read the
// same to a user share a text, and any code not listed keeps its number.
std::string RaisonSystemeFrancais(int code) {
    switch (code) {
        case ENOENT:
            return "fichier ou dossier introuvable";
        case EACCES:
        // EPERM and EACCES both give "accès refusé".
        case EPERM:
            return "accès refusé";
        case EISDIR:
            return "c'est un dossier";
        case EIO:
            return "erreur d'entrée-sortie";
        case ENOMEM:
            return "mémoire insuffisante";
        case EMFILE:
        // The process limit and the system limit on open files read alike.
        case ENFILE:
            return "trop de fichiers ouverts";
        case ENAMETOOLONG:
            return "nom de fichier trop long";
        case ELOOP:
            return "trop de liens symboliques";
        case ENOTDIR:
            return "un élément du chemin n'est pas un dossier";
        case EBUSY:
        // A busy device or an executable being run both give "fichier occupé".
        case ETXTBSY:
            return "fichier occupé";
        case EFBIG:
        // A file beyond the allowed size and a size that does not fit its type both give "fichier
        // trop grand".
        case EOVERFLOW:
            return "fichier trop grand";
        default:
            // For example, 0, which Remplir uses for a non-numeric argument, gives "erreur système
            // 0".
            return "erreur système " + std::to_string(code);
    }
}

}  // namespace velmora
