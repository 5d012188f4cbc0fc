#include "engine/lua/PatternMatch.h"

#include <cctype>
#include <cstring>

namespace engine::lua {

namespace {

constexpr int MAX_CAPTURES = 32;
// Nested matching calls (one per quantified item, capture or optional item that matched): keeps
// the native stack small whatever the pattern, at the depth the stock functions allow.
constexpr int MAX_DEPTH = 200;
// Capture lengths that are not lengths.
constexpr ptrdiff_t CAPTURE_OPEN = -1;
constexpr ptrdiff_t CAPTURE_POSITION = -2;

inline int Byte(char c) { return static_cast<unsigned char>(c); }

// Whether byte `c` is in the class named by the letter after '%' (upper case: the complement);
// any other character stands for itself.
bool InClass(int c, int letter) {
    bool in;
    switch (std::tolower(letter)) {
        case 'a': in = std::isalpha(c); break;
        case 'c': in = std::iscntrl(c); break;
        case 'd': in = std::isdigit(c); break;
        case 'g': in = std::isgraph(c); break;
        case 'l': in = std::islower(c); break;
        case 'p': in = std::ispunct(c); break;
        case 's': in = std::isspace(c); break;
        case 'u': in = std::isupper(c); break;
        case 'w': in = std::isalnum(c); break;
        case 'x': in = std::isxdigit(c); break;
        case 'z': in = c == 0; break;  // the older spelling of "\0"
        default: return letter == c;
    }
    return std::isupper(letter) ? !in : in;
}

// One match of a pattern against a subject: a backtracking interpreter over the pattern text.
// Malformed parts of a pattern are reported when the match reaches them, as the stock functions
// do (a pattern whose broken tail is never reached still matches or fails normally).
class Matcher {
public:
    Matcher(lua_State* L, const char* subject, size_t subjectLength, const char* pattern, size_t patternLength,
            size_t stepLimit)
        : L_(L),
          subject_(subject),
          subjectEnd_(subject + subjectLength),
          patternEnd_(pattern + patternLength),
          stepLimit_(stepLimit) {}

    const char* SubjectEnd() const { return subjectEnd_; }

    // Match of `pattern` (a suffix of the pattern text) at `s`; the end of the match, or null.
    // Each attempt starts with no captures; the step count runs on over the whole call.
    const char* MatchAt(const char* s, const char* pattern) {
        captures_ = 0;
        depth_ = 0;
        Step();
        return Match(s, pattern);
    }

    // Pushes the captures of the last match [s, e); without captures, the whole match when `s`
    // is given. Returns the number pushed.
    int PushCaptures(const char* s, const char* e) {
        int n = (captures_ == 0 && s) ? 1 : captures_;
        luaL_checkstack(L_, n, "too many captures");
        for (int i = 0; i < n; ++i) PushCapture(i, s, e);
        return n;
    }

    // Pushes capture `i` of the last match [s, e); index 0 without captures is the whole match.
    void PushCapture(int i, const char* s, const char* e) {
        if (i >= captures_) {
            if (i != 0) luaL_error(L_, "invalid capture index %%%d", i + 1);
            lua_pushlstring(L_, s, static_cast<size_t>(e - s));
            return;
        }
        const Capture& c = capture_[i];
        if (c.length == CAPTURE_OPEN) luaL_error(L_, "unfinished capture");
        if (c.length == CAPTURE_POSITION) lua_pushinteger(L_, static_cast<lua_Integer>(c.start - subject_) + 1);
        else lua_pushlstring(L_, c.start, static_cast<size_t>(c.length));
    }

private:
    struct Capture {
        const char* start;
        ptrdiff_t length;  // or CAPTURE_OPEN / CAPTURE_POSITION
    };

    void Step(size_t n = 1) {
        steps_ += n;
        if (stepLimit_ > 0 && steps_ > stepLimit_) luaL_error(L_, "pattern too complex");
    }

    const char* Match(const char* s, const char* p) {
        if (++depth_ > MAX_DEPTH) luaL_error(L_, "pattern too complex");
        const char* end = MatchItems(s, p);
        --depth_;
        return end;
    }

    // Matches the items from `p` on; single items without a quantifier loop here instead of
    // nesting, so only branching items take native stack.
    const char* MatchItems(const char* s, const char* p) {
        for (;;) {
            if (p == patternEnd_) return s;
            Step();
            switch (*p) {
                case '(':
                    if (p + 1 < patternEnd_ && p[1] == ')') return OpenCapture(s, p + 2, CAPTURE_POSITION);
                    return OpenCapture(s, p + 1, CAPTURE_OPEN);
                case ')':
                    return CloseCapture(s, p + 1);
                case '$':
                    if (p + 1 == patternEnd_) return s == subjectEnd_ ? s : nullptr;
                    break;  // elsewhere a plain character
                case '%':
                    if (p + 1 == patternEnd_) break;  // the item reader reports it
                    if (p[1] == 'b') {
                        s = Balanced(s, p + 2);
                        if (!s) return nullptr;
                        p += 4;
                        continue;
                    }
                    if (p[1] == 'f') {
                        p += 2;
                        if (p == patternEnd_ || *p != '[') luaL_error(L_, "missing '[' after '%%f' in pattern");
                        const char* setEnd = ItemEnd(p);
                        int before = s == subject_ ? 0 : Byte(s[-1]);
                        int here = s < subjectEnd_ ? Byte(*s) : 0;
                        if (InSet(before, p, setEnd - 1) || !InSet(here, p, setEnd - 1)) return nullptr;
                        p = setEnd;
                        continue;
                    }
                    if (p[1] >= '0' && p[1] <= '9') {
                        s = BackReference(s, p[1] - '1');
                        if (!s) return nullptr;
                        p += 2;
                        continue;
                    }
                    break;
                default:
                    break;
            }
            // A single-character item and its quantifier, if any.
            const char* itemEnd = ItemEnd(p);
            char quantifier = itemEnd < patternEnd_ ? *itemEnd : '\0';
            if (!Single(s, p, itemEnd)) {
                if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
                    p = itemEnd + 1;  // zero repetitions
                    continue;
                }
                return nullptr;
            }
            switch (quantifier) {
                case '?':
                    if (const char* end = Match(s + 1, itemEnd + 1)) return end;
                    p = itemEnd + 1;
                    continue;
                case '+': return Longest(s + 1, p, itemEnd);
                case '*': return Longest(s, p, itemEnd);
                case '-': return Shortest(s, p, itemEnd);
                default:
                    ++s;
                    p = itemEnd;
                    continue;
            }
        }
    }

    // The end of the single-character item at `p`: a class escape, a set or one character.
    const char* ItemEnd(const char* p) {
        char c = *p++;
        if (c == '%') {
            if (p == patternEnd_) luaL_error(L_, "malformed pattern (ends with '%%')");
            return p + 1;
        }
        if (c == '[') {
            if (p < patternEnd_ && *p == '^') ++p;
            // The first character of a set is a member even when it is ']'.
            do {
                if (p == patternEnd_) luaL_error(L_, "malformed pattern (missing ']')");
                Step();
                if (*p++ == '%' && p < patternEnd_) ++p;
            } while (p == patternEnd_ || *p != ']');
            return p + 1;
        }
        return p;
    }

    // Whether the subject character at `s` matches the item [p, itemEnd).
    bool Single(const char* s, const char* p, const char* itemEnd) {
        if (s >= subjectEnd_) return false;
        int c = Byte(*s);
        switch (*p) {
            case '.': return true;
            case '%': return InClass(c, Byte(p[1]));
            case '[': return InSet(c, p, itemEnd - 1);
            default: return Byte(*p) == c;
        }
    }

    // Whether `c` is in the set from '[' at `p` to its closing ']' at `close`.
    bool InSet(int c, const char* p, const char* close) {
        bool member = true;
        if (p[1] == '^') {
            member = false;
            ++p;
        }
        while (++p < close) {
            Step();
            if (*p == '%') {
                ++p;
                if (InClass(c, Byte(*p))) return member;
            } else if (p[1] == '-' && p + 2 < close) {
                p += 2;
                if (Byte(p[-2]) <= c && c <= Byte(*p)) return member;
            } else if (Byte(*p) == c) {
                return member;
            }
        }
        return !member;
    }

    // Greedy repetition: as many as match, then fewer until the rest matches.
    const char* Longest(const char* s, const char* p, const char* itemEnd) {
        ptrdiff_t count = 0;
        while (Single(s + count, p, itemEnd)) {
            Step();
            ++count;
        }
        for (; count >= 0; --count)
            if (const char* end = Match(s + count, itemEnd + 1)) return end;
        return nullptr;
    }

    // Lazy repetition: as few as let the rest match.
    const char* Shortest(const char* s, const char* p, const char* itemEnd) {
        for (;;) {
            if (const char* end = Match(s, itemEnd + 1)) return end;
            if (!Single(s, p, itemEnd)) return nullptr;
            Step();
            ++s;
        }
    }

    // %bxy at `s`: from an x to the y that balances it; `p` points at x.
    const char* Balanced(const char* s, const char* p) {
        if (patternEnd_ - p < 2) luaL_error(L_, "malformed pattern (missing arguments to '%%b')");
        if (s >= subjectEnd_ || *s != *p) return nullptr;
        char open = p[0], close = p[1];
        int depth = 1;
        while (++s < subjectEnd_) {
            Step();
            if (*s == close) {
                if (--depth == 0) return s + 1;
            } else if (*s == open) {
                ++depth;
            }
        }
        return nullptr;
    }

    // %1-%9 at `s`: the text of a closed capture again (a position capture never matches).
    const char* BackReference(const char* s, int index) {
        if (index < 0 || index >= captures_ || capture_[index].length == CAPTURE_OPEN)
            luaL_error(L_, "invalid capture index %%%d", index + 1);
        ptrdiff_t length = capture_[index].length;
        if (length < 0 || subjectEnd_ - s < length) return nullptr;
        Step(static_cast<size_t>(length));
        if (std::memcmp(capture_[index].start, s, static_cast<size_t>(length)) != 0) return nullptr;
        return s + length;
    }

    const char* OpenCapture(const char* s, const char* p, ptrdiff_t kind) {
        if (captures_ >= MAX_CAPTURES) luaL_error(L_, "too many captures");
        capture_[captures_] = {s, kind};
        ++captures_;
        const char* end = Match(s, p);
        if (!end) --captures_;
        return end;
    }

    const char* CloseCapture(const char* s, const char* p) {
        int open = captures_ - 1;
        while (open >= 0 && capture_[open].length != CAPTURE_OPEN) --open;
        if (open < 0) luaL_error(L_, "invalid pattern capture");
        capture_[open].length = s - capture_[open].start;
        const char* end = Match(s, p);
        if (!end) capture_[open].length = CAPTURE_OPEN;
        return end;
    }

    lua_State* L_;
    const char* subject_;
    const char* subjectEnd_;
    const char* patternEnd_;
    size_t stepLimit_;
    size_t steps_ = 0;
    int depth_ = 0;
    int captures_ = 0;
    Capture capture_[MAX_CAPTURES];
};

size_t StepLimit(lua_State* L) {
    auto* limit = static_cast<const size_t*>(lua_touserdata(L, lua_upvalueindex(1)));
    return limit ? *limit : DEFAULT_PATTERN_STEPS;
}

// A 1-based start position (negative: from the end) as a 0-based offset clamped to [0, length+1].
size_t StartOffset(lua_Integer position, size_t length) {
    if (position > 0) return static_cast<size_t>(position) - 1;
    if (position == 0 || position < -static_cast<lua_Integer>(length)) return 0;
    return static_cast<size_t>(static_cast<lua_Integer>(length) + position);
}

bool HasSpecials(const char* p, size_t length) {
    static constexpr char specials[] = "^$*+?.([%-";
    for (size_t i = 0; i < length; ++i)
        if (std::memchr(specials, p[i], sizeof specials - 1)) return true;
    return false;
}

// find and match: the first match from the start position.
int FindOrMatch(lua_State* L, bool find) {
    size_t length = 0, patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    size_t start = StartOffset(luaL_optinteger(L, 3, 1), length);
    if (start > length) {
        luaL_pushfail(L);
        return 1;
    }
    if (find && (lua_toboolean(L, 4) || !HasSpecials(p, patternLength))) {
        // A plain search: glibc's memmem is linear in the subject whatever the text.
        const void* found = patternLength == 0 ? s + start : memmem(s + start, length - start, p, patternLength);
        if (!found) {
            luaL_pushfail(L);
            return 1;
        }
        size_t at = static_cast<size_t>(static_cast<const char*>(found) - s);
        lua_pushinteger(L, static_cast<lua_Integer>(at) + 1);
        lua_pushinteger(L, static_cast<lua_Integer>(at + patternLength));
        return 2;
    }
    Matcher m(L, s, length, p, patternLength, StepLimit(L));
    bool anchored = patternLength > 0 && *p == '^';
    if (anchored) ++p;
    for (const char* at = s + start;; ++at) {
        if (const char* end = m.MatchAt(at, p)) {
            if (!find) return m.PushCaptures(at, end);
            lua_pushinteger(L, at - s + 1);
            lua_pushinteger(L, end - s);
            return m.PushCaptures(nullptr, nullptr) + 2;
        }
        if (anchored || at == m.SubjectEnd()) break;
    }
    luaL_pushfail(L);
    return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int Match(lua_State* L) { return FindOrMatch(L, false); }

// Where a gmatch iteration goes on (offsets into the subject; -1: no match yet).
struct GmatchPosition {
    size_t next;
    ptrdiff_t lastEnd;
};

// The gmatch iterator; upvalues: step limit, subject, pattern, position. A match may not end
// where the previous one ended (so an empty match right after a match is skipped).
int GmatchNext(lua_State* L) {
    size_t length = 0, patternLength = 0;
    const char* s = lua_tolstring(L, lua_upvalueindex(2), &length);
    const char* p = lua_tolstring(L, lua_upvalueindex(3), &patternLength);
    auto* position = static_cast<GmatchPosition*>(lua_touserdata(L, lua_upvalueindex(4)));
    Matcher m(L, s, length, p, patternLength, StepLimit(L));
    for (size_t at = position->next; at <= length; ++at) {
        const char* end = m.MatchAt(s + at, p);
        if (end && end - s != position->lastEnd) {
            position->next = static_cast<size_t>(end - s);
            position->lastEnd = end - s;
            return m.PushCaptures(s + at, end);
        }
    }
    return 0;
}

int Gmatch(lua_State* L) {
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    luaL_checkstring(L, 2);
    size_t start = StartOffset(luaL_optinteger(L, 3, 1), length);
    lua_settop(L, 2);
    auto* position = static_cast<GmatchPosition*>(lua_newuserdatauv(L, sizeof(GmatchPosition), 0));
    *position = {start > length ? length + 1 : start, -1};
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_pushcclosure(L, &GmatchNext, 4);
    return 1;
}

// Adds the replacement text of gsub's third argument for the match [s, e): '%' followed by a
// digit is a capture (0: the whole match), "%%" a '%'.
void AddReplacementText(lua_State* L, Matcher& m, luaL_Buffer* b, const char* s, const char* e) {
    size_t length = 0;
    const char* text = lua_tolstring(L, 3, &length);
    const char* end = text + length;
    while (text < end) {
        const char* escape = static_cast<const char*>(std::memchr(text, '%', static_cast<size_t>(end - text)));
        if (!escape) {
            luaL_addlstring(b, text, static_cast<size_t>(end - text));
            return;
        }
        luaL_addlstring(b, text, static_cast<size_t>(escape - text));
        text = escape + 1;
        if (text < end && *text == '%') {
            luaL_addchar(b, '%');
        } else if (text < end && *text >= '0' && *text <= '9') {
            if (*text == '0') {
                luaL_addlstring(b, s, static_cast<size_t>(e - s));
            } else {
                m.PushCapture(*text - '1', s, e);
                luaL_tolstring(L, -1, nullptr);  // position captures are numbers
                lua_remove(L, -2);
                luaL_addvalue(b);
            }
        } else {
            luaL_error(L, "invalid use of '%c' in replacement string", '%');
        }
        ++text;
    }
}

// Adds the replacement of the match [s, e); false when the match stays as it was.
bool AddReplacement(lua_State* L, Matcher& m, luaL_Buffer* b, const char* s, const char* e, int kind) {
    if (kind == LUA_TFUNCTION) {
        lua_pushvalue(L, 3);
        int n = m.PushCaptures(s, e);
        lua_call(L, n, 1);
    } else if (kind == LUA_TTABLE) {
        m.PushCapture(0, s, e);
        lua_gettable(L, 3);
    } else {
        AddReplacementText(L, m, b, s, e);
        return true;
    }
    if (!lua_toboolean(L, -1)) {  // nil or false: keep the match
        lua_pop(L, 1);
        luaL_addlstring(b, s, static_cast<size_t>(e - s));
        return false;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    luaL_addvalue(b);
    return true;
}

int Gsub(lua_State* L) {
    size_t length = 0, patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    int kind = lua_type(L, 3);
    lua_Integer maxReplacements = luaL_optinteger(L, 4, static_cast<lua_Integer>(length) + 1);
    luaL_argexpected(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                     "string/function/table");
    Matcher m(L, s, length, p, patternLength, StepLimit(L));
    bool anchored = patternLength > 0 && *p == '^';
    if (anchored) ++p;
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    const char* at = s;
    const char* lastEnd = nullptr;
    lua_Integer count = 0;
    bool changed = false;
    while (count < maxReplacements) {
        const char* end = m.MatchAt(at, p);
        if (end && end != lastEnd) {
            ++count;
            changed = AddReplacement(L, m, &b, at, end, kind) || changed;
            at = lastEnd = end;
        } else if (at < m.SubjectEnd()) {
            luaL_addchar(&b, *at++);
        } else {
            break;
        }
        if (anchored) break;
    }
    if (changed) {
        luaL_addlstring(&b, at, static_cast<size_t>(m.SubjectEnd() - at));
        luaL_pushresult(&b);
    } else {
        lua_pushvalue(L, 1);  // nothing replaced: the subject itself
    }
    lua_pushinteger(L, count);
    return 2;
}

void SetFunctions(lua_State* L, int table, const size_t* stepLimit) {
    table = lua_absindex(L, table);
    static const luaL_Reg functions[] = {{"find", &Find}, {"match", &Match}, {"gmatch", &Gmatch}, {"gsub", &Gsub}};
    for (const auto& f : functions) {
        lua_pushlightuserdata(L, const_cast<size_t*>(stepLimit));
        lua_pushcclosure(L, f.func, 1);
        lua_setfield(L, table, f.name);
    }
}

}  // namespace

void OpenPatternFunctions(lua_State* L, const size_t* stepLimit) {
    int top = lua_gettop(L);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    if (lua_getfield(L, -1, LUA_STRLIBNAME) == LUA_TTABLE) SetFunctions(L, -1, stepLimit);
    lua_settop(L, top);
    // The string metatable's __index is normally that same table; set it as well when not.
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1) && lua_getfield(L, -1, "__index") == LUA_TTABLE) SetFunctions(L, -1, stepLimit);
    lua_settop(L, top);
}

}  // namespace engine::lua
