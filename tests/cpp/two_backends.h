#pragma once
// Reader tests on both value backends of the record readers.
#include <gtest/gtest.h>

#include <string>

#include "core/json/fast.h"
#include "core/json/json.h"
#include "core/json/record.h"

namespace zelto::testing {

// The record read from a value on both value backends: the fast backend reads
// the value's text to the same record, and fails where the value read fails
// (without a text: that comes from the value read, which is returned). The
// fast read's log lines are dropped, so only the value read's are written.
template <class R>
json::ReadResult<R> both(const json::Value& v) {
  auto value_read = R::deserialize(v);
  const std::string text = json::dump(v);
  json::FastDocument doc;
  EXPECT_TRUE(doc.parse(text)) << text;
  json::detail::LogHold hold;
  auto fast = R::deserialize(doc.root());
  EXPECT_EQ(static_cast<bool>(fast), static_cast<bool>(value_read)) << text;
  if (fast && value_read) {
    EXPECT_EQ(*fast, *value_read) << text;
  }
  return value_read;
}

}  // namespace zelto::testing
