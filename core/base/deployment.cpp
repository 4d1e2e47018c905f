/*
 * Supplies each endpoint URL from its environment variable, or from a built-in default. The
 * environment is read again on each call, and nothing is cached or checked for URL form.
 */
#include "core/base/deployment.h"

#include <cstdlib>

namespace zelto::base {
namespace {
// An empty variable counts as unset. The value is copied into a string because a later change to
// the environment may invalidate getenv's pointer.
std::string setting(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return (v != nullptr && *v != '\0') ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string default_trading_url() {
  return setting("ZELTO_TRADING_URL", "wss://trade.zelto.invalid/TASP/XCPXWS");
}
std::string marketdata_rest_url() {
  return setting("ZELTO_MARKETDATA_REST_URL", "https://api.marketdata.zelto.invalid/marketdata");
}
std::string marketdata_ws_normal_url() {
  return setting("ZELTO_MARKETDATA_WS_NORMAL_URL", "wss://ws.marketdata.zelto.invalid/marketdata");
}
std::string marketdata_ws_speed_url() {
  return setting("ZELTO_MARKETDATA_WS_SPEED_URL",
                 "wss://ws-speed.marketdata.zelto.invalid/marketdata");
}

}  // namespace zelto::base
