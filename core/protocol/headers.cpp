#include "core/protocol/headers.h"

namespace zelto::protocol {

using json::field;

const json::RecordReader<ResponseHeader>& ResponseHeader::reader() {
  using H = ResponseHeader;
  static const json::RecordReader<H> r("ResponseHeader", {
      field("_oprn", &H::oprn),
      field("_requestID", &H::request_id),
      field("Z", &H::z),
      field("_code", &H::code),
      field("_mesg", &H::mesg),
      field("_time", &H::time),
      field("Content-Type", &H::content_type),
      field("value", &H::value),
  });
  return r;
}

const json::RecordReader<NotifyHeader>& NotifyHeader::reader() {
  using H = NotifyHeader;
  static const json::RecordReader<H> r("NotifyHeader", {
      field("_c", &H::c),
      field("_t", &H::t),
      field("U", &H::u),
  });
  return r;
}

const json::RecordReader<SystemHeader>& SystemHeader::reader() {
  using H = SystemHeader;
  static const json::RecordReader<H> r("SystemHeader", {
      field("_c", &H::c),
      field("_t", &H::t),
      field("Z", &H::z),
      field("_code", &H::code),
      field("_mesg", &H::mesg),
      field("_time", &H::time),
  });
  return r;
}

const json::RecordReader<Header>& Header::reader() {
  using H = Header;
  static const json::RecordReader<H> r("Header", {
      field("_intf", &H::intf),
      field("_oprn", &H::oprn),
      field("_atom", &H::atom),
      field("_c", &H::c),
      field("_t", &H::t),
      field("Z", &H::z),
      field("_code", &H::code),
      field("_mesg", &H::mesg),
      field("_time", &H::time),
  });
  return r;
}

json::ReadResult<PushHeaders> read_push_headers(const json::Value& v) {
  if (auto n = NotifyHeader::reader().read(v)) return PushHeaders(std::move(*n));
  if (auto s = SystemHeader::reader().read(v)) return PushHeaders(std::move(*s));
  return json::fail({"data did not match any variant of untagged enum PushHeaders"});
}

json::ReadResult<Headers> read_headers(const json::Value& v) {
  if (auto r = ResponseHeader::reader().read(v)) return Headers(std::move(*r));
  if (auto p = read_push_headers(v)) return Headers(std::move(*p));
  if (auto h = Header::reader().read(v)) return Headers(std::move(*h));
  return json::fail({"data did not match any variant of untagged enum Headers"});
}

}  // namespace zelto::protocol
