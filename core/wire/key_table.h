#pragma once
// Key tables: a request record's payload keys declared once, the way its
// reader table declares the keys it reads (core/json/record.h):
//
//   const KeyTable<MarginLoanQuota>& MarginLoanQuota::keys() {
//     static const KeyTable<MarginLoanQuota> t{
//         key("lino", &MarginLoanQuota::lino),
//         key("symb", &MarginLoanQuota::symb),
//         key("_mref", &MarginLoanQuota::mref),
//     };
//     return t;
//   }
//
// write_payload writes a record with a key table through it; records whose
// keys depend on more than their members (numbered batch keys) keep a
// hand-written write_keys. How a member is written:
//   text, integer, list              the value
//   enumeration with a wire code     its code text
//   std::optional<X>                 X when present, no key when absent;
//                                    key_or_null: null when absent
// Keys are written in table order, so a later entry for the same key wins.
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "core/wire/payload.h"

namespace zelto::wire {

namespace detail {
template <class T>
void put_value(Payload& p, const char* key, const T& v) {
  if constexpr (base::is_optional<T>::value) {
    put_if(p, key, v);
  } else if constexpr (wire::WireCodedEnum<T>) {
    p[key] = wire_value(v);
  } else {
    p[key] = v;
  }
}
}  // namespace detail

template <class R>
struct KeyEntry {
  const char* key;
  std::function<void(Payload&, const char*, const R&)> write;
};

template <class R, class M>
KeyEntry<R> key(const char* name, M R::*member) {
  return {name, [member](Payload& p, const char* k, const R& r) { detail::put_value(p, k, r.*member); }};
}

template <class R, class M>
KeyEntry<R> key_or_null(const char* name, std::optional<M> R::*member) {
  return {name, [member](Payload& p, const char* k, const R& r) { p[k] = or_null(r.*member); }};
}

template <class R>
class KeyTable {
 public:
  KeyTable(std::initializer_list<KeyEntry<R>> entries) : entries_(entries) {}
  void write(Payload& p, const R& r) const {
    for (const auto& e : entries_) e.write(p, e.key, r);
  }

 private:
  std::vector<KeyEntry<R>> entries_;
};

}  // namespace zelto::wire
