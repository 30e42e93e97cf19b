// The statement's four temporary files as the result store reaches them. The statement makes
// and owns them (driver/statement_files.h); a file that is missing (null) cannot be opened, so
// a result that needs it fails with "Cannot open result file".
#pragma once

#include "platform/temp_file.h"

namespace corvant {

struct ResultFiles {
  const platform::TempFile* rowIndex = nullptr;       // the unique "DNM" file
  const platform::TempFile* firstData = nullptr;      // .000: rows of the scan pass
  const platform::TempFile* secondData = nullptr;     // .001: rows of the grouping pass
  const platform::TempFile* recordNumbers = nullptr;  // .002: source record numbers of each scan row
};

}  // namespace corvant
