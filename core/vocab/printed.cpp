#include "core/vocab/printed.h"

namespace zelto::vocab {

#define ZELTO_VOCAB_PRINTED(T)                                 \
  std::string printed(const T& v) { return wire::printed(v); } \
  std::string pretty(const T& v) { return wire::pretty(v); }

ZELTO_VOCAB_PRINTED(Order)
ZELTO_VOCAB_PRINTED(FutOptOrder)
ZELTO_VOCAB_PRINTED(AuthenticatePhase1)
ZELTO_VOCAB_PRINTED(AuthenticatePhase2)
ZELTO_VOCAB_PRINTED(models::auth::Account)

#undef ZELTO_VOCAB_PRINTED

}  // namespace zelto::vocab
