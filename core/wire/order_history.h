#pragma once
// The change history of a reported order, as stock and futures/options order
// records both carry it under XBFTXSTTS.
#include <optional>
#include <utility>
#include <vector>

#include "core/json/json.h"
#include "core/json/record.h"

namespace zelto::wire {

// The one-key record around the change history ("Wrapper" in read errors):
// {"XBFTXSTTS": [entry, ...]} or [[entry, ...]]. Absent or null gives no
// list; an empty array an empty one.
template <class Entry>
struct HistoryWrapper {
  std::optional<std::vector<Entry>> XBFTXSTTS;

  static const json::RecordReader<HistoryWrapper>& reader() {
    static const json::RecordReader<HistoryWrapper> r(
        "Wrapper", {json::field("XBFTXSTTS", &HistoryWrapper::XBFTXSTTS)});
    return r;
  }
  bool operator==(const HistoryWrapper&) const = default;
};

// The order record's XBFTXSTTS value read as a Wrapper, whose list it takes;
// a value that does not read is no history, and the order still reads.
// Never fails (on the fast backend: only where that backend must leave the
// read to the json::Value one).
template <class Entry>
struct ReadHistoryOrNone {
  using Result = json::ReadResult<std::optional<std::vector<Entry>>>;
  Result operator()(json::Value& v) const {
    auto w = HistoryWrapper<Entry>::reader().read(std::move(v));
    if (!w) return std::optional<std::vector<Entry>>{};
    return std::move(w->XBFTXSTTS);
  }
  Result operator()(const json::FastValue& v) const {
    auto w = HistoryWrapper<Entry>::reader().read(v);
    if (!w) {
      if (w.error().again) return json::fail(std::move(w).error());
      return std::optional<std::vector<Entry>>{};
    }
    return std::move(w->XBFTXSTTS);
  }
};
template <class Entry>
inline constexpr ReadHistoryOrNone<Entry> read_history_or_none{};

}  // namespace zelto::wire
