#include "script/token_reader.h"

#include <charconv>
#include <optional>
#include <string>

#include "script/translator_texts.h"
#include "shell/case_table.h"
#include "shell/error.h"

namespace arbolet {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expressions are at most 255 bytes long, and so are their words.
constexpr std::size_t kMaxWordLength = 255;

// "A" to "z" in the code table, which takes in "[", "\", "]", "^", "_" and
// the back quote besides the Latin letters.
bool StartsWord(char c) { return c >= 'A' && c <= 'z'; }

// Signs of two characters are looked for first, so that "<=" is never read
// as "<" followed by "=".
std::optional<Operator> TwoCharacterSign(char c, char d) {
  switch (c) {
    case '+':
      if (d == '+') return Operator::Increment;
      if (d == '=') return Operator::AddAssign;
      break;
    case '-':
      if (d == '-') return Operator::Decrement;
      if (d == '=') return Operator::SubtractAssign;
      break;
    case '*':
      if (d == '=') return Operator::MultiplyAssign;
      break;
    case '/':
      if (d == '=') return Operator::DivideAssign;
      break;
    case ':':
      if (d == '=') return Operator::Assign;
      break;
    case '<':
      if (d == '>') return Operator::NotEqual;
      if (d == '=') return Operator::LessEqual;
      break;
    case '>':
      if (d == '=') return Operator::GreaterEqual;
      break;
  }
  return std::nullopt;
}

std::optional<Operator> OneCharacterSign(char c) {
  switch (c) {
    case '+': return Operator::Add;
    case '-': return Operator::Subtract;
    case '*': return Operator::Multiply;
    case '/': return Operator::Divide;
    case '(': return Operator::LeftParenthesis;
    case ')': return Operator::RightParenthesis;
    case ',': return Operator::Comma;
    case '=': return Operator::Equal;
    case '>': return Operator::Greater;
    case '<': return Operator::Less;
  }
  return std::nullopt;
}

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
  // The word is folded to upper case and hashed as it is read, so that the
  // keywords and the symbol table are looked up without reading it again.
  const std::size_t start = next_;
  char upper[kMaxWordLength];
  std::size_t length = 0;
  std::size_t hash = SymbolTable::kHashSeed;
  while (next_ < text_.size() && (StartsWord(text_[next_]) || IsDigit(text_[next_]))) {
    const char folded = UpperChar(text_[next_++]);
    if (length < kMaxWordLength) upper[length++] = folded;
    hash = SymbolTable::HashStep(hash, folded);
  }
  const std::string_view word = text_.substr(start, next_ - start);
  const std::string_view folded(upper, length);
  if (folded == "TRUE" || folded == "FALSE") {
    token_.Kind = TokenKind::Literal;
    token_.Literal = Value::OfBool(word.size() == 4);
    return;
  }
  for (const WordOperator& op : kWordOperators) {
    if (folded == op.Word) {
      token_.Kind = TokenKind::Operator;
      token_.Code = op.Code;
      return;
    }
  }
  Symbol* symbol = word.size() <= kMaxWordLength ? symbols_.Find(SymbolTable::FoldedName{folded, hash})
                                                 : symbols_.Find(word);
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
  const char c = text_[next_];
  const char d = next_ + 1 < text_.size() ? text_[next_ + 1] : '\0';
  std::size_t length = 2;
  std::optional<Operator> code = TwoCharacterSign(c, d);
  if (!code) {
    length = 1;
    code = OneCharacterSign(c);
  }
  if (!code) throw Error(std::string(kUnknownOperator));
  next_ += length;
  token_.Kind = TokenKind::Operator;
  token_.Code = *code;
}

}  // namespace arbolet
