#pragma once
// Connection and status events (EventKind) and the messages of the SDK event
// channel (SdkEvent), whose kinds match the seven callback slots one to one.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace zelto::session {

struct EventKind {
  enum class Kind {
    LoggedIn,
    LoginFailed,
    LogoutAttempt,
    Connected,
    Disconnect,
    ManualDisconnect,
    PongMissed,
    Error,
    Message,         // text: shown alone
    UserDefWarning,  // text: the user-defined field as given, before it was cut
  };
  Kind kind;
  std::string text{};

  static EventKind message(std::string t) { return {Kind::Message, std::move(t)}; }
  static EventKind user_def_warning(std::string t) {
    return {Kind::UserDefWarning, std::move(t)};
  }

  // The decimal event code; empty for LogoutAttempt.
  std::string code_text() const;
  std::string display() const;
  bool operator==(const EventKind&) const = default;
};

// The kind of an SdkEvent; its number is the callback slot it is delivered to.
enum class SdkEventKind : std::uint8_t {
  OrderEvent = 0,
  OrderChangedEvent = 1,
  FilledEvent = 2,
  FutOptOrderEvent = 3,
  FutOptOrderChangedEvent = 4,
  FutOptFilledEvent = 5,
  StatusEvent = 6,
};
inline constexpr std::size_t kCallbackSlots = 7;

// An order or fill record pushed by the server, with the optional text the
// push carried (None for the callback when absent).
template <class Record>
struct RecordEvent {
  std::optional<std::string> text;
  Record record;
};

// The SDK event over the result record types, which live with the reply
// converters: BasicSdkEvent<OrderResult, FilledData, FutOptOrderResult, FutOptFilledData>.
template <class OrderResult, class FilledData, class FutOptOrderResult, class FutOptFilledData>
class BasicSdkEvent {
 public:
  using Value = std::variant<RecordEvent<OrderResult>, RecordEvent<OrderResult>,
                             RecordEvent<FilledData>, RecordEvent<FutOptOrderResult>,
                             RecordEvent<FutOptOrderResult>, RecordEvent<FutOptFilledData>,
                             EventKind>;

  static BasicSdkEvent order(std::optional<std::string> text, OrderResult r) {
    return make<0>(std::move(text), std::move(r));
  }
  static BasicSdkEvent order_changed(std::optional<std::string> text, OrderResult r) {
    return make<1>(std::move(text), std::move(r));
  }
  static BasicSdkEvent filled(std::optional<std::string> text, FilledData r) {
    return make<2>(std::move(text), std::move(r));
  }
  static BasicSdkEvent futopt_order(std::optional<std::string> text, FutOptOrderResult r) {
    return make<3>(std::move(text), std::move(r));
  }
  static BasicSdkEvent futopt_order_changed(std::optional<std::string> text,
                                            FutOptOrderResult r) {
    return make<4>(std::move(text), std::move(r));
  }
  static BasicSdkEvent futopt_filled(std::optional<std::string> text, FutOptFilledData r) {
    return make<5>(std::move(text), std::move(r));
  }
  static BasicSdkEvent status(EventKind e) {
    return BasicSdkEvent(Value(std::in_place_index<6>, std::move(e)));
  }

  SdkEventKind kind() const { return static_cast<SdkEventKind>(value_.index()); }
  std::size_t slot() const { return value_.index(); }
  const Value& value() const { return value_; }
  Value& value() { return value_; }

 private:
  explicit BasicSdkEvent(Value v) : value_(std::move(v)) {}
  template <std::size_t I, class R>
  static BasicSdkEvent make(std::optional<std::string> text, R r) {
    using E = std::variant_alternative_t<I, Value>;
    return BasicSdkEvent(Value(std::in_place_index<I>, E{std::move(text), std::move(r)}));
  }

  Value value_;
};

}  // namespace zelto::session
