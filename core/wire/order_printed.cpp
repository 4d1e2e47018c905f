#include "core/wire/order_printed.h"

namespace zelto::wire {

#define ZELTO_VOCAB_PRINTED(T)                                 \
  std::string printed(const T& v) { return base::printed(v); } \
  std::string pretty(const T& v) { return base::pretty(v); }

ZELTO_VOCAB_PRINTED(Order)
ZELTO_VOCAB_PRINTED(FutOptOrder)
ZELTO_VOCAB_PRINTED(AuthenticatePhase1)
ZELTO_VOCAB_PRINTED(AuthenticatePhase2)
ZELTO_VOCAB_PRINTED(wire::Account)

#undef ZELTO_VOCAB_PRINTED

}  // namespace zelto::wire
