#include "core/connector/errors.h"

#include <gtest/gtest.h>

namespace zelto::connector {
namespace {

using SK = SdkError::Kind;
using OK = OrderCheckError::Kind;

TEST(ErrorDisplay, CarriedDataIsShownOnlyWhereTheTextSaysSo) {
  struct Case {
    Error error;
    std::string text;
  };
  const Case cases[] = {
      {SdkError(SK::ResponseProtocalError, "abc-12"), "call id"},
      {SdkError(SK::ResponseError, ""), ""},
      {SdkError(SK::OtherError, ""), ""},
      {SdkError(SK::ConfigUrlError, "bad"), "ConfigUrl error, bad"},
      {SdkError(SK::ResponseParseError, "x"), "回傳格式解析失敗, 原因 x 請洽所屬營業員"},
      {CertError{CertError::Kind::CertExpiredError, "20240101"}, "Cert Expired"},
      {OrderCheckError{OK::FieldEmptyError, "symbol"},
       "Symbol should not be null and empty. Please recheck the symbol input."},
      {OrderCheckError{OK::QuantityLessThan1Error, {}, -5}, "Quantity must >= 1, input is -5"},
      {OrderCheckError{OK::BatchOrderLengthTooLong, {}, 0, 5},
       "Exceeded the maximum limit for batch orders per order. Please reduce the number of "
       "orders in the batch order. Max of 5 orders."},
      {ContractError{ContractError::Kind::DateOutOfRangeError, "Condition", "90"},
       "Condition only support 90-day validity period."},
      {DmaError{DmaError::Kind::FileOpenFail, "./dma_setting.json"},
       "The DMA settint file location my be wrong ./dma_setting.json"},
      {TransportError::ConnectionClosed,
       "Unable to make method calls because underlying connection is closed"},
      {TransportError::Timeout, "The event waited for never came"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.display(), c.text);
}

TEST(ErrorDisplay, WrappedDetailShowsTheSameText) {
  CertError pw{CertError::Kind::PasswordError, {}};
  EXPECT_EQ(Error(SdkError(pw)).display(), "Certifivate Password wrong");
  EXPECT_EQ(Error(pw).display(), "Certifivate Password wrong");
}

TEST(ErrorValue, TurnsIntoSdkError) {
  SdkError timeout = Error(TransportError::Timeout).into_sdk_error();
  EXPECT_EQ(timeout.kind, SK::OtherError);
  EXPECT_EQ(timeout.display(), "The event waited for never came");
  SdkError not_login = Error(SdkError(SK::NotLoginError)).into_sdk_error();
  EXPECT_EQ(not_login.kind, SK::NotLoginError);
}

}  // namespace
}  // namespace zelto::connector
