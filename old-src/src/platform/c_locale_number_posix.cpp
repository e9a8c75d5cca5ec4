#include "platform/c_locale_number.h"

#include <locale.h>
#include <stdlib.h>

namespace tvdispo {

// One C locale object for the process, made on first use.
double c_locale_number(const char* text) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return strtod_l(text, nullptr, c_locale);
}

}  // namespace tvdispo
