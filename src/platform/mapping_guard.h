// Guards the driver's read-only shared mappings of company files (Linux) against a file that
// another process cuts short while it is mapped. Touching a mapped page that lies past the
// file's new end raises SIGBUS, which would kill the host program. The guard's SIGBUS handler
// puts a page of zeros in place of such a page of a guarded range and lets the read go on, so
// the vanished bytes read as zeros; the range is then marked cut short, and its owner drops
// the mapping and asks the file's size again before believing what it read (see
// MappedFile::View and DataFile's record windows). A SIGBUS anywhere else goes on to the
// handler that was in place before (or the default action), so the host's own handling and
// crashes are unchanged.
//
// The handler is installed once, at the first guarded range, in front of the host's own; a
// handler the host installs later is left in charge (and a host that passes its faults on to
// the handler before it keeps the guard working). The ranges live in one fixed table for the
// process (the handler may run on any thread and must not allocate or lock); a range is only
// ever read by the connection that mapped it.
#pragma once

#include <atomic>
#include <cstddef>

namespace corvant::platform {

// Registers [begin, begin + length) with the guard. Returns its slot, or -1 when the range
// cannot be guarded (the handler cannot be installed, or the table is full): the caller must
// then read the file without a mapping.
int GuardMapping(const void* begin, std::size_t length) noexcept;

// Takes a range out of the guard; call it before the range is unmapped. -1 does nothing.
void UnguardMapping(int slot) noexcept;

// Whether the table has room to spare for mappings kept between uses (fewer than half its
// slots taken), so that keeping them never leaves a file that is being read without a mapping.
bool GuardHasRoomToKeep() noexcept;

// The flag that turns true once a page of the slot's range has been replaced by zeros
// because the file was cut short under it; read it with an acquire load. Null for -1.
const std::atomic<bool>* MappingCutShortFlag(int slot) noexcept;

}  // namespace corvant::platform
