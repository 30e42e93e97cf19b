// The password cipher on Windows: the application's cipher component (platform layer), given
// the key as 64 upper-case hexadecimal digits and the initialisation vector as configured.
#include "connect/logon_cipher.h"

#include "platform/cipher_component.h"

namespace corvant {
namespace {

// The key as 64 upper-case hexadecimal digits, two per byte in byte order.
std::string UpperHex(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

bool CipherSettings::Configured() const {
  return key.size() == 64 && !iv.empty() && platform::IsComIdentifier(classId) &&
         platform::IsComIdentifier(interfaceId);
}

std::optional<std::string> EncipherPassword(const CipherSettings& settings, std::string_view plain) {
  if (plain.empty()) return std::string();
  if (!settings.Configured()) return std::nullopt;
  const std::string key = UpperHex(settings.key);
  return platform::EncipherWithComponent({settings.classId, settings.interfaceId, key, settings.iv}, plain);
}

}  // namespace corvant
