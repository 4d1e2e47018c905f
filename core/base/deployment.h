#pragma once
// Deployment values: the trading endpoint and the market-data endpoints. The
// built-in defaults sit under a reserved domain that never resolves, so an
// undeployed build fails cleanly; a deployment sets the environment variables.
#include <string>

namespace zelto::base {

// ZELTO_TRADING_URL; the path of the trading endpoint is "/TASP/XCPXWS".
std::string default_trading_url();
// ZELTO_MARKETDATA_REST_URL, an https URL ending in "/marketdata".
std::string marketdata_rest_url();
// ZELTO_MARKETDATA_WS_NORMAL_URL, a wss URL ending in "/marketdata".
std::string marketdata_ws_normal_url();
// ZELTO_MARKETDATA_WS_SPEED_URL, a wss URL on another host than the normal one.
std::string marketdata_ws_speed_url();

}  // namespace zelto::base
