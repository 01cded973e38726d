#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "import/ReglagesRegionaux.h"
#include "workbook/Valeur.h"

namespace velmora {

// A cell value that has no text (an error value such as #N/A). what() is the
// value's own text.
class ErreurConversion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text a cell value is written as into a grid. Throws ErreurConversion
// for an error value.
std::string texteDeValeur(const Valeur& valeur, const ReglagesRegionaux& reglages);

// Shortest general form with at most 15 significant digits: fixed notation
// when the integral part has at most 15 digits and the magnitude is at least
// 0.00001, otherwise d<sep>dddE<exponent> (1E20, 1,5E-7).
std::string texteNombre(double nombre, std::string_view separateurDecimal);

// A currency amount rounded to four decimals, half to even, as the
// spreadsheet's currency type does: the decimal rounded is the one the
// double stands for (its shortest exact text, so 16707327.29925 gives
// 16707327<sep>2992), written without trailing zeros and without a
// thousands separator. Amounts of 1e15 and more take the general form.
std::string texteMonnaie(double montant, std::string_view separateurDecimal);

// A date serial (days; time of day as the fraction) as the short date, then a
// blank and the time when the time of day is not midnight; a serial below 1
// (a time alone) gives the time only. Serials outside the years 1900 to 9999
// are written as numbers, but with `avantOrigine` a serial below 0 is a day
// before the system's first (-1 is 1899-12-31, or 1903-12-31 with date1904),
// back to the year 1.
std::string texteDate(double serie, bool date1904, const ReglagesRegionaux& reglages,
                      bool avantOrigine = false);

// An elapsed time in days as whole hours (two digits at least), minutes and
// seconds, rounded to the nearest second, whatever the regional time format:
// 36:00:00, 08:05:00, -01:30:00. Beyond a billion days, as a number.
std::string texteDuree(double jours, const ReglagesRegionaux& reglages);

// The same texts appended to `out`, for callers converting many cells into
// one reused buffer.
void ajouterTexteNombre(std::string& out, double nombre, std::string_view separateurDecimal);
void ajouterTexteMonnaie(std::string& out, double montant, std::string_view separateurDecimal);
void ajouterTexteDate(std::string& out, double serie, bool date1904,
                      const ReglagesRegionaux& reglages, bool avantOrigine = false);
void ajouterTexteDuree(std::string& out, double jours, const ReglagesRegionaux& reglages);

}  // namespace velmora
