#pragma once
// The records of a placed condition order: the order it places when its
// conditions hold (OrderContent) and the subscription that carries the
// schedule, the stop rule and the trigger conditions (ConditionSubscription).
// Fields are named by their wire keys, in the order the writer takes them.
#include <cstdint>
#include <optional>
#include <string>

#include "core/wire/condition_enums.h"

namespace zelto::wire {

struct OrderContent {
  std::string ID;  // NOLINT: wire key
  std::string acno;
  std::optional<std::string> brokerId;
  std::string buySell;
  std::optional<std::string> buySell2;
  std::string convertKind;
  std::int32_t convertValue = 0;
  std::optional<std::string> offsetType;
  std::optional<std::int32_t> diff;
  std::optional<std::string> gpid;
  std::optional<std::string> gpid2;
  std::optional<std::string> leadingCode;
  std::string marketType;
  std::string notify;
  std::optional<std::string> openOffsetKind;
  std::optional<std::string> orderCond;
  std::optional<std::string> orderKind;
  std::int32_t price = 0;
  std::string priceMark;
  std::optional<std::int32_t> amount;
  std::int64_t stockNos = 0;
  std::optional<std::int32_t> stockNosLimit;
  std::optional<std::int32_t> telNo;
  std::string ticketID;
  std::optional<std::string> ticketID2;
  std::string unit;
  std::optional<std::string> dayTradeID;
  std::string IPAddress;  // NOLINT: wire key
  std::string InputMark;  // NOLINT: wire key
  bool operator==(const OrderContent&) const = default;
};

struct ConditionSubscription {
  std::string stDate;
  std::string endDate;
  std::string endTime;
  std::string autoCancelMark;
  std::string subscribeCh;
  std::string subscribeUser;
  wire::StopSign stopSign = wire::StopSign::Full;
  std::string orderKindNo;
  std::string orderLevel;
  std::string sc1;
  std::optional<std::string> sc2;
  OrderContent si1;
  std::optional<OrderContent> si2;
  bool operator==(const ConditionSubscription&) const = default;
};

}  // namespace zelto::wire
