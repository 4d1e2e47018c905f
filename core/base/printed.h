#pragma once
// Printed forms of records: the one-line form (log lines) and the pretty,
// multi-line form (Python repr), both from one declaration per record.
//
// Declaring a record's form: a function `print_form` in the record's own
// namespace (found by argument-dependent lookup) lists the printed name and
// the fields in printing order, once:
//
//   struct AuthEncrypt { std::string code; std::int32_t is_json; };
//   inline auto print_form(const AuthEncrypt& r) {
//     return base::record_form("AuthEncrypt", base::member("code", r.code),
//                              base::member("is_json", r.is_json));
//   }
//   base::printed(x)  ->  AuthEncrypt { code: "VARNU", is_json: 1 }
//   base::pretty(x)   ->  AuthEncrypt {\n    code: "VARNU",\n    is_json: 1,\n}
//
// A record without fields: `return base::record_form("RecoverEvent");` prints
// the name alone in both forms. A field left out of the list is not printed
// (passwords). A member may also be a computed value: member("x", f(r)).
//
// A record with a field list (core/base/fields.h, `static constexpr auto
// fields`) needs no print_form: it prints its list's name and printed entries
// in list order (or the entries of its `printed_fields` pick), the same way.
//
// How values print (one-line / pretty):
//   text (std::string, string_view, const char*)  "..." escaped as in
//                                                  base::append_debug_quoted
//   integer                                        decimal digits
//   bool                                           true / false
//   double                                         base::float_debug_text
//   enumeration E                                  log_text(e), found by ADL
//                                                  (the bare variant name)
//   std::optional<X>                               None / Some(x)
//   std::vector<X>                                 [a, b] / one element a line
//   record with print_form                         Name { f: v, ... }
// Wrappers that change a value's form:
//   base::bare(opt)        None, or the present value alone (no Some(...)):
//                          a double as base::number_text (530, 0.5), a bool
//                          as True / False, a list always in the multi-line
//                          layout, anything else as usual
//   base::multiline(list)  the list in the multi-line layout, even inside a
//                          one-line form
//   base::one_line(x)      x in the one-line form, even inside a pretty form
//   base::raw(text)        the text as it is
//   base::in_order<R::pick>(r)  r with the entries of a pick of its field
//                          list, in the pick's order
// A type that needs a form of its own defines, in its namespace,
//   void print_custom(base::Printer& p, const T& v);
// and writes with p.raw(...), p.text(...), p.value(...).
//
// Pretty layout: a record prints its name, " {", then one line per field:
// indentation of the next level (four blanks a level), "name: ", the value's
// pretty form and ","; then the current indentation and "}". Some( and
// non-empty lists break the same way; a value spanning several lines carries
// the deeper indentation on every following line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/base/debug_text.h"
#include "core/base/fields.h"
#include "core/base/number_text.h"
#include "core/base/type_traits.h"

namespace zelto::base {

enum class Layout { Line, Pretty };

template <class V>
struct Member {
  std::string_view name;
  V value;  // a reference for lvalues, a value for temporaries
};

template <class V>
Member<V> member(std::string_view name, V&& value) {
  return Member<V>{name, std::forward<V>(value)};
}

template <class... M>
struct RecordForm {
  std::string_view name;
  std::tuple<M...> members;
};

template <class... M>
RecordForm<M...> record_form(std::string_view name, M... members) {
  return RecordForm<M...>{name, std::tuple<M...>(std::move(members)...)};
}

template <class T>
struct Bare {
  const T& value;
};
template <class T>
Bare<T> bare(const T& v) {
  return Bare<T>{v};
}

template <class T>
struct Multiline {
  const T& value;
};
template <class T>
Multiline<T> multiline(const T& v) {
  return Multiline<T>{v};
}

template <class T>
struct OneLine {
  const T& value;
};
template <class T>
OneLine<T> one_line(const T& v) {
  return OneLine<T>{v};
}

// A record with a field list printed as the entries of a pick of its list.
template <const auto& Pick, class R>
struct InOrder {
  const R& value;
};
template <const auto& Pick, class R>
InOrder<Pick, R> in_order(const R& r) {
  return InOrder<Pick, R>{r};
}

struct Raw {
  std::string_view text;
};
inline Raw raw(std::string_view t) { return Raw{t}; }

class Printer;

namespace detail {
template <class T>
struct is_record_form : std::false_type {};
template <class... M>
struct is_record_form<RecordForm<M...>> : std::true_type {};

template <class T>
concept HasPrintForm = requires(const T& v) { print_form(v); };
template <class T>
concept HasPrintCustom = requires(Printer& p, const T& v) { print_custom(p, v); };
template <class T>
concept HasLogText = requires(const T& v) { std::string_view(log_text(v)); };
}  // namespace detail

class Printer {
 public:
  Printer(std::string& out, Layout layout, int depth = 0)
      : out_(out), layout_(layout), depth_(depth) {}

  Layout layout() const { return layout_; }
  bool pretty() const { return layout_ == Layout::Pretty; }
  std::string& out() { return out_; }

  void raw(std::string_view t) { out_ += t; }
  void text(std::string_view t) { base::append_debug_quoted(out_, t); }

  // Writes any printable value at the current position.
  template <class T>
  void value(const T& v);

  // Runs `body` with another layout (nesting depth kept).
  template <class F>
  void with_layout(Layout layout, F&& body) {
    const Layout saved = layout_;
    layout_ = layout;
    body();
    layout_ = saved;
  }

  template <class... M>
  void record(const RecordForm<M...>& form) {
    out_ += form.name;
    bool first = true;
    std::apply([&](const auto&... m) { (member(m.name, m.value, first), ...); }, form.members);
    close_record(first);
  }

  // A record with a field list (core/base/fields.h): the entries of
  // R::printed_fields when it has one, else every printed entry of R::fields.
  template <class R>
  void fields_record(const R& r) {
    if constexpr (HasPrintedPick<R>) {
      picked_record<R, R::printed_fields>(r);
    } else {
      out_ += R::fields.name;
      bool first = true;
      std::apply([&](const auto&... e) { (entry(r, e, false, R::fields.bare, first), ...); },
                 R::fields.entries);
      close_record(first);
    }
  }

  // The entries of `Pick` (a pick of R::fields), in its order.
  template <class R, const auto& Pick>
  void picked_record(const R& r) {
    out_ += R::fields.name;
    bool first = true;
    [&]<std::size_t... K>(std::index_sequence<K...>) {
      (entry(r, std::get<Pick.index[K]>(R::fields.entries), true, R::fields.bare, first), ...);
    }(std::make_index_sequence<Pick.index.size()>{});
    close_record(first);
  }

  template <class T>
  void list(const std::vector<T>& items) {
    if (items.empty()) {
      out_ += "[]";
      return;
    }
    if (pretty()) {
      out_ += "[\n";
      ++depth_;
      for (const auto& item : items) {
        indent();
        value(item);
        out_ += ",\n";
      }
      --depth_;
      indent();
      out_ += ']';
    } else {
      out_ += '[';
      bool first = true;
      for (const auto& item : items) {
        if (!first) out_ += ", ";
        first = false;
        value(item);
      }
      out_ += ']';
    }
  }

  template <class T>
  void some(const T& inner) {
    if (pretty()) {
      out_ += "Some(\n";
      ++depth_;
      indent();
      value(inner);
      out_ += ",\n";
      --depth_;
      indent();
      out_ += ')';
    } else {
      out_ += "Some(";
      value(inner);
      out_ += ')';
    }
  }

 private:
  void indent() { out_.append(static_cast<std::size_t>(depth_) * 4, ' '); }

  // One member of a record: its name and value, after the record's opening
  // when it is the first.
  template <class V>
  void member(std::string_view name, const V& v, bool& first) {
    if (first) {
      out_ += pretty() ? " {\n" : " { ";
      if (pretty()) ++depth_;
      first = false;
    } else if (!pretty()) {
      out_ += ", ";
    }
    if (pretty()) indent();
    out_ += name;
    out_ += ": ";
    value(v);
    if (pretty()) out_ += ",\n";
  }

  // The end of a record; a record without members prints its name alone.
  void close_record(bool first) {
    if (first) return;
    if (pretty()) {
      --depth_;
      indent();
      out_ += '}';
    } else {
      out_ += " }";
    }
  }

  // One entry of a field list; `picked` prints an unprinted field too.
  template <class R, class E>
  void entry(const R& r, const E& e, bool picked, bool bare, bool& first) {
    if constexpr (detail::is_field<E>::value) {
      if (!picked && !e.printed) return;
      field_value(e.name, r.*e.member, bare, e.one_line, first);
    } else {
      field_value(e.name, e.compute(r), bare, false, first);
    }
  }

  template <class V>
  void field_value(std::string_view name, const V& v, bool bare, bool one_line, bool& first) {
    if constexpr (base::is_optional<V>::value) {
      if (bare) {
        const Bare<V> b{v};
        if (one_line) {
          member(name, OneLine<Bare<V>>{b}, first);
        } else {
          member(name, b, first);
        }
        return;
      }
    }
    if (one_line) {
      member(name, OneLine<V>{v}, first);
    } else {
      member(name, v, first);
    }
  }

  std::string& out_;
  Layout layout_;
  int depth_;
};

template <class T>
void Printer::value(const T& v) {
  using U = std::remove_cvref_t<T>;
  if constexpr (detail::is_record_form<U>::value) {
    record(v);
  } else if constexpr (detail::HasPrintCustom<U>) {
    print_custom(*this, v);
  } else if constexpr (HasFields<U>) {
    fields_record(v);
  } else if constexpr (detail::HasPrintForm<U>) {
    record(print_form(v));
  } else if constexpr (std::is_convertible_v<const U&, std::string_view>) {
    text(std::string_view(v));
  } else if constexpr (std::is_same_v<U, bool>) {
    out_ += v ? "true" : "false";
  } else if constexpr (std::is_integral_v<U>) {
    out_ += std::to_string(v);
  } else if constexpr (std::is_floating_point_v<U>) {
    out_ += base::float_debug_text(static_cast<double>(v));
  } else if constexpr (std::is_enum_v<U> && detail::HasLogText<U>) {
    out_ += std::string_view(log_text(v));
  } else if constexpr (base::is_optional<U>::value) {
    if (v) {
      some(*v);
    } else {
      out_ += "None";
    }
  } else if constexpr (base::is_vector<U>::value) {
    list(v);
  } else if constexpr (std::is_same_v<U, Raw>) {
    out_ += v.text;
  } else {
    static_assert(sizeof(U) == 0, "no printed form for this type");
  }
}

// The wrappers.
template <class T>
void print_custom(Printer& p, const Bare<T>& b) {
  using U = std::remove_cvref_t<T>;
  static_assert(base::is_optional<U>::value, "bare() takes an optional value");
  using X = typename U::value_type;
  if (!b.value) {
    p.raw("None");
  } else if constexpr (std::is_same_v<X, bool>) {
    p.raw(*b.value ? "True" : "False");
  } else if constexpr (std::is_floating_point_v<X>) {
    p.raw(base::number_text(static_cast<double>(*b.value)));
  } else if constexpr (base::is_vector<X>::value) {
    p.with_layout(Layout::Pretty, [&] { p.list(*b.value); });
  } else {
    p.value(*b.value);
  }
}

template <class T>
void print_custom(Printer& p, const Multiline<T>& m) {
  p.with_layout(Layout::Pretty, [&] { p.value(m.value); });
}

template <class T>
void print_custom(Printer& p, const OneLine<T>& o) {
  p.with_layout(Layout::Line, [&] { p.value(o.value); });
}

template <const auto& Pick, class R>
void print_custom(Printer& p, const InOrder<Pick, R>& o) {
  p.picked_record<R, Pick>(o.value);
}

// The one-line printed form.
template <class T>
std::string printed(const T& v) {
  std::string out;
  Printer p(out, Layout::Line);
  p.value(v);
  return out;
}

// The pretty (multi-line) printed form.
template <class T>
std::string pretty(const T& v) {
  std::string out;
  Printer p(out, Layout::Pretty);
  p.value(v);
  return out;
}

// A value kept by its own copy and formatted ("{}") in its one-line printed
// form: for log lines formatted later, on the log's writer thread.
template <class T>
struct PrintedLater {
  T value;
};
template <class T>
PrintedLater<std::decay_t<T>> printed_later(T&& v) {
  return {std::forward<T>(v)};
}

}  // namespace zelto::base

template <class T>
struct fmt::formatter<zelto::base::PrintedLater<T>> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(const zelto::base::PrintedLater<T>& p, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(zelto::base::printed(p.value), ctx);
  }
};
