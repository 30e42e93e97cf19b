// The company data a statement's computations read, refreshed at every execution: the
// company record (kept in the connection), the control record with its table of 100 tax
// codes, the fifteen control account codes and the VAT accounting mode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "connect/connection.h"

namespace corvant {

inline constexpr std::size_t kControlRecordSize = 10467;
inline constexpr std::size_t kControlAccountSlots = 15;
inline constexpr std::size_t kTaxCodeCount = 100;
inline constexpr std::size_t kTaxCodeEntrySize = 98;
inline constexpr std::size_t kTaxCodeTableOffset = 92;

// Offsets in the company record used by the row context.
inline constexpr std::size_t kCompanyStartMonthOffset = 3504;
inline constexpr std::size_t kCompanyFinancialYearOffset = 3505;
inline constexpr std::size_t kCompanyVatCashOffset = 3511;

// An account code of NOMINAL.DTA: 8 characters and a terminator.
using ControlAccountCode = std::array<char, 9>;

struct CompanyData {
  std::array<std::uint8_t, kControlRecordSize> controlRecord{};
  std::array<ControlAccountCode, kControlAccountSlots> controlAccounts{};
  std::uint16_t vatMode = 0;  // 0 to 3

  // Audit headers and splits in use (the control record's counts at 72 and 80).
  std::uint32_t HeadersInUse() const;
  std::uint32_t SplitsInUse() const;
  std::string_view ControlAccount(std::size_t slot) const;
  // Entry c (0-99) of the tax code table; empty for another number.
  std::span<const std::uint8_t> TaxCodeEntry(std::size_t code) const;
};

// Offset in the control record of the record number behind each control account slot.
inline constexpr std::array<std::uint16_t, kControlAccountSlots> kControlAccountOffsets{
    0, 4, 12, 16, 20, 24, 8, 32, 28, 56, 44, 36, 40, 48, 52};

// What the tables of a statement need of the company data beyond the company record.
struct CompanyDataNeeds {
  bool controlRecord = false;
  bool controlAccounts = false;
};

// The inputs of the VAT mode besides the company record.
struct VatModeSettings {
  int vatCashCalculation = 1;       // VORN.INI [VOKA] VATCashCalculation, 1 when absent
  bool englishIrelandLocale = false;
  // Ask the system (SystemVatModeSettings) instead, and only for the VAT_CASH bytes whose mode
  // depends on them: a company without cash accounting never reads the settings file.
  bool fromSystem = false;
};

// Whether the user's default locale is English (Ireland): on Windows the user's default
// locale; elsewhere the first of LC_ALL, LC_MONETARY and LANG that is set.
bool UserLocaleIsEnglishIreland();

// The application's setting and the user's locale as the system has them now.
VatModeSettings SystemVatModeSettings();

// Whether a locale name (as LC_ALL, LC_MONETARY or LANG give it) is English (Ireland).
bool IsEnglishIrelandLocale(std::string_view localeName);

// The VAT mode for a VAT_CASH byte: 0 standard; 1 or 2 cash accounting (2 where the cash
// calculation applies outside Ireland); 3 for the flat-rate scheme (4).
std::uint16_t VatModeFor(std::uint8_t vatCash, const VatModeSettings& settings);

// Sets the company data's VAT mode from the connection's company record.
void LoadVatMode(const Connection& connection, CompanyData& company, const VatModeSettings& settings);

// Refreshes the company data for one execution: the control record and the control account
// codes when needed, then the company record and the VAT mode. A record that cannot be read
// leaves the previous contents. Throws DriverError "Cannot open data file" when the control
// accounts are needed and NOMINAL.DTA cannot be opened.
void RefreshCompanyData(Connection& connection, CompanyData& company, CompanyDataNeeds needs,
                        const VatModeSettings& settings);

// Financial calendar: the calendar month (1-12) and year of period p (1-12) of the year.
struct CalendarMonth {
  int month = 0;
  int year = 0;
};
CalendarMonth PeriodMonth(const Connection& connection, int period);

}  // namespace corvant
