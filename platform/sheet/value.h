#pragma once
// A cell value: empty, number, text, boolean or error. Errors are values that
// flow through formulas; nothing in the engine throws.
#include <QString>
#include <cstdint>

namespace sheet {

// The seven error values, in the order the file format numbers them.
enum class ErrorCode : uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

enum class ValueType : uint8_t { Empty, Number, Text, Boolean, Error };

class Value {
 public:
  Value() = default;
  static Value number(double x) { Value v; v.type_ = ValueType::Number; v.number_ = x; return v; }
  static Value text(QString s) { Value v; v.type_ = ValueType::Text; v.text_ = std::move(s); return v; }
  static Value boolean(bool b) { Value v; v.type_ = ValueType::Boolean; v.number_ = b ? 1 : 0; return v; }
  static Value error(ErrorCode e) { Value v; v.type_ = ValueType::Error; v.error_ = e; return v; }

  ValueType type() const { return type_; }
  bool isEmpty() const { return type_ == ValueType::Empty; }
  bool isNumber() const { return type_ == ValueType::Number; }
  bool isText() const { return type_ == ValueType::Text; }
  bool isBoolean() const { return type_ == ValueType::Boolean; }
  bool isError() const { return type_ == ValueType::Error; }

  // REQUIRES the matching type (number for asNumber, and so on); a boolean's
  // asNumber is 1 or 0.
  double asNumber() const { return number_; }
  const QString& asText() const { return text_; }
  bool asBoolean() const { return number_ != 0; }
  ErrorCode asError() const { return error_; }

  bool operator==(const Value& o) const {
    if (type_ != o.type_) return false;
    switch (type_) {
      case ValueType::Empty: return true;
      case ValueType::Number:
      case ValueType::Boolean: return number_ == o.number_;
      case ValueType::Text: return text_ == o.text_;
      case ValueType::Error: return error_ == o.error_;
    }
    return false;
  }

 private:
  ValueType type_ = ValueType::Empty;
  ErrorCode error_ = ErrorCode::Null;
  double number_ = 0;
  QString text_;
};

// Name of a value type as larventa-tool prints it: number, text, boolean, error, empty.
const char* typeName(ValueType type);

}  // namespace sheet
