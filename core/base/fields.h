#pragma once
// A record's fields, listed once next to its struct: the printed name, then
// per field its name, its member, its docstring and whether scripts may set
// it. The printer (core/base/printed.h) writes the record from this list and
// the binding (binding/py/fields.h) makes the record's Python attributes
// from it, in list order.
//
//   struct Fill {
//     std::string date;
//     std::optional<double> price;
//     static const json::RecordReader<Fill>& reader();
//     static constexpr auto fields = base::field_list(
//         "Fill", base::ro("date", &Fill::date, "日期"), base::rw("price", &Fill::price));
//   };
//   base::printed(fill)  ->  Fill { date: "20240102", price: Some(12.5) }
//
// Entries:
//   ro(name, &R::m, doc)   a read-only attribute, printed
//   rw(name, &R::m, doc)   a writable attribute, printed; without doc the
//                          attribute's docstring is the empty text
//   ro(...).unprinted()    an attribute left out of the printed form
//   ro(...).in_one_line()  printed in the one-line form, even inside the
//                          pretty form (a nested record on its field's line)
//   shown(name, &f)        printed only, no attribute: the value f(record)
// The list:
//   field_list(...).bare_optionals()   present optional members print as
//                                      base::bare (the value alone)
// A printed form in another order, or without some entries, is a pick of the
// list by entry name (a name not in the list does not compile):
//   static constexpr auto printed_fields = fields.pick("branch_no", "name");
// The printer uses R::printed_fields when the record has one, else R::fields;
// the binding's __repr__ uses R::repr_fields when the record has one, else
// the printed form (multi-line).
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace zelto::base {

// A member of the record: an attribute, and printed unless marked otherwise.
template <class R, class F>
struct Field {
  using record = R;
  using type = F;
  const char* name;
  F R::*member;
  const char* doc;
  bool writable;
  bool printed = true;
  bool one_line = false;

  constexpr Field unprinted() const {
    Field f = *this;
    f.printed = false;
    return f;
  }

  constexpr Field in_one_line() const {
    Field f = *this;
    f.one_line = true;
    return f;
  }
};

template <class R, class F>
constexpr Field<R, F> ro(const char* name, F R::*member, const char* doc = "") {
  return Field<R, F>{name, member, doc, false};
}

template <class R, class F>
constexpr Field<R, F> rw(const char* name, F R::*member, const char* doc = "") {
  return Field<R, F>{name, member, doc, true};
}

// A value computed from the record for the printed form only.
template <class R, class V>
struct Shown {
  using record = R;
  const char* name;
  V (*compute)(const R&);
};

template <class R, class V>
constexpr Shown<R, V> shown(const char* name, V (*compute)(const R&)) {
  return Shown<R, V>{name, compute};
}

// The entries of a pick, as positions in the list.
template <std::size_t N>
struct FieldPick {
  std::array<std::size_t, N> index;
};

template <class... E>
struct FieldList {
  static constexpr std::size_t size = sizeof...(E);

  const char* name;  // the printed name
  std::tuple<E...> entries;
  bool bare = false;

  constexpr FieldList bare_optionals() const {
    FieldList l = *this;
    l.bare = true;
    return l;
  }

  // The position of the entry called `entry_name`; no such entry stops the
  // compilation of the pick that asks.
  consteval std::size_t position(std::string_view entry_name) const {
    std::size_t found = size;
    std::size_t i = 0;
    std::apply(
        [&](const auto&... e) {
          ((found = (found == size && std::string_view(e.name) == entry_name) ? i : found, ++i),
           ...);
        },
        entries);
    if (found == size) throw "no entry of that name in the field list";
    return found;
  }

  template <class... Names>
  consteval FieldPick<sizeof...(Names)> pick(Names... names) const {
    return FieldPick<sizeof...(Names)>{{position(names)...}};
  }
};

template <class... E>
constexpr FieldList<E...> field_list(const char* name, E... entries) {
  return FieldList<E...>{name, std::tuple<E...>(entries...)};
}

namespace detail {
template <class T>
struct is_field_list : std::false_type {};
template <class... E>
struct is_field_list<FieldList<E...>> : std::true_type {};
template <class T>
struct is_field : std::false_type {};
template <class R, class F>
struct is_field<Field<R, F>> : std::true_type {};
template <class T>
struct is_field_pick : std::false_type {};
template <std::size_t N>
struct is_field_pick<FieldPick<N>> : std::true_type {};
}  // namespace detail

// A record with a field list: `static constexpr auto fields = field_list(...)`.
template <class R>
concept HasFields = detail::is_field_list<std::remove_cvref_t<decltype(R::fields)>>::value;

// A record whose printed form is a pick: `static constexpr auto printed_fields`.
template <class R>
concept HasPrintedPick =
    HasFields<R> && detail::is_field_pick<std::remove_cvref_t<decltype(R::printed_fields)>>::value;

}  // namespace zelto::base
