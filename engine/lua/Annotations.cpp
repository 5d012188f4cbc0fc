// The annotation file for the Lua language server, made from the registrations of a state.
#include <set>
#include <sstream>

#include "engine/lua/State.h"

namespace engine::lua {

namespace {

// Parameter i's name: the one the binding gave (Doc, Names), else a1, a2, ... (which the
// annotations test refuses).
std::string ParamName(const Signature& sig, size_t i) {
    if (i < sig.names.size() && !sig.names[i].empty()) return sig.names[i];
    return "a" + std::to_string(i + 1);
}

std::string Params(const Signature& sig, bool withTypes) {
    std::string out;
    for (size_t i = 0; i < sig.params.size(); ++i) {
        if (i) out += ", ";
        out += ParamName(sig, i);
        if (withTypes) out += ": " + sig.params[i]();
    }
    return out;
}

std::string Results(const Signature& sig) {
    std::string out;
    for (size_t i = 0; i < sig.results.size(); ++i) out += (i ? ", " : "") + sig.results[i]();
    return out;
}

std::string FunType(const Signature& sig) {
    std::string s = "fun(" + Params(sig, true) + ")";
    if (!sig.results.empty()) s += ": " + Results(sig);
    return s;
}

void WriteFunction(std::ostringstream& out, const std::string& table, const MemberDoc& m) {
    const auto& overloads = m.record->overloads;
    if (overloads.empty()) return;
    const Signature& first = overloads[0].signature;
    if (!m.summary.empty()) out << "---" << m.summary << "\n";
    for (size_t i = 0; i < first.params.size(); ++i)
        out << "---@param " << ParamName(first, i) << " " << first.params[i]() << "\n";
    for (const auto& r : first.results) out << "---@return " << r() << "\n";
    for (size_t k = 1; k < overloads.size(); ++k) out << "---@overload " << FunType(overloads[k].signature) << "\n";
    const char* sep = m.kind == MemberDoc::Method ? ":" : ".";
    out << "function " << table << sep << m.name << "(" << Params(first, false) << ") end\n\n";
}

const char* OperatorName(const std::string& meta) {
    if (meta == "__add") return "add";
    if (meta == "__sub") return "sub";
    if (meta == "__mul") return "mul";
    if (meta == "__div") return "div";
    if (meta == "__unm") return "unm";
    return nullptr;
}

}  // namespace

std::string State::Annotations() const {
    std::ostringstream out;
    out << "---@meta\n"
           "-- Host classes as Lua scripts see them. Generated from the bindings: do not edit.\n"
           "-- Regenerate: MARROWBY_WRITE_LUA_DOCS=1 build/tests/framework_tests --gtest_filter='LuaAnnotations.*'\n\n";
    // Plain tables along the paths first.
    std::set<std::string> tables;
    for (const auto& [name, doc] : docs_) {
        for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
            tables.insert(name.substr(0, dot));
    }
    for (const auto& t : tables)
        if (!docs_.count(t)) out << t << " = " << (t.find('.') == std::string::npos ? t + " or {}" : "{}") << "\n";
    out << "\n";
    for (const auto& [name, doc] : docs_) {
        if (doc->isEnum) {
            out << "---@enum " << name << "\n" << name << " = {\n";
            for (const auto& [k, v] : doc->enumValues) out << "    " << k << " = " << v << ",\n";
            out << "}\n\n";
            continue;
        }
        for (const auto& m : doc->members)
            if (m->kind == MemberDoc::Constructor && !m->summary.empty()) out << "---" << m->summary << "\n";
        out << "---@class " << name;
        if (doc->cls && doc->cls->parent) out << " : " << doc->cls->parent->name;
        out << "\n";
        for (const auto& m : doc->members) {
            switch (m->kind) {
            case MemberDoc::Property:
            case MemberDoc::StaticProperty:
            case MemberDoc::Constant:
                out << "---@field " << m->name << " " << (m->type ? m->type() : "any");
                if (m->readOnly) out << " (read-only)";
                out << "\n";
                break;
            case MemberDoc::Constructor:
                for (const auto& o : m->record->overloads) out << "---@overload " << FunType(o.signature) << "\n";
                break;
            case MemberDoc::Metamethod:
                if (const char* op = OperatorName(m->name))
                    for (const auto& o : m->record->overloads) {
                        const Signature& sig = o.signature;
                        out << "---@operator " << op;
                        if (sig.params.size() == 2) out << "(" << sig.params[1]() << ")";
                        if (!sig.results.empty()) out << ": " << sig.results[0]();
                        out << "\n";
                    }
                break;
            default: break;
            }
        }
        out << name << " = {}\n\n";
        for (const auto& m : doc->members)
            if (m->kind == MemberDoc::Function || m->kind == MemberDoc::Method) WriteFunction(out, name, *m);
    }
    // Records are tables made by scripts: a class without a global table.
    for (const auto& [name, fields] : records_) {
        out << "---@class " << name << "\n";
        for (const auto& [field, type] : fields) out << "---@field " << field << " " << type() << "\n";
        out << "\n";
    }
    return out.str();
}

}  // namespace engine::lua
