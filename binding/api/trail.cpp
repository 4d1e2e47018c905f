/*
 * Defines the Python classes for trail orders and split descriptions, which scripts construct
 * themselves. Each pairs a signature with a list of record members, and request_class makes the
 * constructor that converts argument i into member i. The two lists must therefore agree in length
 * and order; swapping two members of the same type would still compile but fill the wrong fields.
 */
#include "binding/api/trail.h"

#include "binding/api/request_class.h"

namespace zelto::binding {
namespace {

using wire::FutOptTrailOrder;
using wire::SplitDescription;
using wire::TrailOrder;

const py::Signature trail_order_new{"TrailOrder.__new__()",
                                    {"symbol", "price", "direction", "percentage", "buy_sell",
                                     "quantity", "price_type", "diff", "time_in_force",
                                     "order_type"},
                                    10};

const py::Signature futopt_trail_order_new{"FutOptTrailOrder.__new__()",
                                           {"symbol", "price", "direction", "tick_num",
                                            "buy_sell", "lot", "price_type", "diff",
                                            "time_in_force", "order_type"},
                                           10};

// Only the first four arguments are required, so total_quantity and end_time must stay last to
// remain optional. In the two signatures above, all ten are required.
const py::Signature split_description_new{
    "SplitDescription.__new__()",
    {"method", "interval", "single_quantity", "start_time", "total_quantity", "end_time"},
    4};

}  // namespace

py::ClassCell trail_order_class(
    &request_class<TrailOrder, trail_order_new, &TrailOrder::symbol, &TrailOrder::price,
              &TrailOrder::direction, &TrailOrder::percentage, &TrailOrder::buy_sell,
              &TrailOrder::quantity, &TrailOrder::price_type, &TrailOrder::diff,
              &TrailOrder::time_in_force, &TrailOrder::order_type>);

// Differs from the stock form in two places: tick_num stands fourth instead of percentage, and lot
// sixth instead of quantity.
py::ClassCell futopt_trail_order_class(
    &request_class<FutOptTrailOrder, futopt_trail_order_new, &FutOptTrailOrder::symbol,
              &FutOptTrailOrder::price, &FutOptTrailOrder::direction, &FutOptTrailOrder::tick_num,
              &FutOptTrailOrder::buy_sell, &FutOptTrailOrder::lot, &FutOptTrailOrder::price_type,
              &FutOptTrailOrder::diff, &FutOptTrailOrder::time_in_force,
              &FutOptTrailOrder::order_type>);

py::ClassCell split_description_class(
    &request_class<SplitDescription, split_description_new, &SplitDescription::method,
              &SplitDescription::interval, &SplitDescription::single_quantity,
              &SplitDescription::start_time, &SplitDescription::total_quantity,
              &SplitDescription::end_time>);

}  // namespace zelto::binding
