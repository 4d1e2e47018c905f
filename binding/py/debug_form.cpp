#include "binding/py/debug_form.h"

#include <cstdio>

#include "binding/py/ref.h"

namespace zelto::py {
namespace {

// Code points of the Grapheme_Extend property that are not marks (Mn / Me).
bool other_grapheme_extend(std::uint32_t c) {
  switch (c) {
    case 0x09BE: case 0x09D7: case 0x0B3E: case 0x0B57: case 0x0BBE: case 0x0BD7:
    case 0x0CC2: case 0x0CD5: case 0x0CD6: case 0x0D3E: case 0x0D57: case 0x0DCF:
    case 0x0DDF: case 0x1B35: case 0x200C: case 0x302E: case 0x302F: case 0xFF9E:
    case 0xFF9F: case 0x1133E: case 0x11357: case 0x114B0: case 0x114BD: case 0x115AF:
    case 0x11930: case 0x1D165:
      return true;
    default:
      return (c >= 0x1D16E && c <= 0x1D172) || (c >= 0xE0020 && c <= 0xE007F);
  }
}

// Non-ASCII characters are classified with the interpreter's Unicode database:
// str.isprintable() refuses exactly the control, format, separator (other than
// the ASCII space), private-use, surrogate and unassigned characters.
bool needs_escape(std::uint32_t c) {
  Ref ch = Ref::steal(PyUnicode_FromOrdinal(static_cast<int>(c)));
  if (!ch) {
    PyErr_Clear();
    return true;
  }
  Ref printable = Ref::steal(PyObject_CallMethod(ch.get(), "isprintable", nullptr));
  if (!printable || printable.get() != Py_True) {
    PyErr_Clear();
    return true;
  }
  if (other_grapheme_extend(c)) return true;
  // A plain static (no initialisation guard): the import may release the
  // interpreter lock, and a guard held across that could deadlock.
  static PyObject* unicodedata = nullptr;
  if (unicodedata == nullptr) unicodedata = PyImport_ImportModule("unicodedata");
  if (unicodedata == nullptr) {
    PyErr_Clear();
    return false;
  }
  Ref category = Ref::steal(PyObject_CallMethod(unicodedata, "category", "O", ch.get()));
  if (!category) {
    PyErr_Clear();
    return false;
  }
  return PyUnicode_CompareWithASCIIString(category.get(), "Mn") == 0 ||
         PyUnicode_CompareWithASCIIString(category.get(), "Me") == 0;
}

// Decodes one UTF-8 sequence at s[i]; texts here come from Python str objects,
// so they are well formed.
std::uint32_t decode(const std::string& s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 0; k < extra && i + 1 < s.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(s[++i]) & 0x3F);
  }
  ++i;
  return c;
}

}  // namespace

std::string quoted_text(const std::string& s) {
  std::string out = "\"";
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    std::uint32_t c = decode(s, i);
    switch (c) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case 0: out += "\\0"; continue;
      default: break;
    }
    bool escape = c < 0x80 ? (c < 0x20 || c == 0x7F) : needs_escape(c);
    if (escape) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
      out += buf;
    } else {
      out.append(s, start, i - start);
    }
  }
  return out + "\"";
}

DebugForm& DebugForm::raw(const char* field, const std::string& value) {
  out_ += "    ";
  out_ += field;
  out_ += ": ";
  out_ += value;
  out_ += ",\n";
  return *this;
}

}  // namespace zelto::py
