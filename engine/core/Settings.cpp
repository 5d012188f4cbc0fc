/*
 * Keeps one lazily opened SQLite connection and turns each settings call into a prepared statement
 * on it. Every call that touches the table gets the connection from Db, which reopens the file
 * when the persistent folder differs from the one it was opened for. Changes go through Run, while
 * Get and Keys step their own statements. A value is stored beside its variant index, and Get
 * switches on that number to rebuild the same alternative. The connection is opened without
 * SQLite's own locking, so calls must not overlap.
 */
#include "engine/core/Settings.h"

#include <sqlite3.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Folders.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// How a value is stored: the column `kind` says which alternative `value` holds.
enum Kind : int { TEXT = 0, INTEGER = 1, FLOAT = 2, FLAG = 3 };

// Db fills both fields together, and only once the table exists, so a non-null handle is ready for
// statements.
struct Store {
    sqlite3* db = nullptr;
    std::string folder;  // the persistent folder the open file belongs to

    ~Store() { CloseDb(); }
    // May be called repeatedly: the handle is nulled after closing, and the next Db call then
    // opens the file anew.
    void CloseDb() {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        folder.clear();
    }
};

Store& TheStore() {
    static Store store;
    // A static initialiser runs once, so the reset hook is registered a single time however often
    // the store is asked for.
    static const int hook = Engine::AddResetHook([] { TheStore().CloseDb(); });
    (void)hook;
    return store;
}

// A null handle means SQLite could not even allocate the connection, so there is no message to ask
// it for.
void LogFailure(const char* what, sqlite3* db) {
    Log::Error(std::string("settings: ") + what + " failed: " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// The open database of the current persistent folder, or none.
sqlite3* Db() {
    Store& store = TheStore();
    const std::string& folder = Folders::Persistent();
    if (store.db && store.folder == folder) return store.db;
    store.CloseDb();
    if (folder.empty()) {
        Log::Error("settings: no persistent folder");
        return nullptr;
    }
    std::error_code ec;
    // The error code is not looked at: if the folder is still missing, the open below fails and
    // logs.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + Settings::FILE_NAME;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        LogFailure("opening the store", db);
        // SQLite usually hands back a handle even when opening fails, and it must be closed;
        // closing null does nothing.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // WAL keeps completed changes through a crash; NORMAL syncs at checkpoints, which loses no
    // committed change when the process dies (only a power cut may roll back the last ones).
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
    // No busy wait: the frame loop never blocks on a file another process holds; such a change
    // fails and is logged.
    if (sqlite3_exec(db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogFailure("preparing the store", db);
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Kept only after the setup succeeded. A failed attempt leaves the store empty, so the next
    // call tries again.
    store.db = db;
    store.folder = folder;
    return db;
}

// One prepared statement, finalised on scope exit.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        // On failure the statement stays null, which callers test through operator bool;
        // finalising null in the destructor is harmless.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) LogFailure("preparing a statement", db);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    explicit operator bool() const { return stmt != nullptr; }
    void BindKey(int index, const std::string& key) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the key need
        // not outlive the call.
        sqlite3_bind_text(stmt, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
};

// Carries out one change. The SQL must use ?1 for the key, ?2 for the kind and ?3 for the value; a
// null key or value leaves its parameters unbound.
bool Run(const char* sql, const std::string* key, const Settings::Value* value, const char* what) {
    sqlite3* db = Db();
    if (!db) return false;
    Statement s(db, sql);
    if (!s) return false;
    if (key) s.BindKey(1, *key);
    if (value) {
        sqlite3_bind_int(s.stmt, 2, static_cast<int>(value->index()));
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // Text goes in as a blob so its bytes, zeros included, come back unchanged; the
                // column has no declared type, so SQLite converts nothing.
                if constexpr (std::is_same_v<V, std::string>)
                    sqlite3_bind_blob(s.stmt, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                else if constexpr (std::is_same_v<V, int64_t>) sqlite3_bind_int64(s.stmt, 3, v);
                else if constexpr (std::is_same_v<V, double>) sqlite3_bind_double(s.stmt, 3, v);
                else sqlite3_bind_int(s.stmt, 3, v ? 1 : 0);
            },
            *value);
    }
    // These statements return no rows, so one step must end in SQLITE_DONE. A file locked by
    // another process ends here too, as a failure.
    if (sqlite3_step(s.stmt) != SQLITE_DONE) {
        LogFailure(what, db);
        return false;
    }
    return true;
}

}  // namespace

// The variant's index is written to disk as the kind, so its order is part of the file format.
// Reordering or adding an alternative stops the build here.
static_assert(std::variant_size_v<Settings::Value> == 4);
static_assert(std::is_same_v<std::variant_alternative_t<TEXT, Settings::Value>, std::string> &&
              std::is_same_v<std::variant_alternative_t<INTEGER, Settings::Value>, int64_t> &&
              std::is_same_v<std::variant_alternative_t<FLOAT, Settings::Value>, double> &&
              std::is_same_v<std::variant_alternative_t<FLAG, Settings::Value>, bool>);

std::optional<Settings::Value> Settings::Get(const std::string& key) {
    sqlite3* db = Db();
    if (!db) return std::nullopt;
    Statement s(db, "SELECT kind, value FROM settings WHERE key = ?1");
    if (!s) return std::nullopt;
    s.BindKey(1, key);
    int rc = sqlite3_step(s.stmt);
    // A key that is not there is an ordinary answer and is not logged, unlike a failed read.
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        LogFailure("reading a setting", db);
        return std::nullopt;
    }
    switch (sqlite3_column_int(s.stmt, 0)) {
    case TEXT: {
        // SQLite returns a null pointer for an empty blob, so an empty text needs the fallback.
        // The size is asked for after the pointer, since fetching the blob may convert the value.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s.stmt, 1));
        int size = sqlite3_column_bytes(s.stmt, 1);
        return Value(std::string(bytes ? bytes : "", static_cast<size_t>(size)));
    }
    case INTEGER: return Value(static_cast<int64_t>(sqlite3_column_int64(s.stmt, 1)));
    case FLOAT: return Value(sqlite3_column_double(s.stmt, 1));
    case FLAG: return Value(sqlite3_column_int(s.stmt, 1) != 0);
    default:
        Log::Warning("settings: the value of " + key + " has an unknown kind; ignored");
        return std::nullopt;
    }
}

bool Settings::Set(const std::string& key, const Value& value) {
    // SQLite stores NaN as NULL and reads it back as 0.0: such a number is refused, not altered.
    if (const double* d = std::get_if<double>(&value); d && !std::isfinite(*d)) {
        Log::Warning("settings: \"" + key + "\" refused: the number is not finite");
        return false;
    }
    // Kind and value are replaced together, so a key holding the integer 5 can become a text
    // without a stale kind.
    return Run("INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
               &key, &value, "writing a setting");
}

// Reads the whole value, so a key whose stored kind is unknown or whose read fails counts as
// absent.
bool Settings::Has(const std::string& key) { return Get(key).has_value(); }

// Deleting a key that does not exist still succeeds: true means the statement ran, not that a row
// went away.
bool Settings::Delete(const std::string& key) {
    return Run("DELETE FROM settings WHERE key = ?1", &key, nullptr, "deleting a setting");
}

bool Settings::DeleteAll() { return Run("DELETE FROM settings", nullptr, nullptr, "deleting the settings"); }

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    sqlite3* db = Db();
    if (!db) return keys;
    // The order is SQLite's default byte order, so "B" comes before "a".
    Statement s(db, "SELECT key FROM settings ORDER BY key");
    if (!s) return keys;
    while (sqlite3_step(s.stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    }
    return keys;
}

void Settings::Close() { TheStore().CloseDb(); }

}  // namespace engine
