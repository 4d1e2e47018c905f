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

#include "core/connector/events.h"
#include "core/util/channel.h"

namespace zelto::models::stock {
struct OrderResult;
struct FilledData;
}  // namespace zelto::models::stock
namespace zelto::models::futopt {
struct FutOptOrderResult;
struct FutOptFilledData;
}  // namespace zelto::models::futopt

namespace zelto::connector {

using OrderResultRef = std::shared_ptr<const models::stock::OrderResult>;
using FilledDataRef = std::shared_ptr<const models::stock::FilledData>;
using FutOptOrderResultRef = std::shared_ptr<const models::futopt::FutOptOrderResult>;
using FutOptFilledDataRef = std::shared_ptr<const models::futopt::FutOptFilledData>;

using SdkEvent =
    BasicSdkEvent<OrderResultRef, FilledDataRef, FutOptOrderResultRef, FutOptFilledDataRef>;
using SdkEventSender = util::Sender<SdkEvent>;
using SdkEventReceiver = util::Receiver<SdkEvent>;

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
using InternalEventSender = util::Sender<InternalEvent>;
using InternalEventReceiver = util::Receiver<InternalEvent>;

}  // namespace zelto::connector
