#include "conversion/legacy_save.h"

#include <optional>
#include <utility>

#include "cells/value.h"
#include "cells/workbook_format.h"
#include "errors/fatal_error.h"
#include "files/blank_copy.h"
#include "platform/utf8_path.h"

namespace tvdispo {

namespace fs = std::filesystem;

namespace {

// Converts `call`'s files. One bad file may spoil a whole call, so those
// that it did not convert go once more one by one, each with its own log.
std::vector<converted_file> convert_all(const conversion_call& call) {
    std::vector<converted_file> results = converter_convert(call).files;
    if (call.inputs.size() < 2)
        return results;
    for (std::size_t index = 0; index < call.inputs.size(); ++index) {
        if (!results[index].output.empty())
            continue;
        fs::path alone = call.folder.path /
                         (call.out.filename().string() + "-" + std::to_string(index + 1) + ".log");
        conversion_call single{call.program, call.folder, {call.inputs[index]}, call.format,
                               call.out,     alone,       call.settings};
        results[index] = converter_convert(single).files[0];
    }
    return results;
}

// The call that converts `inputs` into `format` in the folder `out`, logging
// into OUT.log beside it.
conversion_call conversion_into(const std::string& program, const conversion_folder& folder,
                                std::vector<fs::path> inputs, const std::string& format,
                                const fs::path& out, const conversion_settings& settings) {
    return {program, folder, std::move(inputs),
            format,  out,    folder.path / (out.filename().string() + ".log"),
            settings};
}

// A value as the message about a loss shows it, the form's beside the copy's:
// the value itself, not its kind (value_description), as it always read.
std::string shown(const value& v) {
    if (is_empty(v))
        return "empty";
    return v.kind == value_kind::text ? "\"" + v.text + "\"" : cell_text(v);
}

std::string joined_names(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "'" : ", '") + name + "'";
    return text;
}

// The first text, number or date of the sheet `form` that `back` does not
// hold in its place; empty when it holds them all. Formula cells and truth
// values are not compared: LibreOffice may compute a formula anew.
std::string first_loss_in_sheet(const sheet& form, const sheet& back) {
    std::int64_t last_row = last_stored_row(form);
    if (last_row == 0)
        return "";
    for (const cell& at : stored_cells(form, {1, last_row, 1, last_column_of_format})) {
        value held = cell_value(at);
        if (held.kind != value_kind::text && held.kind != value_kind::number &&
            held.kind != value_kind::date)
            continue;
        value read = cell_value(cell_at(back, at.row(), at.column()));
        if (!(held == read)) {
            return "sheet '" + sheet_title(form) + "', cell " + cell_coordinate(at) + " holds " +
                   shown(held) + " in the form but " + shown(read) + " in the .xls copy";
        }
    }
    return "";
}

// How the read-back copy differs from the form; empty when it holds all.
std::string first_loss(const workbook& form, const workbook& back) {
    if (sheet_names(form) != sheet_names(back)) {
        return "the .xls copy has the sheets " + joined_names(sheet_names(back)) + " instead of " +
               joined_names(sheet_names(form));
    }
    for (int position = 0; position < sheet_count(form); ++position) {
        sheet form_sheet = sheet_at(form, position), back_sheet = sheet_at(back, position);
        std::string loss = first_loss_in_sheet(form_sheet, back_sheet);
        release_sheet(form_sheet);
        release_sheet(back_sheet);
        if (!loss.empty())
            return loss;
    }
    return "";
}

// Why the read-back copy `read_back` of the form is not kept; empty when it
// is. A read-back copy that cannot be opened is one more reason, not the
// end of the run: the other forms are still saved.
std::string read_back_fault(const legacy_form& form, const fs::path& read_back) {
    try {
        workbook modern = open_workbook_for_editing_from(
            form.output, read_input_file(utf8_text(form.modern), "filled disposition"));
        workbook back = open_workbook_cached(utf8_text(read_back));
        std::string loss = first_loss(modern, back);
        return loss.empty() ? "" : "it would lose data: " + loss + ".";
    } catch (const fatal_error& error) {
        return std::string("LibreOffice cannot read it back: ") + error.what();
    }
}

// The message for a form left in the modern format.
std::string not_saved(const legacy_form& form, const std::string& reason) {
    return "The filled disposition \"" + form.output + "\" of \"" + form.disp +
           "\" could not be saved as a legacy .xls workbook (save_as_legacy): " + reason +
           " It stays at that name in the .xlsx format.";
}

// Whether the file starts with the legacy signature.
bool starts_as_legacy(const fs::path& path) {
    return workbook_format_of_file(utf8_text(path)) == workbook_format::legacy_workbook;
}

// Converts the kept forms and puts each that passes over its output, noting
// it in `placed`; the faults of the others, by form ("" for a form placed).
std::vector<std::string> convert_forms(const legacy_forms& kept,
                                       const conversion_settings& settings,
                                       std::vector<bool>& placed) {
    std::vector<std::string> faults(kept.forms.size());
    std::optional<std::string> program = converter_program(settings);
    if (!program) {
        for (std::size_t index = 0; index < kept.forms.size(); ++index)
            faults[index] = not_saved(kept.forms[index],
                                      "LibreOffice (calc) is needed, and the "
                                      "program \"" +
                                          settings.program + "\" was not found on PATH.");
        return faults;
    }
    fs::path legacy = kept.folder->path / "legacy", read_back = kept.folder->path / "read-back";
    make_folder(legacy);
    make_folder(read_back);
    std::vector<fs::path> modern;
    for (const legacy_form& form : kept.forms)
        modern.push_back(form.modern);
    std::vector<converted_file> copies =
        convert_all(conversion_into(*program, *kept.folder, modern, "xls", legacy, settings));
    std::vector<fs::path> sound;
    std::vector<std::size_t> places;
    for (std::size_t index = 0; index < copies.size(); ++index) {
        if (copies[index].output.empty())
            faults[index] = not_saved(kept.forms[index], copies[index].reason);
        else if (!starts_as_legacy(copies[index].output))
            faults[index] =
                not_saved(kept.forms[index], "what LibreOffice wrote is not a legacy workbook.");
        else {
            sound.push_back(copies[index].output);
            places.push_back(index);
        }
    }
    std::vector<converted_file> backs =
        sound.empty() ? std::vector<converted_file>{}
                      : convert_all(conversion_into(*program, *kept.folder, sound, "xlsx",
                                                    read_back, settings));
    for (std::size_t at = 0; at < backs.size(); ++at) {
        const legacy_form& form = kept.forms[places[at]];
        std::string fault = backs[at].output.empty()
                                ? "LibreOffice cannot read it back. " + backs[at].reason
                                : read_back_fault(form, backs[at].output);
        if (!fault.empty()) {
            faults[places[at]] = not_saved(form, fault);
            continue;
        }
        // A form that cannot be put in place is one more fault: the forms
        // after it are still saved.
        try {
            write_as_new_file(form.output, read_input_file(utf8_text(sound[at]), "legacy copy"));
            placed[places[at]] = true;
        } catch (const fatal_error& error) {
            faults[places[at]] = not_saved(form, std::string(error.what()) + ".");
        }
    }
    return faults;
}

}  // namespace

void legacy_form_keep(legacy_forms& kept, workbook& wb, const std::string& disp,
                      const std::string& output, const std::shared_ptr<conversion_folder>& folder) {
    if (!kept.folder)
        kept.folder = folder ? folder : std::make_shared<conversion_folder>();
    fs::path forms = kept.folder->path / "forms";
    std::error_code fault;
    if (!fs::is_directory(forms, fault))
        make_folder(forms);
    legacy_form form{disp, output,
                     forms / ("form-" + std::to_string(kept.forms.size() + 1) + ".xlsx")};
    save_workbook(wb, utf8_text(form.modern));
    kept.forms.push_back(std::move(form));
}

// The forms not saved as legacy workbooks get their modern content at their
// names, also when the conversion itself fails on the way: a form that the
// run filled is never left as the blank's copy. A form that can be put at its
// name in neither format is told by that failure, and the others are placed
// all the same.
void save_forms_as_legacy(const legacy_forms& kept, const conversion_settings& settings) {
    if (kept.forms.empty())
        return;
    std::vector<bool> placed(kept.forms.size(), false);
    std::vector<std::string> faults(kept.forms.size());
    auto place_modern_forms = [&] {
        for (std::size_t index = 0; index < kept.forms.size(); ++index) {
            if (placed[index])
                continue;
            const legacy_form& form = kept.forms[index];
            try {
                write_as_new_file(form.output,
                                  read_input_file(utf8_text(form.modern), "filled disposition"));
                placed[index] = true;
            } catch (const fatal_error& error) {
                faults[index] = error.what();
            }
        }
    };
    auto message_of = [&](std::string message) {
        for (const std::string& fault : faults)
            if (!fault.empty())
                message += (message.empty() ? "" : "\n") + fault;
        return message;
    };
    try {
        faults = convert_forms(kept, settings, placed);
    } catch (const fatal_error& error) {
        place_modern_forms();
        throw fatal_error(message_of(error.what()));
    }
    place_modern_forms();
    if (std::string message = message_of(""); !message.empty())
        throw fatal_error(message);
}

}  // namespace tvdispo
