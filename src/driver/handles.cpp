/*
 * Keeps a connection's owning list of statements, unlinking each record from the list before
 * destroying it.
 */
#include "driver/handles.h"

#include <algorithm>

namespace corvant {

DbcRecord::~DbcRecord() { DropAllStatements(); }

StmtRecord& DbcRecord::Adopt(std::unique_ptr<StmtRecord> stmt) {
  statements_.push_back(std::move(stmt));
  return *statements_.back();
}

void DbcRecord::Drop(StmtRecord& stmt) noexcept {
  auto it = std::find_if(statements_.begin(), statements_.end(), [&](const auto& p) { return p.get() == &stmt; });
  if (it == statements_.end()) return;
  // Keeps the record alive past the erase; it is destroyed on return, leaving the caller's
  // reference dangling.
  std::unique_ptr<StmtRecord> doomed = std::move(*it);
  statements_.erase(it);
  doomed->dbc = nullptr;
}

void DbcRecord::DropAllStatements() noexcept {
  std::vector<std::unique_ptr<StmtRecord>> doomed;
  // The list is already empty when the records are destroyed at return.
  doomed.swap(statements_);
  for (auto& s : doomed) s->dbc = nullptr;
}

}  // namespace corvant
