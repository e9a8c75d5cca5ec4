// The watch of a run's processes on Windows: the run's temporary folder is
// set through TMP and TEMP; processes left behind and the peak memory are
// not watched here (the run's helper program, LibreOffice, is never started
// under Wine: those cases skip).
#include "support/watched_processes.h"

namespace tvdispo::testing {

void watched_processes_adopt() {}

std::vector<std::string> watched_processes_end_left() {
    return {};
}

long watched_processes_peak_kib() {
    return 0;
}

std::vector<std::string> temporary_folder_environment(const std::string& folder) {
    return {"TMP=" + folder, "TEMP=" + folder};
}

}  // namespace tvdispo::testing
