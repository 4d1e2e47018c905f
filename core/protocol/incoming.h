#pragma once
// Classification of incoming text frames. A frame is a header value followed
// by a body value (whitespace around and between them allowed; text after the
// body is not examined).
#include <optional>
#include <string>
#include <string_view>

#include "core/base/errors.h"
#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/protocol/calendar.h"

namespace zelto::protocol {

struct IncomingMessage {
  enum class Kind {
    MethodReply,              // call_id, body
    SystemNotice,             // body
    StockFillReport,          // body
    StockOrderReport,         // body
    StockOrderChangeReport,   // body
    FutOptFillReport,         // body
    FutOptOrderReport,        // body
    FutOptOrderChangeReport,  // body
    CalendarNotice,           // calendar
    OtherNotify,              // body
    Unrouted,                 // body
    FailedReply,              // call_id, error: ResponseProtocalError (a "text/html" reply,
                              // carrying call_id) or ResponseParseError (a body that does
                              // not read, carrying why)
    Undecodable,              // reason: why the frame could not be classified
  };

  Kind kind = Kind::Undecodable;
  std::string call_id;                        // MethodReply, FailedReply
  json::Value body;                           // the kinds that carry a body
  std::optional<Calendar> calendar;           // CalendarNotice
  std::optional<base::SdkError> error;   // FailedReply
  std::string reason;                         // Undecodable
};

// The name of a kind ("MethodReply" ...), for log lines.
std::string_view kind_name(IncomingMessage::Kind kind);

// Classifies one text frame. Never fails and never throws: a frame that is not
// JSON, whose header no header record reads, whose push body is missing or not
// JSON, whose push topic has no ".", whose order report has no integer
// `_oxtp`, or whose calendar body does not read, is Undecodable with a reason
// (the caller logs it at Error and drops it). A reply header followed by no
// readable body is a FailedReply, so its call ends with the reason.
IncomingMessage decode_incoming_frame(std::string_view text);

// The call id of a frame that decode_incoming_frame reads as a MethodReply or a
// FailedReply, from its header alone (the body is not read); nothing for every
// other frame.
std::optional<std::string> reply_call_id(std::string_view text);

// The fast route of pushed order and fill reports: for such a report whose
// body the fast value backend takes, the kind decode_incoming_frame gives it,
// with the body parsed into `body` from its text at `body_at`. None for any
// other frame, which decode_incoming_frame then classifies.
std::optional<IncomingMessage::Kind> decode_report_fast(std::string_view text,
                                                        json::FastDocument& body,
                                                        std::size_t& body_at);

// Both fast routes with one read of the header: a MethodReply whose header
// and body the fast value backend takes (its call id), or a report as above
// (its kind), the body parsed into `body` from its text at `body_at`; None
// leaves the frame to decode_incoming_frame.
struct FastFrame {
  enum class Route { None, Reply, Report };
  Route route = Route::None;
  std::string call_id;                                  // Reply
  IncomingMessage::Kind kind = IncomingMessage::Kind::Undecodable;  // Report
  std::size_t body_at = 0;
};
FastFrame decode_fast(std::string_view text, json::FastDocument& body);

}  // namespace zelto::protocol
