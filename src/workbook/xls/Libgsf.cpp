/*
 * Runs gsf_init once per process, on first call, through a function-local static.
 */
#include "workbook/xls/Libgsf.h"

#include <gsf/gsf-utils.h>

namespace velmora {

void PreparerLibgsf() {
    static const bool pret = [] {
        gsf_init();
        return true;
    }();
    (void)pret;
}

}  // namespace velmora
