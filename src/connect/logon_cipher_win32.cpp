// The password cipher on Windows: the application's cipher component, created for each
// comparison through COM as an in-process or local server only (a remote server would
// carry the password off the machine), reached through its dual interface.
#include "connect/logon_cipher.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <vector>

namespace corvant {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The methods after IDispatch's, in interface order; the 2nd and 4th are never called.
struct ILogonCipher : public IDispatch {
  // The declaration order fixes each method's slot in the interface's call table. The two unused
  // entries hold their places; removing or moving one would send the later calls to the wrong
  // method.
  virtual HRESULT STDMETHODCALLTYPE SetKey(BSTR key) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIV(BSTR iv) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Encipher(BSTR plain, BSTR* enciphered) = 0;
};
#pragma GCC diagnostic pop

std::wstring Widen(std::string_view text) {
  // Returned early because MultiByteToWideChar treats a length of 0 as an error.
  if (text.empty()) return {};
  // The first call only measures and the second converts. As the length is passed explicitly, no
  // terminating NUL is counted.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* text, UINT length) {
  if (text == nullptr || length == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), narrow.data(), size, nullptr, nullptr);
  return narrow;
}

bool ParseGuid(const std::string& text, GUID& guid) {
  if (text.empty()) return false;
  std::wstring wide = Widen(text);
  // CLSIDFromString expects the braced form, so an id configured without braces gets them here.
  if (wide.front() != L'{') wide = L"{" + wide + L"}";
  return SUCCEEDED(CLSIDFromString(wide.c_str(), &guid));
}

// The key as 64 upper-case hexadecimal digits, two per byte in byte order.
std::string UpperHex(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Owns one BSTR, and wipes it before freeing because it may hold the key or a password. Copying is
// disabled, as two owners would free the same string twice.
class BString {
 public:
  explicit BString(const std::wstring& text) : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  BString() = default;
  BString(const BString&) = delete;
  BString& operator=(const BString&) = delete;
  ~BString() {
    if (value_ != nullptr) {
      SecureZeroMemory(value_, SysStringByteLen(value_));
      SysFreeString(value_);
    }
  }
  BSTR get() const { return value_; }
  // For a callee that hands back a new string. Use it on an empty object, since a string already
  // held would be overwritten without being freed.
  BSTR* out() { return &value_; }

 private:
  BSTR value_ = nullptr;
};

class ComScope {
 public:
  // S_FALSE, for a thread already initialised, counts as success and must be balanced too. A
  // failure, as when the thread uses another concurrency model, must not be followed by
  // CoUninitialize.
  ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

}  // namespace

bool CipherSettings::Configured() const {
  GUID clsid{};
  GUID iid{};
  // Checks the form of the settings without creating the component, so true does not promise that
  // EncipherPassword succeeds.
  return key.size() == 64 && !iv.empty() && ParseGuid(classId, clsid) && ParseGuid(interfaceId, iid);
}

std::optional<std::string> EncipherPassword(const CipherSettings& settings, std::string_view plain) {
  if (plain.empty()) return std::string();
  GUID clsid{};
  GUID iid{};
  if (settings.key.size() != 64 || settings.iv.empty() || !ParseGuid(settings.classId, clsid) ||
      !ParseGuid(settings.interfaceId, iid)) {
    return std::nullopt;
  }
  // Declared ahead of the interface pointers and destroyed on return, after both have been
  // released.
  ComScope com;
  IUnknown* unknown = nullptr;
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                              IID_IUnknown, reinterpret_cast<void**>(&unknown))) ||
      unknown == nullptr) {
    return std::nullopt;
  }
  ILogonCipher* cipher = nullptr;
  // Brings the object into its running state before its cipher interface is requested.
  HRESULT hr = OleRun(unknown);
  if (SUCCEEDED(hr)) hr = unknown->QueryInterface(iid, reinterpret_cast<void**>(&cipher));
  // Released whether or not the query succeeded; cipher then holds a reference of its own.
  unknown->Release();
  if (FAILED(hr) || cipher == nullptr) return std::nullopt;

  std::optional<std::string> result;
  {
    // These strings live in an inner block, so they are wiped and freed before the component is
    // released.
    BString key(Widen(UpperHex(settings.key)));
    BString iv(Widen(settings.iv));
    BString password(Widen(plain));
    BString enciphered;
    // The key and the IV must be set before Encipher. The first failing call skips the rest and
    // leaves result without a value.
    if (SUCCEEDED(cipher->SetKey(key.get())) && SUCCEEDED(cipher->SetIV(iv.get())) &&
        SUCCEEDED(cipher->Encipher(password.get(), enciphered.out()))) {
      // SysStringLen counts characters and gives 0 for a null string, which Narrow turns into
      // empty text; PasswordMatches refuses that.
      result = Narrow(enciphered.get(), SysStringLen(enciphered.get()));
    }
  }
  cipher->Release();
  return result;
}

}  // namespace corvant
