#include "core/trade/common/event_recovery.h"

#include <optional>
#include <utility>

#include "core/log/log.h"
#include "core/session/remote_call.h"
#include "core/wire/payload.h"
#include "core/wire/query_payloads.h"

namespace zelto::trade {

using base::SdkError;

base::Result<std::vector<wire::Recover>> recover_event_data(session::SdkCore& core) {
  if (!core.session_alive().load()) {
    return base::unexpected(SdkError(SdkError::Kind::NotLoginError));
  }
  ZLOG_DEBUG(kEventTarget, "[recover_event_data]");
  auto payload = wire::write_payload(
      wire::make_command(std::nullopt, core.stock_common(), wire::RecoverEvent{}));
  if (!payload) return base::unexpected(std::move(payload).error());
  auto reply =
      session::call(core, protocol::operations::call_recover_event_data, std::move(*payload));
  if (!reply) return base::unexpected(std::move(reply).error());
  auto recovered = wire::read_recover_reply(std::move(*reply));
  if (!recovered) return base::unexpected(base::Error(std::move(recovered).error()));
  return std::move(*recovered);
}

}  // namespace zelto::trade
