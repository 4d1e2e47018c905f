#include "core/protocol/incoming.h"

#include <variant>

#include "core/protocol/headers.h"

namespace zelto::protocol {
namespace {

using Kind = IncomingMessage::Kind;

IncomingMessage undecodable(std::string reason) {
  IncomingMessage m;
  m.kind = Kind::Undecodable;
  m.reason = std::move(reason);
  return m;
}

IncomingMessage with_body(Kind kind, json::Value body) {
  IncomingMessage m;
  m.kind = kind;
  m.body = std::move(body);
  return m;
}

bool is_integer(const json::Value& v) { return v.is_number_integer(); }  // signed or unsigned

// The stock domain unless the body's `domn` is an integer other than 1.
bool is_stock_domain(const json::Value& body) {
  if (!body.is_object()) return true;
  const auto it = body.find("domn");
  if (it == body.end() || !is_integer(*it)) return true;
  return it->is_number_unsigned() && it->get<std::uint64_t>() == 1;
}

IncomingMessage classify_push(const NotifyHeader& h, json::Value body) {
  const auto dot = h.t.find('.');
  if (dot == std::string::npos) return undecodable("push topic without '.': " + h.t);
  const std::string_view service = std::string_view(h.t).substr(dot + 1);
  const bool stock = is_stock_domain(body);
  if (service == "XBFTXORD") {
    const json::Value* oxtp = nullptr;
    if (body.is_object()) {
      const auto it = body.find("_oxtp");
      if (it != body.end()) oxtp = &*it;
    }
    if (oxtp == nullptr || !is_integer(*oxtp)) return undecodable("order report without an integer _oxtp");
    const bool plain = oxtp->is_number_unsigned() &&
                       (oxtp->get<std::uint64_t>() == 0 || oxtp->get<std::uint64_t>() == 10 ||
                        oxtp->get<std::uint64_t>() == 90);
    if (plain) return with_body(stock ? Kind::StockOrderReport : Kind::FutOptOrderReport, std::move(body));
    return with_body(stock ? Kind::StockOrderChangeReport : Kind::FutOptOrderChangeReport,
                     std::move(body));
  }
  if (service == "XBFTXFIL") {
    return with_body(stock ? Kind::StockFillReport : Kind::FutOptFillReport, std::move(body));
  }
  if (service == "NGCCALND") {
    auto cal = Calendar::reader().read(std::move(body));
    if (!cal) return undecodable("calendar push: " + cal.error().text);
    IncomingMessage m;
    m.kind = Kind::CalendarNotice;
    m.calendar = std::move(*cal);
    return m;
  }
  return with_body(Kind::OtherNotify, std::move(body));
}

}  // namespace

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::MethodReply: return "MethodReply";
    case Kind::SystemNotice: return "SystemNotice";
    case Kind::StockFillReport: return "StockFillReport";
    case Kind::StockOrderReport: return "StockOrderReport";
    case Kind::StockOrderChangeReport: return "StockOrderChangeReport";
    case Kind::FutOptFillReport: return "FutOptFillReport";
    case Kind::FutOptOrderReport: return "FutOptOrderReport";
    case Kind::FutOptOrderChangeReport: return "FutOptOrderChangeReport";
    case Kind::CalendarNotice: return "CalendarNotice";
    case Kind::OtherNotify: return "OtherNotify";
    case Kind::Unrouted: return "Unrouted";
    case Kind::FailedReply: return "FailedReply";
    case Kind::Undecodable: return "Undecodable";
  }
  return "Undecodable";
}

IncomingMessage decode_incoming_frame(std::string_view text) {
  auto header_value = json::parse_prefix(text);
  if (!header_value) return undecodable("frame does not begin with a JSON value");
  auto headers = read_headers(header_value->value);
  if (!headers) return undecodable("unreadable header: " + headers.error().text);

  if (auto* reply = std::get_if<ResponseHeader>(&*headers)) {
    if (reply->content_type && *reply->content_type == "text/html") {
      IncomingMessage m;
      m.kind = Kind::FailedReply;
      m.call_id = reply->request_id;
      m.error = base::SdkError(base::SdkError::Kind::ResponseProtocalError, reply->request_id);
      return m;
    }
  }

  auto body = json::parse_prefix(text, header_value->end);
  if (!body) {
    if (auto* reply = std::get_if<ResponseHeader>(&*headers)) {
      // The header names the call: the call fails now instead of waiting.
      IncomingMessage m;
      m.kind = Kind::FailedReply;
      m.call_id = reply->request_id;
      m.error = base::SdkError(base::SdkError::Kind::ResponseParseError,
                               "reply body: " + json::prefix_failure(text, header_value->end));
      return m;
    }
    return undecodable("missing or unreadable body: " +
                       json::prefix_failure(text, header_value->end));
  }

  if (auto* reply = std::get_if<ResponseHeader>(&*headers)) {
    IncomingMessage m = with_body(Kind::MethodReply, std::move(body->value));
    m.call_id = std::move(reply->request_id);
    return m;
  }
  if (auto* push = std::get_if<PushHeaders>(&*headers)) {
    if (std::holds_alternative<SystemHeader>(*push)) {
      return with_body(Kind::SystemNotice, std::move(body->value));
    }
    return classify_push(std::get<NotifyHeader>(*push), std::move(body->value));
  }
  return with_body(Kind::Unrouted, std::move(body->value));
}

namespace {
// A report's integer member (found when `present`) as json::Value reads it:
// false when it is absent or no integer; `non_negative` for a value a
// json::Value holds as unsigned.
bool integer_member(bool present, const json::FastValue& member, std::int64_t& value,
                    bool& non_negative) {
  if (!present) return false;
  if (member.type() == json::FastValue::Type::Uint64) {
    value = -1;  // beyond the signed range: no code this route tells apart
    non_negative = true;
    return true;
  }
  if (!member.get_int64(value)) return false;
  non_negative = value >= 0;
  return true;
}

// The frame's header on the fast backend, read as read_headers' first two
// steps read it: a reply header, else a notify header; none when neither
// reads there (decode_incoming_frame then decides).
using FastHeader = std::variant<ResponseHeader, NotifyHeader>;
// `extent` is json::prefix_extent(text).
std::optional<FastHeader> fast_header(std::string_view text,
                                      const std::optional<json::Extent>& extent,
                                      std::size_t& header_end) {
  if (!extent) return std::nullopt;
  json::FastDocument header;
  if (!header.parse(text.substr(extent->start, extent->end - extent->start))) {
    return std::nullopt;
  }
  header_end = extent->end;
  auto reply = ResponseHeader::reader().read(header.root());
  if (reply) return FastHeader(std::move(*reply));
  if (reply.error().again) return std::nullopt;
  auto notify = NotifyHeader::reader().read(header.root());
  if (!notify) return std::nullopt;
  return FastHeader(std::move(*notify));
}

}  // namespace

namespace {
std::optional<std::string> reply_fast(ResponseHeader& reply, std::string_view text,
                                      std::size_t header_end, json::FastDocument& body,
                                      std::size_t& body_at) {
  if (reply.content_type && *reply.content_type == "text/html") return std::nullopt;
  if (!body.parse(text.substr(header_end))) return std::nullopt;
  body_at = header_end;
  return std::move(reply.request_id);
}

std::optional<Kind> report_fast(const NotifyHeader& notify, std::string_view text,
                                std::size_t header_end, json::FastDocument& body,
                                std::size_t& body_at) {
  const auto dot = notify.t.find('.');
  if (dot == std::string::npos) return std::nullopt;
  const std::string_view service = std::string_view(notify.t).substr(dot + 1);
  const bool order = service == "XBFTXORD";
  if (!order && service != "XBFTXFIL") return std::nullopt;
  const std::string_view body_text = text.substr(header_end);
  if (!body.parse(body_text)) return std::nullopt;
  const json::FastValue& root = body.root();
  body_at = header_end;

  static constexpr std::string_view kKeys[] = {"domn", "_oxtp"};
  json::FastValue members[2];
  const std::uint64_t present = root.find_members(kKeys, 2, members);
  std::int64_t domn = 0;
  bool domn_non_negative = false;
  const bool stock = !integer_member(present & 1, members[0], domn, domn_non_negative) ||
                     (domn_non_negative && domn == 1);
  if (!order) return stock ? Kind::StockFillReport : Kind::FutOptFillReport;
  std::int64_t oxtp = 0;
  bool non_negative = false;
  if (!integer_member(present & 2, members[1], oxtp, non_negative)) {
    return std::nullopt;  // undecodable: decode_incoming_frame says why
  }
  // A json::Value holds "-0" as a signed integer, which the fast backend
  // cannot tell from 0: such a text takes the other route.
  if (oxtp == 0 && body_text.find("-0") != std::string_view::npos) return std::nullopt;
  const bool plain = non_negative && (oxtp == 0 || oxtp == 10 || oxtp == 90);
  if (plain) return stock ? Kind::StockOrderReport : Kind::FutOptOrderReport;
  return stock ? Kind::StockOrderChangeReport : Kind::FutOptOrderChangeReport;
}

// A header object whose text holds no escape and no "_requestID" member name
// is no reply's (a reply header needs that member): most pushes are told
// apart from replies without parsing their header.
bool cannot_be_reply_header(std::string_view header) {
  return !header.empty() && header.front() == '{' &&
         header.find('\\') == std::string_view::npos &&
         header.find("\"_requestID\"") == std::string_view::npos;
}
}  // namespace

// Runs on the I/O thread for every reply: the header is read on the fast
// backend, and as a json::Value only where the fast backend cannot read it.
std::optional<std::string> reply_call_id(std::string_view text) {
  const auto extent = json::prefix_extent(text);
  if (extent && cannot_be_reply_header(text.substr(extent->start, extent->end - extent->start))) {
    return std::nullopt;
  }
  std::size_t header_end = 0;
  if (auto header = fast_header(text, extent, header_end)) {
    auto* reply = std::get_if<ResponseHeader>(&*header);
    if (reply == nullptr) return std::nullopt;
    return std::move(reply->request_id);
  }
  auto header_value = json::parse_prefix(text);
  if (!header_value) return std::nullopt;
  auto headers = read_headers(header_value->value);
  if (!headers) return std::nullopt;
  auto* reply = std::get_if<ResponseHeader>(&*headers);
  if (reply == nullptr) return std::nullopt;
  return std::move(reply->request_id);
}

FastFrame decode_fast(std::string_view text, json::FastDocument& body) {
  FastFrame out;
  std::size_t header_end = 0;
  auto header = fast_header(text, json::prefix_extent(text), header_end);
  if (!header) return out;
  if (auto* reply = std::get_if<ResponseHeader>(&*header)) {
    if (auto id = reply_fast(*reply, text, header_end, body, out.body_at)) {
      out.route = FastFrame::Route::Reply;
      out.call_id = std::move(*id);
    }
  } else if (auto kind = report_fast(std::get<NotifyHeader>(*header), text, header_end, body,
                                     out.body_at)) {
    out.route = FastFrame::Route::Report;
    out.kind = *kind;
  }
  return out;
}

std::optional<Kind> decode_report_fast(std::string_view text, json::FastDocument& body,
                                       std::size_t& body_at) {
  auto frame = decode_fast(text, body);
  if (frame.route != FastFrame::Route::Report) return std::nullopt;
  body_at = frame.body_at;
  return frame.kind;
}

}  // namespace zelto::protocol
