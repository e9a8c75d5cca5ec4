#pragma once
// A well-formedness check of an XML part that holds no tree (internal to
// the workbook layer): for a large part that was just written, such as a
// report's sheet of many rows, whose tree would cost many times its size.
// It checks what a write that failed or was cut short spoils: every tag
// whole, every element closed in order, attribute values quoted, references
// spelled as such, nothing outside the root element but blanks and markup.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace tvdispo::detail {

// Told the name and the attribute text of a start tag; `context` is what the
// caller of the check gave.
using xml_start_handler = void (*)(void* context, std::string_view name,
                                   std::string_view attributes);

// Checks `xml` (UTF-8), calling `on_start` with `context`, the name and the
// attribute text of each start tag in document order. Fatal error naming
// `where` with the offset of the fault and what it is, as for a part that
// does not parse.
void xml_stream_check(std::string_view xml, const std::string& where, xml_start_handler on_start,
                      void* context);

// As above, with a callable `on_start(name, attributes)`; a plain function
// pointer is called per tag rather than a type-erased wrapper, as a large
// sheet has millions of tags.
template <typename OnStart>
void xml_stream_check(std::string_view xml, const std::string& where, OnStart&& on_start) {
    using handler_type = std::remove_reference_t<OnStart>;
    xml_stream_check(
        xml, where,
        [](void* context, std::string_view name, std::string_view attributes) {
            (*static_cast<handler_type*>(context))(name, attributes);
        },
        const_cast<void*>(static_cast<const void*>(&on_start)));
}

// How much of a part that is still being inflated is there: its first
// `ready` bytes; all of them once `complete`.
struct xml_arrival {
    std::size_t ready = 0;
    bool complete = false;
};

// Returns once more than `seen` bytes are there, or the part is complete;
// throws to end the check (the part will not be complete).
using xml_arrival_wait = xml_arrival (*)(void* context, std::size_t seen);

// Checks as xml_stream_check does (the same faults, the same messages, the
// same start tags told) the part `xml` while its bytes arrive: `xml` spans
// its whole size, of which only what `wait_for(arrival_context, seen)` says
// is there is read. So a large part is checked while it is inflated.
void xml_stream_check_arriving(std::string_view xml, const std::string& where,
                               xml_start_handler on_start, void* context, xml_arrival_wait wait_for,
                               void* arrival_context);

// The value of the attribute `name` in the attribute text of a start tag,
// as stored (references not expanded); empty when it has none.
std::string_view xml_stream_attribute(std::string_view attributes, std::string_view name);

}  // namespace tvdispo::detail
