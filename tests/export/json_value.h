// A small JSON reader for the tests: the whole document as a tree of
// values, numbers kept as their text beside the double they read as, so a
// test can check both. Throws std::runtime_error on text that is not JSON.
#pragma once

#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slab::testing {

struct JsonValue {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;  // a string's value, or a number as written
  std::vector<JsonValue> items;
  // An object's members in document order: keys[k] names values[k] (two
  // vectors, as a pair cannot hold the type being defined).
  std::vector<std::string> keys;
  std::vector<JsonValue> values;

  bool isNull() const { return kind == Kind::kNull; }
  const JsonValue& operator[](std::string_view key) const {
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (keys[k] == key) return values[k];
    }
    throw std::runtime_error("no key " + std::string(key));
  }
  const JsonValue& operator[](std::size_t index) const { return items.at(index); }
  bool has(std::string_view key) const {
    for (const std::string& name : keys) {
      if (name == key) return true;
    }
    return false;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  JsonValue document() {
    JsonValue value = read();
    skip();
    if (at_ != text_.size()) fail("text after the document");
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(at_));
  }
  void skip() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool take(char c) {
    skip();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected '") + c + "'");
  }
  bool word(std::string_view w) {
    if (text_.substr(at_, w.size()) != w) return false;
    at_ += w.size();
    return true;
  }

  JsonValue read() {
    skip();
    if (at_ >= text_.size()) fail("unexpected end");
    JsonValue v;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      v.kind = JsonValue::Kind::kObject;
      if (take('}')) return v;
      do {
        skip();
        v.keys.push_back(readString());
        expect(':');
        v.values.push_back(read());
      } while (take(','));
      expect('}');
    } else if (c == '[') {
      ++at_;
      v.kind = JsonValue::Kind::kArray;
      if (take(']')) return v;
      do {
        v.items.push_back(read());
      } while (take(','));
      expect(']');
    } else if (c == '"') {
      v.kind = JsonValue::Kind::kString;
      v.text = readString();
    } else if (word("null")) {
      v.kind = JsonValue::Kind::kNull;
    } else if (word("true") || word("false")) {
      v.kind = JsonValue::Kind::kBool;
      v.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
    } else {
      v.kind = JsonValue::Kind::kNumber;
      const std::size_t start = at_;
      while (at_ < text_.size() &&
             std::string_view("+-0123456789.eE").find(text_[at_]) != std::string_view::npos) {
        ++at_;
      }
      v.text = std::string(text_.substr(start, at_ - start));
      const auto [end, error] =
          std::from_chars(v.text.data(), v.text.data() + v.text.size(), v.number);
      if (v.text.empty() || error != std::errc() || end != v.text.data() + v.text.size()) {
        fail("bad number '" + v.text + "'");
      }
    }
    return v;
  }

  std::string readString() {
    if (at_ >= text_.size() || text_[at_] != '"') fail("expected a string");
    ++at_;
    std::string s;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (static_cast<unsigned char>(c) < 0x20) fail("raw control character in a string");
      if (c != '\\') {
        s += c;
        continue;
      }
      if (at_ >= text_.size()) fail("unexpected end in an escape");
      c = text_[at_++];
      switch (c) {
        case 'n':
          s += '\n';
          break;
        case 'r':
          s += '\r';
          break;
        case 't':
          s += '\t';
          break;
        case 'b':
          s += '\b';
          break;
        case 'f':
          s += '\f';
          break;
        case 'u': {
          const unsigned code = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
          at_ += 4;
          if (code >= 0x80) fail("the writer escapes only control characters");
          s += static_cast<char>(code);
          break;
        }
        default:
          s += c;
      }
    }
    if (at_ >= text_.size()) fail("unterminated string");
    ++at_;
    return s;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

inline JsonValue parseJson(std::string_view text) { return JsonReader(text).document(); }

}  // namespace slab::testing
