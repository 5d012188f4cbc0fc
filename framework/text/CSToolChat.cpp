#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Folders.h"
#include "engine/core/Text.h"
#include "engine/lua/ScriptAccess.h"
#include "framework/text/CSTool.h"
#include "framework/text/TextUnits.h"

namespace Marrowby {

namespace {
constexpr std::string_view BOM = "\xEF\xBB\xBF";
}  // namespace

const TextPattern& CSTool::inputTagRegex() {
    static const TextPattern pattern(R"(\[(\-{0,1}\d{0,})<(.+?)(:{1}(.+?))?\>])", TextPattern::SingleLine);
    return pattern;
}

// The tag pattern read as a scan. A tag is "[", an optional "-", digits, "<", a name of at least
// one unit and optionally ":" and an argument of at least one unit, then ">]", name and argument
// as short as can be. So the tag whose "<" is at unit lt ends with the first ">]" at lt + 2 or
// later; its name runs up to the first ":" after the name's first unit, if one comes before that
// ">]", and the argument from there. When that ":" comes right before the ">]", the argument
// takes the ">" and the tag ends with the next ">]" (without a next one, the ":" is the name's
// last unit and there is no argument). When no ">]" follows lt + 2, no later tag can end either.
// Each candidate's "[" and end are found in one forward pass, so every unit is looked at a
// bounded number of times; the pattern itself would search to the end of the text from every
// "[<", and its match limit would make it give up on long tags. The fuzz target of the tags
// checks that this scan and the pattern find the same tags and groups.
void CSTool::FindInputTags(std::u16string_view text, std::vector<InputTag>& out) {
    constexpr size_t npos = TextPattern::npos;
    out.clear();
    auto nextClose = [&](size_t from) { return from >= text.size() ? npos : text.find(u">]", from); };
    size_t from = 0;
    for (size_t open = text.find(u'[', from); open != npos; open = text.find(u'[', from)) {
        size_t lt = open + 1;
        if (lt < text.size() && text[lt] == u'-') ++lt;
        while (lt < text.size() && text[lt] >= u'0' && text[lt] <= u'9') ++lt;
        if (lt >= text.size() || text[lt] != u'<') {
            from = open + 1;
            continue;
        }
        size_t close = nextClose(lt + 2);
        if (close == npos) return;
        InputTag tag;
        tag.atlas = {open + 1, lt};
        tag.name = {lt + 1, close};
        tag.argument = {npos, npos};
        size_t colon = text.substr(0, close).find(u':', lt + 2);
        if (colon != npos) {
            if (colon + 1 == close) {
                size_t later = nextClose(close + 1);
                if (later != npos) close = later;
            }
            if (colon + 1 < close) {
                tag.name = {lt + 1, colon};
                tag.argument = {colon + 1, close};
            }
        }
        tag.whole = {open, close + 2};
        out.push_back(tag);
        from = close + 2;
    }
}

const TextPattern& CSTool::richTextRegex_1() {
    static const TextPattern pattern(R"(\<.{6,13}\>)", TextPattern::Default);
    return pattern;
}

const TextPattern& CSTool::richTextRegex_2() {
    static const TextPattern pattern(R"(\<color=.{9,30}\<\/color\>)", TextPattern::Default);
    return pattern;
}

std::string CSTool::ChatFilePath(const std::string& path, bool forWriting) {
    std::filesystem::path relative(path);
    std::filesystem::path normal = relative.lexically_normal();
    bool escapes = !normal.empty() && *normal.begin() == "..";
    if (path.empty() || relative.has_root_path() || escapes || normal == "." || path.find('\0') != std::string::npos)
        throw std::runtime_error(fmt::format("CSTool: the chat file path \"{0}\" is not inside the persistent folder", path));
    // A link inside the persistent folder must not lead to what scripts may not read.
    return engine::lua::ScriptFilePath(forWriting ? "CSTool.SaveChat" : "CSTool.GetChat", engine::Folders::Persistent() + "/" + path,
                                       forWriting ? engine::lua::FileAccess::Write : engine::lua::FileAccess::Read);
}

void CSTool::SaveChat(const std::string& path, const std::string& context) {
    std::string target = ChatFilePath(path, true);
    std::error_code ec;
    if (!std::filesystem::is_directory(std::filesystem::path(target).parent_path(), ec))
        throw std::runtime_error(fmt::format("CSTool.SaveChat: cannot write {0}: its folder does not exist", path));
    std::string bytes = std::string(BOM) + context;
    std::string error;
    if (!engine::WriteFileAtomic(target, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error))
        throw std::runtime_error(fmt::format("CSTool.SaveChat: cannot write {0}: {1}", path, error));
}

std::string CSTool::GetChat(const std::string& path) {
    std::string file = ChatFilePath(path, false);
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (ec) throw std::runtime_error(fmt::format("CSTool.GetChat: cannot read {0}: {1}", path, ec.message()));
    if (status.type() != std::filesystem::file_type::regular)
        throw std::runtime_error(fmt::format("CSTool.GetChat: {0} is not a file", path));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("CSTool.GetChat: cannot read {0}: {1}", path, std::strerror(errno)));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(fmt::format("CSTool.GetChat: cannot read {0}", path));
    if (text.starts_with(BOM)) text.erase(0, BOM.size());
    return text;
}

bool CSTool::IsEmoji(const std::string& text) {
    std::vector<InputTag> tags;
    FindInputTags(engine::Text::ToUtf16(text), tags);
    return !tags.empty();
}

std::string CSTool::ReplaceSpace(const std::string& content) {
    size_t first = content.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    size_t last = content.find_last_not_of('\0');
    return content.substr(first, last - first + 1);
}

// The result is rebuilt from the text by position: every unit of a rich-text tag is kept when it
// lies inside a colour span and dropped otherwise, and the visible units (everything outside the
// tags, a typed "|" included) are kept up to the first character that no longer fits. So the
// visible text of the result is always a prefix of the visible text of the message, tags are
// copied untouched, and a colour span reached after the limit stays with nothing inside. Both
// patterns match a bounded number of units, so the search is linear in the length of the text.
std::string CSTool::GetValidChatContent(const std::string& content, int32_t number) {
    const std::u16string text = engine::Text::ToUtf16(content);
    const std::u16string_view units(text);
    const std::vector<TextPattern::Match> tags = richTextRegex_1().FindAll(units);
    if (tags.empty()) return engine::Text::FromUtf16(TextUnits::First(units, number));
    const std::vector<TextPattern::Match> spans = richTextRegex_2().FindAll(units);

    std::u16string result;
    int64_t room = number;
    bool full = false;
    auto appendVisible = [&](std::u16string_view piece) {
        if (full || piece.empty()) return;
        std::u16string_view keep = TextUnits::First(piece, room);
        result.append(keep);
        room -= static_cast<int64_t>(keep.size());
        full = keep.size() < piece.size();
    };
    size_t span = 0;
    auto inSpan = [&](size_t at) {
        while (span < spans.size() && spans[span].end <= at) ++span;
        return span < spans.size() && spans[span].begin <= at;
    };
    size_t at = 0;
    for (const auto& tag : tags) {
        appendVisible(units.substr(at, tag.begin - at));
        for (size_t i = tag.begin; i < tag.end; ++i)
            if (inSpan(i)) result += units[i];
        at = tag.end;
    }
    appendVisible(units.substr(at));
    return engine::Text::FromUtf16(result);
}

std::string CSTool::ChatAutoBr(const std::string& content, int32_t brNumber) {
    std::u16string text = engine::Text::ToUtf16(content);
    if (brNumber < 1 || static_cast<size_t>(brNumber) >= text.size()) return content;
    size_t at = static_cast<size_t>(brNumber);
    // The break goes after a character, never between the halves of a pair.
    if (TextUnits::IsHighSurrogate(text[at - 1])) ++at;
    if (at >= text.size()) return content;
    std::u16string_view units(text);
    return engine::Text::FromUtf16(units.substr(0, at)) + "\n" + engine::Text::FromUtf16(units.substr(at));
}

int64_t CSTool::GetNanoTime() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since).count();
    return ticks * 100;
}

bool CSTool::SubStringIsContainsInStr(const std::string& str, const std::string& subString) {
    return str.find(subString) != std::string::npos;
}

std::string CSTool::ReplaceStr(const std::string& str, const std::string& oldStr, const std::string& newStr) {
    if (oldStr.empty()) return str;
    std::string out;
    size_t copied = 0;
    for (size_t at = str.find(oldStr); at != std::string::npos; at = str.find(oldStr, at + oldStr.size())) {
        out.append(str, copied, at - copied);
        out.append(newStr);
        copied = at + oldStr.size();
    }
    out.append(str, copied);
    return out;
}

}  // namespace Marrowby
