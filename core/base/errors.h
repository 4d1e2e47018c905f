#pragma once
// Error kinds of the SDK and their display texts. The display text is the only
// form of an error a user ever sees; no context or cause chain is added.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "core/base/expected.h"

namespace zelto::base {

struct CertError {
  enum class Kind {
    CertFileOpenFail,       // text: the system's description of the open failure
    CertFileReadError,
    KeyError,
    PasswordError,
    PrivateKeyGenerateError,
    CertExpiredError,       // text: the expiry date (not shown)
    SubjectNotMatchError,
  };
  Kind kind;
  std::string text{};
  std::string display() const;
  bool operator==(const CertError&) const = default;
};

struct DmaError {
  enum class Kind { FileOpenFail, DmaFileReadError, SubjectNotMatchError };
  Kind kind;
  std::string path{};  // FileOpenFail: the settings file's path as given
  std::string display() const;
  bool operator==(const DmaError&) const = default;
};

struct OrderCheckError {
  enum class Kind {
    ParamError,                 // text
    DateFormatError,
    DateRangeError,
    PriceFormatError,           // text
    QuantityLessThan1Error,     // number
    OddQuantityGreaterThan999Error,  // number
    QuantityUnitError,          // number
    QuantityExceedMax,          // number
    NoPriceError,
    HavePriceError,
    ModifyPricePriceFlagMarketChangeToOtherError,
    ModifyPricePriceFlagOtherChangeToMarketError,
    ModifyPriceParamError,
    UnsupportedUndefinedError,
    FieldEmptyError,            // text: the field name (not shown)
    BatchOrderLengthTooLong,    // unumber: the largest batch allowed
    NightOrderNotSupportTimeConditionError,
  };
  Kind kind;
  std::string text{};
  std::int64_t number = 0;
  std::uint64_t unumber = 0;
  std::string display() const;
  bool operator==(const OrderCheckError&) const = default;
};

struct ContractError {
  enum class Kind {
    DateFormatError,
    DateOutOfRangeError,  // name, range
    OrderTypeNotMatchForContractError,
    FutOptOrderTypeNotMatchForContractError,
    PriceTypeNotMatchForContractError,
    FutOptPriceTypeNotMatchForContractError,
    MultiConditionSymbolError,
    NotSupportSpreadOrderError,
    NeedTPSLOrderTypeError,
    FutOptTPSLOrderTypeError,
    WrongTPSLPriceType,
    WrongTPSLPrice,
    PriceFormatError,  // value
    UnsupportedUndefinedError,
  };
  Kind kind;
  std::string name{};
  std::string range{};
  std::string value{};
  std::string display() const;
  bool operator==(const ContractError&) const = default;
};

struct SymbolError {
  enum class Kind {
    OptYearError,  // value
    SymbolLengthError,
    OptMonthError,
    SymbolNameError,
    ExpiryDateFormatError,
    ExpiryDateError,
  };
  Kind kind;
  std::string value{};
  std::string display() const;
  bool operator==(const SymbolError&) const = default;
};

// The transport errors of a remote call. Interrupted: the caller's thread
// asked its wait to end (a signal on the Python main thread).
enum class TransportError { ConnectionClosed, Timeout, Interrupted };
std::string display(TransportError e);

struct SdkError {
  enum class Kind {
    AccountTypeError,
    ConfigUrlError,            // err
    EmptyTargetResponseError,
    EmptyDataError,
    ResponseParseError,        // err
    ResponseError,             // err
    ResponseProtocalError,     // err: the call id (not shown)
    LoginError2,               // err
    LoginError,
    NotLoginError,
    NoTradeAccountError,
    NoDmaIpError,
    TwoFactorLoginError,
    RealtimeError,             // err
    CertError,                 // detail
    OrderCheckError,           // detail
    DmaError,                  // detail
    ContractError,             // detail
    MaintenanceDataFormatError,
    CanNotModifyError,
    OtherError,                // err
  };
  using Detail = std::variant<std::monostate, base::CertError, base::OrderCheckError,
                              base::DmaError, base::ContractError>;

  Kind kind;
  std::string err;
  Detail detail;

  SdkError(Kind k, std::string e = {}) : kind(k), err(std::move(e)) {}  // NOLINT
  SdkError(base::CertError e) : kind(Kind::CertError), detail(std::move(e)) {}  // NOLINT
  SdkError(base::OrderCheckError e)  // NOLINT
      : kind(Kind::OrderCheckError), detail(std::move(e)) {}
  SdkError(base::DmaError e) : kind(Kind::DmaError), detail(std::move(e)) {}  // NOLINT
  SdkError(base::ContractError e)  // NOLINT
      : kind(Kind::ContractError), detail(std::move(e)) {}

  std::string display() const;
  bool operator==(const SdkError&) const = default;
};

// An error of a service the core uses (I/O, JSON, WebSocket, channel send, or a
// plain message). Its display text is its text.
struct ServiceError {
  enum class Kind { Io, Json, WebSocket, ChannelSend, Message };
  Kind kind;
  std::string text{};
  std::string display() const { return text; }
  bool operator==(const ServiceError&) const = default;
};

// An error value: exactly one error object of any kind above.
class Error {
 public:
  using Object = std::variant<SdkError, CertError, OrderCheckError, DmaError, ContractError,
                              SymbolError, TransportError, ServiceError>;

  Error() : object_(ServiceError{ServiceError::Kind::Message, {}}) {}
  template <class T, class = std::enable_if_t<std::is_constructible_v<Object, T&&> &&
                                              !std::is_same_v<std::decay_t<T>, Error>>>
  Error(T&& object) : object_(std::forward<T>(object)) {}  // NOLINT

  static Error message(std::string text) {
    return Error(ServiceError{ServiceError::Kind::Message, std::move(text)});
  }
  static Error service(ServiceError::Kind kind, std::string text) {
    return Error(ServiceError{kind, std::move(text)});
  }

  std::string display() const;

  template <class T>
  bool is() const { return std::holds_alternative<T>(object_); }
  template <class T>
  const T* get() const { return std::get_if<T>(&object_); }
  const Object& object() const { return object_; }

  // The SDK error this value stands for: the SdkError it holds, else
  // OtherError carrying its display text.
  SdkError into_sdk_error() &&;

  bool operator==(const Error&) const = default;

 private:
  Object object_;
};

template <class T>
using Result = base::Expected<T, Error>;


}  // namespace zelto::base
