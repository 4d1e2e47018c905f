#include "binding/api/stock_records.h"

#include "core/base/printed.h"

namespace zelto::binding {
namespace {

using py::field;
using py::writable_field;

template <class T>
std::string pretty_text(const T& r) {
  return base::pretty(r);
}

py::ClassDescription describe_order_result() {
  using R = OrderResult;
  py::ClassDescription d = py::record_class<R>("OrderResult");
  py::add_printed_form<R, &pretty_text<R>>(d);
  d.getset = {
      writable_field<&R::function_type>("function_type", ""),
      writable_field<&R::date>("date", "日期 v"),
      writable_field<&R::seq_no>("seq_no", ""),
      writable_field<&R::branch_no>("branch_no", "帳號"),
      writable_field<&R::account>("account", "帳號"),
      writable_field<&R::order_no>("order_no", "委託書號 v"),
      writable_field<&R::asset_type>("asset_type", "資產類別"),
      writable_field<&R::market>("market", "市場 v"),
      writable_field<&R::market_type>("market_type", "市場"),
      writable_field<&R::stock_no>("stock_no", "商品代碼 v"),
      writable_field<&R::buy_sell>("buy_sell", "買賣別  v"),
      writable_field<&R::price_type>("price_type", ""),
      writable_field<&R::price>("price", "價格 v"),
      writable_field<&R::quantity>("quantity", ""),
      writable_field<&R::time_in_force>("time_in_force", "條件別 v"),
      writable_field<&R::order_type>("order_type", "交易別"),
      writable_field<&R::is_pre_order>("is_pre_order", "是否預約單"),
      writable_field<&R::status>("status", "狀態"),
      writable_field<&R::after_price_type>("after_price_type", "異動後委託價格別"),
      writable_field<&R::after_price>("after_price", "有效價格"),
      writable_field<&R::unit>("unit", "交易單位"),
      writable_field<&R::after_qty>("after_qty", "有效股數"),
      writable_field<&R::filled_qty>("filled_qty", "成交股/口數 v"),
      writable_field<&R::filled_money>("filled_money", "成交價金"),
      writable_field<&R::before_qty>("before_qty", "原始有效股數"),
      writable_field<&R::before_price>("before_price", "原始有效價格"),
      writable_field<&R::user_def>("user_def", ""),
      writable_field<&R::last_time>("last_time", "異動時間"),
      writable_field<&R::details>("details", ""),
      writable_field<&R::error_message>("error_message", ""),
  };
  return d;
}

py::ClassDescription describe_order_detail() {
  using R = OrderDetail;
  py::ClassDescription d = py::record_class<R>("OrderDetail");
  d.getset = {
      field<&R::function_type>("function_type", ""),
      field<&R::modified_time>("modified_time", ""),
      field<&R::before_qty>("before_qty", ""),
      field<&R::after_qty>("after_qty", ""),
      field<&R::before_price>("before_price", ""),
      field<&R::after_price>("after_price", ""),
      field<&R::filled_money>("filled_money", ""),
      field<&R::status>("status", ""),
      field<&R::err_msg>("err_msg", ""),
  };
  return d;
}

py::ClassDescription describe_filled_data() {
  using R = FilledData;
  py::ClassDescription d = py::record_class<R>("FilledData");
  py::add_printed_form<R, &pretty_text<R>>(d);
  d.getset = {
      field<&R::date>("date", ""),
      field<&R::branch_no>("branch_no", ""),
      field<&R::account>("account", ""),
      field<&R::order_no>("order_no", ""),
      field<&R::stock_no>("stock_no", ""),
      field<&R::buy_sell>("buy_sell", ""),
      field<&R::order_type>("order_type", ""),
      field<&R::seq_no>("seq_no", ""),
      field<&R::filled_no>("filled_no", ""),
      field<&R::filled_avg_price>("filled_avg_price", ""),
      field<&R::filled_qty>("filled_qty", ""),
      field<&R::filled_price>("filled_price", ""),
      field<&R::filled_time>("filled_time", ""),
      field<&R::user_def>("user_def", ""),
  };
  return d;
}

py::ClassDescription describe_modify_price() {
  using R = ModifyPrice;
  py::ClassDescription d = py::record_class<R>("ModifyPrice");
  d.getset = {
      writable_field<&R::txse>("txse", "委託單號"),
      writable_field<&R::order_no>("order_no", "委託書號"),
      writable_field<&R::date>("date", "日期"),
      writable_field<&R::asty>("asty", "資產類別"),
      writable_field<&R::price_type>("price_type", ""),
      writable_field<&R::stock_no>("stock_no", "商品代碼"),
      writable_field<&R::new_price>("new_price", "異動後有效價格"),
      writable_field<&R::new_price_type>("new_price_type", "價格別異動"),
  };
  return d;
}

py::ClassDescription describe_modify_quantity() {
  using R = ModifyQuantity;
  py::ClassDescription d = py::record_class<R>("ModifyQuantity");
  d.getset = {
      writable_field<&R::txse>("txse", "委託單號"),
      writable_field<&R::order_no>("order_no", "委託書號"),
      writable_field<&R::date>("date", "日期"),
      writable_field<&R::asty>("asty", "資產類別"),
      writable_field<&R::market_type>("market_type", ""),
      writable_field<&R::stock_no>("stock_no", "商品代碼"),
      writable_field<&R::new_quantity>("new_quantity", "異動後有效總量"),
  };
  return d;
}

}  // namespace

py::ClassCell order_result_class(&describe_order_result);
py::ClassCell order_detail_class(&describe_order_detail);
py::ClassCell filled_data_class(&describe_filled_data);
py::ClassCell modify_price_class(&describe_modify_price);
py::ClassCell modify_quantity_class(&describe_modify_quantity);

}  // namespace zelto::binding
