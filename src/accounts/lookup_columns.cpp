// Names looked up in other files by a number in the record: an account's status, a
// department, a stock category, a courier. A number out of range, or a record that cannot be
// read, gives the empty text. Each name is read once per execution (LookupCache).
#include "accounts/computations.h"
#include "catalog/file_registry.h"

namespace corvant {
namespace {

struct NameFile {
  LookupCache::Kind kind;
  std::uint16_t fileId;
  std::uint32_t first, last;  // the numbers that name a record
  std::int32_t recordOffset;  // record = number + recordOffset
  std::size_t textOffset;     // where the name starts in the record
};

constexpr NameFile kAccountStatuses{LookupCache::Kind::AccountStatus, file_id::kAccountStatus, 0, 98, 1, 0};   // ACCSTAT.DTA
constexpr NameFile kDepartments{LookupCache::Kind::Department, file_id::kDepartment, 1, 999, 1, 4};         // DEPARTM.DTA
constexpr NameFile kStockCategories{LookupCache::Kind::StockCategory, file_id::kStockCategory, 1, 999, 0, 0};   // STKCAT.DTA
constexpr NameFile kCouriers{LookupCache::Kind::Courier, file_id::kCourier, 1, 98, 0, 0};                // COURWWW.DTA

void LookUpName(FieldComputation& c, const NameFile& names) {
  const std::uint16_t number = c.SourceU16();
  if (number < names.first || number > names.last) return c.SetText({});
  if (const std::string* cached = c.cx.lookups.Find(names.kind, number)) return c.SetText(*cached);
  const auto record = ReadRecView(c.cx.connection->files[names.fileId], number + names.recordOffset);
  const std::string_view name =
      record.size() > names.textOffset ? FieldText(record, names.textOffset, record.size() - names.textOffset)
                                       : std::string_view{};
  c.SetText(c.cx.lookups.Store(names.kind, number, name));
}

}  // namespace

void AccountStatusText(FieldComputation& c) { LookUpName(c, kAccountStatuses); }
void DepartmentName(FieldComputation& c) { LookUpName(c, kDepartments); }
void StockCategoryName(FieldComputation& c) { LookUpName(c, kStockCategories); }
void CourierName(FieldComputation& c) { LookUpName(c, kCouriers); }

}  // namespace corvant
