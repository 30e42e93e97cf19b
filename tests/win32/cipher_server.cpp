// A stand-in for the application's password-cipher component, for the Wine tests: an
// in-process COM server whose dual interface takes the key (1st method), the initialisation
// vector (3rd) and enciphers a password (5th) with AES-256-CBC and PKCS#7 padding, written as
// upper-case hexadecimal: the cipher the Linux driver applies itself, so that one company's
// stored passwords log on on both platforms. The 2nd and 4th methods are never called.
#include <windows.h>
#include <wincrypt.h>
#include <ole2.h>

#include <atomic>
#include <string>
#include <vector>

#include "cipher_test_values.h"

namespace cipher_server {

GUID ParseGuid(const char* text) {
  GUID guid{};
  wchar_t wide[64];
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 64);
  CLSIDFromString(wide, &guid);
  return guid;
}

const GUID kClass = ParseGuid(CORVANT_TEST_CIPHER_CLASS);
const GUID kInterface = ParseGuid(CORVANT_TEST_CIPHER_INTERFACE);
std::atomic<long> g_objects{0};

std::string Narrow(BSTR text) {
  const UINT length = SysStringLen(text);
  if (length == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

bool ParseHex(const std::string& text, std::vector<BYTE>& bytes, std::size_t count) {
  if (text.size() != 2 * count) return false;
  bytes.assign(count, 0);
  for (std::size_t i = 0; i < 2 * count; ++i) {
    const char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    bytes[i / 2] = static_cast<BYTE>(bytes[i / 2] * 16 + digit);
  }
  return true;
}

bool AesCbc(const std::vector<BYTE>& key, const std::vector<BYTE>& iv, const std::string& plain, std::string& hex) {
  HCRYPTPROV provider = 0;
  if (!CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  struct {
    BLOBHEADER header;
    DWORD length;
    BYTE key[32];
  } blob{{PLAINTEXTKEYBLOB, CUR_BLOB_VERSION, 0, CALG_AES_256}, 32, {}};
  std::copy(key.begin(), key.end(), blob.key);
  HCRYPTKEY handle = 0;
  bool ok = CryptImportKey(provider, reinterpret_cast<BYTE*>(&blob), sizeof blob, 0, 0, &handle);
  DWORD mode = CRYPT_MODE_CBC;
  ok = ok && CryptSetKeyParam(handle, KP_MODE, reinterpret_cast<BYTE*>(&mode), 0);
  ok = ok && CryptSetKeyParam(handle, KP_IV, const_cast<BYTE*>(iv.data()), 0);
  std::vector<BYTE> buffer(plain.begin(), plain.end());
  buffer.resize(plain.size() + 16);
  DWORD length = static_cast<DWORD>(plain.size());
  ok = ok && CryptEncrypt(handle, 0, TRUE, 0, buffer.data(), &length, static_cast<DWORD>(buffer.size()));
  if (handle != 0) CryptDestroyKey(handle);
  CryptReleaseContext(provider, 0);
  if (!ok) return false;
  static const char kDigits[] = "0123456789ABCDEF";
  hex.clear();
  for (DWORD i = 0; i < length; ++i) {
    hex += kDigits[buffer[i] >> 4];
    hex += kDigits[buffer[i] & 15];
  }
  return true;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct ICipher : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE SetKey(BSTR key) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetKey(BSTR* key) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIV(BSTR iv) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIV(BSTR* iv) = 0;
  virtual HRESULT STDMETHODCALLTYPE Encipher(BSTR plain, BSTR* enciphered) = 0;
};
#pragma GCC diagnostic pop

class Cipher final : public ICipher {
 public:
  Cipher() { ++g_objects; }
  virtual ~Cipher() { --g_objects; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDispatch) || IsEqualGUID(iid, kInterface)) {
      *out = static_cast<ICipher*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const long left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE SetKey(BSTR key) override { return ParseHex(Narrow(key), key_, 32) ? S_OK : E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE GetKey(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIV(BSTR iv) override { return ParseHex(Narrow(iv), iv_, 16) ? S_OK : E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE GetIV(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Encipher(BSTR plain, BSTR* enciphered) override {
    if (enciphered == nullptr || key_.empty() || iv_.empty()) return E_INVALIDARG;
    std::string hex;
    if (!AesCbc(key_, iv_, Narrow(plain), hex)) return E_FAIL;
    std::wstring wide(hex.begin(), hex.end());
    *enciphered = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    return S_OK;
  }

 private:
  std::atomic<long> references_{1};
  std::vector<BYTE> key_;
  std::vector<BYTE> iv_;
};

class Factory final : public IClassFactory {
 public:
  virtual ~Factory() = default;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    Cipher* cipher = new Cipher;
    const HRESULT hr = cipher->QueryInterface(iid, out);
    cipher->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

}  // namespace cipher_server

extern "C" {

HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!IsEqualGUID(clsid, cipher_server::kClass)) return CLASS_E_CLASSNOTAVAILABLE;
  return cipher_server::g_factory.QueryInterface(iid, out);
}

HRESULT WINAPI DllCanUnloadNow() { return cipher_server::g_objects == 0 ? S_OK : S_FALSE; }

}  // extern "C"
