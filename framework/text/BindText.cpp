/*
 * Registers the chat helpers of CSTool and the functions of WordsBlockHelper in a Lua state, in
 * one namespace table each, so the text work itself runs when a script calls an entry.
 */
#include "framework/text/BindText.h"

#include "engine/lua/Lua.h"
#include "framework/text/CSTool.h"
#include "framework/text/WordsBlockHelper.h"

namespace Marrowby {

void BindText(engine::lua::State& lua) {
    using engine::lua::Namespace;

    // The quoted names are what scripts look up, so they must stay as they are even if a C++
    // method is renamed.
    Namespace(lua, "Marrowby.CSTool")
        .Function("SaveChat", &CSTool::SaveChat)
        .Function("GetChat", &CSTool::GetChat)
        .Function("IsEmoji", &CSTool::IsEmoji)
        .Function("ReplaceSpace", &CSTool::ReplaceSpace)
        .Function("GetValidChatContent", &CSTool::GetValidChatContent)
        .Function("ChatAutoBr", &CSTool::ChatAutoBr)
        .Function("GetNanoTime", &CSTool::GetNanoTime)
        .Function("SubStringIsContainsInStr", &CSTool::SubStringIsContainsInStr)
        .Function("ReplaceStr", &CSTool::ReplaceStr);

    // Each function is bound by plain address, so overloading one would make its line ambiguous
    // without a cast.
    Namespace(lua, "Marrowby.WordsBlockHelper")
        .Constant("path", std::string(WordsBlockHelper::path))
        .Function("ShieldHref", &WordsBlockHelper::ShieldHref)
        .Function("ConvertToFilterWords", &WordsBlockHelper::ConvertToFilterWords)
        .Function("HasBlockWords", &WordsBlockHelper::HasBlockWords)
        .Function("HasBlockWordsByDelStr", &WordsBlockHelper::HasBlockWordsByDelStr)
        .Function("DelStr", &WordsBlockHelper::DelStr);
}

}  // namespace Marrowby
