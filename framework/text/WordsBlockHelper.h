#pragma once
// The forbidden-word filter the chat screens use: masks or detects the words of the list shipped
// as content ("JsonData/ForbiddenWords.json", a JSON object whose "NameList" is an array of
// strings), and masks link tags.
//
// The list is loaded through the asset loader at the first filter call and kept, with the
// automaton built from it, for the rest of the process. A missing or unreadable list makes that
// call raise an error and leaves the set unloaded, so the next call tries again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/TextPattern.h"
#include "framework/text/WordFilter.h"

namespace Marrowby {

struct WordsBlockHelper {
    static constexpr const char* path = "JsonData/ForbiddenWords.json";
    // "[", an optional "-", digits, "#", the shortest run of characters, "]".
    static const TextPattern& _inputTagRegex();
    // The set, none until the first filter call loads it.
    static std::shared_ptr<const WordFilter> hashSet;

    // `txt` with every link tag (a match of _inputTagRegex) replaced by "***".
    static std::string ShieldHref(const std::string& txt);
    // The matches of _inputTagRegex over `text`, left to right without overlap, in linear time.
    static std::vector<TextPattern::Match> FindHrefTags(std::u16string_view text);
    static std::string ConvertToFilterWords(const std::string& raw);
    static bool HasBlockWords(const std::string& raw);
    static bool HasBlockWordsByDelStr(const std::string& raw);
    // Only CJK unified ideographs U+4E00 to U+9FBB and ASCII letters and digits, in order.
    static std::string DelStr(const std::string& str);

    // The set, loading it when needed. Throws std::runtime_error when the list is missing or
    // unreadable.
    static const WordFilter& Words();
    // Forgets the set: the next filter call reads the list again and rebuilds the automaton.
    static void Clean() { hashSet.reset(); }
};

}  // namespace Marrowby
