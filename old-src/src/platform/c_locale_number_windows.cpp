#include "platform/c_locale_number.h"

#include <locale.h>
#include <stdlib.h>

namespace tvdispo {

// The CRT's own locale object for "C", made on first use.
double c_locale_number(const char* text) {
    static const _locale_t c_locale = _create_locale(LC_ALL, "C");
    return _strtod_l(text, nullptr, c_locale);
}

}  // namespace tvdispo
