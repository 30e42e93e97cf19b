// The application's password-cipher component on Windows, reached through COM: created for
// each call as an in-process or local server only (a remote server would carry the password
// off the machine) and called through its dual interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvant::platform {

// True when text is a COM identifier, with or without its braces.
bool IsComIdentifier(std::string_view text);

struct CipherComponentCall {
  std::string_view classId;      // the component's class
  std::string_view interfaceId;  // its cipher interface
  std::string_view key;          // text for the 1st method after IDispatch's
  std::string_view iv;           // text for the 3rd
};

// Creates the component, hands it the key (1st method) and the initialisation vector (3rd)
// and enciphers plain (5th). Nothing when the component cannot be created or started, lacks
// the interface, or a method fails.
std::optional<std::string> EncipherWithComponent(const CipherComponentCall& call, std::string_view plain);

}  // namespace corvant::platform
