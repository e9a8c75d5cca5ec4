#include "support/soffice.h"

#include <filesystem>
#include <stdexcept>

#include "platform/child_process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace tvdispo::testing {

// The converter as tvdispo itself finds it, on every system.
std::string soffice_path() {
    return find_program("soffice").value_or("");
}

std::string soffice_convert(const std::string& source, const std::string& extension,
                            const std::string& out_folder) {
    temp_folder profile;
    std::string source_path = std::filesystem::absolute(source).string();
    std::string out_path = std::filesystem::absolute(out_folder).string();
    program_result result = run_program(
        soffice_path(),
        {"--headless", "--norestore", "-env:UserInstallation=file://" + profile.file("profile"),
         "--convert-to", extension, "--outdir", out_path, source_path},
        out_path);
    std::filesystem::path converted =
        std::filesystem::path(out_path) / std::filesystem::path(source_path).stem();
    converted += "." + extension;
    if (!std::filesystem::exists(converted)) {
        throw std::runtime_error("soffice did not convert " + source_path + ": " +
                                 result.standard_output + result.standard_error);
    }
    return converted.string();
}

void write_counting_soffice(const std::string& programs, const std::string& starts,
                            const std::string& rule) {
    std::string path = programs + "/soffice";
    write_file(path,
               "#!/bin/bash\noptions=(); inputs=(); bad=0; out=; previous=\n"
               "for a in \"$@\"; do\n"
               "  if [[ -f $a ]]; then\n"
               "    if grep -q UNCONVERTIBLE \"$a\"; then bad=$((bad+1)); "
               "echo 'Error: source file could not be loaded'; else inputs+=(\"$a\"); fi\n"
               "  else options+=(\"$a\"); fi\n"
               "  [[ $previous == --outdir ]] && out=$a; previous=$a\n"
               "done\necho start ${#inputs[@]} $bad >> '" +
                   starts + "'\n" + rule + "\n[[ ${#inputs[@]} -eq 0 ]] && exit 0\nexec '" +
                   soffice_path() + "' \"${options[@]}\" \"${inputs[@]}\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

}  // namespace tvdispo::testing
