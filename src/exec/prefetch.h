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

// Asks the processor for the same bytes of a record a few records further on. A scan spends
// long enough on each record that the memory would otherwise be waited for record by record;
// a hint never faults, even past the end of the file.
inline constexpr std::size_t kRecordsAhead = 16;

inline void PrefetchAhead(const std::byte* bytes, std::size_t length, std::size_t recordLength,
                   std::size_t records = kRecordsAhead) {
#if defined(__GNUC__)
  constexpr std::size_t kLine = 64;
  const std::byte* ahead = bytes + records * recordLength;
  for (std::size_t at = 0; at < length; at += kLine) __builtin_prefetch(ahead + at);
  __builtin_prefetch(ahead + length - 1);
#else
  (void)bytes, (void)length, (void)recordLength, (void)records;
#endif
}

}  // namespace corvant
