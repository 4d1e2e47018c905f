#pragma once
// The request payload: one flat JSON object holding the account block, the
// common block of the request's market, the operation record's own keys and
// "_json".
//
// A payload is an nlohmann::json object. Its std::map keeps the keys in
// ascending byte order whatever order they were written in, which is the order
// the payload text and the signer's key list ("_sigf") must have: "_" sorts
// after capital letters and before small ones, digits compare as characters,
// so lino10 comes before lino2. A key written twice keeps the later value.
//
// Each operation record has a key table (`static constexpr auto keys`,
// core/wire/key_table.h) or, where its keys depend on more than its members, a
// key writer found by argument-dependent lookup:
//   void write_keys(Payload& p, const Record& r, const WriteContext& ctx);
// or, for the writers that can fail,
//   base::Result<void> write_keys(Payload& p, const Record& r, const WriteContext& ctx);
// write_payload runs the envelope steps around it. The writers of the
// order-changing calls are templates over the payload they write into: a
// Payload object, or a FlatPayload (core/wire/flat_payload.h), which writes the
// same text with no object built.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/base/errors.h"
#include "core/base/type_traits.h"
#include "core/wire/account.h"
#include "core/wire/local_clock.h"
#include "core/wire/trading_enums.h"

namespace zelto::wire {

using Payload = nlohmann::json;
using Clock = std::chrono::system_clock;

// What a key writer may read besides its record: the instant taken as "now"
// for the dates a writer fills in itself (the change batches of futures and
// options). Tests pass a fixed instant.
struct WriteContext {
  Clock::time_point now = Clock::now();
};

// The common block of a request.
struct StockCommon {
  std::optional<wire::Oxtp> oxtp;    // "_oxtp", only when set
  std::optional<std::string> clerk;   // "clerk", only when set
  std::string domain;                 // "domn"
  std::string sub_domain;             // "sbdm"
  std::optional<std::int32_t> async_flag;  // "_asyn", only when set

  // The standard parts: stock "1"/"0", futures/options "2"/"0", the rest absent
  // (the clerk of a login, when given).
  static StockCommon stock(std::optional<std::string> clerk = std::nullopt);
  static StockCommon futopt(std::optional<std::string> clerk = std::nullopt);

  bool operator==(const StockCommon&) const = default;
};

// The async flag an order call made with `unblock` true carries.
inline constexpr std::int32_t kUnblockAsyncFlag = 2;

// The common part of a single order-changing call: `base` with "_asyn" 2 when
// `unblock` is true, and with `oxtp` when given (the price and quantity changes
// carry theirs this way, their records write none).
StockCommon order_common(StockCommon base, bool unblock,
                         std::optional<wire::Oxtp> oxtp = std::nullopt);

template <class T>
struct Command {
  std::optional<wire::Account> account;
  std::optional<StockCommon> stock_common;
  T data;
  std::int32_t is_json = 1;
};

template <class T>
Command<T> make_command(std::optional<wire::Account> account,
                        std::optional<StockCommon> common, T data) {
  return Command<T>{std::move(account), std::move(common), std::move(data), 1};
}

// Writes the common block: "_oxtp" and "clerk" when set, "domn", "sbdm",
// "_asyn" when set.
template <class P>
void write_common_keys(P& p, const StockCommon& common);

// Writes a payload into `p` (a Payload object, or a FlatPayload for the
// writers that have that form): account block, common block, the record's
// keys (a key the record repeats replaces the envelope's), then "_json".
// Fails only when the record's writer fails; then nothing is to be sent.
template <class P, class T>
base::Result<void> write_payload_into(P& p, const Command<T>& command, const WriteContext& ctx) {
  if (command.account) command.account->serialize_flat(p);
  if (command.stock_common) write_common_keys(p, *command.stock_common);
  if constexpr (requires { T::keys.write(p, command.data); }) {
    T::keys.write(p, command.data);
  } else if constexpr (std::is_void_v<decltype(write_keys(p, command.data, ctx))>) {
    write_keys(p, command.data, ctx);
  } else {
    auto written = write_keys(p, command.data, ctx);
    if (!written) return base::unexpected(std::move(written).error());
  }
  p["_json"] = command.is_json;
  return {};
}

// The payload as an object.
template <class T>
base::Result<Payload> write_payload(const Command<T>& command,
                                    const WriteContext& ctx = WriteContext{}) {
  Payload p = Payload::object();
  if (auto written = write_payload_into(p, command, ctx); !written) {
    return base::unexpected(std::move(written).error());
  }
  return p;
}

// The compact payload text: no whitespace, keys in byte order; invalid UTF-8
// in a text becomes U+FFFD. The remote-call layer signs the payload object
// itself (session::sign_request reads its keys and values in the same order)
// and writes it after the header (protocol::compose_frame); this is the same text.
std::string payload_text(const Payload& p);


// Helpers of the key writers.
// The numbered key of a batch item: stem followed by the position from 1.
std::string numbered(std::string_view stem, std::size_t position);

template <wire::WireCodedEnum E>
nlohmann::json wire_value(E e) {
  return std::string(wire::wire_code(e));
}

// An optional text or integer: null when absent.
template <class T>
nlohmann::json or_null(const std::optional<T>& v) {
  if (!v) return nullptr;
  return nlohmann::json(*v);
}

// Writes the key only when the value is present.
template <class P, class T>
void put_if(P& p, const std::string& key, const std::optional<T>& v) {
  if (!v) return;
  if constexpr (wire::WireCodedEnum<T>) {
    p[key] = wire_value(*v);
  } else {
    p[key] = *v;
  }
}

template <class P>
void write_common_keys(P& p, const StockCommon& common) {
  put_if(p, "_oxtp", common.oxtp);
  put_if(p, "clerk", common.clerk);
  p["domn"] = common.domain;
  p["sbdm"] = common.sub_domain;
  put_if(p, "_asyn", common.async_flag);
}

}  // namespace zelto::wire
