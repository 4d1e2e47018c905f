/*
 * Checks how incoming text is turned into typed messages, mostly through tables that pair a piece
 * of JSON with the result it must give. The tests go from the parts to the whole: the status
 * inside a reply, the header variants, the calendar record, then complete frames made of a header
 * value followed by a body value. The frame tests also hold three routes to the same answer: the
 * full decoder, the lookup of a call id from the header, and the fast path for reports. A change
 * to the rules of one route therefore has to be made in the others too.
 */
#include <gtest/gtest.h>

#include "core/json/json.h"
#include "core/protocol/calendar.h"
#include "core/protocol/headers.h"
#include "core/protocol/incoming.h"
#include "core/protocol/status.h"

namespace zelto::protocol {
namespace {

using json::Value;
using SK = base::SdkError::Kind;

// Text that does not parse marks the test as failed but does not stop it; the caller goes on with
// a default Value.
Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : Value();
}

// ---- status check ----------------------------------------------------------------

TEST(StatusCheck, Table) {
  // Two members decide a pass: code must be 0, and erro must be absent, null or "0". An empty erro
  // fails even with code 0, and code 5 fails even with erro "0". The array form is read by
  // position, so ["d","t",7,0,"array cause",null] has code 7 and fails with its fifth element as
  // the cause. Rows without a cause expect an empty text.
  struct Case {
    std::string_view reply;
    std::optional<SK> kind;  // none: passes
    std::string_view text;
  } cases[] = {
      {R"({"XBFTXORD":{}})", std::nullopt, ""},
      {R"([1,2])", std::nullopt, ""},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":3,"erro":"0"}})", std::nullopt, ""},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":3}})", std::nullopt, ""},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":3,"erro":null,"cause":"c"}})", std::nullopt, ""},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":0,"erro":"","cause":"空的"}})", SK::ResponseError, "空的"},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":0,"erro":""}})", SK::ResponseError, ""},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":0,"erro":"E1","cause":"bad"}})", SK::ResponseError, "bad"},
      {R"({"TAStatus":{"date":"d","time":"t","code":5,"count":0,"erro":"0","cause":"five"}})", SK::ResponseError, "five"},
      {R"({"TAStatus":{"date":"d","time":"t","code":-1,"count":0,"cause":"neg"}})", SK::ResponseError, "neg"},
      {R"({"TAStatus":{"date":"d","time":"t","code":0,"count":0,"other":1}})", std::nullopt, ""},
      {R"({"TAStatus":["d","t",7,0,"array cause",null]})", SK::ResponseError, "array cause"},
      // batch replies are checked too
      {R"({"TASystem":{"oprn":"BatXBFTXOrd"},"TAStatus":{"date":"d","time":"t","code":9,"count":0,"cause":"batch"}})",
       SK::ResponseError, "batch"},
      {R"({"TASystem":{"oprn":"BatXBFTXOrd"},"TAStatus":{"date":"d","time":"t","code":0,"count":0}})", std::nullopt, ""},
      // an unreadable status is a parse error, never a pass or a crash
      {R"({"TAStatus":{"date":"d","time":"t","count":0}})", SK::ResponseParseError, "missing field `code`"},
      {R"({"TAStatus":{"date":"d","time":"t","code":"0","count":0}})", SK::ResponseParseError,
       R"(invalid type: string "0", expected i64)"},
      {R"({"TAStatus":{"date":"d","time":"t","code":0.0,"count":0}})", SK::ResponseParseError,
       "invalid type: floating point `0.0`, expected i64"},
      {R"({"TAStatus":["d","t",0]})", SK::ResponseParseError,
       "invalid length 3, expected struct TAStatus with 6 elements"},
      {R"({"TAStatus":["d","t",0,0,null,null,1]})", SK::ResponseParseError,
       "invalid length 7, expected fewer elements in array"},
      {R"({"TAStatus":null})", SK::ResponseParseError, "invalid type: null, expected struct TAStatus"},
  };
  for (const auto& c : cases) {
    const Value reply = J(c.reply);
    auto r = check_reply_status(reply);
    if (!c.kind) {
      // ASSERT ends the test at the first row with the wrong outcome, because the lines after it
      // read the value or the error that this outcome promises.
      ASSERT_TRUE(r) << c.reply << " " << r.error().display();
      EXPECT_EQ(*r, reply) << c.reply;  // unchanged
    } else {
      ASSERT_FALSE(r) << c.reply;
      EXPECT_EQ(r.error().kind, *c.kind) << c.reply;
      EXPECT_EQ(r.error().err, c.text) << c.reply;
    }
  }
  // The display text of a failing status is the cause alone.
  auto r = check_reply_status(J(R"({"TAStatus":{"date":"d","time":"t","code":1,"count":0,"cause":"餘額不足"}})"));
  EXPECT_EQ(r.error().display(), "餘額不足");
}

TEST(TAStatus, IsFailure) {
  // A fresh status has code 0 and no erro, which counts as success.
  TAStatus s;
  EXPECT_FALSE(s.is_failure());
  s.erro = "0";
  EXPECT_FALSE(s.is_failure());
  // The comparison with "0" is exact: a trailing space is not trimmed and makes it a failure.
  s.erro = "0 ";
  EXPECT_TRUE(s.is_failure());
  // With erro cleared, the negative code alone has to cause the failure.
  s.erro.reset();
  s.code = -3;
  EXPECT_TRUE(s.is_failure());
}

// ---- headers -------------------------------------------------------------------------

std::string header_kind(std::string_view text) {
  // Flattens the result to one string so that a table can list successes and failures alike: a
  // failed read gives its error text in place of a kind. The push headers are a variant inside the
  // outer variant, hence the second lookup.
  auto h = read_headers(J(text));
  if (!h) return h.error().text;
  if (std::holds_alternative<ResponseHeader>(*h)) return "ResponseHeader";
  if (std::holds_alternative<Header>(*h)) return "Header";
  return std::holds_alternative<NotifyHeader>(std::get<PushHeaders>(*h)) ? "NotifyHeader" : "SystemHeader";
}

// The first variant that fits wins, so a header that could be read in several ways gets the
// earliest one. With _requestID, Z and _code of the right types it is a ResponseHeader, even if
// _c, _t and U are there as well. When _code is the string "0", that variant drops out and _c, _t
// and U make it a NotifyHeader; without those three nothing fits, as Header refuses the wrong type
// too.
TEST(Headers, AlternativesInOrder) {
  const std::string none = "data did not match any variant of untagged enum Headers";
  // An array is matched by its length as well as its types: three strings give a NotifyHeader,
  // four fit nothing, eight elements with the id in second place give a ResponseHeader, and nine
  // nulls give a Header. An empty object is a Header, since that variant requires no member.
  struct Case {
    std::string_view header;
    std::string kind;
  } cases[] = {
      {R"({"_requestID":"7","Z":0,"_code":0})", "ResponseHeader"},
      {R"({"_requestID":"7","Z":0,"_code":0,"_c":"c","_t":"a.b","U":"u"})", "ResponseHeader"},
      {R"({"_c":"c","_t":"a.b","U":"u","Z":0,"_code":0,"_time":"t"})", "NotifyHeader"},
      {R"({"_c":"c","_t":"a.b","Z":0,"_code":0,"_time":"t"})", "SystemHeader"},
      {R"({"_c":"c","_t":"a.b","Z":0,"_code":0})", "Header"},
      {R"({})", "Header"},
      {R"({"_requestID":"7","Z":0,"_code":"0","_c":"c","_t":"t","U":"u"})", "NotifyHeader"},
      {R"({"_requestID":"7","Z":0,"_code":"0"})", none},
      {R"({"_requestID":7,"Z":0,"_code":0})", "Header"},
      {R"({"_requestID":"7","Z":1.0,"_code":0,"_c":"c","_t":"t","U":"u"})", "NotifyHeader"},
      {R"({"_requestID":"7","Z":1.0,"_code":0})", none},
      {R"({"_intf":5})", none},
      {R"(["c","t","u"])", "NotifyHeader"},
      {R"(["c","t","u","v"])", none},
      {R"([null,"7",0,0,null,null,null,null])", "ResponseHeader"},
      {R"([null,null,null,null,null,null,null,null,null])", "Header"},
      {"null", none},
      {"5", none},
      {R"("s")", none},
  };
  for (const auto& c : cases) EXPECT_EQ(header_kind(c.header), c.kind) << c.header;

  auto h = read_headers(J(R"({"_requestID":"abc","Z":1,"_code":2,"value":{"k":[1]}})"));
  const auto& r = std::get<ResponseHeader>(*h);
  EXPECT_EQ(r.request_id, "abc");
  // Optional members missing from the JSON stay unset instead of becoming empty strings.
  EXPECT_FALSE(r.oprn || r.mesg || r.time || r.content_type);
  EXPECT_EQ(r.value, J(R"({"k":[1]})"));
  auto n = read_headers(J(R"(["c","t.X","u"])"));
  EXPECT_EQ(std::get<NotifyHeader>(std::get<PushHeaders>(*n)).t, "t.X");
}

// ---- calendar ------------------------------------------------------------------------------

TEST(CalendarRecord, Forms) {
  // In the array form the position gives the meaning, with mark fourth and c15 last. An absent c15
  // must be written as null there: five elements are an error, while the object form may leave the
  // member out.
  auto a = Calendar::reader().read(J(R"([1,0,2,"M",3,null])"));
  ASSERT_TRUE(a) << a.error().text;
  EXPECT_EQ(a->mark, "M");
  EXPECT_FALSE(a->c15.has_value());
  // Object members may come in any order, and the unknown member x is ignored. The nested c15 is
  // itself given as an array of seven, whose last element is finish.
  auto o = Calendar::reader().read(
      J(R"({"sess":3,"mark":"M","lino":2,"sbdm":0,"domn":1,"x":{},"c15":[1,2,3,"n","p","s","f"]})"));
  ASSERT_TRUE(o) << o.error().text;
  ASSERT_TRUE(o->c15.has_value());
  EXPECT_EQ(o->c15->finish, "f");
  EXPECT_TRUE(Calendar::reader().read(J(R"({"sess":3,"mark":"M","lino":2,"sbdm":0,"domn":1,"c15":null})")));
  // Error texts are compared in full, so a change of wording breaks these rows. When several
  // fields are missing, one is named: the third row lacks both sbdm and sess and reports sbdm.
  struct Case {
    std::string_view text, error;
  } cases[] = {
      {R"([1,0,2,"M",3])", "invalid length 5, expected struct Calendar with 6 elements"},
      {R"([1,0,2,"M",3,null,1])", "invalid length 7, expected fewer elements in array"},
      {R"({"domn":1,"lino":2,"mark":"M"})", "missing field `sbdm`"},
      {R"({"domn":"1","sbdm":0,"lino":2,"mark":"M","sess":3})", R"(invalid type: string "1", expected i32)"},
      {R"({"domn":1.5,"sbdm":0,"lino":2,"mark":"M","sess":3})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"domn":1,"sbdm":0,"lino":2,"mark":5,"sess":3})", "invalid type: integer `5`, expected a string"},
      {R"({"domn":1,"sbdm":0,"lino":2,"mark":"M","sess":3,"c15":{"tmno":1}})", "missing field `stts`"},
      {R"({"domn":1,"sbdm":0,"lino":2,"mark":"M","sess":3,"c15":[1]})",
       "invalid length 1, expected struct CalendarUnit with 7 elements"},
      {"true", "invalid type: boolean `true`, expected struct Calendar"},
  };
  for (const auto& c : cases) EXPECT_EQ(Calendar::reader().read(J(c.text)).error().text, c.error) << c.text;
}

// ---- frames ----------------------------------------------------------------------------------

using K = IncomingMessage::Kind;

// Headers without a body, shared by the frame tests. The reply carries call id 42; the two pushes
// differ in the part of _t after the dot, which picks between order and fill reports.
constexpr std::string_view kReply = R"({"_requestID":"42","Z":0,"_code":0})";
constexpr std::string_view kPush = R"({"_c":"c","_t":"P.XBFTXORD","U":"u"})";
constexpr std::string_view kFill = R"({"_c":"c","_t":"P.XBFTXFIL","U":"u"})";

// Joins the two JSON values with nothing between them: the body starts where the header value
// ends.
std::string frame(std::string_view header, std::string_view body) {
  return std::string(header) + std::string(body);
}

// For order pushes, _oxtp separates plain reports (0, 10 and 90 here) from change reports (15, 20,
// 30 and -1), and it must be an integer: 0.0, "0" or no _oxtp at all is undecodable. A domn that
// is 1, missing, null or a string gives the stock kind, while 2, -1 and -0 give the futures and
// options kind. Fill pushes go by domn alone, so _oxtp "x" does no harm there.
TEST(DecodeIncomingFrame, Kinds) {
  // What a broken body leads to depends on the header. After a readable reply header the call is
  // known, so the result is FailedReply; after a push header it is Undecodable. A header nested
  // 200 levels deep cannot be read at all, so its frame is Undecodable although it contains a
  // _requestID.
  struct Case {
    std::string text;
    K kind;
  } cases[] = {
      {frame(kReply, R"({"TAStatus":{"code":1}})"), K::MethodReply},
      {frame(R"({"_requestID":"42","Z":0,"_code":0,"Content-Type":"text/html; charset=utf-8"})", "{}"), K::MethodReply},
      {frame(R"({"_requestID":"42","Z":0,"_code":0,"Content-Type":"TEXT/HTML"})", "{}"), K::MethodReply},
      {frame(R"({"_c":"c","_t":"S","Z":0,"_code":0,"_time":"t"})", R"({"m":1})"), K::SystemNotice},
      {frame(kPush, R"({"domn":2,"_oxtp":0})"), K::FutOptOrderReport},
      {frame(kPush, R"({"domn":2,"_oxtp":30})"), K::FutOptOrderChangeReport},
      {frame(kPush, R"({"_oxtp":90})"), K::StockOrderReport},
      {frame(kPush, R"({"domn":"2","_oxtp":10})"), K::StockOrderReport},
      {frame(kPush, R"({"domn":null,"_oxtp":0})"), K::StockOrderReport},
      {frame(kPush, R"({"domn":1,"_oxtp":15})"), K::StockOrderChangeReport},
      {frame(kPush, R"({"domn":1,"_oxtp":20})"), K::StockOrderChangeReport},
      {frame(kPush, R"({"domn":1,"_oxtp":-1})"), K::StockOrderChangeReport},
      {frame(kPush, R"({"domn":-1,"_oxtp":0})"), K::FutOptOrderReport},
      {frame(kPush, R"({"domn":-0,"_oxtp":0})"), K::FutOptOrderReport},
      {frame(kPush, R"({"_oxtp":-0})"), K::StockOrderChangeReport},
      {frame(kPush, R"({"_oxtp":18446744073709551615})"), K::StockOrderChangeReport},
      {frame(kPush, R"({"_oxtp":0,"_oxtp":30,"domn":2})"), K::FutOptOrderChangeReport},
      {frame(kPush, R"( {"domn":2,"_oxtp":0} x)"), K::FutOptOrderReport},
      {frame(kFill, R"({"domn":1})"), K::StockFillReport},
      {frame(kFill, R"({"domn":2,"_oxtp":"x"})"), K::FutOptFillReport},
      {frame(kFill, R"([1,2])"), K::StockFillReport},
      {frame(R"({"_c":"c","_t":"P.NGCCALND","U":"u"})", R"([1,0,2,"M",3,null])"), K::CalendarNotice},
      {frame(R"({"_c":"c","_t":"P.XBFTXORD.X","U":"u"})", "{}"), K::OtherNotify},
      {frame(R"({"_c":"c","_t":"P.xbftxord","U":"u"})", "{}"), K::OtherNotify},
      {frame(R"({"_c":"c","_t":"P.","U":"u"})", "5"), K::OtherNotify},
      {frame("{}", R"({"a":1})"), K::Unrouted},
      {frame(R"({"_intf":"I","_oprn":"O"})", "null"), K::Unrouted},
      // undecodable frames
      {"", K::Undecodable},
      {"not json", K::Undecodable},
      {"{\"_requestID\":", K::Undecodable},
      {frame(R"({"_intf":5})", "{}"), K::Undecodable},
      {std::string(kReply), K::FailedReply},
      {frame(kReply, "{\"a\":"), K::FailedReply},
      {frame(kReply, "nope"), K::FailedReply},
      {frame(R"([null,"7",0,0,null,null,null,null])", "{}"), K::MethodReply},
      {frame(R"({"_requestID":"1","_requestID":"2","Z":0,"_code":0})", "{}"), K::MethodReply},
      // the call-id member name escaped, or its text elsewhere in a push's header
      {frame(R"({"\u005frequestID":"5","Z":0,"_code":0})", "{}"), K::MethodReply},
      {frame(R"({"_c":"\"_requestID\"","_t":"P.XBFTXORD","U":"u"})", R"({"_oxtp":0})"),
       K::StockOrderReport},
      {frame(R"({"_requestID":"9","Z":0,"_code":0,"v":)" + std::string(200, '[') +
                 std::string(200, ']') + "}",
             "{}"),
       K::Undecodable},
      {frame(kPush, "{\"a\":"), K::Undecodable},
      {std::string(kFill), K::Undecodable},
      {frame(R"({"_c":"c","_t":"NODOT","U":"u"})", "{}"), K::Undecodable},
      {frame(kPush, R"({"domn":1})"), K::Undecodable},
      {frame(kPush, R"({"_oxtp":0.0})"), K::Undecodable},
      {frame(kPush, R"({"_oxtp":"0"})"), K::Undecodable},
      {frame(kPush, R"([0])"), K::Undecodable},
      {frame(R"({"_c":"c","_t":"P.NGCCALND","U":"u"})", R"({"domn":1})"), K::Undecodable},
      {frame("[" + std::string(200, '[') , "]"), K::Undecodable},
  };
  for (const auto& c : cases) {
    auto m = decode_incoming_frame(c.text);
    // Names are compared instead of enum values so that a failure prints readable kinds.
    EXPECT_EQ(kind_name(m.kind), kind_name(c.kind)) << c.text << " reason: " << m.reason;
    if (m.kind == K::Undecodable) {
      EXPECT_FALSE(m.reason.empty());
    }
    // The I/O thread routes by the header alone, to the call this frame fails
    // or answers.
    const bool reply = m.kind == K::MethodReply || m.kind == K::FailedReply;
    // For frames that are not replies the lookup must find nothing, even when the text _requestID
    // occurs inside another member's value.
    EXPECT_EQ(reply_call_id(c.text), reply ? std::optional(m.call_id) : std::nullopt) << c.text;
    // The fast route of reports gives the same kind or leaves the frame here.
    json::FastDocument body;
    std::size_t at = 0;
    // An empty result is allowed here: it means the fast path declines and the full decoder has to
    // decide.
    if (auto fast = decode_report_fast(c.text, body, at)) {
      EXPECT_EQ(kind_name(*fast), kind_name(c.kind)) << c.text;
    }
  }
  // The loop above would also pass if the fast path declined every frame, so these calls require
  // it to accept plain reports.
  json::FastDocument body;
  std::size_t at = 0;
  EXPECT_EQ(decode_report_fast(frame(kFill, R"({"domn":2})"), body, at), K::FutOptFillReport);
  // The offset is where the body starts within the frame, which equals the header's length as
  // nothing stands between them.
  EXPECT_EQ(at, kFill.size());
  EXPECT_EQ(decode_report_fast(frame(kPush, R"({"_oxtp":10})"), body, at), K::StockOrderReport);
  // The document holds the body alone, without the header, and a later call replaces what an
  // earlier one left in it.
  EXPECT_EQ(dump(body.root()), R"({"_oxtp":10})");
}

// The status in this body has code 1, yet the frame is still a MethodReply: decoding does not
// judge the status, it passes the body on whole.
TEST(DecodeIncomingFrame, ReplyCarriesCallIdAndWholeBody) {
  const std::string body = R"({"TAStatus":{"code":1,"cause":"x"},"XBFTXORD":{"a":[1,2.5,"s"]}})";
  // White space before the header or between the two values is skipped, and text after the body is
  // ignored.
  for (const std::string& text : {frame(kReply, body), std::string(kReply) + " \n\t" + body + "  trailing",
                                  " " + std::string(kReply) + body}) {
    auto m = decode_incoming_frame(text);
    ASSERT_EQ(m.kind, K::MethodReply) << text;
    EXPECT_EQ(m.call_id, "42");
    EXPECT_EQ(m.body, J(body));
  }
  // The last of a repeated key counts, in the header and in the body.
  auto m = decode_incoming_frame(R"({"_requestID":"1","Z":0,"_code":0,"_requestID":"2"}{})");
  EXPECT_EQ(m.call_id, "2");
  auto p = decode_incoming_frame(frame(kPush, R"({"domn":1,"_oxtp":0,"domn":2})"));
  // If the first domn, 1, counted, this would be a StockOrderReport.
  EXPECT_EQ(p.kind, K::FutOptOrderReport);
}

// The content type must be exactly text/html. The Kinds table shows that "TEXT/HTML" and
// "text/html; charset=utf-8" are still ordinary replies.
TEST(DecodeIncomingFrame, HtmlReplyFailsItsCallWithoutReadingTheBody) {
  const std::string header = R"({"_requestID":"abc-9","Z":0,"_code":0,"Content-Type":"text/html"})";
  // The missing, the broken and the valid body must all give the same error, which shows that the
  // body plays no part.
  for (const std::string& text : {header, header + "<html>", header + "{}"}) {
    auto m = decode_incoming_frame(text);
    ASSERT_EQ(m.kind, K::FailedReply) << text;
    EXPECT_EQ(m.call_id, "abc-9");
    ASSERT_TRUE(m.error.has_value());
    EXPECT_EQ(m.error->kind, SK::ResponseProtocalError);
    // For this kind of error the text is the call id itself, not a message.
    EXPECT_EQ(m.error->err, "abc-9");
  }
}

// A reply header followed by no readable body names its call: the call fails
// with the parse error and why, instead of the frame being dropped.
TEST(DecodeIncomingFrame, UnreadableReplyBodyFailsItsCallWithTheReason) {
  // Each reason is looked for as a part of the message. In {"a":NaN} the N is the sixth character
  // of the body, so the expected column 6 shows that positions are counted from the start of the
  // body, not of the frame. The row with 129 brackets is one level over the limit of 128.
  struct Case {
    std::string body;
    std::string reason;
  } cases[] = {
      {"", "no JSON value"},
      {R"({"TAStatus":{"code":0)", "the text ends inside the JSON value"},
      {std::string(129, '[') + std::string(129, ']'), "JSON nested deeper than 128 levels"},
      // the parser's own account, without its exception tag
      {R"({"a":NaN})", "parse error at line 1, column 6: syntax error while parsing value - invalid literal"},
      {R"(["\ud800"])", "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
  };
  for (const auto& c : cases) {
    auto m = decode_incoming_frame(frame(kReply, c.body));
    ASSERT_EQ(m.kind, K::FailedReply) << c.body;
    EXPECT_EQ(m.call_id, "42");
    ASSERT_TRUE(m.error.has_value());
    EXPECT_EQ(m.error->kind, SK::ResponseParseError);
    // rfind with position 0 can match only at the start, so this tests for the prefix.
    EXPECT_EQ(m.error->err.rfind("reply body: ", 0), 0u) << m.error->err;
    EXPECT_NE(m.error->err.find(c.reason), std::string::npos) << m.error->err;
    EXPECT_EQ(m.error->err.find("[json.exception"), std::string::npos) << m.error->err;
  }
}

// The body is delivered as a parsed record, here from the object form with c15 left out. A body
// that lacks required fields makes the frame Undecodable instead, as a row in the Kinds table
// shows.
TEST(DecodeIncomingFrame, CalendarNoticeCarriesTheRecord) {
  auto m = decode_incoming_frame(
      R"({"_c":"c","_t":"P.NGCCALND","U":"u"}{"domn":1,"sbdm":0,"lino":2,"mark":"M","sess":3})");
  ASSERT_EQ(m.kind, K::CalendarNotice);
  // Checked before the record is used, because the calendar member is optional.
  ASSERT_TRUE(m.calendar.has_value());
  EXPECT_EQ(m.calendar->lino, 2);
}

}  // namespace
}  // namespace zelto::protocol
