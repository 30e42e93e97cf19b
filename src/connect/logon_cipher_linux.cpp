// The password cipher on Linux: AES-256-CBC with PKCS#7 padding from OpenSSL's libcrypto,
// the result as upper-case hexadecimal.
#include "connect/logon_cipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <vector>

namespace corvant {
namespace {

// Turns a password into the hexadecimal text that logon compares with the stored one. The key and
// IV are parsed from the settings on each call and nothing is kept between calls. An empty
// optional means that enciphering was impossible, while an empty string is the result for an empty
// password.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kIvBytes = 16;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly N bytes from 2N hexadecimal digits; false on any other text.
template <std::size_t N>
bool ParseHex(std::string_view text, std::array<unsigned char, N>& bytes) {
  // Checked first, so that the indexes below stay within the text.
  if (text.size() != 2 * N) return false;
  for (std::size_t i = 0; i < N; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // The digits "2F" give 2 * 16 + 15 = 47.
    bytes[i] = static_cast<unsigned char>(high * 16 + low);
  }
  return true;
}

// Key material is wiped when it goes out of scope.
template <std::size_t N>
struct SecretBytes {
  std::array<unsigned char, N> bytes{};
  // OPENSSL_cleanse is used because a plain fill of a dying object may be optimised away.
  ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

}  // namespace

bool CipherSettings::Configured() const {
  std::array<unsigned char, kKeyBytes> k{};
  std::array<unsigned char, kIvBytes> v{};
  const bool ok = ParseHex(key, k) && ParseHex(iv, v);
  // Runs after a failed parse too, since ParseHex may have filled some bytes before it met a bad
  // digit.
  OPENSSL_cleanse(k.data(), k.size());
  return ok;
}

std::optional<std::string> EncipherPassword(const CipherSettings& settings, std::string_view plain) {
  // Answered before the settings are looked at, so an empty password needs no key.
  if (plain.empty()) return std::string();
  SecretBytes<kKeyBytes> key;
  std::array<unsigned char, kIvBytes> iv{};
  if (!ParseHex(settings.key, key.bytes) || !ParseHex(settings.iv, iv)) return std::nullopt;

  std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
  if (!context) return std::nullopt;
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.bytes.data(), iv.data()) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, and the AES block is as long as the IV, so this always suffices. A
  // password of 3 bytes becomes 16, one of 16 becomes 32.
  std::vector<unsigned char> out(plain.size() + kIvBytes);
  int written = 0;
  int finalWritten = 0;
  // The update writes whole blocks only; the final call puts the padded last block right behind
  // them, hence the offset by written.
  if (EVP_EncryptUpdate(context.get(), out.data(), &written,
                        reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), out.data() + written, &finalWritten) != 1) {
    return std::nullopt;
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  const std::size_t total = static_cast<std::size_t>(written + finalWritten);
  hex.reserve(total * 2);
  for (std::size_t i = 0; i < total; ++i) {
    // High half first: the byte 0x3A becomes "3A".
    hex += kDigits[out[i] >> 4];
    hex += kDigits[out[i] & 0x0F];
  }
  return hex;
}

}  // namespace corvant
