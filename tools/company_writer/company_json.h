// Companies described as JSON data, so that test fixtures can be files. The schema is
// documented in docs/company-writer.md: upper-case member names are catalog columns set with
// SetValue, lower-case ones are the builder's helpers (links, chains, texts, users).
#pragma once

#include <string_view>

#include "company_writer/company_builder.h"
#include "company_writer/json_value.h"

namespace corvant {

// Fills the builder from a parsed description. WriterError naming the member path
// ("transactions[2].splits[0].tax_code: ...") for anything it cannot take.
void BuildCompanyFromJson(CompanyBuilder& company, const JsonValue& document);

// The same from JSON text.
void BuildCompanyFromJsonText(CompanyBuilder& company, std::string_view text);

}  // namespace corvant
