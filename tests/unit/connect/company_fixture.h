// A company directory written by hand for connect tests: every required file (empty but
// for SETUP.DTA), a company record with the version bytes, the manager password and the
// access-rights switch, and optionally a user file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvant::test {

struct UserRecord {
  std::string name;
  std::string password;  // stored (enciphered) form
  std::vector<std::uint8_t> rights = std::vector<std::uint8_t>(624, 0xFF);
};

class CompanyFixture {
 public:
  CompanyFixture();
  ~CompanyFixture();
  CompanyFixture(const CompanyFixture&) = delete;
  CompanyFixture& operator=(const CompanyFixture&) = delete;

  // The directory, without a final separator.
  const std::string& path() const { return path_; }

  void SetVersion(std::uint8_t major, std::uint8_t minor);
  void SetManagerPassword(const std::string& stored);
  void SetAccessSwitch(std::uint16_t value);
  // Writes ACCESS.DTA with these records and extraBytes bytes of rubbish after them.
  void WriteUsers(const std::vector<UserRecord>& users, std::size_t extraBytes = 0);
  void RemoveFile(const std::string& name);
  void WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

 private:
  void Patch(std::size_t offset, const void* bytes, std::size_t length);
  std::string path_;
};

}  // namespace corvant::test
