/*
 * Exercises the symbol table through its public calls: creating, finding, storing, dropping and
 * replacing entries, and the exact text of the errors. Each test builds its own table, so no entry
 * carries over and the tests may run in any order. ErrorOf gives the message of a failing call for
 * comparison, and several tests then look the name up again to see what the failure left behind.
 */
#include "script/symbol_table.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp866_literal.h"
#include "text/error.h"
#include "text/test_error_text.h"

namespace arbolet {
namespace {

// The "p" in "пеpеменная", as in the CreateFunction texts below, is the Latin letter. Whole
// messages are compared, so retyping these words entirely in Cyrillic makes the tests fail.
constexpr std::string_view kSetVar = "SetVar: пеpеменная "_oem;
constexpr std::string_view kNotExists = " не существует"_oem;
constexpr std::string_view kExists = " уже существует"_oem;
constexpr std::string_view kWrongType = " не того типа"_oem;
constexpr std::string_view kTooMany = "CreateFunction: слишком много фоpмальных паpаметpов"_oem;
constexpr std::string_view kUnknownType = "CreateFunction: неизвестный тип фоpмального паpаметpа"_oem;

using testing_support::ErrorOf;

// Fills the routine parameter wherever a test needs a function. These tests never call it, so it
// need not match the signatures and result types it is registered with; called with no arguments,
// args[0] would have no element to read.
Value Twice(std::span<const Value> args) { return Value::OfInteger(args[0].Integer() * 2); }

TEST(SymbolTable, NewVariablesHoldTheirTypesZero) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "i");
  table.CreateVar(ValueType::Float, "f");
  table.CreateVar(ValueType::Bool, "b");
  table.CreateVar(ValueType::String, "s");
  EXPECT_EQ(table.Find("i")->Stored.Type(), ValueType::Integer);
  EXPECT_EQ(table.Find("i")->Stored.Integer(), 0);
  EXPECT_EQ(table.Find("f")->Stored.Type(), ValueType::Float);
  EXPECT_EQ(table.Find("f")->Stored.Float(), 0.0);
  EXPECT_EQ(table.Find("b")->Stored.Type(), ValueType::Bool);
  EXPECT_FALSE(table.Find("b")->Stored.Bool());
  EXPECT_EQ(table.Find("s")->Stored.Type(), ValueType::String);
  EXPECT_EQ(table.Find("s")->Stored.String(), "");
  EXPECT_EQ(table.Find("s")->Kind, SymbolKind::Variable);
  // The name was created as "s": entries keep the folded spelling, not the caller's.
  EXPECT_EQ(table.Find("s")->Name, "S");
}

// Loops create and drop their variables once per area and file: the table
// must keep finding every entry through growth and through the marks that
// removals leave, and an entry must stay where it is while it lives.
TEST(SymbolTable, EntriesSurviveGrowthAndRemovals) {
  SymbolTable table;
  const auto name = [](int i) { return "Var" + std::to_string(i); };
  table.CreateVar(ValueType::Integer, "Kept");
  Symbol* const kept = table.Find("kept");
  // With "Kept" this makes 2001 entries, so the table doubles from 64 slots up to 4096, the first
  // size at least twice that count.
  for (int i = 0; i < 2000; ++i) table.CreateVar(ValueType::Integer, name(i));
  // Leaves 1000 marks among the 1001 remaining entries, which lookups must pass over.
  for (int i = 0; i < 2000; i += 2) table.DropVar(name(i));
  for (int round = 0; round < 300; ++round) {
    table.CreateVar(ValueType::String, "Loop" + std::to_string(round % 7));
    // From round 5 on the name is taken, so each call erases the old function before inserting the
    // new one.
    table.CreateFunction("F" + std::to_string(round % 5), ValueType::Integer, "I", Twice);
    table.DropVar("Loop" + std::to_string(round % 7));
  }
  // Equal pointers show that growth moved only the owning pointers, not the symbol itself.
  EXPECT_EQ(table.Find("KEPT"), kept);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(table.Find(name(i)) != nullptr, i % 2 == 1) << name(i);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table.Find("f" + std::to_string(i))->Kind, SymbolKind::Function);
  EXPECT_EQ(table.Find("Loop0"), nullptr);
  // Bool instead of Integer, so that finding a stale entry under a re-created name would show.
  for (int i = 0; i < 2000; i += 2) table.CreateVar(ValueType::Bool, name(i));
  EXPECT_EQ(table.Find(name(1000))->Stored.Type(), ValueType::Bool);
  EXPECT_EQ(table.Find(name(1001))->Stored.Type(), ValueType::Integer);
}

TEST(SymbolTable, NamesIgnoreLetterCaseCyrillicIncluded) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "AreaName");
  table.CreateVar(ValueType::Integer, "имя"_oem);
  EXPECT_NE(table.Find("AREANAME"), nullptr);
  EXPECT_NE(table.Find("areaname"), nullptr);
  EXPECT_NE(table.Find("ИМЯ"_oem), nullptr);
  // A stored name must match in full; "Area" is only the start of "AreaName".
  EXPECT_EQ(table.Find("Area"), nullptr);
}

TEST(SymbolTable, ATakenNameCannotBeCreatedAgain) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "count");
  table.CreateFunction("Pad", ValueType::String, "SI", Twice);
  // The message quotes the name as the caller spelled it, "Count", though the entry is stored as
  // "COUNT".
  EXPECT_EQ(ErrorOf([&] { table.CreateVar(ValueType::String, "Count"); }),
            "CreateVar: \"Count\"" + std::string(kExists));
  EXPECT_EQ(ErrorOf([&] { table.CreateVar(ValueType::Integer, "pad"); }),
            "CreateVar: \"pad\"" + std::string(kExists));
  EXPECT_EQ(table.Find("count")->Stored.Type(), ValueType::Integer);
}

TEST(SymbolTable, DropVarRemovesOnlyVariables) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "n");
  table.CreateFunction("f", ValueType::Integer, "I", Twice);
  table.DropVar("N");
  EXPECT_EQ(table.Find("n"), nullptr);
  EXPECT_EQ(ErrorOf([&] { table.DropVar("n"); }), "DropVar: \"n\"" + std::string(kNotExists));
  EXPECT_EQ(ErrorOf([&] { table.DropVar("F"); }), "DropVar: \"F\"" + std::string(kNotExists));
  EXPECT_NE(table.Find("f"), nullptr);
  table.CreateVar(ValueType::String, "n");
  EXPECT_EQ(table.Find("n")->Stored.Type(), ValueType::String);
}

TEST(SymbolTable, SetVarStoresAValueOfTheVariablesType) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "i");
  table.CreateVar(ValueType::Float, "f");
  table.CreateVar(ValueType::Bool, "b");
  table.CreateVar(ValueType::String, "s");
  table.SetVar("I", -5);
  table.SetVar("f", 0.25);
  table.SetVar("b", true);
  // The const char* overload takes this call. Without it the pointer would convert to bool, a
  // standard conversion that C++ prefers to building a string_view.
  table.SetVar("s", "text");
  EXPECT_EQ(table.Find("i")->Stored.Integer(), -5);
  EXPECT_EQ(table.Find("f")->Stored.Float(), 0.25);
  EXPECT_TRUE(table.Find("b")->Stored.Bool());
  EXPECT_EQ(table.Find("s")->Stored.String(), "text");
  table.SetVar("s", std::string(300, 'x'));
  EXPECT_EQ(table.Find("s")->Stored.String(), std::string(255, 'x'));
  EXPECT_EQ(table.Find("s")->Stored.Variable(), nullptr);
}

TEST(SymbolTable, SetVarMakesNoConversion) {
  SymbolTable table;
  table.CreateVar(ValueType::Float, "f");
  table.CreateVar(ValueType::String, "s");
  table.CreateFunction("g", ValueType::Integer, "", Twice);
  const std::string wrong_type = std::string(kWrongType);
  // The literal 1 is an int and becomes an Integer value, which is not widened for a Float
  // variable; 1.0 would be accepted.
  EXPECT_EQ(ErrorOf([&] { table.SetVar("f", 1); }), std::string(kSetVar) + "\"f\"" + wrong_type);
  EXPECT_EQ(ErrorOf([&] { table.SetVar("S", true); }), std::string(kSetVar) + "\"S\"" + wrong_type);
  EXPECT_EQ(ErrorOf([&] { table.SetVar("f", "1.5"); }), std::string(kSetVar) + "\"f\"" + wrong_type);
  EXPECT_EQ(ErrorOf([&] { table.SetVar("q", 1); }),
            std::string(kSetVar) + "\"q\"" + std::string(kNotExists));
  EXPECT_EQ(ErrorOf([&] { table.SetVar("g", 1); }),
            std::string(kSetVar) + "\"g\"" + std::string(kNotExists));
  // Store checks the type before it assigns, so the refused calls left the zero in place.
  EXPECT_EQ(table.Find("f")->Stored.Float(), 0.0);
}

TEST(SymbolTable, CreateFunctionUpperCasesTheSignature) {
  SymbolTable table;
  table.CreateFunction("Pad", ValueType::String, "si", Twice);
  const Symbol* pad = table.Find("pad");
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->Kind, SymbolKind::Function);
  EXPECT_EQ(pad->Signature, "SI");
  EXPECT_EQ(pad->ResultType, ValueType::String);
  // Ten letters is exactly kMaxParameters, the longest signature accepted.
  table.CreateFunction("Ten", ValueType::Integer, "IFBSIFBSIF", Twice);
  EXPECT_EQ(table.Find("ten")->Signature, "IFBSIFBSIF");
}

TEST(SymbolTable, CreateFunctionReplacesAnyEntryOfThatName) {
  SymbolTable table;
  table.CreateVar(ValueType::Integer, "n");
  table.CreateFunction("N", ValueType::Bool, "", Twice);
  EXPECT_EQ(table.Find("n")->Kind, SymbolKind::Function);
  table.CreateFunction("n", ValueType::Float, "F", Twice);
  EXPECT_EQ(table.Find("n")->ResultType, ValueType::Float);
  EXPECT_EQ(table.Find("n")->Signature, "F");
}

TEST(SymbolTable, CreateFunctionRefusesBadSignatures) {
  SymbolTable table;
  EXPECT_EQ(ErrorOf([&] { table.CreateFunction("f", ValueType::Integer, "IIIIIIIIIII", Twice); }),
            kTooMany);
  // A valid first letter does not end the check: the X after it is still found.
  EXPECT_EQ(ErrorOf([&] { table.CreateFunction("f", ValueType::Integer, "IX", Twice); }),
            kUnknownType);
  EXPECT_EQ(ErrorOf([&] { table.CreateFunction("f", ValueType::Integer, "C", Twice); }),
            kUnknownType);
  EXPECT_EQ(table.Find("f"), nullptr);
  // The old entry goes even when the new signature is refused.
  table.CreateVar(ValueType::Integer, "g");
  EXPECT_THROW(table.CreateFunction("g", ValueType::Integer, "Z", Twice), Error);
  EXPECT_EQ(table.Find("g"), nullptr);
}

}  // namespace
}  // namespace arbolet
