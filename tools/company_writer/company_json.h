// Companies described as JSON data, so that test fixtures can be files. The schema is
// documented in docs/company-writer.md: upper-case member names are catalog columns set with
// SetValue, lower-case ones are the builder's helpers (links, chains, texts, users). The text
// is UTF-8; texts are stored in the company's code page (settings.code_page, default 1252).
#pragma once

#include <string_view>

#include "company_writer/company_builder.h"

namespace corvant {

// Fills the builder from a description. WriterError naming the member path
// ("transactions[2].splits[0].tax_code: ...") for anything it cannot take, and the line and
// column for text that is not JSON.
void BuildCompanyFromJsonText(CompanyBuilder& company, std::string_view text);

}  // namespace corvant
