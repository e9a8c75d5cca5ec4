#include "platform/console.h"

namespace tvdispo {

// A terminal takes UTF-8 as it is, and a program always has a shell or a
// terminal emulator of its own behind it: nothing to do.
void console_start() {}

}  // namespace tvdispo
