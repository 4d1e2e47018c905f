#pragma once
// A small writer of the printed record forms, used by core/vocab/printed.cpp.
//
// One-line:  Name { a: 1, b: "x", c: Some("y") }
// Pretty:    Name {\n    a: 1,\n    b: "x",\n    c: Some(\n        "y",\n    ),\n}
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/vocab/enum_table.h"

namespace zelto::vocab::print {

// Appends the quoted form of a text (util::append_debug_quoted): " \ tab CR LF NUL as \" \\ \t \r \n \0,
// other non-printable and combining characters as \u{hex}, everything else unchanged.
void append_quoted(std::string& out, std::string_view text);

class RecordPrinter {
 public:
  RecordPrinter(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  // Writes a record: its name, then the fields that `body` writes.
  template <class F>
  void record(std::string_view name, F&& body) {
    out_ += name;
    const bool saved_first = first_;
    first_ = true;
    if (pretty_) {
      out_ += " {\n";
      ++depth_;
      body();
      --depth_;
      indent();
      out_ += '}';
    } else {
      out_ += " { ";
      body();
      out_ += " }";
    }
    first_ = saved_first;
  }

  // One field whose value `write` writes.
  template <class F>
  void field(std::string_view name, F&& write) {
    if (pretty_) {
      indent();
    } else if (!first_) {
      out_ += ", ";
    }
    first_ = false;
    out_ += name;
    out_ += ": ";
    write();
    if (pretty_) out_ += ",\n";
  }

  void text(std::string_view t) { append_quoted(out_, t); }
  void integer(std::int64_t v) { out_ += std::to_string(v); }
  template <VocabEnum E>
  void enumeration(E e) {
    out_ += log_text(e);
  }

  // Some(...) around a present value (the standard form), None when absent.
  template <class T, class F>
  void some(const std::optional<T>& v, F&& write) {
    if (!v) {
      out_ += "None";
      return;
    }
    if (pretty_) {
      out_ += "Some(\n";
      ++depth_;
      indent();
      write(*v);
      out_ += ",\n";
      --depth_;
      indent();
      out_ += ')';
    } else {
      out_ += "Some(";
      write(*v);
      out_ += ')';
    }
  }

  // The present value alone, None when absent.
  template <class T, class F>
  void bare(const std::optional<T>& v, F&& write) {
    if (v) {
      write(*v);
    } else {
      out_ += "None";
    }
  }

 private:
  void indent() { out_.append(static_cast<std::size_t>(depth_) * 4, ' '); }

  std::string& out_;
  bool pretty_;
  int depth_ = 0;
  bool first_ = true;
};

}  // namespace zelto::vocab::print
