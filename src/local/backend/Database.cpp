/*
 * Runs SQL on one SQLite connection. Opening it sets the locking and durability modes and then
 * migrates the schema; after that, Run prepares a statement once, binds its parameters, copies the
 * rows out as strings and resets it for the next use. Failures reach the caller through Check as
 * DatabaseError.
 */
#include "local/backend/Database.h"

#include <sqlite3.h>

namespace vm {
namespace {

/// Step N takes the schema from version N to the next. A step that has shipped never changes.
constexpr std::array kMigrations{R"(
    CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
    CREATE TABLE accounts (uid TEXT PRIMARY KEY, email TEXT UNIQUE);
    CREATE TABLE tokens (hash BLOB PRIMARY KEY, uid TEXT NOT NULL, kind INTEGER NOT NULL,
                         expiry INTEGER NOT NULL);
    CREATE TABLE codes (email TEXT, purpose TEXT, hash BLOB NOT NULL, expiry INTEGER NOT NULL,
                        tries_left INTEGER NOT NULL, sent INTEGER NOT NULL, PRIMARY KEY (email, purpose));
    CREATE TABLE documents (collection TEXT, id TEXT, data BLOB NOT NULL, PRIMARY KEY (collection, id));
    CREATE TABLE leaves (instance TEXT, path TEXT, data BLOB NOT NULL, PRIMARY KEY (instance, path))
        WITHOUT ROWID;
    CREATE TABLE disconnect_writes (session INTEGER, instance TEXT, path TEXT, uid TEXT NOT NULL,
                                    data BLOB NOT NULL, UNIQUE (session, instance, path));
    PRAGMA user_version = 1;
)",
                                 R"(
    CREATE TABLE document_fields (collection TEXT NOT NULL, field TEXT NOT NULL, value NOT NULL,
                                  id TEXT NOT NULL);
    CREATE INDEX document_fields_by_value ON document_fields (collection, field, value);
    CREATE INDEX document_fields_by_document ON document_fields (collection, id);
    CREATE TABLE indexed_fields (collection TEXT, field TEXT, PRIMARY KEY (collection, field));
    PRAGMA user_version = 2;
)",
                                 R"(
    DROP INDEX document_fields_by_value;
    CREATE INDEX document_fields_by_value ON document_fields (collection, field, value, id);
    PRAGMA user_version = 3;
)",
                                 R"(
    CREATE INDEX disconnect_writes_by_uid ON disconnect_writes (uid);
    PRAGMA user_version = 4;
)"};

/// SQLite takes a null pointer for NULL.
const char* DataOf(std::string_view bytes) {
    // An empty view may hold a null pointer. Bound as NULL, an empty value would be turned away by
    // a NOT NULL column and would equal nothing in a WHERE.
    return bytes.empty() ? "" : bytes.data();
}

/// Binds one parameter of any kind.
struct Binder {
    int operator()(std::int64_t number) const { return sqlite3_bind_int64(Statement, Index, number); }
    int operator()(std::string_view text) const {
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so the bytes must live
        // until the statement has been stepped, as Run's parameters do. A reset leaves old
        // bindings in place, so each run has to bind all of its parameters anew.
        return sqlite3_bind_text64(Statement, Index, DataOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    int operator()(Blob blob) const {
        return sqlite3_bind_blob64(Statement, Index, DataOf(blob.Bytes), blob.Bytes.size(), SQLITE_STATIC);
    }

    sqlite3_stmt* Statement;
    int Index;
};

// Every column is read as bytes, so an integer arrives as decimal text: 3 becomes "3". NULL and an
// empty blob both give a null pointer, and so an empty string.
Database::Row ReadRow(sqlite3_stmt* statement) {
    Database::Row row(sqlite3_column_count(statement));
    for (int column = 0; column < std::ssize(row); ++column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        if (bytes) row[column].assign(bytes, sqlite3_column_bytes(statement, column));
    }
    return row;
}

}  // namespace

void Database::Release::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void Database::Release::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Database::Database(const std::filesystem::path& file) : file(file) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(file.empty() ? ":memory:" : absolute(file).c_str(), &opened);
    // Taken over before the check, because SQLite usually gives a handle even when opening fails:
    // it must be closed, and Check reads the message from it.
    connection.reset(opened);
    Check(result);
    // Set ahead of WAL mode, so that SQLite keeps the WAL index in its own memory and needs no
    // shared-memory file.
    Run("PRAGMA locking_mode = EXCLUSIVE");
    Run("PRAGMA journal_mode = WAL");
    // In WAL mode, FULL syncs the log at each commit, so that a committed transaction outlasts a
    // power cut.
    Run("PRAGMA synchronous = FULL");
    Migrate();
}

// Members go in reverse order, so the statements are finalised before the connection closes;
// SQLite refuses to close one that still has statements.
Database::~Database() = default;

// All missing steps share one transaction, version number included, so a failure leaves the file
// at its old version.
void Database::Migrate() {
    Run("BEGIN EXCLUSIVE");
    const std::size_t version = std::stoul(*One("PRAGMA user_version"));
    if (version > kMigrations.size()) {
        throw DatabaseError("{} was written by a newer version of the game", file.string());
    }
    // A new file has version 0 and takes every step; one at version 2 skips two and takes the
    // third and fourth.
    for (const char* step : std::span(kMigrations).subspan(version)) {
        // A step holds several statements, and preparing it would compile only the first.
        Check(sqlite3_exec(connection.get(), step, nullptr, nullptr, nullptr));
    }
    Commit();
}

sqlite3_stmt* Database::Prepare(Sql sql) {
    // The keys are views of literals, which never go away. If preparing fails, the entry stays
    // null and the next call tries again.
    auto& statement = statements[sql.Text];
    if (!statement) {
        sqlite3_stmt* prepared = nullptr;
        Check(sqlite3_prepare_v2(connection.get(), sql.Text.data(), static_cast<int>(sql.Text.size()),
                                 &prepared, nullptr));
        statement.reset(prepared);
    }
    return statement.get();
}

std::vector<Database::Row> Database::Run(Sql sql, Parameters parameters) {
    sqlite3_stmt* statement = Prepare(sql);
    for (int index = 1; const auto& parameter : parameters) {
        Check(std::visit(Binder{statement, index++}, parameter));
    }
    std::vector<Row> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) rows.push_back(ReadRow(statement));
    // The final 1 sets the statement's counter back to zero, so that each run adds only its own
    // steps.
    stepsTaken += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
    Check(sqlite3_reset(statement));  // It repeats the error of the last step.
    return rows;
}

// Nothing means that there was no row; a NULL in the first column gives an empty string instead.
std::optional<std::string> Database::One(Sql sql, Parameters parameters) {
    std::vector<Row> rows = Run(sql, parameters);
    if (rows.empty()) return {};
    return std::move(rows[0][0]);
}

void Database::RollBack() {
    // After some failures SQLite has rolled back by itself.
    if (!sqlite3_get_autocommit(connection.get())) Run("ROLLBACK");
}

// The message is that of the connection's latest failure, so no other SQLite call may come between
// a failure and its check.
void Database::Check(int result) const {
    if (result == SQLITE_OK) return;
    if (result == SQLITE_BUSY) {
        throw DatabaseError("Another process is using {}", file.parent_path().string());
    }
    throw DatabaseError("The database {} failed: {}", file.string(), sqlite3_errmsg(connection.get()));
}

}  // namespace vm
