/*
 * Opens and closes a list of files in an order fixed at compile time, whatever order the list has
 * them in. The runs are expanded into a flat id array, and each call first maps its list to a
 * table from file id to entry index. Opening then walks the id array forwards and closing walks it
 * backwards, both taking just the ids the table marks as listed.
 */
#include "files/file_group.h"

#include <array>
#include <vector>

#include "diag/error.h"

namespace corvant {
namespace {

struct IdRange {
  std::uint16_t first;
  std::uint16_t last;
};

// The global open order, as runs of ascending ids.
constexpr IdRange kOpenOrderRuns[] = {
    {0, 0},     {18, 18},   {2, 2},     {1, 1},     {3, 3},     {5, 5},     {4, 4},
    {6, 12},    {17, 17},   {19, 24},   {26, 26},   {25, 25},   {27, 27},   {29, 29},
    {28, 28},   {30, 53},   {55, 55},   {54, 54},   {69, 69},   {68, 68},   {60, 67},
    {70, 99},   {104, 117}, {119, 119}, {118, 118}, {120, 134}, {58, 59},   {56, 57},
    {135, 164}, {166, 175}, {178, 194}, {13, 16},   {100, 103}, {165, 165}, {176, 177},
    {195, 238}, {244, 279},
};

constexpr std::size_t CountOpenOrder() {
  std::size_t n = 0;
  // Both ends belong to a run: {6, 12} adds 12 - 6 + 1 = 7 ids, {18, 18} adds 1.
  for (const IdRange& run : kOpenOrderRuns) n += run.last - run.first + 1u;
  return n;
}

constexpr std::size_t kOpenOrderLength = CountOpenOrder();
static_assert(kOpenOrderLength == 275, "every file id but 239-243 appears once");

constexpr std::array<std::uint16_t, kOpenOrderLength> ExpandOpenOrder() {
  std::array<std::uint16_t, kOpenOrderLength> order{};
  std::size_t i = 0;
  for (const IdRange& run : kOpenOrderRuns) {
    for (unsigned id = run.first; id <= run.last; ++id) order[i++] = static_cast<std::uint16_t>(id);
  }
  return order;
}

constexpr std::array<std::uint16_t, kOpenOrderLength> kOpenOrder = ExpandOpenOrder();

constexpr int kNotListed = -1;

// For every file id, the index of its first entry in the list (the first entry counts).
std::array<int, kFileTableSize> FirstEntries(std::span<const FileListEntry> list) {
  std::array<int, kFileTableSize> first;
  first.fill(kNotListed);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::int32_t id = list[i].file_id;
    if (id == -1) break;
    // Other ids outside the table are skipped without ending the list; they must not reach the
    // array index below.
    if (id < 0 || id >= static_cast<std::int32_t>(kFileTableSize)) continue;
    if (first[id] == kNotListed) first[id] = static_cast<int>(i);
  }
  return first;
}

}  // namespace

std::span<const std::uint16_t> FileOpenOrder() { return kOpenOrder; }

bool OpenFileGroup(FileTable& table, std::span<const FileListEntry> list) {
  const std::array<int, kFileTableSize> first = FirstEntries(list);
  // Ids in the order they were opened, for the rollback: with 0 and 18 open, a failure on 2 closes
  // 18, then 0.
  std::vector<std::uint16_t> opened;
  for (std::uint16_t id : kOpenOrder) {
    if (first[id] == kNotListed) continue;
    const FileListEntry& entry = list[static_cast<std::size_t>(first[id])];
    if (!Open(table[id], entry.access, entry.sharing)) {
      for (auto it = opened.rbegin(); it != opened.rend(); ++it) Close(table[*it]);
      return false;
    }
    opened.push_back(id);
  }
  return true;
}

// The list alone decides what is closed, so call this after an OpenFileGroup that succeeded with
// the same list; a failed one has already closed what it opened.
void CloseFileGroup(FileTable& table, std::span<const FileListEntry> list) {
  const std::array<int, kFileTableSize> first = FirstEntries(list);
  for (auto it = kOpenOrder.rbegin(); it != kOpenOrder.rend(); ++it) {
    if (first[*it] != kNotListed) Close(table[*it]);
  }
}

void OpenFileGroupOrFail(FileTable& table, std::span<const FileListEntry> list) {
  if (!OpenFileGroup(table, list)) Fail(DiagCode::CannotOpenDataFile);
}

}  // namespace corvant
