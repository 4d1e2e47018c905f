#pragma once
// The operation catalogue: every remote call of the SDK, each fixed to its
// operation code, interface code (empty: the header has no "_intf"), sign
// switch and form. Every exchange with the trading server goes through one of
// these entries; an SDK operation builds the payload object and hands it with
// the entry to the SDK core (core/session/remote_call.h), e.g.
//
//   auto reply = session::call(core, protocol::operations::call_get_order_results,
//                              std::move(payload));
//   auto pending = session::send_call(core, protocol::operations::send_place_order,
//                                     std::move(payload));  // signed
//   ...  session::await_reply(*pending);
#include <array>
#include <cstddef>

#include <string_view>

// X(name, "_oprn", "_intf", signed, form)
#define ZELTO_RPC_CATALOGUE(X) \
  X(call_stock_info_query, "RepXBIFSINS", "ICPXBI", false, Waiting) \
  X(call_inventories, "WktXBFTXAcc", "ICPXBF", false, Waiting) \
  X(call_condition_query, "GetXBFTXOrd", "LTWQAMRIL", false, Waiting) \
  X(call_get_order_results, "GetXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_query_single_position, "GetOBBPosit", "TAOBBInvMgmt", false, Waiting) \
  X(call_filled_history, "GetXBFTXFIL", "ICPXBF", false, Waiting) \
  X(call_future_option_mapping, "GetNFOMacomExt", "TAOBOConMgmt", false, Waiting) \
  X(call_futopt_batch_order_lists, "BatXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_get_filled, "GetXBFTXFIL", "ICPXBF", false, Waiting) \
  X(call_query_settlement, "RepXBBOPLDR", "ICPXBB", false, Waiting) \
  X(call_realized_gains_and_loses, "RepXBBOPLDR", "ICPXBB", false, Waiting) \
  X(call_bank_remain, "RepXBBASLDR", "ICPXBB", false, Waiting) \
  X(call_maintenance, "MTMXPXFIAST", "XCPRAL", false, Waiting) \
  X(call_get_inventory, "GetOBBInvoi", "TAOBBInvMgmt", false, Waiting) \
  X(call_unrealized_gains_and_loses, "RepXBBASLDR", "ICPXBB", false, Waiting) \
  X(call_login_authn, "AthMFAAUTHN", "", false, Waiting) \
  X(call_futopt_batch_order_detail, "BatXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_get_equity, "GetCAFMAFun", "TAOBBInvMgmt", false, Waiting) \
  X(call_futopt_get_order_results, "GetXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_condition_order, "AtxXBFTXORD", "LTWQAMRIL", true, Waiting) \
  X(call_batch_order_detail, "BatXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_recover_event_data, "XCPRecover", "", false, Waiting) \
  X(call_query_estimate_margin, "WktXBFTXAcc", "ICPXBF", false, Waiting) \
  X(call_query_hybrid_position, "GetOBBPosit", "TAOBBInvMgmt", false, Waiting) \
  X(call_exchange_realtime_token, "Ath3rdAUTHN", "", false, Waiting) \
  X(call_dma_login, "AthPWDAUTHN", "", false, Waiting) \
  X(call_login_signed_authn, "AthMFAAUTHN", "", false, Waiting) \
  X(call_batch_order_lists, "BatXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_order_history, "GetXBFTXOrd", "ICPXBF", false, Waiting) \
  X(call_place_condition_order, "AtxXBFTXORD", "LTWQAMRIL", true, Waiting) \
  X(send_place_order, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_cancel_order, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_modify_price, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_modify_quantity, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_place_futopt_order, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_cancel_order, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_modify_price, "SetXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_batch_place_order, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_batch_modify_quantity, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_batch_modify_price, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_batch_cancel_order, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_batch_place_order, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_batch_modify_lot, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_batch_modify_price, "BatXBFTXOrd", "ICPXBF", true, SendOnly) \
  X(send_futopt_batch_cancel_order, "BatXBFTXOrd", "ICPXBF", true, SendOnly)

namespace zelto::protocol {

enum class Form { Waiting, SendOnly };

// The constants of one catalogued remote call.
struct Operation {
  std::string_view name;  // e.g. "send_place_order"
  std::string_view oprn;  // "_oprn"
  std::string_view intf;  // "_intf"; empty: no "_intf" member
  bool sign;
  Form form;
};

namespace operations {
#define ZELTO_RPC_OPERATION(name, oprn, intf, sign, form) \
  inline constexpr Operation name{#name, oprn, intf, sign, Form::form};
ZELTO_RPC_CATALOGUE(ZELTO_RPC_OPERATION)
#undef ZELTO_RPC_OPERATION
}  // namespace operations

#define ZELTO_RPC_COUNT(...) +1
inline constexpr std::size_t kCatalogueSize = 0 ZELTO_RPC_CATALOGUE(ZELTO_RPC_COUNT);
#undef ZELTO_RPC_COUNT

// Every catalogued call, in the catalogue's order (waiting calls, then send-only).
#define ZELTO_RPC_ENTRY(name, ...) operations::name,
inline constexpr std::array<Operation, kCatalogueSize> kCatalogue{
    ZELTO_RPC_CATALOGUE(ZELTO_RPC_ENTRY)};
#undef ZELTO_RPC_ENTRY

}  // namespace zelto::protocol
