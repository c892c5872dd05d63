#pragma once

#include <filesystem>
#include <map>
#include <variant>
#include <vector>

#include "core/Error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vm {

/// The storage failed: a full disk, a damaged file.
class DatabaseError : public Error {
public:
    using Error::Error;
};

/// The text of a statement. It must be a literal, so that outside input can only ever be a bound parameter.
struct Sql {
    consteval Sql(const char* text) : Text(text) {}
    std::string_view Text;
};

/// Bytes that are not text.
struct Blob {
    std::string_view Bytes;
};

/// The backend's SQLite file, at the current schema. It stays locked while it is open.
class Database {
public:
    using Parameters = std::initializer_list<std::variant<std::int64_t, std::string_view, Blob>>;
    using Row = std::vector<std::string>;

    /// In memory for an empty path.
    explicit Database(const std::filesystem::path& file);
    ~Database();

    std::vector<Row> Run(Sql sql, Parameters parameters = {});
    /// The first column of the first row.
    std::optional<std::string> One(Sql sql, Parameters parameters = {});

    /// The work that the statements have done so far, in steps of SQLite's machine: what shows that a request
    /// costs the same however much is stored.
    std::int64_t StepsTaken() const { return stepsTaken; }

    void Begin() { Run("BEGIN"); }
    void Commit() { Run("COMMIT"); }
    void RollBack();

private:
    /// Gives SQLite's objects back.
    struct Release {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    void Migrate();
    sqlite3_stmt* Prepare(Sql sql);
    void Check(int result) const;

    std::filesystem::path file;
    std::unique_ptr<sqlite3, Release> connection;
    std::map<std::string_view, std::unique_ptr<sqlite3_stmt, Release>> statements;
    std::int64_t stepsTaken = 0;
};

}  // namespace vm
