#include "driver/retrieval_state.h"

namespace corvant {

void StatementResult::Install(std::unique_ptr<ResultSet> set, const ConversionContext& context) {
  set_ = std::move(set);
  conversion = context;
  onRow = false;
  pieceOffsets_.assign(set_ ? set_->Columns().size() : 0, 0);
  piecesTaken_ = false;
  conversions_.assign(pieceOffsets_.size(), ToClientChoice{});
}

void StatementResult::CloseCursor() noexcept {
  onRow = false;
  // False from the result means not even its description remains.
  if (set_ && !set_->CloseCursor()) Discard();
}

void StatementResult::Discard() noexcept {
  set_.reset();
  onRow = false;
  pieceOffsets_.clear();
  piecesTaken_ = false;
  conversions_.clear();
}

void StatementResult::ResetPieceOffsets() {
  for (SQLLEN& offset : pieceOffsets_) offset = 0;
  piecesTaken_ = false;
}

}  // namespace corvant
