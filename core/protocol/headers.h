#pragma once
// Headers of incoming frames. A frame is a header value followed by a body
// value; the header decides the frame's route.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/json/record.h"

namespace zelto::protocol {

// The header of a reply to a request.
struct ResponseHeader {
  std::optional<std::string> oprn;          // _oprn
  std::string request_id;                   // _requestID: the call answered
  std::int64_t z = 0;                       // Z
  std::int64_t code = 0;                    // _code
  std::optional<std::string> mesg;          // _mesg
  std::optional<std::string> time;          // _time
  std::optional<std::string> content_type;  // Content-Type: "text/html" marks a failed reply
  std::optional<json::Value> value;         // value
  static const json::RecordReader<ResponseHeader>& reader();
};

// The header of a pushed report; `t` is the topic, "<x>.<service code>".
struct NotifyHeader {
  std::string c;  // _c
  std::string t;  // _t
  std::string u;  // U
  static const json::RecordReader<NotifyHeader>& reader();
};

// The header of a system notice.
struct SystemHeader {
  std::string c;                    // _c
  std::string t;                    // _t
  std::int64_t z = 0;               // Z
  std::int64_t code = 0;            // _code
  std::optional<std::string> mesg;  // _mesg
  std::string time;                 // _time
  static const json::RecordReader<SystemHeader>& reader();
};

// The request-style header: every other frame.
struct Header {
  std::optional<std::string> intf;  // _intf
  std::optional<std::string> oprn;  // _oprn
  std::optional<std::string> atom;  // _atom
  std::optional<std::string> c;     // _c
  std::optional<std::string> t;     // _t
  std::optional<std::int64_t> z;    // Z
  std::optional<std::int64_t> code; // _code
  std::optional<std::string> mesg;  // _mesg
  std::optional<std::string> time;  // _time
  static const json::RecordReader<Header>& reader();
};

using PushHeaders = std::variant<NotifyHeader, SystemHeader>;
using Headers = std::variant<ResponseHeader, PushHeaders, Header>;

// Tries NotifyHeader, then SystemHeader; else "data did not match any variant
// of untagged enum PushHeaders".
json::ReadResult<PushHeaders> read_push_headers(const json::Value& v);

// Tries ResponseHeader, then PushHeaders, then Header, each on the same
// value; else "data did not match any variant of untagged enum Headers".
json::ReadResult<Headers> read_headers(const json::Value& v);

}  // namespace zelto::protocol
