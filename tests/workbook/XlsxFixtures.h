#pragma once

#include <string>
#include <vector>

#include "OdsFixtures.h"

namespace velmora::test {

inline const std::string kDebutFeuilleXlsx =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

// The members of an .xlsx package of one worksheet "Sheet1"
// (xl/worksheets/sheet1.xml) whose <worksheet> element holds `corps`; the
// worksheet part and the styles part (xl/styles.xml) are left out when
// `feuille` or `styles` is false, for a caller that writes them another way.
inline std::vector<MembreZip> membresXlsx(const std::string& corps, bool feuille = true,
                                          bool styles = true) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const std::string pkg = "http://schemas.openxmlformats.org/package/2006/relationships";
    std::vector<MembreZip> membres = {
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"_rels/.rels", "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" +
                            rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                                "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"" + pkg + "\"><Relationship Id=\"rId1\" Type=\"" + rel +
             "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             rel + "/styles\" Target=\"styles.xml\"/></Relationships>"},
    };
    if (styles) {
        membres.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\"/>"});
    }
    if (feuille) {
        membres.push_back({"xl/worksheets/sheet1.xml", kDebutFeuilleXlsx + corps + "</worksheet>"});
    }
    return membres;
}

// An .xlsx package of one worksheet "Sheet1" whose <worksheet> element
// holds `corps`; `extra` members are added after the package's own.
inline void ecrireXlsx(const std::string& chemin, const std::string& corps,
                       const std::vector<MembreZip>& extra = {}) {
    std::vector<MembreZip> membres = membresXlsx(corps);
    membres.insert(membres.end(), extra.begin(), extra.end());
    ecrireZip(chemin, membres);
}

}  // namespace velmora::test
