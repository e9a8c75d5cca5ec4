#pragma once
// Checking a SpreadsheetML part against the format's schema with xmllint.

#include <optional>
#include <string>
#include <vector>

#include "support/shared_folder.h"

namespace tvdispo::testing {

// The path of xmllint when it is installed; nullopt otherwise (tests skip).
std::optional<std::string> xmllint_path();

// Why parts cannot be checked against the schema (xmllint not installed,
// or sml.xsd missing from the shared folder); empty when they can.
std::string schema_check_absence();

// Checks `xml` against the schema as a check of the running test, naming
// `what` in a failure. When the check cannot be made (schema_check_absence),
// the test is marked skipped with that reason and its other checks still run.
void expect_schema_valid(const std::string& xml, const std::string& what = "");

// xmllint's complaints about `xml` checked against sml.xsd of the shared
// folder; empty when the part validates, and when it cannot be checked
// (schema_check_absence), the running test then being marked skipped. xml:space="preserve", which
// the schema's simple text type does not declare though every producer writes it, is taken out
// before checking.
std::string schema_errors(const std::string& xml);

// For each part, whether it validates (xml:space taken out as above); one
// run of xmllint for all of them. When they cannot be checked, all true and
// the running test marked skipped.
std::vector<bool> schema_valid_each(const std::vector<std::string>& xmls);

}  // namespace tvdispo::testing
