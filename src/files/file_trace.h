// Trace lines of the file layer: opens and closes under the FileHandle category, record
// reads under the Read category.
#pragma once

#include <cstdint>
#include <string>

namespace corvant {

void TraceFileOpened(const std::string& path);                  // "\r\nOpen: %s"
void TraceFileClosed(const std::string& path);                  // "\r\nClose: %s"
void TraceRecordRead(const std::string& path, std::uint32_t n);  // "\r\nReadRec: %s, %x"

// Whether opens and closes are traced.
bool FileOpensTraced();

// Whether record reads are traced; a held file asks once at its first open, not per record.
bool RecordReadsTraced();

}  // namespace corvant
