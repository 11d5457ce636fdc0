#include "script/token_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "script/translator_texts.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Expressions are at most 255 bytes long, and so are their words.
constexpr std::size_t kMaxWordLength = 255;

// "A" to "z" in the code table, which takes in "[", "\", "]", "^", "_" and
// the back quote besides the Latin letters.
constexpr bool StartsWord(char c) { return c >= 'A' && c <= 'z'; }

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

// For each byte, its upper-case form when it may stand inside a word (the
// word-starting characters and the digits), else 0.
constexpr auto kWordFold = [] {
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    if (StartsWord(static_cast<char>(c)) || IsDigit(static_cast<char>(c))) table[c] = UpperChar(static_cast<char>(c));
  return table;
}();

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

void TokenReader::Start(std::string_view text, NameLookups* lookups) {
  lookups_ = lookups;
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

namespace {

// The Bool literals and the word operators, found by their upper-case
// spelling; words of other lengths are never looked at.
bool ReadKeyword(std::string_view upper, Token& token) {
  if (upper.size() < 2 || upper.size() > 5) return false;
  if (upper == "TRUE" || upper == "FALSE") {
    token.Kind = TokenKind::Literal;
    token.Literal = Value::OfBool(upper.size() == 4);
    return true;
  }
  for (const WordOperator& op : kWordOperators) {
    if (upper == op.Word) {
      token.Kind = TokenKind::Operator;
      token.Code = op.Code;
      return true;
    }
  }
  return false;
}

}  // namespace

void TokenReader::ReadWord() {
  // The word is folded to upper case and hashed as it is read, so that the
  // keywords and the symbol table are looked up without reading it again.
  // The translator's texts are at most 255 bytes long; a longer word (in a
  // longer text) is left to the symbol table's own folding.
  const std::size_t start = next_;
  const char* const first = text_.data() + start;
  const std::size_t room = std::min(text_.size() - start, kMaxWordLength);
  char upper[kMaxWordLength];
  std::size_t length = 0;
  std::size_t hash = SymbolTable::kHashSeed;
  for (; length < room; ++length) {
    const char folded = kWordFold[static_cast<unsigned char>(first[length])];
    if (folded == 0) break;
    upper[length] = folded;
    hash = SymbolTable::HashStep(hash, folded);
  }
  next_ = start + length;
  while (next_ < text_.size() && kWordFold[static_cast<unsigned char>(text_[next_])] != 0) ++next_;
  const std::string_view word = text_.substr(start, next_ - start);
  const std::string_view folded(upper, length);
  if (ReadKeyword(folded, token_)) return;
  Symbol* symbol = nullptr;
  if (word.size() <= kMaxWordLength) {
    symbol = symbols_.Find(SymbolTable::FoldedName{folded, hash});
    if (lookups_) lookups_->LookedUp(folded, hash, symbol);
  } else {
    symbol = symbols_.Find(word);
    if (lookups_) {
      const std::string long_upper = ToUpper(word);
      lookups_->LookedUp(long_upper, SymbolTable::NameHash(long_upper), symbol);
    }
  }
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

// The text goes straight into the token's literal, a run of characters
// between doubled quotes at a time.
void TokenReader::ReadString() {
  const char quote = text_[next_++];
  token_.Kind = TokenKind::Literal;
  token_.Literal = Value::OfString({});
  for (;;) {
    const std::size_t end = text_.find(quote, next_);
    if (end == std::string_view::npos) {
      next_ = text_.size();
      throw Error(std::string(kUnclosedLiteral));
    }
    const bool doubled = end + 1 < text_.size() && text_[end + 1] == quote;
    token_.Literal.AppendString(text_.substr(next_, end - next_ + (doubled ? 1 : 0)));
    next_ = end + 1;
    if (!doubled) return;
    ++next_;
  }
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
