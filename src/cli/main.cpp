#include <iostream>
#include <string>
#include <vector>

#include "cli/GardeFichiersProjetes.h"
#include "cli/VelmoraCompare.h"
#include "workbook/FichierVoisin.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // An interrupted run leaves no temporary file beside its outputs.
    velmora::InstallerNettoyageSignaux();
    velmora::InstallerGardeFichiersProjetes("velmora-compare: ");
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return velmora::ExecuterLigneCommande(arguments, std::cout, std::cerr);
}
