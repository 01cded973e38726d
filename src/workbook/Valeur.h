#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// What a cell of a worksheet holds, as the automation layer hands it out.
enum class TypeValeur : std::uint8_t {
    Vide,     // no value (also a BLANK cell carrying only a format)
    Texte,    // texte
    Nombre,   // nombre
    Date,     // nombre is the serial day count in the workbook's date system
    Duree,    // nombre is an elapsed time in days, shown in hours ([h]:mm:ss)
    Monnaie,  // nombre is the amount (a number shown with a currency format)
    Booleen,  // booleen
    Erreur,   // codeErreur, and texte such as "#N/A"
};

struct Valeur {
    TypeValeur type = TypeValeur::Vide;
    double nombre = 0.0;
    bool booleen = false;
    // Dates only: true when the workbook counts days from 1904-01-01
    // (serial 0) instead of from 1899-12-31 (serial 1).
    bool date1904 = false;
    // Dates only: true when a serial below 0 is a day before the system's
    // first day (-1 being 1899-12-31, or 1903-12-31 in the 1904 system).
    bool avantOrigine = false;
    std::uint8_t codeErreur = 0;
    std::string texte;

    // The spreadsheet's text for an error code, "#ERR<code>" for unknown ones.
    static std::string texteErreur(std::uint8_t code);
};

}  // namespace velmora
