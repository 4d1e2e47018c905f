#pragma once
// The declarative table behind every enumeration of the trading vocabulary.
//
// Each enumeration is declared once, by ZELTO_VOCAB_ENUM, from a list of its
// variants in order (name and wire code). The declaration gives the C++ enum
// class and an EnumInfo table: class name, storage width, whether the
// enumeration has wire codes, whether its Python class is a module attribute,
// and per variant its name, wire code and display text ("BSAction.Buy"). The
// variant number is the position in the table. Every conversion below reads
// that one table, and the Python enum classes are built from the same tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zelto::wire {

struct VariantInfo {
  std::string_view name;       // the bare variant name, also the log text ("Buy")
  std::string_view wire_code;  // empty when the enumeration has no wire codes
  std::string_view display;    // class name, ".", variant name ("BSAction.Buy")
};

struct EnumInfo {
  std::string_view name;  // the class name ("BSAction")
  int storage_bits;       // width in which a value's variant number is held: 8 or 32
  bool has_wire_code;
  bool in_module;         // the Python class is an attribute of the module
  std::span<const VariantInfo> variants;  // in variant order; number = index

  constexpr std::size_t size() const { return variants.size(); }
};

template <class E>
struct EnumTraits;  // specialised by ZELTO_VOCAB_ENUM for each enumeration

template <class E>
concept VocabEnum = requires { EnumTraits<E>::info; };

template <class E>
concept WireCodedEnum = VocabEnum<E> && EnumTraits<E>::info.has_wire_code;

template <VocabEnum E>
constexpr const EnumInfo& enum_info() {
  return EnumTraits<E>::info;
}

template <VocabEnum E>
constexpr std::size_t variant_count() {
  return EnumTraits<E>::info.size();
}

// The variant number: the variant's position from 0.
template <VocabEnum E>
constexpr std::int64_t variant_number(E e) {
  return static_cast<std::int64_t>(e);
}

// The value with this variant number, or nothing when there is none.
template <VocabEnum E>
constexpr std::optional<E> from_number(std::int64_t n) {
  if (n < 0 || n >= static_cast<std::int64_t>(variant_count<E>())) return std::nullopt;
  return static_cast<E>(n);
}

namespace detail {
inline constexpr VariantInfo kNoVariant{};

template <VocabEnum E>
constexpr const VariantInfo& variant(E e) {
  const auto n = static_cast<std::size_t>(e);
  return n < variant_count<E>() ? EnumTraits<E>::info.variants[n] : kNoVariant;
}
}  // namespace detail

// The bare variant name: how a value shows inside printed records and log lines.
template <VocabEnum E>
constexpr std::string_view log_text(E e) {
  return detail::variant(e).name;
}

// "ClassName.Variant": the Python repr and str of a value.
template <VocabEnum E>
constexpr std::string_view display_text(E e) {
  return detail::variant(e).display;
}

// The text a request carries for the value (always written as a JSON string).
template <WireCodedEnum E>
constexpr std::string_view wire_code(E e) {
  return detail::variant(e).wire_code;
}

// The value whose bare variant name is `name`.
template <VocabEnum E>
constexpr std::optional<E> from_name(std::string_view name) {
  const auto& vs = EnumTraits<E>::info.variants;
  for (std::size_t i = 0; i < vs.size(); ++i)
    if (vs[i].name == name) return static_cast<E>(i);
  return std::nullopt;
}

}  // namespace zelto::wire

// A variant list is a macro taking a generator V and the enum name E, calling
// V(E, Variant, "wire code") once per variant in order:
//   #define ZELTO_BSACTION(V, E) V(E, Buy, "1") V(E, Sell, "2") ...
#define ZELTO_VOCAB_VARIANT_ID(E, n, code) n,
#define ZELTO_VOCAB_VARIANT_INFO(E, n, code) ::zelto::wire::VariantInfo{#n, code, #E "." #n},

// Declares `enum class E : Under` and its table. Use inside namespace zelto::wire.
#define ZELTO_VOCAB_ENUM(E, Under, HAS_WIRE_CODE, IN_MODULE, LIST)                      \
  enum class E : Under { LIST(ZELTO_VOCAB_VARIANT_ID, E) };                               \
  template <>                                                                             \
  struct EnumTraits<E> {                                                                  \
    static constexpr ::zelto::wire::VariantInfo variants[] = {LIST(ZELTO_VOCAB_VARIANT_INFO, E)}; \
    static constexpr ::zelto::wire::EnumInfo info{#E, static_cast<int>(sizeof(Under) * 8), \
                                                   HAS_WIRE_CODE, IN_MODULE, variants};   \
  };
