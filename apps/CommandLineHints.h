#pragma once
// Help for a mistyped command line, shared by the programs: an option nobody declared is
// answered with the nearest declared one ("--instal: no such option; did you mean --install?").
#include <CLI/CLI.hpp>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace apps {

// Edit distance (insertions, deletions, substitutions) between two short texts.
inline size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The hint for the first "--name" argument `app` does not declare, or empty when every option
// is known or nothing declared is close.
inline std::string UnknownOptionHint(const CLI::App& app, int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.size() < 3 || arg.rfind("--", 0) != 0) continue;
        const std::string name = arg.substr(0, arg.find('='));
        std::string best;
        size_t bestDistance = std::numeric_limits<size_t>::max();
        bool known = false;
        for (const CLI::Option* option : app.get_options()) {
            for (const std::string& longName : option->get_lnames()) {
                const std::string declared = "--" + longName;
                if (declared == name) known = true;
                const size_t d = EditDistance(name, declared);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = declared;
                }
            }
        }
        if (known) continue;
        if (bestDistance <= std::max<size_t>(2, name.size() / 3)) return name + ": no such option; did you mean " + best + "?";
        return name + ": no such option";
    }
    return {};
}

}  // namespace apps
