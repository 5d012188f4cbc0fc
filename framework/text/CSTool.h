#pragma once
// Static helpers for the scripts, one topic source file per subsystem (CSToolChat.cpp: chat
// history files, inline sprite tags, clipping rich text, line breaks, a nanosecond clock and
// plain substring helpers).
//
// Text is UTF-8; lengths and positions count 16-bit text units (a character outside the basic
// plane is two). A cut never splits such a character: it falls before it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/TextPattern.h"

namespace Marrowby {

struct CSTool {
    // ---- chat ----------------------------------------------------------------------------------
    // Chat text comes from other players; the pattern searches look at no more than this many
    // units of it (a longer text is cut there first), which with the match limit bounds the
    // time one message can take.
    static constexpr size_t MAX_CHAT_UNITS = 2048;

    // Inline sprite tag: "[", optional "-", digits, "<", a name, optionally ":" and an argument, ">]".
    static const TextPattern& inputTagRegex();
    // One inline sprite tag of a text: unit spans (end exclusive) of the whole tag and of its
    // atlas number (possibly empty), name and argument (argument.begin is npos without one).
    struct InputTag {
        TextPattern::Match whole, atlas, name, argument;
    };
    // The matches of inputTagRegex over `text` with its groups, left to right without overlap,
    // in time linear in the text's length and whatever the length of a tag (the pattern alone
    // searches to the end of the text from every "[<", which is quadratic on a long run of
    // "[<[<[<", and gives up on a long tag at its match limit). `out` is emptied first.
    static void FindInputTags(std::u16string_view text, std::vector<InputTag>& out);

    // Any rich-text tag: "<", 6 to 13 characters, ">".
    static const TextPattern& richTextRegex_1();
    // A whole coloured span: "<color=", 9 to 30 characters, the closing colour tag.
    static const TextPattern& richTextRegex_2();

    // Writes `context` (after a UTF-8 byte-order mark) to the persistent folder + "/" + `path`,
    // replacing the file atomically. The folder must exist. Throws std::runtime_error on a file
    // error or a path that is absolute or leads out of the persistent folder.
    static void SaveChat(const std::string& path, const std::string& context);
    // The file's text without its byte-order mark; empty when the file does not exist.
    static std::string GetChat(const std::string& path);
    static bool IsEmoji(const std::string& text);
    // Without leading and trailing NUL characters.
    static std::string ReplaceSpace(const std::string& content);
    // `content` clipped to `number` visible characters, keeping whole colour spans.
    static std::string GetValidChatContent(const std::string& content, int32_t number);
    // A "\n" after the first `brNumber` units when 1 <= brNumber < length.
    static std::string ChatAutoBr(const std::string& content, int32_t brNumber);
    // Nanoseconds since 1970-01-01 00:00 UTC, in steps of 100.
    static int64_t GetNanoTime();
    static bool SubStringIsContainsInStr(const std::string& str, const std::string& subString);
    // Every occurrence of `oldStr` replaced by `newStr`; an empty `oldStr` changes nothing.
    static std::string ReplaceStr(const std::string& str, const std::string& oldStr, const std::string& newStr);

    // The persistent-folder path of a chat history file (the checks of SaveChat).
    static std::string ChatFilePath(const std::string& path);
    // `text` cut to MAX_CHAT_UNITS.
    static std::u16string BoundForMatching(std::u16string text);
};

}  // namespace Marrowby
