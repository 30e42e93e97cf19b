// Asking the processor for bytes a scan reads a few records on, so that they are in the cache
// when it gets there: a scan spends too little time on each record for the memory to keep up
// otherwise. A hint never faults, even for bytes past the end of a mapping.
#pragma once

#include <cstddef>

namespace corvant {

// The cache lines of [at, at + length), for a field of a record (up to a cache line long).
inline void PrefetchBytes(const std::byte* at, std::size_t length) {
#if defined(__GNUC__)
  __builtin_prefetch(at);
  if (length > 1) __builtin_prefetch(at + length - 1);
#else
  (void)at, (void)length;
#endif
}

}  // namespace corvant
