/*
 * Builds a throwaway company directory on disk and removes it with the object. The constructor
 * lays down the files, and the setters then overwrite single fields of SETUP.DTA in place through
 * Patch, so they need that file to exist at its full length. WriteFile replaces a whole file
 * instead, which lets a test shorten or spoil one.
 */
#include "unit/connect/company_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "catalog/file_registry.h"

namespace corvant::test {
namespace {
constexpr std::size_t kCompanyRecord = 13100;
constexpr std::size_t kUserRecord = 3974;
}  // namespace

CompanyFixture::CompanyFixture() {
  std::string templ = (std::filesystem::temp_directory_path() / "corvant-connect-XXXXXX").string();
  // mkdtemp replaces the X characters inside the string itself, so templ holds the real directory
  // name only after this call.
  if (mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp");
  path_ = templ;
  for (const auto& entry : FileRegistry()) {
    if (IsRequiredFile(entry.id) && entry.HasFile()) WriteFile(std::string(entry.name), {});
  }
  // Comes after the loop, whose files are all empty, and before SetVersion, which patches this
  // record.
  std::vector<std::uint8_t> setup(kCompanyRecord, 0);
  WriteFile("SETUP.DTA", setup);
  SetVersion(0x11, 0x01);
}

CompanyFixture::~CompanyFixture() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void CompanyFixture::WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void CompanyFixture::RemoveFile(const std::string& name) { std::filesystem::remove(path_ + "/" + name); }

void CompanyFixture::Patch(std::size_t offset, const void* bytes, std::size_t length) {
  // Opening for both input and output keeps the existing contents; output alone would truncate the
  // record.
  std::fstream file(path_ + "/SETUP.DTA", std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(length));
}

void CompanyFixture::SetVersion(std::uint8_t major, std::uint8_t minor) {
  const std::uint8_t bytes[2] = {major, minor};
  Patch(0, bytes, 2);
}

void CompanyFixture::SetManagerPassword(const std::string& stored) {
  // The zero fill clears what an earlier, longer password left in the field.
  std::vector<char> field(64, '\0');
  std::memcpy(field.data(), stored.data(), stored.size());
  Patch(397, field.data(), field.size());
}

void CompanyFixture::SetAccessSwitch(std::uint16_t value) {
  // Low byte first: 0x0102 is stored as 02 01.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
  Patch(1056, bytes, 2);
}

void CompanyFixture::WriteUsers(const std::vector<UserRecord>& users, std::size_t extraBytes) {
  std::vector<std::uint8_t> bytes;
  for (const auto& user : users) {
    std::vector<std::uint8_t> record(kUserRecord, 0);
    std::copy(user.name.begin(), user.name.end(), record.begin());
    std::copy(user.rights.begin(), user.rights.end(), record.begin() + 57);
    std::copy(user.password.begin(), user.password.end(), record.begin() + 3829);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  bytes.insert(bytes.end(), extraBytes, 0x20);
  WriteFile("ACCESS.DTA", bytes);
}

}  // namespace corvant::test
