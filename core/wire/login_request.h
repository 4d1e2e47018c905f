#pragma once
// The records of the two password-and-certificate login requests.
#include <cstdint>
#include <string>
#include <string_view>

namespace zelto::wire {

// The clerk code both login requests carry.
inline constexpr const char* kLoginClerk = "32800";

// The client tag the login requests carry: "Varnu_Py_API," then the SDK version.
std::string client_tag(std::string_view version);

// The first, unsigned request. Its printed form never shows the password.
struct AuthenticatePhase1 {
  std::int32_t domn = 0;
  std::int32_t mode = 0;
  std::int32_t auca = 0;
  std::string personal_id;
  std::int32_t auno = 0;
  std::string password;
  std::string version;  // the client tag "Varnu_Py_API," followed by the SDK version
  std::string clerk = kLoginClerk;
  std::int32_t is_json = 1;

  static AuthenticatePhase1 make(std::string personal_id, std::string password,
                                 std::string version);
  bool operator==(const AuthenticatePhase1&) const = default;
};

// The second request, made once the certificate is loaded.
struct AuthenticatePhase2 {
  std::int32_t domn = 0;
  std::int32_t mode = 0;
  std::int32_t auca = 100;
  std::string personal_id;
  std::int32_t auno = 0;
  std::string plaintext;
  std::string signature;
  std::string clerk = kLoginClerk;
  std::string serial;
  std::int32_t is_json = 1;

  static AuthenticatePhase2 make(std::string personal_id, std::string plaintext,
                                 std::string signature, std::string serial);
  bool operator==(const AuthenticatePhase2&) const = default;
};

}  // namespace zelto::wire
