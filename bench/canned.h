// Canned replies of the benchmark responder and the request-header scanner they
// are chosen by. No Beast here, so the floor and tests can use it cheaply.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelto::bench {

// Raw (still JSON-escaped) contents of the two header strings the responder needs.
struct RequestHeader {
  std::string_view oprn;
  std::string_view request_id;
};

// Scans the header object at the start of a request frame ("{...}" followed by
// the payload object). Returns false when the frame does not begin with an object
// or the object has no string "_requestID".
bool scan_request_header(std::string_view frame, RequestHeader& out);

// Writes into `out` (cleared first, capacity kept) the canned reply to a request
// with this header: the reply header carrying the request's "_requestID", then
// the body chosen by the operation code.
void write_canned_reply(const RequestHeader& header, std::string& out);

// From now on the order-results query ("GetXBFTXOrd") is answered with `count`
// accepted stock order records (each like the order reply's, its own "txse"),
// not with a plain status. Call before serving.
void set_order_results(std::size_t count);

}  // namespace zelto::bench
