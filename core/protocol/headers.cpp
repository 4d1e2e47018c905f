#include "core/protocol/headers.h"

#include <utility>
#include <vector>

namespace zelto::protocol {

using json::field;

namespace {
// The members a reply, system and plain header carry alike, in this order:
// "Z", "_code", "_mesg", "_time".
template <class H>
std::vector<json::Field<H>> joined_with_status(std::vector<json::Field<H>> before,
                                               std::vector<json::Field<H>> after = {}) {
  for (auto& f : std::vector<json::Field<H>>{field("Z", &H::z), field("_code", &H::code),
                                             field("_mesg", &H::mesg), field("_time", &H::time)}) {
    before.push_back(std::move(f));
  }
  for (auto& f : after) before.push_back(std::move(f));
  return before;
}
}  // namespace

const json::RecordReader<ResponseHeader>& ResponseHeader::reader() {
  using H = ResponseHeader;
  static const json::RecordReader<H> r(
      "ResponseHeader",
      joined_with_status<H>({field("_oprn", &H::oprn), field("_requestID", &H::request_id)},
                            {field("Content-Type", &H::content_type), field("value", &H::value)}));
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
  static const json::RecordReader<H> r(
      "SystemHeader", joined_with_status<H>({field("_c", &H::c), field("_t", &H::t)}));
  return r;
}

const json::RecordReader<Header>& Header::reader() {
  using H = Header;
  static const json::RecordReader<H> r(
      "Header", joined_with_status<H>({field("_intf", &H::intf), field("_oprn", &H::oprn),
                                       field("_atom", &H::atom), field("_c", &H::c),
                                       field("_t", &H::t)}));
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
