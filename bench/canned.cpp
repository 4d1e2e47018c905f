#include "bench/canned.h"

namespace zelto::bench {
namespace {

constexpr std::string_view kStatusOk =
    R"("TAStatus":{"date":"20240105","time":"090000","code":0,"count":1,"cause":"","erro":"0"})";

// Login reply body: the person's record and one usable stock and one usable
// futures/options account (address registered for the direct-access login too).
constexpr std::string_view kLoginBody =
    R"({"TAStatus":{"date":"20240105","time":"090000","code":0,"count":1,"cause":"","erro":"0"},)"
    R"("XPSAUTHN":{"ptid":"A123456789","lmor":"bench//127.0.0.1","ausq":1},)"
    R"("XPPPARTYS":{"XPPPARTYS":[)"
    R"({"comp":6460,"ptid":"1234567","domn":1,"mode":0,"chmm_21":"127.0.0.1","chst_25":0,"name":"Bench Trader"},)"
    R"({"comp":6460,"ptid":"7654321","domn":2,"mode":0,"chmm_21":"127.0.0.1","chst_25":0,"name":"Bench Trader"}]}})";

// Order reply body: one accepted stock order record (a limit buy of 1000 shares
// of 2330 at 500, nothing filled yet).
constexpr std::string_view kOrderBody =
    R"({"TASystem":{"oprn":"SetXBFTXOrd"},)"
    R"("TAStatus":{"date":"20240105","time":"090000","code":0,"count":1,"cause":"","erro":"0"},)"
    R"("XBFTXORD":{"_oxtp":0,"asty":1,"comm":"A0001","comp":6460,"date":"20240105","domn":1,)"
    R"("lino":0,"losh":1,"sett":"1234567","symb":"2330","ttov":1000,"ttor":500.0,"ttpt":0,)"
    R"("ttst":10,"tttm":"090000123","txcn":0,"txem":0,"txex":0,"txpr":500.0,"txpt":0,)"
    R"("txse":"00001","txsh":1000,"txst":0,"txtm":"090000123","txtr":0,"txun":1000,)"
    R"("txvp":500.0,"txvs":1000}})";

// The futures/options symbol lists loaded after a login: empty.
constexpr std::string_view kSymbolListBody =
    R"({"TAStatus":{"date":"20240105","time":"090000","code":0,"count":0,"cause":"","erro":"0"},)"
    R"("NFOMACOMS":{"NFOMACOMS":[]}})";

// The order-results body, when set_order_results made one.
std::string g_order_results_body;

void skip_ws(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
}

// At an opening quote: moves past the closing quote and gives the raw contents.
bool scan_string(std::string_view s, std::size_t& i, std::string_view& raw) {
  if (i >= s.size() || s[i] != '"') return false;
  const std::size_t start = ++i;
  while (i < s.size()) {
    if (s[i] == '\\') {
      i += 2;
    } else if (s[i] == '"') {
      raw = s.substr(start, i - start);
      ++i;
      return true;
    } else {
      ++i;
    }
  }
  return false;
}

// Skips one JSON value that is not a string (number, literal, array, object).
bool skip_value(std::string_view s, std::size_t& i) {
  int depth = 0;
  std::string_view unused;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      if (!scan_string(s, i, unused)) return false;
      if (depth == 0) return true;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return true;  // end of the enclosing object: value ended
      if (--depth == 0) {
        ++i;
        return true;
      }
    } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
      return true;
    }
    ++i;
  }
  return depth == 0;
}

}  // namespace

bool scan_request_header(std::string_view s, RequestHeader& out) {
  out = {};
  std::size_t i = 0;
  skip_ws(s, i);
  if (i >= s.size() || s[i] != '{') return false;
  ++i;
  bool have_id = false;
  for (;;) {
    skip_ws(s, i);
    if (i < s.size() && s[i] == '}') return have_id;
    std::string_view key;
    if (!scan_string(s, i, key)) return false;
    skip_ws(s, i);
    if (i >= s.size() || s[i] != ':') return false;
    ++i;
    skip_ws(s, i);
    if (i < s.size() && s[i] == '"') {
      std::string_view value;
      if (!scan_string(s, i, value)) return false;
      if (key == "_requestID") {
        out.request_id = value;
        have_id = true;
      } else if (key == "_oprn") {
        out.oprn = value;
      }
    } else {
      if (key == "_requestID") return false;  // the call id must be a string
      if (!skip_value(s, i)) return false;
    }
    skip_ws(s, i);
    if (i >= s.size()) return false;
    if (s[i] == ',') {
      ++i;
    } else if (s[i] != '}') {
      return false;
    }
  }
}

void set_order_results(std::size_t count) {
  std::string& body = g_order_results_body;
  body = R"({"TASystem":{"oprn":"GetXBFTXOrd"},)";
  body += R"("TAStatus":{"date":"20240105","time":"090000","code":0,"count":)";
  body += std::to_string(count);
  body += R"(,"cause":"","erro":"0"},"XBFTXORDS":{"XBFTXORDS":[)";
  const std::string_view record = kOrderBody.substr(kOrderBody.find(R"("XBFTXORD":)") + 11);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) body += ',';
    std::string one(record.substr(0, record.size() - 1));  // without the body's closing brace
    const std::string seq = std::to_string(100000 + i);
    one.replace(one.find(R"("txse":"00001")"), 14, R"("txse":")" + seq + "\"");
    body += one;
  }
  body += "]}}";
}

void write_canned_reply(const RequestHeader& header, std::string& out) {
  std::string_view body;
  if (header.oprn == "GetXBFTXOrd" && !g_order_results_body.empty()) {
    body = g_order_results_body;
  } else if (header.oprn == "SetXBFTXOrd") {
    body = kOrderBody;
  } else if (header.oprn == "AthMFAAUTHN" || header.oprn == "AthPWDAUTHN") {
    body = kLoginBody;
  } else if (header.oprn == "GetNFOMacomExt") {
    body = kSymbolListBody;
  }
  out.clear();
  out.append(R"({"_oprn":")").append(header.oprn);
  out.append(R"(","_requestID":")").append(header.request_id);
  out.append(R"(","Z":0,"_code":0})");
  if (!body.empty()) {
    out.append(body);
  } else {
    // Any other operation: a plain successful status.
    out.append("{").append(kStatusOk).append("}");
  }
}

}  // namespace zelto::bench
