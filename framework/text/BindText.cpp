/*
 * Registers static text helpers with a Lua state under two script namespaces, one chained call per
 * function, so scripts can call them by name.
 */
#include "framework/text/BindText.h"

#include "engine/lua/Lua.h"
#include "framework/text/CSTool.h"
#include "framework/text/WordsBlockHelper.h"

namespace Marrowby {

// Adds to the given state only. The quoted names are what scripts see, separate from the C++ names
// beside them, so renaming a C++ function leaves scripts working while changing a string breaks
// their calls.
void BindText(engine::lua::State& lua) {
    using engine::lua::Namespace;

    // Each Doc describes the Function just before it, so the two must move together. Its list
    // names the parameters in call order; GetNanoTime takes none and has no list. Only part of
    // CSTool is bound here: its skeleton, scene and platform helpers are not in this chain.
    Namespace(lua, "Marrowby.CSTool")
        .Function("SaveChat", &CSTool::SaveChat)
        .Doc("Writes chat text to a file of the persistent folder.", {"path", "context"})
        .Function("GetChat", &CSTool::GetChat)
        .Doc("The text of a chat file.", {"path"})
        .Function("IsEmoji", &CSTool::IsEmoji)
        .Doc("True when the text holds an emoji.", {"text"})
        .Function("ReplaceSpace", &CSTool::ReplaceSpace)
        .Doc("The text without leading and trailing NUL characters.", {"content"})
        .Function("GetValidChatContent", &CSTool::GetValidChatContent)
        .Doc("The text clipped to `number` visible characters.", {"content", "number"})
        .Function("ChatAutoBr", &CSTool::ChatAutoBr)
        .Doc("The text with a line break after the first `brNumber` characters.", {"content", "brNumber"})
        .Function("GetNanoTime", &CSTool::GetNanoTime)
        .Doc("Nanoseconds since 1970, in steps of 100.")
        .Function("SubStringIsContainsInStr", &CSTool::SubStringIsContainsInStr)
        .Doc("True when `subString` occurs in `str`.", {"str", "subString"})
        .Function("ReplaceStr", &CSTool::ReplaceStr)
        .Doc("Every occurrence of `oldStr` replaced by `newStr`.", {"str", "oldStr", "newStr"});

    // `path` is registered as a string value, not as a function, so scripts read it without
    // calling it.
    Namespace(lua, "Marrowby.WordsBlockHelper")
        .Constant("path", std::string(WordsBlockHelper::path))
        .Function("ShieldHref", &WordsBlockHelper::ShieldHref)
        .Doc("The text with every link tag replaced by \"***\".", {"txt"})
        .Function("ConvertToFilterWords", &WordsBlockHelper::ConvertToFilterWords)
        .Doc("The text in the form the word filter compares.", {"raw"})
        .Function("HasBlockWords", &WordsBlockHelper::HasBlockWords)
        .Doc("True when the text holds a blocked word.", {"raw"})
        .Function("HasBlockWordsByDelStr", &WordsBlockHelper::HasBlockWordsByDelStr)
        .Doc("True when the text, reduced to letters and digits, holds a blocked word.", {"raw"})
        .Function("DelStr", &WordsBlockHelper::DelStr)
        .Doc("Only CJK ideographs and ASCII letters and digits of the text, in order.", {"str"});
}

}  // namespace Marrowby
