#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// The two languages of the interface.
enum class Langue { Francais, Anglais };

// Every cause a reader gives for a workbook it refuses, and a writer for a
// file it cannot write. The arguments a cause carries are listed beside its
// code, in their order; its wording in both languages is in
// CatalogueErreurs.cpp. The English wording is the one the command line
// prints, byte for byte.
enum class CodeErreur {
    // Opening the file.
    FichierInexistant,
    DossierPasClasseur,
    FichierNonOrdinaire,
    FichierNonOuvert,  // system reason, errno
    FichierNonLu,      // system reason, errno
    FichierModifie,
    FichierModifiePendantLecture,
    FichierVide,
    FichierHorsMemoire,
    // Recognising the format.
    ClasseurBiffAncienTexte,
    PasClasseurNiTexte,  // what it is (English), what it is (French)
    ClasseurXml2003,
    DocumentXml,
    PageHtml,
    DonneesBinaires,       // offset of the NUL byte
    DonneesBinairesUtf16,  // offset of the NUL byte
    PasXlsMaisZip,
    VersionBiffAncienne,
    PasXlsMaisHtml,
    PasOle2,
    ZipSansClasseur,
    ZipSansClasseurLisible,  // {*}: why the archive cannot be read
    // Compound files (.xls).
    Ole2Corrompu,
    Ole2CorrompuDetail,  // the library's reason
    OoxmlChiffre,
    SansFluxClasseur,
    FluxNonOuvert,
    FluxTropLong,
    FluxTronque,
    // Workbook streams (.xls).
    BiffSansBof,
    ClasseurChiffre,
    EnregistrementTronque,    // offset (hexadecimal)
    FeuilleHorsPlace,         // worksheet, offset
    FeuilleTropImbriquee,     // worksheet, offset
    FeuilleTronquee,          // worksheet, offset
    TexteHorsTable,           // worksheet, cell, index, count of shared strings
    ZonesFusionneesMax,       // bound
    ZonesFusionneesMaxTable,  // table, bound
    ClasseurSansFeuille,
    // ZIP packages (.xlsx, .ods).
    ZipIllisible,                // the library's reason
    ZipEndommage,                // the library's reason
    ZipPartieEnDouble,           // part
    ZipPartiesSeChevauchent,     // part, part
    PartieManquante,             // part
    PartieIllisible,             // part
    PartieChiffree,              // part
    PartieChiffreeMotDePasse,    // part
    PartiePlusGrandeQueArchive,  // part
    PartieBombe,                 // part
    PartieNonOuverte,            // part, the library's reason
    PartieTronquee,              // part
    PartieInflationFausse,       // part
    PartieCrc,                   // part
    PartieEndommagee,            // part
    PartieEndommageeDetail,      // part, the library's reason
    PartiePlusLongue,            // part
    PartiePlusCourte,            // part
    PartiePlusLongueEntete,      // part
    PartiePlusCourteEntete,      // part
    PartieDonneesCoupees,        // part
    PartieDonneesInvalides,      // part
    PartieDernierBloc,           // part
    PartieTropGrande,            // part, size in bytes, bound in MB
    // XML parts.
    XmlMalForme,         // part, detail (English), byte offset
    XmlMalFormeLigne,    // part, detail (English), line
    XmlMalFormeOds,      // part, byte offset, detail (English)
    XmlRefuse,           // part, detail (English)
    XmlHorsMemoire,      // part
    PartieContenu,       // part, detail (English)
    PartieContenuCause,  // part; {*}: what is wrong
    PartieSansFeuille,
    PartieSansTableTextes,
    LignesMax,
    CellulesLigneMax,
    FeuilleSansPartie,  // sheet, workbook part
    // OpenDocument.
    OdsChiffre,
    OdsSansContenu,         // part
    OdsSansTable,           // part
    OdsRepetitions,         // table, bound
    OdsTexteCellule,        // table, bound in bytes
    OdsBlancs,              // table, bound
    OdsColonneHorsFeuille,  // table, row, bound
    // CSV.
    CsvEnregistrementTropLong,  // line
    CsvTropDeChamps,            // line
    CsvGuillemetOuvert,         // line
    CsvApresGuillemet,          // line
    CsvTropDeLignes,
    // Choosing and importing a worksheet.
    FeuilleInexistante,         // number, worksheet count
    FeuilleImposeeInexistante,  // number, worksheet count
    FeuilleImposeeHorsListe,    // number, offered count, worksheet count
    FeuilleNonNommee,           // name, the names (quoted, comma-separated)
    FeuilleTropGrande,          // worksheet, rows, columns, bound
    TableTropGrande,            // rows, columns, bound
    TableTropGrandeCsv,
    // Writing a file.
    CreationFichierImpossible,  // folder, system reason, errno
    FichierLectureSeule,
    EcritureFichierTermine,
    EcritureImpossible,         // the library's reason
    EcritureImpossibleSysteme,  // system reason, errno
    EcritureAbandonnee,
    DroitsImpossibles,       // temporary file, system reason, errno
    RemplacementImpossible,  // system reason, errno
    OuvertureImpossible,     // temporary file, system reason, errno
    ComposeImpossible,
    FluxImpossible,  // stream
    EcritureClose,
    TerminaisonImpossible,  // the library's reason
    ClasseurSansFeuilleAEcrire,
    TextesTropNombreux,
};

// One cause: its code, its arguments and, for the codes that wrap another
// cause, that cause.
struct Cause {
    CodeErreur code;
    std::vector<std::string> arguments;
    std::shared_ptr<const Cause> interne;

    Cause(CodeErreur c, std::vector<std::string> a = {}) : code(c), arguments(std::move(a)) {}
    Cause(CodeErreur c, std::vector<std::string> a, Cause dedans)
        : code(c),
          arguments(std::move(a)),
          interne(std::make_shared<const Cause>(std::move(dedans))) {}
};

// The sentence of a cause in the given language. A missing argument reads as
// the empty text; the arguments given as the library's or the system's own
// English words are left out of the French sentence (errno is worded in
// French instead).
std::string Formuler(CodeErreur code, const std::vector<std::string>& arguments, Langue langue);
std::string Formuler(const Cause& cause, Langue langue);

// The codes in the order of their declaration, for the checks that go over
// every one.
const std::vector<CodeErreur>& TousLesCodesErreur();

// A cause whose last arguments are the system's reason for errno `code`:
// its English words (strerror), then its number.
Cause CauseSysteme(CodeErreur code, int erreur, std::vector<std::string> avant = {});

// The system's reason for errno `code` in French ("accès refusé"), or a
// numbered reason when it is not one of the usual ones.
std::string RaisonSystemeFrancais(int code);

}  // namespace velmora
