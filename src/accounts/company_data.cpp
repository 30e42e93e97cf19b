#include "accounts/company_data.h"

#include <cstring>

#include "catalog/file_registry.h"
#include "diag/error.h"
#include "files/record_field.h"
#include "platform/profile.h"

namespace corvant {
namespace {

std::span<const std::byte> Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const std::byte*>(data), size};
}

// Reads record 1 of a file into dest; leaves dest as it was when the record cannot be read.
void ReadFirstRecord(DataFile& file, KeptFirstRecord& kept, std::span<std::uint8_t> dest) {
  std::span<const std::byte> record = kept.Read(file);
  if (record.empty()) return;
  std::memcpy(dest.data(), record.data(), std::min(record.size(), dest.size()));
}

void LoadControlAccounts(Connection& connection, CompanyData& company) {
  DataFile& nominal = connection.files[file_id::kNominal];
  FileHold hold(nominal, FileAccess::Read, FileSharing::DenyWrite);
  if (!hold) Fail(DiagCode::CannotOpenDataFile);
  const auto control = Bytes(company.controlRecord.data(), company.controlRecord.size());
  for (std::size_t slot = 0; slot < kControlAccountSlots; ++slot) {
    ControlAccountCode& code = company.controlAccounts[slot];
    code.fill('\0');
    const std::uint32_t number = FieldU32(control, kControlAccountOffsets[slot]);
    std::span<const std::byte> record = ReadRecView(nominal, number);
    if (record.empty()) continue;
    std::string_view text = FieldText(record, 0, 8);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::memcpy(code.data(), text.data(), text.size());
  }
}

}  // namespace

std::uint32_t CompanyData::HeadersInUse() const {
  return FieldU32(Bytes(controlRecord.data(), controlRecord.size()), 72);
}

std::uint32_t CompanyData::SplitsInUse() const {
  return FieldU32(Bytes(controlRecord.data(), controlRecord.size()), 80);
}

std::string_view CompanyData::ControlAccount(std::size_t slot) const {
  if (slot >= kControlAccountSlots) return {};
  const ControlAccountCode& code = controlAccounts[slot];
  return {code.data(), ::strnlen(code.data(), code.size())};
}

std::span<const std::uint8_t> CompanyData::TaxCodeEntry(std::size_t code) const {
  if (code >= kTaxCodeCount) return {};
  // Entry 99 starts at 92 + 98 * 99 = 9794 and ends at 9892, inside the 10467-byte record.
  return std::span<const std::uint8_t>(controlRecord).subspan(kTaxCodeTableOffset + kTaxCodeEntrySize * code,
                                                              kTaxCodeEntrySize);
}

bool IsEnglishIrelandLocale(std::string_view name) {
  if (name.size() < 5 || name.substr(0, 5) != "en_IE") return false;
  // An encoding or modifier may follow, as in en_IE.UTF-8 or en_IE@euro; the size test must
  // precede the access to name[5].
  return name.size() == 5 || name[5] == '.' || name[5] == '@';
}

VatModeSettings SystemVatModeSettings() {
  VatModeSettings settings;
  settings.vatCashCalculation = platform::ProfileInt("VOKA", "VATCashCalculation", 1, "VORN.INI");
  settings.englishIrelandLocale = UserLocaleIsEnglishIreland();
  return settings;
}

std::uint16_t VatModeFor(std::uint8_t vatCash, const VatModeSettings& settings) {
  if (vatCash == 4) return 3;
  if (vatCash != 1 && vatCash != 3) return 0;
  if (settings.fromSystem) return VatModeFor(vatCash, SystemVatModeSettings());
  return settings.vatCashCalculation == 1 && !settings.englishIrelandLocale ? 2 : 1;
}

void LoadVatMode(const Connection& connection, CompanyData& company, const VatModeSettings& settings) {
  company.vatMode = VatModeFor(connection.companyRecord[kCompanyVatCashOffset], settings);
}

void RefreshCompanyData(Connection& connection, CompanyData& company, CompanyDataNeeds needs,
                        const VatModeSettings& settings) {
  if (needs.controlRecord || needs.controlAccounts) {
    ReadFirstRecord(connection.files[file_id::kAccount], connection.keptControlRecord, company.controlRecord);
  }
  if (needs.controlAccounts) LoadControlAccounts(connection, company);
  ReadFirstRecord(connection.files[file_id::kSetup], connection.keptCompanyRecord, connection.companyRecord);
  LoadVatMode(connection, company, settings);
}

CalendarMonth PeriodMonth(const Connection& connection, int period) {
  const int start = connection.companyRecord[kCompanyStartMonthOffset];
  int year = FieldU16(Bytes(connection.companyRecord.data(), connection.companyRecord.size()),
                      kCompanyFinancialYearOffset);
  int month = start + period;
  if (month >= 13) {
    // Counts the years to carry. A start byte of 3 and period 12 give 15, so k is 1 and the result
    // is month 3 of the next year; a sum of 12 stays in the same year.
    const int k = (month - 13) / 12 + 1;
    year += k;
    month -= 12 * k;
  }
  return {month, year};
}

}  // namespace corvant
