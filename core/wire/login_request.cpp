#include "core/wire/login_request.h"

namespace zelto::wire {

std::string client_tag(std::string_view version) {
  std::string tag = "Varnu_" + std::string("Py") + "_API,";
  tag += version;
  return tag;
}

AuthenticatePhase1 AuthenticatePhase1::make(std::string personal_id, std::string password,
                                            std::string version) {
  AuthenticatePhase1 r;
  r.domn = r.mode = r.auca = r.auno = 0;
  r.personal_id = std::move(personal_id);
  r.password = std::move(password);
  r.version = client_tag(version);
  r.clerk = kLoginClerk;
  r.is_json = 1;
  return r;
}

AuthenticatePhase2 AuthenticatePhase2::make(std::string personal_id, std::string plaintext,
                                            std::string signature, std::string serial) {
  AuthenticatePhase2 r;
  r.domn = r.mode = r.auno = 0;
  r.auca = 100;
  r.personal_id = std::move(personal_id);
  r.plaintext = std::move(plaintext);
  r.signature = std::move(signature);
  r.clerk = kLoginClerk;
  r.serial = std::move(serial);
  r.is_json = 1;
  return r;
}

}  // namespace zelto::wire
