// marrowby-pack map ...: the editing tool's commands on the exploration map's workbook.
#include <nlohmann/json.hpp>

#include <ostream>
#include <string_view>

#include "apps/pack/Pack.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/lua/Lua.h"
#include "framework/Startup.h"
#include "framework/mapeditor/MapEditor.h"

namespace pack {

namespace {

constexpr const char* MAP_USAGE =
    "usage: marrowby-pack map new FILE            a new workbook with the sheet MapEditor and its header rows\n"
    "       marrowby-pack map save CONFIG.lua FILE  runs CONFIG.lua (which sets the global config) and saves its tiles\n"
    "       marrowby-pack map load FILE           prints the workbook's tiles as JSON, in tile-id order\n";

// The map editor reports through the engine log; the tool shows those lines on its error stream
// for as long as the command runs.
class LogToStream {
public:
    explicit LogToStream(std::ostream& err)
        : id_(engine::Log::AddSink([&err](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Info) err << text << "\n";
              else err << engine::LogLevelName(level) << ": " << text << "\n";
          })) {}
    ~LogToStream() { engine::Log::RemoveSink(id_); }
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

private:
    int id_;
};

int MapSave(const std::string& script, const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<uint8_t> code;
    std::string error;
    if (!engine::ReadWholeFile(script, code, error)) {
        err << "error: " << script << ": " << error << "\n";
        return 1;
    }
    // The config file is the project's own: a sandboxed environment with the script interface,
    // so it may build records with Marrowby.MapConfig().
    engine::lua::State lua(engine::lua::Options::Sandboxed());
    engine::lua::Result ran = lua.Run(std::string_view(reinterpret_cast<const char*>(code.data()), code.size()), script);
    if (!ran) {
        err << "error: " << ran.error << "\n";
        return 1;
    }
    std::map<int32_t, Marrowby::MapConfig> configs;
    bool read = false;
    engine::lua::Result r = lua.Protected([&](lua_State* L) { read = Marrowby::MapEditor::ReadConfig(L, configs, error); });
    if (!r) error = r.error;
    if (!r || !read) {
        err << "error: " << error << "; nothing was written\n";
        return 1;
    }
    if (!Marrowby::MapEditor::SaveConfigs(configs, file)) return 1;
    out << "saved " << configs.size() << " tiles to " << file << "\n";
    return 0;
}

int MapLoad(const std::string& file, std::ostream& out) {
    if (!Marrowby::MapEditor::LoadFrom(file)) return 1;
    nlohmann::ordered_json tiles = nlohmann::ordered_json::array();
    for (const auto& [id, config] : Marrowby::MapEditor::LoadMapDic) {
        nlohmann::ordered_json record = nlohmann::ordered_json::object();
        for (int c = 0; c < Marrowby::MapEditor::dataCount; ++c)
            record[Marrowby::MapEditor::blow_headAttrArray[c]] = config.*Marrowby::MapEditor::fields[c];
        tiles.push_back(std::move(record));
    }
    out << tiles.dump(1) << "\n";
    return 0;
}

}  // namespace

int RunMapCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    Marrowby::InitializeFramework();
    std::vector<std::string> args(argv + 1, argv + argc);
    LogToStream log(err);
    if (args.size() == 2 && args[0] == "new") {
        std::string error;
        if (!Marrowby::MapEditor::CreateWorkbook(args[1], error)) {
            err << "error: " << error << "\n";
            return 1;
        }
        out << "wrote " << args[1] << " (sheet " << Marrowby::MapEditor::SHEET_NAME << " with its 3 header rows)\n";
        return 0;
    }
    if (args.size() == 3 && args[0] == "save") return MapSave(args[1], args[2], out, err);
    if (args.size() == 2 && args[0] == "load") return MapLoad(args[1], out);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << MAP_USAGE;
        return 0;
    }
    err << MAP_USAGE;
    return 2;
}

}  // namespace pack
