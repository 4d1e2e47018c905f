#include "core/base/errors.h"

#include <gtest/gtest.h>

namespace zelto::base {
namespace {

using SK = SdkError::Kind;
using OK = OrderCheckError::Kind;
using CK = ContractError::Kind;
using YK = SymbolError::Kind;

struct Case {
  Error error;
  std::string text;
};

void expect_texts(const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cases[i].error.display(), cases[i].text) << "case " << i;
}

TEST(ErrorDisplay, EverySdkErrorKind) {
  expect_texts({
      {SdkError(SK::AccountTypeError), "帳號類別錯誤"},
      {SdkError(SK::ConfigUrlError, "bad"), "ConfigUrl error, bad"},
      {SdkError(SK::EmptyTargetResponseError), "查無資料"},
      {SdkError(SK::EmptyDataError), "無資料"},
      {SdkError(SK::ResponseParseError, "x"), "回傳格式解析失敗, 原因 x 請洽所屬營業員"},
      {SdkError(SK::ResponseError, "餘額不足"), "餘額不足"},
      {SdkError(SK::ResponseProtocalError, "abc-12"), "call id"},
      {SdkError(SK::LoginError2, "no"), "Login Error, no"},
      {SdkError(SK::LoginError), "Login Error"},
      {SdkError(SK::NotLoginError), "Not Login Error"},
      {SdkError(SK::NoTradeAccountError),
       "無簽署完成API使用風險暨聲明書帳號，請與營業員聯絡；若正進行簽署流程並測試連線中，"
       "此訊息表連線測試成功，使用權限將應於次日開通"},
      {SdkError(SK::NoDmaIpError), "您無申請DMA權限或與申請IP不符，請與營業員聯絡"},
      {SdkError(SK::TwoFactorLoginError), "Need cert file"},
      {SdkError(SK::RealtimeError, "401"), "Realtime Token error, 401"},
      {SdkError(CertError{CertError::Kind::KeyError}), "Certifivate Key error"},
      {SdkError(OrderCheckError{OK::NoPriceError}), "Must Provide Price"},
      {SdkError(DmaError{DmaError::Kind::DmaFileReadError}), "Cert file read error"},
      {SdkError(ContractError{CK::WrongTPSLPriceType}), "ConditionPriceType 錯誤"},
      {SdkError(SK::MaintenanceDataFormatError), "Maintenance Data Format Error"},
      {SdkError(SK::CanNotModifyError), "此單無法進行刪改，請使用委託查詢此單狀態"},
      {SdkError(SK::OtherError, "plain"), "plain"},
      // Empty carried texts show as empty texts.
      {SdkError(SK::ResponseError, ""), ""},
      {SdkError(SK::OtherError, ""), ""},
  });
}

TEST(ErrorDisplay, EveryCertAndDmaErrorKind) {
  using C = CertError::Kind;
  expect_texts({
      {CertError{C::CertFileOpenFail, "No such file or directory"},
       "The cert file location my be wrong No such file or directory"},
      {CertError{C::CertFileReadError}, "Cert file read error"},
      {CertError{C::KeyError}, "Certifivate Key error"},
      {CertError{C::PasswordError}, "Certifivate Password wrong"},
      {CertError{C::PrivateKeyGenerateError}, "Private Key Error"},
      {CertError{C::CertExpiredError, "2024-01-01 08:00:00 +08:00"}, "Cert Expired"},
      {CertError{C::SubjectNotMatchError}, "Cert Subject and ID error"},
      {DmaError{DmaError::Kind::FileOpenFail, "./dma_setting.json"},
       "The DMA settint file location my be wrong ./dma_setting.json"},
      {DmaError{DmaError::Kind::DmaFileReadError}, "Cert file read error"},
      {DmaError{DmaError::Kind::SubjectNotMatchError}, "Cert Subject and ID error"},
  });
}

TEST(ErrorDisplay, EveryOrderCheckErrorKind) {
  expect_texts({
      {OrderCheckError{OK::ParamError, "symbol"},
       "Parameter symbol error, please check document"},
      {OrderCheckError{OK::DateFormatError}, "日期格式錯誤"},
      {OrderCheckError{OK::DateRangeError},
       "Maximum query period is 30 days. Please adjust the parameters."},
      {OrderCheckError{OK::PriceFormatError, "1.234"},
       "Price should be numbers with up to 2 decimal places, input is 1.234"},
      {OrderCheckError{OK::QuantityLessThan1Error, {}, -5}, "Quantity must >= 1, input is -5"},
      {OrderCheckError{OK::OddQuantityGreaterThan999Error, {}, 1000},
       "Quantity must < 1000, input is 1000"},
      {OrderCheckError{OK::QuantityUnitError, {}, 1500},
       "Quantity must be multiply of 1000, input is 1500"},
      {OrderCheckError{OK::QuantityExceedMax, {}, INT64_MIN},
       "Quantity must small or equal to 499000, input is -9223372036854775808"},
      {OrderCheckError{OK::NoPriceError}, "Must Provide Price"},
      {OrderCheckError{OK::HavePriceError}, "Price should be empty"},
      {OrderCheckError{OK::ModifyPricePriceFlagMarketChangeToOtherError},
       "MarketPrice cannot change to others"},
      {OrderCheckError{OK::ModifyPricePriceFlagOtherChangeToMarketError},
       "MarketPrice cannot change from others"},
      {OrderCheckError{OK::ModifyPriceParamError}, "Not enough parameter to modify price"},
      {OrderCheckError{OK::UnsupportedUndefinedError}, "No UnSupported or UnDefined type"},
      {OrderCheckError{OK::FieldEmptyError, "symbol"},
       "Symbol should not be null and empty. Please recheck the symbol input."},
      {OrderCheckError{OK::BatchOrderLengthTooLong, {}, 0, 5},
       "Exceeded the maximum limit for batch orders per order. Please reduce the number of "
       "orders in the batch order. Max of 5 orders."},
      {OrderCheckError{OK::BatchOrderLengthTooLong, {}, 0, UINT64_MAX},
       "Exceeded the maximum limit for batch orders per order. Please reduce the number of "
       "orders in the batch order. Max of 18446744073709551615 orders."},
      {OrderCheckError{OK::NightOrderNotSupportTimeConditionError},
       "Time Condition Not Support FutureNight or OptionNight"},
  });
}

TEST(ErrorDisplay, EveryContractErrorKind) {
  expect_texts({
      {ContractError{CK::DateFormatError}, "日期格式錯誤"},
      {ContractError{CK::DateOutOfRangeError, "Condition", "90"},
       "Condition only support 90-day validity period."},
      {ContractError{CK::OrderTypeNotMatchForContractError},
       "智慧單僅接受 Stock、Margin、Short OrderType，請重新檢視輸入"},
      {ContractError{CK::FutOptOrderTypeNotMatchForContractError},
       "智慧單僅接受 New, Close OrderType，請重新檢視輸入"},
      {ContractError{CK::PriceTypeNotMatchForContractError},
       "PriceType 只支援 Limit, Market, LimitUp, LimitDown, Reference"},
      {ContractError{CK::FutOptPriceTypeNotMatchForContractError},
       "PriceType 只支援 Limit, Market, RangeMarket, Reference"},
      {ContractError{CK::MultiConditionSymbolError}, "多條件的 symbol 要相同"},
      {ContractError{CK::NotSupportSpreadOrderError},
       "期貨智慧下單不支援複式委託，請重新輸入委託內容"},
      {ContractError{CK::NeedTPSLOrderTypeError}, "現貨請填 ConditionOrderType"},
      {ContractError{CK::FutOptTPSLOrderTypeError}, "期貨 ConditionOrderType 請填 Close"},
      {ContractError{CK::WrongTPSLPriceType}, "ConditionPriceType 錯誤"},
      {ContractError{CK::WrongTPSLPrice}, "PriceType 是 Limit 的時候, price 要有值"},
      {ContractError{.kind = CK::PriceFormatError, .value = "abc"},
       "Price should be numbers with up to 2 decimal places, input is abc"},
      {ContractError{CK::UnsupportedUndefinedError}, "No UnSupported or UnDefined type"},
  });
}

TEST(ErrorDisplay, EverySymbolAndTransportErrorKind) {
  expect_texts({
      {SymbolError{YK::OptYearError, "X"}, "Year value error, input is X"},
      {SymbolError{YK::SymbolLengthError}, "Symbol length is not long enough"},
      {SymbolError{YK::OptMonthError}, "Symbol month part error"},
      {SymbolError{YK::SymbolNameError}, "Symbol Name error"},
      {SymbolError{YK::ExpiryDateFormatError}, "expiry_date format error, should be YYYYMM"},
      {SymbolError{YK::ExpiryDateError}, "expiry_date"},
      {TransportError::ConnectionClosed,
       "Unable to make method calls because underlying connection is closed"},
      {TransportError::Timeout, "The event waited for never came"},
      {Error::message("sending on a closed channel"), "sending on a closed channel"},
  });
}

TEST(ErrorDisplay, WrappedDetailShowsTheSameText) {
  CertError pw{CertError::Kind::PasswordError, {}};
  EXPECT_EQ(Error(SdkError(pw)).display(), "Certifivate Password wrong");
  EXPECT_EQ(Error(pw).display(), "Certifivate Password wrong");
  OrderCheckError q{OK::QuantityUnitError, {}, 10};
  EXPECT_EQ(Error(SdkError(q)).display(), Error(q).display());
}

TEST(ErrorValue, TellsItsKindAndGivesItUp) {
  Error e = CertError{CertError::Kind::KeyError};
  EXPECT_TRUE(e.is<CertError>());
  EXPECT_FALSE(e.is<SdkError>());
  ASSERT_NE(e.get<CertError>(), nullptr);
  EXPECT_EQ(e.get<CertError>()->kind, CertError::Kind::KeyError);
  EXPECT_EQ(e.get<TransportError>(), nullptr);
}

TEST(ErrorValue, TurnsIntoSdkError) {
  SdkError timeout = Error(TransportError::Timeout).into_sdk_error();
  EXPECT_EQ(timeout.kind, SK::OtherError);
  EXPECT_EQ(timeout.display(), "The event waited for never came");
  SdkError not_login = Error(SdkError(SK::NotLoginError)).into_sdk_error();
  EXPECT_EQ(not_login.kind, SK::NotLoginError);
  // A detail held directly is not an SdkError: it becomes OtherError with the same text.
  SdkError cert = Error(CertError{CertError::Kind::PasswordError}).into_sdk_error();
  EXPECT_EQ(cert.kind, SK::OtherError);
  EXPECT_EQ(cert.display(), "Certifivate Password wrong");
  SdkError wrapped = Error(SdkError(CertError{CertError::Kind::PasswordError})).into_sdk_error();
  EXPECT_EQ(wrapped.kind, SK::CertError);
  EXPECT_EQ(wrapped.display(), "Certifivate Password wrong");
}

}  // namespace
}  // namespace zelto::base
