#pragma once
// The functions every script may call: filling and cutting texts, numbers
// as text, the short size form, a random number, the wildcard match, a text
// made safe inside HTML and the next description line of the current file
// entry. Results longer than 255 characters are cut to 255.
//
// HtmlStr(S) gives S with &, <, >, " and ' written as the character
// references &amp; &lt; &gt; &quot; &#39;, so that a text from a file
// name or a description is text on a web page, inside an element or an
// attribute value in either quote, never markup. Every other byte stays
// as it is (the page declares the code page the list is written in). A
// reference that would not fit whole in 255 characters is left out with
// the rest of the text, so a cut result never ends in half a reference:
// a result of 249 characters or fewer is the whole text.
//
// Where a count or width is negative, the padding functions (Pad, PadCh,
// LeftPad, LeftPadCh) and CharStr give the empty text, Center and CenterCh
// give the text unchanged, and Substr gives the empty text for a negative
// length (a start before 1 counts as 1). A fill text that is empty stands
// for a blank. Random of 0 or less gives 0.

#include <functional>
#include <string_view>

#include "script/translator.h"

namespace arbolet {

// Yields the next description line of the current file entry, or the empty
// text when there is none (no file entry is current, or all were read).
using CommentSource = std::function<std::string_view()>;

// Adds Pad, PadCh, LeftPad, LeftPadCh, Center, CenterCh, CharStr, Substr,
// Length, IntToStr, ASRF, Random, Match, HtmlStr and FileComment to the
// translator's symbol table.
void RegisterBuiltinFunctions(Translator& translator, CommentSource file_comment);

// ASRF: a byte count in at most four digits and a unit, "1.50K", " 100B".
ShortText ShortSizeText(double bytes);

// HtmlStr: the text with its five markup characters as references.
ShortText HtmlText(std::string_view text);

}  // namespace arbolet
