/*
 * Runs the commands, store transactions, client sessions and rooms of one server on a single
 * database. A connection enters through Accept, and Step then answers its messages, drops it once
 * closed, and moves the rooms and due jobs on. Store work goes through Transact, which commits
 * first and only then posts letters and tells the sessions' listeners. Call puts a command into
 * such a transaction and turns what it throws into a reply.
 */
#include "local/backend/Backend.h"

#include <charconv>
#include <fstream>

#include "core/Codec.h"
#include "core/Log.h"
#include "core/Text.h"
#include "engine/assets/Assets.h"
#include "game/foundation/web/WebDocument.h"
#include "local/backend/BackendSession.h"
#include "local/backend/Commands.h"
#include "local/backend/Database.h"
#include "local/backend/Instances.h"
#include "local/backend/RoomHost.h"

namespace vm {
namespace {

constexpr std::size_t kLettersKept = 100;

std::filesystem::path PrepareDatabaseFile(const std::filesystem::path& folder) {
    if (folder.empty()) return {};
    // create_directories is true only when it has made a folder, so one that was there before
    // keeps the permissions it has.
    if (create_directories(folder)) permissions(folder, std::filesystem::perms::owner_all);
    return folder / "backend.sqlite";
}

/// The same seed gives other ids at every start on one database.
std::uint64_t SeedOfThisStart(Database& database, std::uint64_t seed) {
    // The first start inserts 1 and each later one adds 1; RETURNING hands back the new count in
    // the same statement.
    const auto starts = database.One(
        "INSERT INTO counters VALUES ('starts', 1) "
        "ON CONFLICT DO UPDATE SET value = value + 1 RETURNING value");
    // The count is complemented to keep it away from small seeds. Without that, seed 1 at start 1
    // would mix a number with itself, and the XOR would give 0.
    return Random(seed).Next() ^ Random(~std::stoull(*starts)).Next();
}

// Missing or unreadable pieces stay 0 and those after the third are ignored: "1.4" gives 1, 4, 0,
// and "1.4.2-beta" gives 1, 4, 2, since from_chars stops at the dash.
std::array<int, 3> VersionNumbers(std::string_view version) {
    std::array<int, 3> numbers{};
    const std::vector<std::string> pieces = Text::Split(version, '.');
    for (std::size_t index = 0; index < std::min(numbers.size(), pieces.size()); ++index) {
        const std::string& piece = pieces[index];
        std::from_chars(piece.data(), piece.data() + piece.size(), numbers[index]);
    }
    return numbers;
}

}  // namespace

bool ServerSettings::IsTooOld(std::string_view appVersion) const {
    // Arrays compare number by number, so 1.10.0 is newer than 1.9.5, which a comparison of the
    // texts would turn round.
    return VersionNumbers(appVersion) < VersionNumbers(MinimumVersion);
}

Backend::Backend(const std::filesystem::path& folder, std::uint64_t seed)
    : Chance(seed),
      folder(folder),
      database(std::make_unique<Database>(PrepareDatabaseFile(folder))),
      rooms(std::make_unique<RoomHost>(*this)) {
    // Chance is constructed before the database is open, so it begins with the bare seed and is
    // replaced once the count of starts can be read.
    Chance = Random(SeedOfThisStart(*database, seed));
    DocumentIndex::Build(*database);
    // No session is named, so this makes the writes of all sessions of an earlier run. Session ids
    // begin at 1 again, so those rows must be gone before the first client is accepted.
    BackendSession::RunDisconnectWrites(*this, *database, {});
}

// Defined here because the header only declares Database and RoomHost, and unique_ptr needs the
// whole types to destroy them.
Backend::~Backend() = default;

void Backend::Step() {
    for (std::size_t index = 0; index < sessions.size();) {
        // A pointer of its own, since the session's id is still needed after the list has let go
        // of it.
        const Ptr<BackendSession> session = sessions[index];
        session->Step();
        if (!session->IsClosed()) {
            ++index;
            continue;
        }
        // The next session moves into this index, so the index stays. Erasing comes before the
        // writes, whose changes are then published to the remaining sessions only.
        sessions.erase(sessions.begin() + static_cast<std::ptrdiff_t>(index));
        Log::Guard("On-disconnect writes",
                   [&] { BackendSession::RunDisconnectWrites(*this, *database, session->Id()); });
    }
    rooms->Step();
    RunJobs();
}

void Backend::RunJobs() {
    const std::vector<BackendJob>& jobs = BackendJob::All();
    nextJobTimes.resize(jobs.size());
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        if (Time::Real() < nextJobTimes[index]) continue;
        // Set before the job runs, so one that throws also waits out its interval. Missed runs are
        // not made up for: due at 940 but run at 1000 with an interval of 60, a job is next due at
        // 1060.
        nextJobTimes[index] = Time::Real() + jobs[index].IntervalSeconds;
        Log::Guard("Backend job", [&] { jobs[index].Run(*this); });
    }
}

std::int64_t Backend::StepsTaken() const {
    return database->StepsTaken();
}

void Backend::Transact(const std::function<void(Store&)>& work) {
    Store store(*database, Settings, Chance);
    StoreChanges changes;
    database->Begin();
    try {
        work(store);
        changes = store.Flush();
        store.Accounts.ChargeWrongTries();
        database->Commit();
    } catch (...) {
        database->RollBack();
        // Charged after the rollback, which would otherwise undo the charge along with the rest
        // and make wrong guesses free.
        store.Accounts.ChargeWrongTries();
        throw;
    }
    // Letters wait for the commit, so a code is not posted when the transaction that made it has
    // been undone.
    for (const OutgoingMail& mail : store.Accounts.mail) Log::Guard("Outbox", [&] { Post(mail); });
    Publish(changes);
}

void Backend::Publish(const StoreChanges& changes) {
    if (changes.Documents.empty() && changes.Nodes.empty()) return;
    Store committed(*database, Settings, Chance);
    // This walks `sessions` itself, so nothing that a listener sets off may add or remove a
    // session.
    for (const Ptr<BackendSession>& session : sessions) session->Publish(changes, committed);
}

void Backend::Post(const OutgoingMail& mail) {
    // Only the list in memory is bounded: letter 101 pushes out the first, while the files below
    // keep both.
    if (outbox.size() == kLettersKept) outbox.erase(outbox.begin());
    outbox.push_back(mail);
    if (folder.empty()) return;

    const std::filesystem::path tray = folder / "outbox";
    create_directories(tray);
    permissions(tray, std::filesystem::perms::owner_all);
    const std::filesystem::path file = tray / (Text::FormatDate(Time::UtcNow(), "yyyy-MM-dd") + ".txt");
    std::ofstream letter(file, std::ios::app);
    letter << "To: " << mail.To << "\nYour Vaultmarch code is " << mail.Code << "\n\n" << std::flush;
    // The flush above brings a write error out before this test, which also catches a file that
    // did not open.
    if (!letter) throw Error("Could not write {}", file.string());
    Log::Info("A code has been put into {}", file.string());
}

Dict Backend::Call(const std::string& uid, const std::string& name, const Dict& request) {
    const BackendCommand* command = CommandSet::Find(name);
    if (!command) throw Refusal("There is no command \"{}\"", name);
    Require(!uid.empty() || command->Access == CommandAccess::Anyone, "Not signed in");
    // Asked before the transaction opens, so a request answered here does not touch the store.
    if (const std::optional<Dict> reply = ReplyInsteadOf(*command, uid, request)) return *reply;

    Dict reply;
    try {
        Transact([&](Store& store) {
            CommandCall call{store, uid, request, *this};
            reply = command->Run(call);
        });
    } catch (const Refusal& refusal) {
        Log::Info("The backend refused \"{}\": {}", command->Name, refusal.what());
        reply = refusal.Reply();
    } catch (const ValueError& failure) {
        Log::Warning("The backend could not read \"{}\": {}", command->Name, failure.what());
        reply = Dict{{"error", "Bad request"}};
    } catch (const std::exception& failure) {
        Log::Error("The backend command \"{}\" failed: {}", command->Name, failure.what());
        reply = Dict{{"error", "Internal server error"}};
    }
    return reply;
}

std::optional<Dict> Backend::ReplyInsteadOf(const BackendCommand& command, const std::string& uid,
                                            const Dict& request) const {
    // A prepared reply serves one call: it is read, then removed. One that holds null makes the
    // call throw instead of answering. It comes before the checks below, so it works whatever the
    // other settings say.
    if (const Value reply = Settings.NextReplies[command.Name]; Settings.NextReplies.Remove(command.Name)) {
        Require(reply.HasValue(), "Internal server error");
        return reply.AsDict();
    }
    // The first check that applies wins: an app that is too old is told to update even during
    // maintenance, and a banned player sees the maintenance message first.
    if (Settings.IsTooOld(request.GetString("appv"))) return Dict{{"update", ""}};
    if (!Settings.MaintenanceMessage.empty()) return Dict{{"maintenance", Settings.MaintenanceMessage}};
    if (Settings.BannedPlayers.contains(uid)) return Dict{{"error", "Player15"}};
    if (command.Access == CommandAccess::Development && !Settings.AllowsDevelopmentCommands) {
        Log::Warning("The backend refused the development command \"{}\" of {}", command.Name, uid);
        return Dict{{"error", "Development commands are switched off"}};
    }
    return {};
}

Ptr<HostedRoom> Backend::FindRoom(const std::string& typeName, const Value& key) const {
    return rooms->FindByKey(typeName, key);
}

void Backend::Accept(std::string_view path, Ptr<Channel> channel) {
    if (path == "/backend") {
        // Ids only grow during a run, so the disconnect writes stored under one belong to a single
        // session.
        sessions.push_back(New<BackendSession>(*this, *database, ++lastSessionId, std::move(channel)));
    } else if (path == "/rooms") {
        rooms->Accept(std::move(channel));
    }
}

namespace {

/// A page or stylesheet of content/web, by its address with its ending: "/web/news.html".
HttpResponse WebPage(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    const std::string_view ending = dot == std::string_view::npos ? "" : file.substr(dot);
    const Ref<WebDocument> document = Assets::Find<WebDocument>(file.substr(0, dot));
    // The name is looked up without its ending, so the ending is compared here; otherwise
    // "web/news.css" would be answered with the page "web/news.html".
    if (!document || document->Ending != ending) return {404, "Not found"};
    return {200, document->Text};
}

}  // namespace

HttpResponse Backend::Get(std::string_view path) {
    // "/ping?x=1" becomes "/ping". Without a question mark, find gives npos and substr keeps the
    // whole path.
    path = path.substr(0, path.find('?'));
    if (path == "/startup.json") return {200, Json::Write(StartupDocument())};
    if (path == "/ping") return {200, "{}"};
    if (path.starts_with("/web/")) return WebPage(path.substr(1));
    return {404, R"({"error":"Not found"})"};
}

Dict Backend::StartupDocument() const {
    const ConfigResponse& copies = Instances::Announced();
    const Dict document{{"regions", Dict{{"local", fmt::format("https://{}/ping", kMatchHost)}}},
                        {"otherShards", copies.otherShards},
                        {"partyShards", copies.partyShards},
                        {"customMatchShards", copies.customMatchShards},
                        {"functionShards", Dict()}};
    if (!Settings.MaintenanceMessage.empty()) document.Set("message", Settings.MaintenanceMessage);
    return document;
}

}  // namespace vm
