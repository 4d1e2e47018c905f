/*
 * Turns error values into the text shown to users. Each error struct switches on its kind and adds
 * the payload fields that kind uses; SdkError hands four of its kinds on to the error object
 * stored in detail. Error::display dispatches on whichever object the variant holds, and
 * into_sdk_error relies on that text to fold other error types into an SdkError.
 */
#include "core/base/errors.h"

#include <string>

namespace zelto::base {

// Only CertFileOpenFail prints text; for the other kinds the field can be read by code but does
// not reach the user.
std::string CertError::display() const {
  switch (kind) {
    case Kind::CertFileOpenFail: return "The cert file location my be wrong " + text;
    case Kind::CertFileReadError: return "Cert file read error";
    case Kind::KeyError: return "Certifivate Key error";
    case Kind::PasswordError: return "Certifivate Password wrong";
    case Kind::PrivateKeyGenerateError: return "Private Key Error";
    case Kind::CertExpiredError: return "Cert Expired";
    case Kind::SubjectNotMatchError: return "Cert Subject and ID error";
  }
  // Reached only if kind holds a value outside the enumerators. With no default in the switch, a
  // compiler can warn when a new kind has no case.
  return {};
}

std::string DmaError::display() const {
  switch (kind) {
    case Kind::FileOpenFail: return "The DMA settint file location my be wrong " + path;
    case Kind::DmaFileReadError: return "Cert file read error";
    case Kind::SubjectNotMatchError: return "Cert Subject and ID error";
  }
  return {};
}

namespace {
// Texts shared by OrderCheckError and ContractError, so a change here alters both. kPriceFormat
// ends in a space because the rejected input is appended directly.
const char kDateFormat[] = "日期格式錯誤";
const char kPriceFormat[] = "Price should be numbers with up to 2 decimal places, input is ";
const char kUnsupported[] = "No UnSupported or UnDefined type";
}  // namespace

std::string OrderCheckError::display() const {
  // Formatted before the switch for the quantity cases; kinds that leave number at 0 do not print
  // it. The batch limit comes from unumber instead.
  const std::string n = std::to_string(number);
  switch (kind) {
    case Kind::ParamError: return "Parameter " + text + " error, please check document";
    case Kind::DateFormatError: return kDateFormat;
    case Kind::DateRangeError:
      return "Maximum query period is 30 days. Please adjust the parameters.";
    case Kind::PriceFormatError: return kPriceFormat + text;
    case Kind::QuantityLessThan1Error: return "Quantity must >= 1, input is " + n;
    case Kind::OddQuantityGreaterThan999Error: return "Quantity must < 1000, input is " + n;
    case Kind::QuantityUnitError: return "Quantity must be multiply of 1000, input is " + n;
    case Kind::QuantityExceedMax:
      return "Quantity must small or equal to 499000, input is " + n;
    case Kind::NoPriceError: return "Must Provide Price";
    case Kind::HavePriceError: return "Price should be empty";
    case Kind::ModifyPricePriceFlagMarketChangeToOtherError:
      return "MarketPrice cannot change to others";
    case Kind::ModifyPricePriceFlagOtherChangeToMarketError:
      return "MarketPrice cannot change from others";
    case Kind::ModifyPriceParamError: return "Not enough parameter to modify price";
    case Kind::UnsupportedUndefinedError: return kUnsupported;
    case Kind::FieldEmptyError:
      return "Symbol should not be null and empty. Please recheck the symbol input.";
    case Kind::BatchOrderLengthTooLong:
      return "Exceeded the maximum limit for batch orders per order. Please reduce the number "
             "of orders in the batch order. Max of " +
             std::to_string(unumber) + " orders.";
    case Kind::NightOrderNotSupportTimeConditionError:
      return "Time Condition Not Support FutureNight or OptionNight";
  }
  return {};
}

std::string ContractError::display() const {
  switch (kind) {
    case Kind::DateFormatError: return kDateFormat;
    // range is text placed straight before "-day", so it should hold just the number: name "X" and
    // range "30" give "X only support 30-day validity period."
    case Kind::DateOutOfRangeError: return name + " only support " + range + "-day validity period.";
    case Kind::OrderTypeNotMatchForContractError:
      return "智慧單僅接受 Stock、Margin、Short OrderType，請重新檢視輸入";
    case Kind::FutOptOrderTypeNotMatchForContractError:
      return "智慧單僅接受 New, Close OrderType，請重新檢視輸入";
    case Kind::PriceTypeNotMatchForContractError:
      return "PriceType 只支援 Limit, Market, LimitUp, LimitDown, Reference";
    case Kind::FutOptPriceTypeNotMatchForContractError:
      return "PriceType 只支援 Limit, Market, RangeMarket, Reference";
    case Kind::MultiConditionSymbolError: return "多條件的 symbol 要相同";
    case Kind::NotSupportSpreadOrderError: return "期貨智慧下單不支援複式委託，請重新輸入委託內容";
    case Kind::NeedTPSLOrderTypeError: return "現貨請填 ConditionOrderType";
    case Kind::FutOptTPSLOrderTypeError: return "期貨 ConditionOrderType 請填 Close";
    case Kind::WrongTPSLPriceType: return "ConditionPriceType 錯誤";
    case Kind::WrongTPSLPrice: return "PriceType 是 Limit 的時候, price 要有值";
    case Kind::PriceFormatError: return kPriceFormat + value;
    case Kind::UnsupportedUndefinedError: return kUnsupported;
  }
  return {};
}

// Only OptYearError shows value; a value stored with another kind is not printed.
std::string SymbolError::display() const {
  switch (kind) {
    case Kind::OptYearError: return "Year value error, input is " + value;
    case Kind::SymbolLengthError: return "Symbol length is not long enough";
    case Kind::OptMonthError: return "Symbol month part error";
    case Kind::SymbolNameError: return "Symbol Name error";
    case Kind::ExpiryDateFormatError: return "expiry_date format error, should be YYYYMM";
    case Kind::ExpiryDateError: return "expiry_date";
  }
  return {};
}

std::string display(TransportError e) {
  switch (e) {
    case TransportError::ConnectionClosed:
      return "Unable to make method calls because underlying connection is closed";
    case TransportError::Timeout: return "The event waited for never came";
    case TransportError::Interrupted: return "The wait for the reply was interrupted";
  }
  return {};
}

std::string SdkError::display() const {
  switch (kind) {
    case Kind::AccountTypeError: return "帳號類別錯誤";
    case Kind::ConfigUrlError: return "ConfigUrl error, " + err;
    case Kind::EmptyTargetResponseError: return "查無資料";
    case Kind::EmptyDataError: return "無資料";
    case Kind::ResponseParseError: return "回傳格式解析失敗, 原因 " + err + " 請洽所屬營業員";
    // Passed on without a prefix, as for OtherError, so err must already be a complete message; an
    // empty err gives an empty text.
    case Kind::ResponseError: return err;
    case Kind::ResponseProtocalError: return "call id";
    // A reason has to travel with LoginError2 to be seen, since LoginError ignores err.
    case Kind::LoginError2: return "Login Error, " + err;
    case Kind::LoginError: return "Login Error";
    case Kind::NotLoginError: return "Not Login Error";
    case Kind::NoTradeAccountError:
      return "無簽署完成API使用風險暨聲明書帳號，請與營業員聯絡；若正進行簽署流程並測試連線中，"
             "此訊息表連線測試成功，使用權限將應於次日開通";
    case Kind::NoDmaIpError: return "您無申請DMA權限或與申請IP不符，請與營業員聯絡";
    case Kind::TwoFactorLoginError: return "Need cert file";
    case Kind::RealtimeError: return "Realtime Token error, " + err;
    // For these four kinds the text depends on what detail holds, not on kind. The constructors
    // taking an error object set both together, so use those: SdkError(Kind::CertError) alone
    // leaves detail as monostate and displays as empty, and a string passed with it in err is not
    // shown.
    case Kind::CertError:
    case Kind::OrderCheckError:
    case Kind::DmaError:
    case Kind::ContractError:
      return std::visit(
          [](const auto& d) -> std::string {
            // The check must be if constexpr, because monostate has no display() and the other
            // branch would not compile for it.
            if constexpr (std::is_same_v<std::decay_t<decltype(d)>, std::monostate>) {
              return {};
            } else {
              return d.display();
            }
          },
          detail);
    case Kind::MaintenanceDataFormatError: return "Maintenance Data Format Error";
    case Kind::CanNotModifyError: return "此單無法進行刪改，請使用委託查詢此單狀態";
    case Kind::OtherError: return err;
  }
  return {};
}

std::string Error::display() const {
  return std::visit(
      [](const auto& o) -> std::string {
        // TransportError is a plain enum without members, so it needs the free function. The
        // base:: qualifier is required, as inside this member the name display would find
        // Error::display first.
        if constexpr (std::is_same_v<std::decay_t<decltype(o)>, TransportError>) {
          return base::display(o);
        } else {
          return o.display();
        }
      },
      object_);
}

// Callable only on an rvalue, since it may move the held SdkError out and leave this object with
// moved-from contents.
SdkError Error::into_sdk_error() && {
  // A held SdkError keeps its kind, err and detail.
  if (auto* e = std::get_if<SdkError>(&object_)) return std::move(*e);
  // Any other type keeps its text but loses its kind: TransportError::Timeout becomes OtherError
  // with err "The event waited for never came". A CertError held directly also ends up here, not
  // as Kind::CertError; code that needs the type must test is<T>() before converting.
  return SdkError(SdkError::Kind::OtherError, display());
}

}  // namespace zelto::base
