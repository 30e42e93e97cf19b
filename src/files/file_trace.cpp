/*
 * Writes trace lines for file opens, closes and record reads, testing the category first so that
 * nothing is formatted while it is off.
 */
#include "files/file_trace.h"

#include "diag/trace.h"

namespace corvant {

void TraceFileOpened(const std::string& path) {
  if (Trace().On(TraceCategory::FileHandle)) TracePrintf("\r\nOpen: %s", path.c_str());
}

void TraceFileClosed(const std::string& path) {
  if (Trace().On(TraceCategory::FileHandle)) TracePrintf("\r\nClose: %s", path.c_str());
}

bool FileOpensTraced() { return Trace().On(TraceCategory::FileHandle); }

bool RecordReadsTraced() { return Trace().On(TraceCategory::Read); }

void TraceRecordRead(const std::string& path, std::uint32_t n) {
  // The record number is printed in hexadecimal: 26 appears as 1a.
  if (RecordReadsTraced()) TracePrintf("\r\nReadRec: %s, %x", path.c_str(), static_cast<unsigned>(n));
}

}  // namespace corvant
