#pragma once
// How a trading call reaches the server: the request is written (account,
// common part, the record's keys, "_json") on the caller's thread, then sent
// as its catalogued operation through the SDK core, which signs it before it
// takes the connector's lock and waits for the reply with no lock held. A
// record that cannot be written fails here and nothing is sent.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string_view>
#include <utility>

#include "core/base/errors.h"
#include "core/json/fast.h"
#include "core/protocol/catalogue.h"
#include "core/protocol/incoming.h"
#include "core/protocol/status.h"
#include "core/session/remote_call.h"
#include "core/session/sdk_core.h"
#include "core/wire/account.h"
#include "core/wire/flat_payload.h"
#include "core/wire/payload.h"

namespace zelto::trade {

using session::log_elapsed;

// A reply reader's result as the call's result: its SDK error becomes the
// call's error.
template <class T>
base::Result<T> lift(base::Expected<T, base::SdkError> r) {
  if (!r) return base::unexpected(base::Error(std::move(r).error()));
  return std::move(*r);
}

// Writes the request payload and hands it to `Dispatch` (session::call or
// session::call_unchecked).
template <auto Dispatch, class Record>
auto write_and(session::SdkCore& core, const protocol::Operation& operation,
               const wire::Account& account, wire::StockCommon common, Record record)
    -> decltype(Dispatch(core, operation, nlohmann::json{})) {
  auto payload =
      wire::write_payload(wire::make_command(account, std::move(common), std::move(record)));
  if (!payload) return base::unexpected(std::move(payload).error());
  return Dispatch(core, operation, std::move(*payload));
}

// Sends the request and waits for the checked reply.
template <class Record>
base::Result<nlohmann::json> request(session::SdkCore& core, const protocol::Operation& operation,
                                     const wire::Account& account, wire::StockCommon common,
                                     Record record) {
  return write_and<&session::call>(core, operation, account, std::move(common), std::move(record));
}

// Sends the request and waits for the reply as it came, its status not yet
// checked: for read_reply.
template <class Record>
base::Result<session::Raw> request_raw(session::SdkCore& core,
                                       const protocol::Operation& operation,
                                       const wire::Account& account, wire::StockCommon common,
                                       Record record) {
  return write_and<&session::call_unchecked>(core, operation, account, std::move(common),
                                             std::move(record));
}

// Checks the status of a reply from request_raw and reads it, on the caller's
// thread: with `fast` (std::optional<R>(const json::FastValue&)) when the fast
// value backend takes the frame, else, or where `fast` gives none, with `slow`
// (Expected<R, SdkError>(const nlohmann::json&)) from its json::Value; every
// outcome is the one the json::Value route gives. `status_ok` runs once, when
// the status has passed and before the records are read.
template <class Fast, class Slow, class StatusOk>
auto read_reply(base::Result<session::Raw> raw, Fast fast, Slow slow, StatusOk status_ok)
    -> base::Result<typename decltype(slow(std::declval<const nlohmann::json&>()))::value_type> {
  if (!raw) return base::unexpected(std::move(raw).error());
  bool status_passed = false;
  {
    json::FastDocument body;
    if (protocol::decode_fast(raw->frame, body).route == protocol::FastFrame::Route::Reply) {
      if (auto status = protocol::check_reply_status(body.root())) {
        if (*status) return base::unexpected(base::Error(std::move(**status)));
        status_passed = true;
        status_ok();
        json::detail::LogHold hold;
        if (auto r = fast(body.root())) {
          hold.commit();
          return std::move(*r);
        }
      }
    }
  }
  auto body = session::reply_body(*raw);
  if (!body) return base::unexpected(std::move(body).error());
  auto reply = protocol::check_reply_status(std::move(*body));
  if (!reply) return base::unexpected(base::Error(std::move(reply).error()));
  if (!status_passed) status_ok();
  return lift(slow(*reply));
}

template <class Fast, class Slow>
auto read_reply(base::Result<session::Raw> raw, Fast fast, Slow slow) {
  return read_reply(std::move(raw), std::move(fast), std::move(slow), [] {});
}

// Sends the request without waiting: the pending reply, for finish_call. The
// payload is written straight to its text (no object built).
template <class Record>
base::Result<session::PendingReply> send(session::SdkCore& core,
                                         const protocol::Operation& operation,
                                         const wire::Account& account, wire::StockCommon common,
                                         Record record) {
  wire::FlatPayload payload;
  auto written = wire::write_payload_into(
      payload, wire::make_command(account, std::move(common), std::move(record)),
      wire::WriteContext{});
  if (!written) return base::unexpected(std::move(written).error());
  return session::send_call(core, operation, std::move(payload));
}

// Waits for a sent call's checked reply (no lock held), writes the elapsed
// time since `start` as "<log_prefix><elapsed>" under "client", and reads the
// reply with `read`.
template <class Read>
auto finish_call(base::Result<session::PendingReply> pending, std::string_view log_prefix,
                 std::chrono::steady_clock::time_point start, Read read)
    -> decltype(read(std::declval<nlohmann::json>())) {
  if (!pending) return base::unexpected(std::move(pending).error());
  auto reply = session::await_reply(*pending);
  if (!reply) return base::unexpected(std::move(reply).error());
  log_elapsed(log_prefix, start);
  return read(std::move(*reply));
}

// The same for a reply read by read_reply: the frame is read on the fast
// value backend where it can be, else as a json::Value.
template <class Fast, class Slow>
auto finish_call(base::Result<session::PendingReply> pending, std::string_view log_prefix,
                 std::chrono::steady_clock::time_point start, Fast fast, Slow slow) {
  using Read = decltype(read_reply(std::declval<base::Result<session::Raw>>(), fast, slow));
  if (!pending) return Read(base::unexpected(std::move(pending).error()));
  return read_reply(session::await_raw_reply(*pending), std::move(fast), std::move(slow),
                    [&] { log_elapsed(log_prefix, start); });
}

}  // namespace zelto::trade
