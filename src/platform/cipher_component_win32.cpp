#include "platform/cipher_component.h"

#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

namespace corvant::platform {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The component's dual interface: IDispatch's methods, then five of its own. It must not sit
// in an anonymous namespace: GCC would then know every class that could implement it (none in
// this library) and turn the calls into calls of the pure virtual stubs.
struct ILogonCipherComponent : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE SetKey(BSTR key) = 0;
  virtual HRESULT STDMETHODCALLTYPE Method2() = 0;
  virtual HRESULT STDMETHODCALLTYPE SetIV(BSTR iv) = 0;
  virtual HRESULT STDMETHODCALLTYPE Method4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Encipher(BSTR plain, BSTR* enciphered) = 0;
};
#pragma GCC diagnostic pop

namespace {

std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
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

bool ParseGuid(std::string_view text, GUID& guid) {
  if (text.empty()) return false;
  std::wstring wide = Widen(text);
  if (wide.front() != L'{') wide = L"{" + wide + L"}";
  return SUCCEEDED(CLSIDFromString(wide.c_str(), &guid));
}

// A text for a COM call, wiped and freed when it goes (it may hold the password).
class BString {
 public:
  explicit BString(std::string_view text) {
    std::wstring wide = Widen(text);
    value_ = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
  }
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
  BSTR* out() { return &value_; }

 private:
  BSTR value_ = nullptr;
};

class ComScope {
 public:
  ComScope() : initialised_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }

 private:
  bool initialised_;
};

template <class T>
struct Released {
  T* object = nullptr;
  ~Released() {
    if (object != nullptr) object->Release();
  }
};

}  // namespace

bool IsComIdentifier(std::string_view text) {
  GUID guid{};
  return ParseGuid(text, guid);
}

std::optional<std::string> EncipherWithComponent(const CipherComponentCall& call, std::string_view plain) {
  GUID clsid{};
  GUID iid{};
  if (!ParseGuid(call.classId, clsid) || !ParseGuid(call.interfaceId, iid)) return std::nullopt;
  const ComScope com;
  Released<ILogonCipherComponent> cipher;
  {
    Released<IUnknown> unknown;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                IID_IUnknown, reinterpret_cast<void**>(&unknown.object))) ||
        unknown.object == nullptr || FAILED(OleRun(unknown.object)) ||
        FAILED(unknown.object->QueryInterface(iid, reinterpret_cast<void**>(&cipher.object))) ||
        cipher.object == nullptr) {
      return std::nullopt;
    }
  }
  const BString key(call.key);
  const BString iv(call.iv);
  const BString password(plain);
  BString enciphered;
  if (FAILED(cipher.object->SetKey(key.get())) || FAILED(cipher.object->SetIV(iv.get())) ||
      FAILED(cipher.object->Encipher(password.get(), enciphered.out()))) {
    return std::nullopt;
  }
  return Narrow(enciphered.get(), SysStringLen(enciphered.get()));
}

}  // namespace corvant::platform
