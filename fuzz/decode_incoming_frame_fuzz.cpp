// libFuzzer target: any text handed to the frame decoder yields one message
// kind and never crashes, throws or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/protocol/incoming.h"
#include "core/protocol/status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto m = zelto::protocol::decode_incoming_frame(text);
  if (m.kind == zelto::protocol::IncomingMessage::Kind::MethodReply) {
    (void)zelto::protocol::check_reply_status(std::move(m.body));
  }
  return 0;
}
