#include <gtest/gtest.h>

#include <string>

#include "workbook/csv/CsvText.h"

namespace velmora {
namespace {

std::size_t PremierInvalide(const std::string& s) {
    return FirstInvalidUtf8(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

TEST(FirstInvalidUtf8, WellFormedSequencesOnly) {
    struct Cas {
        const char* nom;
        std::string octets;
        std::size_t attendu;
    };
    const Cas cas[] = {
        {"ascii longer than a word", "0123456789abcdefghij", 20},
        {"two three and four bytes", "é€😀", 9},
        {"lone continuation byte", "abc\x80", 3},
        {"overlong slash", "a\xC0\xAF", 1},
        {"overlong three bytes", "\xE0\x80\xAF", 0},
        {"surrogate", "ab\xED\xA0\x80", 2},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"cut at the end", "0123456789\xE2\x82", 10},
        {"latin-1 accent", "caf\xE9 au lait", 3},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(PremierInvalide(c.octets), c.attendu) << c.nom;
    }
}

TEST(GuessCsvSeparator, SteadiestSplitWins) {
    struct Cas {
        const char* nom;
        std::string texte;
        char attendu;
    };
    const Cas cas[] = {
        {"empty", "", ','},
        {"one field a line", "a\nb\n", ','},
        {"commas", "a,b,c\n1,2,3\n", ','},
        {"semicolons with decimal commas", "a;b\n1,5;2\n3;4,25\n", ';'},
        {"tabs with commas inside", "a\tb\n1,5\t2,5\n", '\t'},
        {"single line without break", "a;b;c", ';'},
        {"quoted separators ignored", "\"a,b\";c\n\"d,e,f\";g\n", ';'},
        {"line break inside quotes", "\"a\nb\",c\nd,e\n", ','},
        {"unsteady: most frequent", "a,b,c\nd;e\nf,g\n", ','},
        {"more commas than semicolons", "a;b,c,d\ne;f,g,h\n", ','},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(GuessCsvSeparator(c.texte), c.attendu) << c.nom;
    }
}

}  // namespace
}  // namespace velmora
