// The result a statement offers its client and the retrieval state that goes with it beyond
// the cursor fields of the statement record: where each column's next SQLGetData piece
// starts, whether a row is loaded, and the conversion context of the connection.
#pragma once

#include <memory>
#include <vector>

#include "conversion/conversion_context.h"
#include "conversion/to_client_routine.h"
#include "driver/retrieval_result_set.h"

namespace corvant {

class StatementResult {
 public:
  // Takes a new result: the cursor stands before the first row.
  void Install(std::unique_ptr<ResultSet> set, const ConversionContext& context);
  // SQLFreeStmt with SQL_CLOSE: the rows go; a prepared statement stays described, a
  // catalog function's result goes altogether.
  void CloseCursor() noexcept;
  // The statement is reset (a new prepare, a catalog function, SQL_DROP): nothing is left.
  void Discard() noexcept;

  ResultSet* get() const { return set_.get(); }
  explicit operator bool() const { return set_ != nullptr; }
  ResultSet* operator->() const { return set_.get(); }

  // Whether rows can be fetched: an executed statement or a catalog function's result.
  bool HasRows() const { return set_ != nullptr && set_->HasRows(); }

  // After every fetch of a row each column's pieces start again from the beginning.
  void ResetPieces() {
    if (piecesTaken_) ResetPieceOffsets();
  }
  SQLLEN& PieceOffset(std::size_t column) { return pieceOffsets_[column]; }
  // After a conversion moved the column's piece offset: the next ResetPieces resets it.
  void NotePiece(std::size_t column) {
    if (pieceOffsets_[column] != 0) piecesTaken_ = true;
  }
  // SQLGetData's conversion of each column, chosen again when its C type changes.
  ToClientChoice& Conversion(std::size_t column) { return conversions_[column]; }

  bool onRow = false;  // a row is loaded and SQLGetData may read it
  ConversionContext conversion;

 private:
  std::unique_ptr<ResultSet> set_;
  void ResetPieceOffsets();

  std::vector<SQLLEN> pieceOffsets_;
  bool piecesTaken_ = false;  // a piece offset may be other than 0
  std::vector<ToClientChoice> conversions_;
};

}  // namespace corvant
