#include "script/token_reader.h"

#include <charconv>
#include <string>

#include "script/translator_texts.h"
#include "shell/case_table.h"
#include "shell/error.h"

namespace arbolet {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "A" to "z" in the code table, which takes in "[", "\", "]", "^", "_" and
// the back quote besides the Latin letters.
bool StartsWord(char c) { return c >= 'A' && c <= 'z'; }

struct OperatorSign {
  std::string_view Sign;
  Operator Code;
};

// Two-character signs come first, so that "<=" is never read as "<".
constexpr OperatorSign kSigns[] = {
    {"++", Operator::Increment},      {"--", Operator::Decrement},
    {"+=", Operator::AddAssign},      {"-=", Operator::SubtractAssign},
    {"*=", Operator::MultiplyAssign}, {"/=", Operator::DivideAssign},
    {":=", Operator::Assign},         {"<>", Operator::NotEqual},
    {"<=", Operator::LessEqual},      {">=", Operator::GreaterEqual},
    {"+", Operator::Add},             {"-", Operator::Subtract},
    {"*", Operator::Multiply},        {"/", Operator::Divide},
    {"(", Operator::LeftParenthesis}, {")", Operator::RightParenthesis},
    {",", Operator::Comma},           {"=", Operator::Equal},
    {">", Operator::Greater},         {"<", Operator::Less},
};

struct WordOperator {
  std::string_view Word;
  Operator Code;
};

constexpr WordOperator kWordOperators[] = {
    {"AND", Operator::And},
    {"OR", Operator::Or},
    {"NOT", Operator::Not},
    {"XOR", Operator::Xor},
};

}  // namespace

void TokenReader::Start(std::string_view text) {
  text_ = text;
  next_ = 0;
  Advance();
}

void TokenReader::Advance() {
  token_.Entry = nullptr;
  while (next_ < text_.size() && text_[next_] == ' ') ++next_;
  if (next_ >= text_.size()) {
    token_.Kind = TokenKind::End;
    return;
  }
  const char c = text_[next_];
  if (IsDigit(c)) {
    ReadNumber();
  } else if (StartsWord(c)) {
    ReadWord();
  } else if (c == '"' || c == '\'') {
    ReadString();
  } else {
    ReadOperator();
  }
}

void TokenReader::ReadNumber() {
  const std::size_t start = next_;
  while (next_ < text_.size() && IsDigit(text_[next_])) ++next_;
  token_.Kind = TokenKind::Literal;
  if (next_ < text_.size() && text_[next_] == '.') {
    ++next_;
    while (next_ < text_.size() && IsDigit(text_[next_])) ++next_;
    // The literal's point is the decimal separator whatever the locale says.
    double number = 0.0;
    std::from_chars(text_.data() + start, text_.data() + next_, number);
    token_.Literal = Value::OfFloat(number);
    return;
  }
  std::int64_t number = 0;
  for (std::size_t i = start; i < next_; ++i) {
    number = number * 10 + (text_[i] - '0');
    if (number > INT32_MAX) {
      const std::string digits(text_.substr(start, next_ - start));
      throw ConvertError("'" + digits + "'" + std::string(kNotAValidInteger));
    }
  }
  token_.Literal = Value::OfInteger(static_cast<std::int32_t>(number));
}

void TokenReader::ReadWord() {
  const std::size_t start = next_;
  while (next_ < text_.size() && (StartsWord(text_[next_]) || IsDigit(text_[next_]))) ++next_;
  const std::string_view word = text_.substr(start, next_ - start);
  if (SameText(word, "TRUE") || SameText(word, "FALSE")) {
    token_.Kind = TokenKind::Literal;
    token_.Literal = Value::OfBool(word.size() == 4);
    return;
  }
  for (const WordOperator& op : kWordOperators) {
    if (SameText(word, op.Word)) {
      token_.Kind = TokenKind::Operator;
      token_.Code = op.Code;
      return;
    }
  }
  Symbol* symbol = symbols_.Find(word);
  if (!symbol) throw Error(std::string(kUnknownIdentifier) + "\"" + std::string(word) + "\"");
  token_.Entry = symbol;
  if (symbol->Kind == SymbolKind::Variable) {
    token_.Kind = TokenKind::Variable;
    return;
  }
  while (next_ < text_.size() && text_[next_] == ' ') ++next_;
  if (next_ >= text_.size() || text_[next_] != '(') throw Error(std::string(kBadFunctionCall));
  ++next_;
  token_.Kind = TokenKind::FunctionCall;
}

void TokenReader::ReadString() {
  const char quote = text_[next_++];
  ShortText text;
  for (;;) {
    if (next_ >= text_.size()) throw Error(std::string(kUnclosedLiteral));
    const char c = text_[next_++];
    if (c == quote) {
      if (next_ < text_.size() && text_[next_] == quote) {
        ++next_;
      } else {
        break;
      }
    }
    text.Append(c);
  }
  token_.Kind = TokenKind::Literal;
  token_.Literal = Value::OfString(text.View());
}

void TokenReader::ReadOperator() {
  const std::string_view rest = text_.substr(next_);
  for (const OperatorSign& sign : kSigns) {
    if (rest.starts_with(sign.Sign)) {
      next_ += sign.Sign.size();
      token_.Kind = TokenKind::Operator;
      token_.Code = sign.Code;
      return;
    }
  }
  throw Error(std::string(kUnknownOperator));
}

}  // namespace arbolet
