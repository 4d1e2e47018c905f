#pragma once
// Key tables: a request record's payload keys declared once, next to its
// struct, the way its reader table declares the keys it reads:
//
//   struct MarginLoanQuota {
//     std::string lino = "0";
//     std::string symb;
//     static constexpr auto keys = key_table(key("lino", &MarginLoanQuota::lino),
//                                            key("symb", &MarginLoanQuota::symb));
//   };
//
// write_payload writes a record that has a key table through it; records
// whose keys depend on more than their members (numbered batch keys) keep a
// hand-written write_keys. How a member is written:
//   text, integer, list              the value
//   enumeration with a wire code     its code text
//   std::optional<X>                 X when present, no key when absent;
//                                    key_or_null: null when absent
// Keys are written in table order, so a later entry for the same key wins.
#include <optional>
#include <tuple>
#include <utility>

#include "core/base/type_traits.h"
#include "core/wire/payload.h"

namespace zelto::wire {

template <class R, class M>
struct Key {
  const char* name;
  M R::*member;
  bool null_when_absent = false;

  template <class P>
  void write(P& p, const R& r) const {
    const M& v = r.*member;
    if constexpr (base::is_optional<M>::value) {
      if (null_when_absent) {
        p[name] = or_null(v);
      } else {
        put_if(p, name, v);
      }
    } else if constexpr (wire::WireCodedEnum<M>) {
      p[name] = wire_value(v);
    } else {
      p[name] = v;
    }
  }
};

template <class R, class M>
constexpr Key<R, M> key(const char* name, M R::*member) {
  return {name, member};
}

template <class R, class M>
constexpr Key<R, std::optional<M>> key_or_null(const char* name, std::optional<M> R::*member) {
  return {name, member, true};
}

template <class... Keys>
struct KeyTable {
  std::tuple<Keys...> keys;

  template <class P, class R>
  void write(P& p, const R& r) const {
    std::apply([&](const auto&... k) { (k.write(p, r), ...); }, keys);
  }
};

template <class... Keys>
constexpr KeyTable<Keys...> key_table(Keys... keys) {
  return {std::tuple<Keys...>{keys...}};
}

}  // namespace zelto::wire
