#pragma once
// The messages of the two event channels the connection layer feeds.
//
// SDK event channel (to the callback thread): SdkEvent, the six pushed record
// kinds and the status events. The records are held by shared pointer to
// const, so this header needs only their declarations; the reply converters
// define them and build the events (see push_converter.h).
//
// Internal event channel (to the event listener): InternalEvent, an EventKind
// plus, for a Disconnect, the connection it reports.
#include <cstdint>
#include <memory>

#include "core/session/events.h"
#include "core/base/channel.h"

namespace zelto::wire {
struct OrderResult;
struct FilledData;
struct FutOptOrderResult;
struct FutOptFilledData;
}  // namespace zelto::wire

namespace zelto::session {

using OrderResultRef = std::shared_ptr<const wire::OrderResult>;
using FilledDataRef = std::shared_ptr<const wire::FilledData>;
using FutOptOrderResultRef = std::shared_ptr<const wire::FutOptOrderResult>;
using FutOptFilledDataRef = std::shared_ptr<const wire::FutOptFilledData>;

using SdkEvent =
    BasicSdkEvent<OrderResultRef, FilledDataRef, FutOptOrderResultRef, FutOptFilledDataRef>;
using SdkEventSender = base::Sender<SdkEvent>;
using SdkEventReceiver = base::Receiver<SdkEvent>;

struct InternalEvent {
  EventKind event;
  // Disconnect only: the number of the connection that ended (connections are
  // numbered from 1 per connector); 0 for every other event.
  std::uint64_t link = 0;
  // Disconnect only: that connection was ended by the connector's stop.
  bool stopped = false;
  // Disconnect only: a newer connection had become the connector's current one
  // before that connection ended.
  bool superseded = false;
};
using InternalEventSender = base::Sender<InternalEvent>;
using InternalEventReceiver = base::Receiver<InternalEvent>;

}  // namespace zelto::session
