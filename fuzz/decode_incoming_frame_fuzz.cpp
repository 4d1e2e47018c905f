// libFuzzer target: any text handed to the frame decoder yields one message
// kind and never crashes, throws or hangs; the fast route of pushed reports
// gives the same kind wherever it takes a frame, and the I/O thread's call-id
// read names the call of every reply and of nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/protocol/incoming.h"
#include "core/protocol/status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto m = zelto::protocol::decode_incoming_frame(text);
  // The fast route of pushed reports agrees with the decoder where it decides.
  zelto::json::FastDocument body;
  std::size_t body_at = 0;
  if (auto fast = zelto::protocol::decode_report_fast(text, body, body_at)) {
    if (*fast != m.kind) std::abort();
  }
  using Kind = zelto::protocol::IncomingMessage::Kind;
  const bool reply = m.kind == Kind::MethodReply || m.kind == Kind::FailedReply;
  const auto call_id = zelto::protocol::reply_call_id(text);
  if (call_id.has_value() != reply || (reply && *call_id != m.call_id)) std::abort();
  if (m.kind == Kind::MethodReply) {
    (void)zelto::protocol::check_reply_status(std::move(m.body));
  }
  return 0;
}
