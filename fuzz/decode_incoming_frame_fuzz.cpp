// libFuzzer target: any text handed to the frame decoder yields one message
// kind and never crashes, throws or hangs.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/wire/incoming.h"
#include "core/wire/status.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto m = zelto::wire::decode_incoming_frame(text);
  if (m.kind == zelto::wire::IncomingMessage::Kind::MethodReply) {
    (void)zelto::wire::check_reply_status(std::move(m.body));
  }
  return 0;
}
